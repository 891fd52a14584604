#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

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

namespace {
// The helper processes of this process waiting to try a library.
std::vector<pid_t> ProbeChildren() {
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        const size_t open = text.find('('), close = text.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(text.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == getpid() && state != 'Z' && text.substr(open + 1, close - open - 1) == "library-probe")
            found.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return found;
}
}  // namespace

// A connect starts the helper ahead: one waits however often it is asked
// for, and the next load uses it up.
TEST(DynLib, LibraryIsTriedInTheHelperStartedAhead) {
    PrepareLibraryProbe();
    const std::vector<pid_t> waiting = ProbeChildren();
    ASSERT_EQ(waiting.size(), 1u);
    PrepareLibraryProbe();
    EXPECT_EQ(ProbeChildren(), waiting);
    DynLib lib;
    ASSERT_TRUE(lib.Load(LibcPath(), "strlen")) << lib.LastError();
    EXPECT_TRUE(ProbeChildren().empty());
    lib.Free();
    // Its refusals are those of a helper started for the load: the loader
    // takes no program for a library.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    PrepareLibraryProbe();
    EXPECT_FALSE(lib.Load(self));
    EXPECT_NE(lib.LastError().find("executable"), std::string::npos) << lib.LastError();
    EXPECT_TRUE(ProbeChildren().empty());
}

// A helper that ended before it was given the library (killed, out of
// memory) is not the library's fault: a fresh one tries it.
TEST(DynLib, HelperGoneBeforeTheLoadGivesWayToAFreshOne) {
    for (const bool prepareAgain : {false, true}) {
        SCOPED_TRACE(prepareAgain ? "asked for again" : "loaded at once");
        PrepareLibraryProbe();
        const std::vector<pid_t> waiting = ProbeChildren();
        ASSERT_EQ(waiting.size(), 1u);
        ASSERT_EQ(kill(waiting[0], SIGKILL), 0);
        for (int i = 0; i < 500 && !ProbeChildren().empty(); ++i) usleep(2000);
        ASSERT_TRUE(ProbeChildren().empty());
        if (prepareAgain) {
            PrepareLibraryProbe();
            const std::vector<pid_t> fresh = ProbeChildren();
            ASSERT_EQ(fresh.size(), 1u);
            EXPECT_NE(fresh[0], waiting[0]);
        }
        DynLib lib;
        EXPECT_TRUE(lib.Load(LibcPath(), "strlen")) << lib.LastError();
        lib.Free();
    }
}
