// The plug-in's log: the day's file name, UTF-16LE with one byte-order
// mark, the line prefix, the refused folders, and a second start on the
// same day that appends to the day's file instead of emptying it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "fluvot3v20/logger.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/ui_test.h"

using namespace fluvot3v20;
namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Utf8Of(const std::string& utf16le) {
    std::u16string units;
    for (size_t i = 0; i + 1 < utf16le.size(); i += 2)
        units.push_back(static_cast<char16_t>(uint8_t(utf16le[i]) | uint8_t(utf16le[i + 1]) << 8));
    return plat::Utf16ToUtf8(units);
}

class FluvoLog : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("fluvo_log_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        Logger& log = Logger::Instance();
        log.Close();
        log.clock = [] {
            std::tm t{};
            t.tm_year = 124;
            t.tm_mon = 0;
            t.tm_mday = 31;
            t.tm_hour = 8;
            t.tm_min = 5;
            t.tm_sec = 9;
            return t;
        };
        log.threadId = [this] { return tid; };
        plat::EnsureUiApp();
        plat::test::ClearRecords();
    }
    void TearDown() override {
        Logger& log = Logger::Instance();
        log.Close();
        log.clock = {};
        log.threadId = {};
        fs::remove_all(dir);
    }
    fs::path dir;
    long tid = 7;
};

}  // namespace

TEST_F(FluvoLog, LinesCarryThePrefixAndOneMark) {
    Logger& log = Logger::Instance();
    ASSERT_EQ(log.Open((dir / "logs").string()), 1);
    EXPECT_EQ(fs::path(log.FilePath()).filename(), "log_20240131.log");
    log.Write("update GPTempTrim set TempPoints=%d,PresPoints=%d where TTNumber = %d;", 5, 2, 3);
    tid = 123456;
    log.WriteLine("二");
    const std::string bytes = ReadBytes(dir / "logs" / "log_20240131.log");
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(Utf8Of(bytes.substr(2)),
              "[2024-01-31 08:05:09][INFO][TID:0007] update GPTempTrim set TempPoints=5,PresPoints=2 where "
              "TTNumber = 3;\r\n"
              "[2024-01-31 08:05:09][INFO][TID:123456] 二\r\n");
    // Two bytes per character, no terminator.
    EXPECT_EQ(bytes.find(std::string("\0\0", 2), 2) % 2, 1u);
}

// A second start on the same day keeps what the first wrote.
TEST_F(FluvoLog, ASameDayRestartAppends) {
    Logger& log = Logger::Instance();
    ASSERT_EQ(log.Open(dir.string()), 1);
    log.WriteLine("first");
    log.Close();
    ASSERT_EQ(log.Open(dir.string()), 1);
    log.WriteLine("second");
    const std::string text = Utf8Of(ReadBytes(dir / "log_20240131.log"));
    EXPECT_EQ(text, "\uFEFF[2024-01-31 08:05:09][INFO][TID:0007] first\r\n[2024-01-31 08:05:09][INFO][TID:0007] second\r\n");
}

TEST_F(FluvoLog, ChineseAndFullWidthFoldersAreRefusedWithTheBox) {
    Logger& log = Logger::Instance();
    for (const std::string name : {"日志", "ｌｏｇ"}) {
        SCOPED_TRACE(name);
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        EXPECT_EQ(log.Open((dir / name).string()), 0);
        ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
        EXPECT_EQ(plat::test::MessageBoxes()[0].type & 0x0F, static_cast<plat::UINT>(plat::MB_OK));
        EXPECT_FALSE(fs::exists(dir / name));
        EXPECT_FALSE(log.IsOpen());
    }
    // Accented Latin letters are no reason.
    plat::test::ClearRecords();
    EXPECT_EQ(log.Open((dir / "journal_été").string()), 1);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

TEST_F(FluvoLog, WritingWithoutAnOpenLogCreatesNothing) {
    Logger& log = Logger::Instance();
    log.WriteLine("nowhere");
    EXPECT_TRUE(fs::is_empty(dir));
    // A folder that cannot be made leaves the log closed, without a box.
    EXPECT_EQ(log.Open((dir / "missing" / "deeper").string()), 0);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

// Lines of two threads never interleave.
TEST_F(FluvoLog, LinesOfTwoThreadsStayWhole) {
    Logger& log = Logger::Instance();
    log.threadId = {};
    ASSERT_EQ(log.Open(dir.string()), 1);
    const auto writer = [&log](const char* word) {
        for (int i = 0; i < 200; ++i) log.WriteLine(word);
    };
    std::thread a(writer, "aaaaaaaaaaaaaaaaaaaaaaaa"), b(writer, "bbbbbbbbbbbbbbbbbbbbbbbb");
    a.join();
    b.join();
    const std::string text = Utf8Of(ReadBytes(dir / "log_20240131.log").substr(2));
    const std::regex line(R"(\[2024-01-31 08:05:09\]\[INFO\]\[TID:\d{4,}\] (a{24}|b{24})\r\n)");
    size_t lines = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) ++lines;
    EXPECT_EQ(lines, 400u);
}
