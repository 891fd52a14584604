#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "platform/ini.h"
#include "platform/paths.h"
#include "temp_dir.h"

using namespace plat;

namespace {
const char* kSample =
    "; settings\r\n"
    "[COM]\r\n"
    "  PORT = 3  \r\n"
    "Band=\"1200\"\r\n"
    "quoted=' x '\r\n"
    "half=\"open\r\n"
    ";PARITY=9\r\n"
    "PARITY=1\r\n"
    "port=99\r\n"
    "noequals\r\n"
    "empty=\r\n"
    "\r\n"
    "[ Other ]\r\n"
    "PORT=5\r\n"
    "[com]\r\n"
    "DATA=7\r\n";

// The bytes of a text in UTF-16LE, without BOM.
std::string Utf16Le(const std::u16string& s) {
    std::string b;
    for (char16_t c : s) b += char(c & 0xFF), b += char(c >> 8);
    return b;
}
}  // namespace

TEST(Ini, ReadRulesOfTheProfileFunctions) {
    TempDir dir;
    dir.Write("com.ini", kSample);
    std::string f = dir.Path("com.ini");
    struct Case {
        const char* section;
        const char* key;
        std::string expected;
    } cases[] = {
        {"COM", "PORT", "3"},         // trimmed
        {"com", "port", "3"},         // case-insensitive, first match wins over port=99
        {"COM", "BAND", "1200"},      // one pair of quotes stripped
        {"COM", "quoted", " x "},     // single quotes too, inner blanks kept
        {"COM", "half", "\"open"},    // unbalanced quote kept
        {"COM", "PARITY", "1"},       // the commented line does not count
        {"COM", "empty", ""},         // present and empty: not the default
        {"other", "port", "5"},       // section name trimmed
        {"COM", "DATA", "dflt"},      // a repeated section is not searched
        {"COM", "noequals", "dflt"},  //
        {"NONE", "PORT", "dflt"},     // missing section
    };
    for (const auto& c : cases) EXPECT_EQ(IniReadString(f, c.section, c.key, "dflt"), c.expected) << c.key;
    EXPECT_EQ(IniReadString(dir.Path("missing.ini"), "COM", "PORT", "d"), "d");
    EXPECT_EQ(IniReadInt(f, "COM", "PORT", -1), 3);
    EXPECT_EQ(IniReadInt(f, "COM", "nope", -1), -1);
    EXPECT_EQ(IniReadInt(f, "COM", "half", -1), 0);  // present but not a number
    // A whole section by the same rules, keys in lower case.
    EXPECT_EQ(IniReadSection(f, " com "), (std::map<std::string, std::string>{{"port", "3"},
                                                                             {"band", "1200"},
                                                                             {"quoted", " x "},
                                                                             {"half", "\"open"},
                                                                             {"parity", "1"},
                                                                             {"empty", ""}}));
    EXPECT_TRUE(IniReadSection(f, "NONE").empty());
    EXPECT_TRUE(IniReadSection(dir.Path("missing.ini"), "COM").empty());
}

TEST(Ini, ReadLimitCutsByCharacters) {
    TempDir dir;
    std::string longValue(5000, 'a');
    dir.Write("l.ini", "[S]\nK=" + longValue + "\nZ=\xE4\xB8\xAD\xE6\x96\x87\n");
    EXPECT_EQ(IniReadString(dir.Path("l.ini"), "S", "K").size(), 4095u);
    EXPECT_EQ(IniReadString(dir.Path("l.ini"), "S", "K", "", 1023).size(), 1023u);
    EXPECT_EQ(IniReadString(dir.Path("l.ini"), "S", "Z", "", 1), "\xE4\xB8\xAD");
}

