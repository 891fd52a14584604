#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "temp_dir.h"

using namespace plat;

TEST(Paths, ProgramDirIsTheExecutablesFolder) {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    ASSERT_GT(n, 0);
    std::string exe(buf, static_cast<size_t>(n));
    EXPECT_EQ(ProgramDir(), exe.substr(0, exe.rfind('/') + 1));
}

TEST(Paths, BackslashPathsMatchComponentsIgnoringCase) {
    TempDir dir;
    dir.Write("Dict/hart.dct", "x");
    dir.Write("Driver/00000001/Device.link", "x");
    dir.Write("Config.ini", "x");
    std::string oldDir = ProgramDir();
    SetProgramDirForTesting(dir.Path());
    std::string base = dir.Path();
    if (base.back() != '/') base += '/';

    EXPECT_EQ(ResolvePath("Dict\\hart.dct"), base + "Dict/hart.dct");
    EXPECT_EQ(ResolvePath("dict\\HART.DCT"), base + "Dict/hart.dct");
    EXPECT_EQ(ResolvePath("DRIVER\\00000001\\device.link"), base + "Driver/00000001/Device.link");
    EXPECT_EQ(AppPath("config.ini"), base + "Config.ini");
    EXPECT_TRUE(FileExists("driver\\00000001\\DEVICE.LINK"));
    // What matches nothing stays as written, for files to be created.
    EXPECT_EQ(ResolvePath("dict\\New\\a.TXT"), base + "Dict/New/a.TXT");
    EXPECT_FALSE(FileExists("Dict\\none.dct"));
    // Absolute paths are matched too; "." and ".." are honoured.
    EXPECT_EQ(ResolvePath(base + "DICT/./../config.INI"), base + "Config.ini");
    EXPECT_EQ(ResolvePath(base + "Dict/./../Config.ini"), base + "Config.ini");
    // Doubled and trailing slashes come out the same whether the spelling
    // exists as written or not.
    EXPECT_EQ(ResolvePath(base + "Dict//hart.dct"), base + "Dict/hart.dct");
    EXPECT_EQ(ResolvePath(base + "DICT//hart.dct"), base + "Dict/hart.dct");
    EXPECT_EQ(ResolvePath(base + "Dict/"), base + "Dict/");
    EXPECT_EQ(ResolvePath(base + "dict/"), base + "Dict/");
    EXPECT_EQ(ResolvePath("/"), "/");
    SetProgramDirForTesting(oldDir);
}

TEST(Paths, AtomicWriteReplacesAndReads) {
    TempDir dir;
    std::string f = dir.Path("f.bin");
    ASSERT_TRUE(WriteFileAtomic(f, std::string("a\0b", 3)));
    std::string got;
    ASSERT_TRUE(ReadFileBytes(f, got));
    EXPECT_EQ(got, std::string("a\0b", 3));
    EXPECT_FALSE(WriteFileAtomic(dir.Path("no/such/dir/f"), "x"));
    EXPECT_FALSE(ReadFileBytes(dir.Path("missing"), got));
}

// A name near the folder's limit of 255 bytes is written and replaced as
// any other, its temporary file cut to fit and gone afterwards; one past
// the limit is refused with the old files untouched.
TEST(Paths, AtomicWriteTakesNamesUpToTheLimit) {
    TempDir dir;
    const auto names = [&] {
        std::vector<std::string> found;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path(""))) found.push_back(e.path().filename());
        return found;
    };
    // ASCII, and two-byte characters ending on the limit or one byte short.
    for (size_t length = 243; length <= 255; ++length)
        for (const std::string& unit : {std::string("a"), std::string("\xD0\x96")}) {
            std::string name;
            while (name.size() + unit.size() <= length) name += unit;
            name.append(length - name.size(), 'b');
            const std::string f = dir.Path(name);
            ASSERT_TRUE(WriteFileAtomic(f, "first")) << length;
            ASSERT_TRUE(WriteFileAtomic(f, "second")) << length;
            std::string got;
            ASSERT_TRUE(ReadFileBytes(f, got)) << length;
            EXPECT_EQ(got, "second") << length;
            EXPECT_EQ(names(), std::vector<std::string>{name}) << length;
            std::filesystem::remove(f);
        }
    ASSERT_TRUE(WriteFileAtomic(dir.Path("kept"), "x"));
    EXPECT_FALSE(WriteFileAtomic(dir.Path(std::string(256, 'a')), "x"));
    EXPECT_EQ(names(), std::vector<std::string>{"kept"});
}
