#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>

#include "platform/dynlib.h"
#include "temp_dir.h"

using namespace plat;

namespace {
std::string LibcPath() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&strlen), &info) || !info.dli_fname) return {};
    return info.dli_fname;
}
}  // namespace

TEST(DynLib, LoadsResolvesAndFrees) {
    std::string libc = LibcPath();
    ASSERT_FALSE(libc.empty());
    DynLib lib;
    ASSERT_TRUE(lib.Load(libc)) << lib.LastError();
    EXPECT_TRUE(lib.IsLoaded());
    auto fn = reinterpret_cast<size_t (*)(const char*)>(lib.Resolve("strlen"));
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(fn("abc"), 3u);
    EXPECT_EQ(lib.Resolve("DataExchangeEx_missing"), nullptr);
    EXPECT_NE(lib.LastError().find("DataExchangeEx_missing"), std::string::npos);
    lib.Free();
    EXPECT_FALSE(lib.IsLoaded());
}

TEST(DynLib, FailuresCarryAClearReason) {
    TempDir dir;
    DynLib lib;
    EXPECT_FALSE(lib.Load(dir.Path("Driver/00000001/none.so")));
    EXPECT_NE(lib.LastError().find("not found"), std::string::npos) << lib.LastError();
    dir.Write("fake.so", "not a library");
    EXPECT_FALSE(lib.Load(dir.Path("fake.so")));
    EXPECT_NE(lib.LastError().find("fake.so"), std::string::npos) << lib.LastError();
    EXPECT_EQ(lib.Resolve("x"), nullptr);  // nothing loaded
    EXPECT_FALSE(lib.LastError().empty());
}