TEST(Ini, WriteCreatesFileAndSectionAndKeepsOtherLines) {
    TempDir dir;
    std::string f = dir.Path("new.ini");
    ASSERT_TRUE(IniWriteString(f, "COM", "PORT", "4"));
    EXPECT_EQ(dir.Read("new.ini"), "[COM]\r\nPORT=4\r\n");

    dir.Write("com.ini", kSample);
    f = dir.Path("com.ini");
    ASSERT_TRUE(IniWriteString(f, "com", "port", "7"));       // replaces the first match only
    ASSERT_TRUE(IniWriteString(f, "Other", "STOPBIT", "1"));  // new key at the end of its section
    ASSERT_TRUE(IniWriteString(f, "NEW", "A", "b"));          // new section at the end
    ASSERT_TRUE(IniWriteString(f, "COM", "PARITY", ""));      // empty value keeps the key
    std::string expected = kSample;
    expected.replace(expected.find("  PORT = 3  "), 12, "port=7");
    expected.replace(expected.find("PARITY=1"), 8, "PARITY=");
    expected.replace(expected.find("PORT=5\r\n"), 8, "PORT=5\r\nSTOPBIT=1\r\n");
    expected += "\r\n[NEW]\r\nA=b\r\n";
    EXPECT_EQ(dir.Read("com.ini"), expected);
    EXPECT_EQ(IniReadString(f, "COM", "PARITY", "d"), "");
    EXPECT_EQ(IniReadString(f, "COM", "PORT"), "7");  // the read cache sees the write
}

TEST(Ini, SeveralKeysOfASectionInOneRewrite) {
    TempDir dir;
    dir.Write("t.ini", "[T]\r\nB=old\r\nZ=kept\r\n");
    const std::string f = dir.Path("t.ini");
    ASSERT_TRUE(IniWriteStrings(f, "T", {{"A", "1"}, {"B", "2"}, {"C", ""}}));
    EXPECT_EQ(dir.Read("t.ini"), "[T]\r\nB=2\r\nZ=kept\r\nA=1\r\nC=\r\n");
    ASSERT_TRUE(IniWriteStrings(dir.Path("n.ini"), "N", {{"POINTS", "2"}, {"V0", "1"}}));
    EXPECT_EQ(dir.Read("n.ini"), "[N]\r\nPOINTS=2\r\nV0=1\r\n");
    // One pair that cannot be written leaves the whole file as it was.
    EXPECT_FALSE(IniWriteStrings(f, "T", {{"A", "9"}, {"B", "x\ny"}}));
    EXPECT_EQ(IniReadString(f, "T", "A"), "1");
}

TEST(Ini, SeveralSectionsInOneRewrite) {
    TempDir dir;
    const std::string f = dir.Path("p.tpl");
    ASSERT_TRUE(IniWriteSections(f, {{"TEXT", {{"15006", "a"}, {"2014", "0.1"}}}, {"COMBO", {{"19092", "3"}}}}));
    EXPECT_EQ(dir.Read("p.tpl"), "[TEXT]\r\n15006=a\r\n2014=0.1\r\n\r\n[COMBO]\r\n19092=3\r\n");
    // A bad pair in the second section leaves the first unwritten too.
    EXPECT_FALSE(IniWriteSections(f, {{"TEXT", {{"15006", "b"}}}, {"COMBO", {{"19092", "4\r"}}}}));
    EXPECT_EQ(IniReadString(f, "TEXT", "15006"), "a");
    EXPECT_EQ(IniReadString(f, "COMBO", "19092"), "3");
}

// Each file changed moments ago, read twice (the second read finds the
// bytes the cache holds) and then rewritten in place with the same size.
TEST(Ini, SameSizeRewriteByAnotherWriterIsSeen) {
    TempDir dir;
    for (char v = '1'; v <= '4'; ++v) {
        dir.Write("c.ini", std::string("[COM]\nPORT=") + v + "\n");
        EXPECT_EQ(IniReadString(dir.Path("c.ini"), "COM", "PORT"), std::string(1, v));
        EXPECT_EQ(IniReadInt(dir.Path("c.ini"), "COM", "PORT"), v - '0');
    }
}

// A caller that says when it changed a file gets each change, the same
// size and moment included, and the file's own writes in between.
TEST(Ini, FileChangedByItsOnlyWriterIsSeenAfterEachChange) {
    TempDir dir;
    const std::string file = dir.Path("c.ini");
    for (char v = '1'; v <= '3'; ++v) {
        dir.Write("c.ini", std::string("[COM]\nPORT=") + v + "\n");
        IniFileChangedByCaller(file);
        EXPECT_EQ(IniReadString(file, "COM", "PORT"), std::string(1, v));
        EXPECT_EQ(IniReadString(file, "COM", "PORT"), std::string(1, v));
        ASSERT_TRUE(IniWriteString(file, "COM", "BAND", std::string(1, v)));
        EXPECT_EQ(IniReadString(file, "COM", "BAND"), std::string(1, v));
    }
}

// A file read well after its last change is served from the cache; an
// in-place rewrite of the same size is still seen, also when the writer
// puts the old modification time back (an unpacker or a copy keeping
// times): the status change time moves on regardless.
TEST(Ini, SameSizeRewriteOfAFileReadLongAfterItsChangeIsSeen) {
    for (const bool keepModificationTime : {false, true}) {
        SCOPED_TRACE(keepModificationTime ? "modification time put back" : "plain rewrite");
        TempDir dir;
        dir.Write("c.ini", "[COM]\nPORT=1\n");
        struct stat before {};
        ASSERT_EQ(stat(dir.Path("c.ini").c_str(), &before), 0);
        // The cache trusts a read that starts a little after the change.
        const auto changed = std::filesystem::last_write_time(dir.Path("c.ini"));
        while (std::filesystem::file_time_type::clock::now() - changed < std::chrono::milliseconds(250))
            usleep(20000);
        EXPECT_EQ(IniReadString(dir.Path("c.ini"), "COM", "PORT"), "1");
        EXPECT_EQ(IniReadString(dir.Path("c.ini"), "COM", "PORT"), "1");

        dir.Write("c.ini", "[COM]\nPORT=2\n");
        if (keepModificationTime) {
            const struct timespec times[2] = {before.st_atim, before.st_mtim};
            ASSERT_EQ(utimensat(AT_FDCWD, dir.Path("c.ini").c_str(), times, 0), 0);
        }
        EXPECT_EQ(IniReadString(dir.Path("c.ini"), "COM", "PORT"), "2");
    }
}

TEST(Ini, WriteRefusesLineBreaksThatWouldAddLines) {
    TempDir dir;
    std::string f = dir.Path("x.ini");
    EXPECT_FALSE(IniWriteString(f, "S", "K", "a\r\n[Evil]"));
    EXPECT_FALSE(IniWriteString(f, "S", "K=", "a"));
    EXPECT_FALSE(IniWriteString(f, "S", "[K]", "a"));  // would read back as a section
    EXPECT_FALSE(IniWriteString(f, "S", ";K", "a"));   // would read back as a comment
    EXPECT_FALSE(std::filesystem::exists(f));
}

TEST(Ini, Utf16FileReadAndRewrittenWithItsBom) {
    TempDir dir;
    dir.Write("u.ini", "\xFF\xFE" + Utf16Le(u"[Dict]\r\nTitle=\u4E2D\u6587\r\nOther=1\r\n"));
    std::string f = dir.Path("u.ini");
    EXPECT_EQ(IniReadString(f, "dict", "title"), "\xE4\xB8\xAD\xE6\x96\x87");
    ASSERT_TRUE(IniWriteString(f, "Dict", "Title", "\xD0\x9C"));  // Cyrillic
    EXPECT_EQ(dir.Read("u.ini"), "\xFF\xFE" + Utf16Le(u"[Dict]\r\nTitle=\u041C\r\nOther=1\r\n"));
    ASSERT_TRUE(IniWriteString(f, "New", "K", "v"));
    EXPECT_EQ(dir.Read("u.ini"),
              "\xFF\xFE" + Utf16Le(u"[Dict]\r\nTitle=\u041C\r\nOther=1\r\n\r\n[New]\r\nK=v\r\n"));
}

// A UTF-16 file cut inside its last code unit: the lone byte is dropped on
// read and on rewrite, so every key written reads back and the lines keep
// their alignment.
TEST(Ini, Utf16FileWithAnOddByteCount) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string tail;  // the file after [A] K=1, ending in half a code unit
    };
    const Case cases[] = {
        {"cut in the line end", Utf16Le(u"K=1") + "\r"},
        {"cut after a whole line", Utf16Le(u"K=1\r\n") + "X"},
        {"cut in a second line", Utf16Le(u"K=1\r\nL=2") + "\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write("u.ini", "\xFF\xFE" + Utf16Le(u"[A]\r\n") + c.tail);
        const std::string f = dir.Path("u.ini");
        EXPECT_EQ(IniReadString(f, "A", "K"), "1");
        ASSERT_TRUE(IniWriteString(f, "A", "N", "\xE4\xB8\xAD"));
        ASSERT_TRUE(IniWriteString(f, "B", "M", "3"));
        EXPECT_EQ(dir.Read("u.ini").size() % 2, 0u);
        EXPECT_EQ(IniReadString(f, "A", "K"), "1");
        EXPECT_EQ(IniReadString(f, "A", "N"), "\xE4\xB8\xAD");
        EXPECT_EQ(IniReadString(f, "B", "M"), "3");
    }
}

// A character cut by the line end, in UTF-16 and in the legacy code page:
// it reads as U+FFFD and the next line stays a line of its own.
TEST(Ini, CharacterCutAtTheLineEndLeavesTheNextLine) {
    TempDir dir;
    const std::pair<const char*, std::string> cases[] = {
        {"lone high surrogate", "\xFF\xFE" + Utf16Le(u"[A]\r\nK=\xD800\r\nL=1\r\n")},
        {"legacy lead byte before CR LF", "[A]\r\nK=\xD6\r\nL=1\r\n"},
        {"legacy lead byte before LF", "[A]\nK=\xD6\nL=1\n"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        dir.Write("c.ini", bytes);
        EXPECT_EQ(IniReadString(dir.Path("c.ini"), "A", "K"), "\xEF\xBF\xBD");
        EXPECT_EQ(IniReadString(dir.Path("c.ini"), "A", "L"), "1");
    }
}

// A value that would read back as something else (bytes that are no UTF-8
// make the whole file read in the legacy code page) is a failed write.
TEST(Ini, WriteThatWouldNotReadBackFails) {
    TempDir dir;
    dir.Write("a.ini", "[A]\nK=1\n");
    EXPECT_FALSE(IniWriteString(dir.Path("a.ini"), "A", "N", "\xFF\xFEx"));
    EXPECT_EQ(dir.Read("a.ini"), "[A]\nK=1\n");
    // A key given twice in one write is read back with its last value.
    ASSERT_TRUE(IniWriteStrings(dir.Path("a.ini"), "A", {{"N", "1"}, {"n", "2"}}));
    EXPECT_EQ(IniReadString(dir.Path("a.ini"), "A", "N"), "2");
}

TEST(Ini, Utf8BomAndLegacyFiles) {
    TempDir dir;
    dir.Write("b.ini", "\xEF\xBB\xBF[A]\nK=\xE4\xB8\xAD\n");
    EXPECT_EQ(IniReadString(dir.Path("b.ini"), "A", "K"), "\xE4\xB8\xAD");
    ASSERT_TRUE(IniWriteString(dir.Path("b.ini"), "A", "N", "1"));
    EXPECT_EQ(dir.Read("b.ini"), "\xEF\xBB\xBF[A]\nK=\xE4\xB8\xAD\nN=1\n");  // BOM and LF kept

    // A file of the Windows original in GBK.
    dir.Write("g.ini", "[A]\r\nK=\xD6\xD0\r\n");
    EXPECT_EQ(IniReadString(dir.Path("g.ini"), "A", "K"), "\xE4\xB8\xAD");
    ASSERT_TRUE(IniWriteString(dir.Path("g.ini"), "A", "N", "\xE6\x96\x87"));  // 文
    EXPECT_EQ(dir.Read("g.ini"), "[A]\r\nK=\xD6\xD0\r\nN=\xCE\xC4\r\n");
    // A character the code page cannot hold fails the write instead of
    // storing a '?'.
    EXPECT_FALSE(IniWriteString(dir.Path("g.ini"), "A", "N", "\xF0\x9F\x98\x80"));
    EXPECT_EQ(IniReadString(dir.Path("g.ini"), "A", "N"), "\xE6\x96\x87");
}

TEST(Ini, RewriteIsAtomicAndKeepsPermissions) {
    TempDir dir;
    dir.Write("a.ini", "[S]\nK=1\n");
    std::string f = dir.Path("a.ini");
    chmod(f.c_str(), 0640);
    struct stat before;
    stat(f.c_str(), &before);
    ASSERT_TRUE(IniWriteString(f, "S", "K", "2"));
    struct stat after;
    stat(f.c_str(), &after);
    EXPECT_NE(before.st_ino, after.st_ino);  // a new file renamed over the old one
    EXPECT_EQ(after.st_mode & 0777, 0640u);
    EXPECT_EQ(IniReadString(f, "S", "K"), "2");
    // No temporary file stays behind.
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.Path())) (void)e, ++entries;
    EXPECT_EQ(entries, 1);

    // A folder that cannot be written leaves the old file as it was.
    if (geteuid() != 0) {
        chmod(dir.Path().c_str(), 0555);
        EXPECT_FALSE(IniWriteString(f, "S", "K", "3"));
        chmod(dir.Path().c_str(), 0755);
        EXPECT_EQ(dir.Read("a.ini"), "[S]\nK=2\n");
    }
}

// Another process rewrites the file as fast as it can and is killed at
// some point: every read meanwhile, and the file left behind, is complete.
TEST(Ini, ReadersNeverSeeAHalfWrittenFileEvenWhenTheWriterDies) {
    TempDir dir;
    std::string body = "[S]\nK=0\n";
    for (int i = 0; i < 2000; ++i) body += "[Pad" + std::to_string(i) + "]\nX=" + std::string(40, 'x') + "\n";
    const std::string tail = "[End]\nLast=1\n";
    body += tail;
    dir.Write("big.ini", body);
    std::string f = dir.Path("big.ini");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test
        for (int i = 0;; ++i) IniWriteString(f, "S", "K", i % 2 ? std::string(3000, 'a') : "b");
    }
    int torn = 0;
    for (int i = 0; i < 300; ++i) {
        std::string got;
        if (!ReadFileBytes(f, got)) {
            ++torn;  // the file must never be missing either
            continue;
        }
        if (!got.ends_with(tail)) ++torn;
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(IniReadString(f, "End", "Last"), "1");
    std::string k = IniReadString(f, "S", "K");
    EXPECT_TRUE(k == "0" || k == "b" || k == std::string(3000, 'a'));
}

TEST(Ini, RelativeFileResolvesUnderProgramFolderIgnoringCase) {
    TempDir dir;
    dir.Write("Driver/00000001/Device.link", "[Link]\nModel=P1\n");
    std::string oldDir = ProgramDir();
    SetProgramDirForTesting(dir.Path());
    EXPECT_EQ(IniReadString("Driver\\00000001\\device.link", "LINK", "model"), "P1");
    SetProgramDirForTesting(oldDir);
}
