// Headless runs have nobody to answer a box a test did not script: it is
// closed after the limit with its cancel result, reported and listed, and a
// script run fails at the step during which it happened.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/ui_common_dialogs.h"
#include "ui_fixture.h"

namespace {

using namespace plat;
using uitest::UiTest;

// What the process writes to stderr meanwhile (kept out of the test's own
// output, which must not carry the report).
class StderrCapture {
public:
    // One file per test: the tests of this file run side by side.
    StderrCapture()
        : path_(test::OutputDir() + "stderr_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                ".txt") {
        std::fflush(stderr);
        saved_ = dup(2);
        const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 2);
        close(fd);
    }
    ~StderrCapture() { Restore(); }
    std::string Text() {
        Restore();
        std::ifstream in(path_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    void Restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }
    std::string path_;
    int saved_ = -1;
};

class Unanswered : public UiTest {
protected:
    void SetUp() override {
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        if (!platform || std::string(platform).rfind("offscreen", 0) != 0) GTEST_SKIP() << "only headless";
        UiTest::SetUp();
        setenv("MARBOLT_UNANSWERED_MS", "300", 1);
    }
    void TearDown() override {
        unsetenv("MARBOLT_UNANSWERED_MS");
        UiTest::TearDown();
    }
};

TEST_F(Unanswered, BoxAndFileDialogCloseWithTheirCancelResultAndAreReported) {
    StderrCapture err;
    EXPECT_EQ(MessageBox(nullptr, "send_failed", "error", MB_OKCANCEL | MB_ICONERROR), IDCANCEL);
    EXPECT_EQ(MessageBox(nullptr, "saved", "note", MB_OK), IDOK);
    FileDialog save(false, "txt", "report.txt", OFN_OVERWRITEPROMPT, "Text (*.txt)|*.txt||", nullptr);
    EXPECT_EQ(save.DoModal(), IDCANCEL);
    EXPECT_EQ(save.GetPathName(), "");
    const std::string text = err.Text();
    EXPECT_NE(text.find("closed unanswered after 300 ms with Cancel: message box \"error\": send_failed\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("file dialog"), std::string::npos) << text;
    const auto listed = test::UnansweredWindows();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0], "message box \"error\": send_failed");
    ASSERT_EQ(test::MessageBoxes().size(), 2u);
    EXPECT_EQ(test::MessageBoxes()[0].result, IDCANCEL);

    // An answered box is not listed.
    test::AnswerMessageBox(IDOK);
    EXPECT_EQ(MessageBox(nullptr, "again", "note", MB_OKCANCEL), IDOK);
    EXPECT_EQ(test::UnansweredWindows().size(), 3u);
}

// A question nobody answers, or answered with a result it has no button
// for, never says Yes: it gets the answer that commits to nothing.
TEST_F(Unanswered, AQuestionIsClosedWithTheAnswerThatCommitsToNothing) {
    struct Case {
        UINT type;
        int unanswered;
        const char* logged;
        int foreign;  // a result the box has no button for
    };
    const Case cases[] = {
        {MB_YESNO | MB_ICONQUESTION, IDNO, "No", IDOK},
        {MB_YESNO | MB_DEFBUTTON2, IDNO, "No", IDOK},
        {MB_YESNOCANCEL, IDCANCEL, "Cancel", IDOK},
        {MB_OKCANCEL, IDCANCEL, "Cancel", IDYES},
        {MB_RETRYCANCEL, IDCANCEL, "Cancel", IDYES},
        {MB_ABORTRETRYIGNORE, IDABORT, "Abort", IDYES},
        {MB_OK, IDOK, "OK", IDYES},
    };
    for (const Case& c : cases) {
        StderrCapture err;
        EXPECT_EQ(MessageBox(nullptr, "write?", "note", c.type), c.unanswered) << c.type;
        EXPECT_NE(err.Text().find(std::string("closed unanswered after 300 ms with ") + c.logged + ": message box"),
                  std::string::npos)
            << c.type;
        test::AnswerMessageBox(c.foreign);
        EXPECT_EQ(MessageBox(nullptr, "write?", "note", c.type), c.unanswered) << c.type;
    }
    // The same given while the box is open.
    std::thread answer([] {
        if (test::WaitForOpenMessageBox(10000)) test::AnswerMessageBox(IDOK);
    });
    EXPECT_EQ(MessageBox(nullptr, "write?", "note", MB_YESNO), IDNO);
    answer.join();
    test::AnswerMessageBox(IDYES);
    EXPECT_EQ(MessageBox(nullptr, "write?", "note", MB_YESNO), IDYES);
}

TEST_F(Unanswered, AScriptFailsAtTheStepDuringWhichABoxWentUnanswered) {
    setenv("MARBOLT_UNANSWERED_MS", "2000", 1);
    StderrCapture err;
    test::ScriptResult r;
    std::atomic<bool> scriptDone{false};
    std::thread script([&] {
        test::ScriptRunner runner;
        r = runner.Run(test::ParseScript("wait-box 20000\nsleep 6000\nsleep 1\n"));
        scriptDone = true;
    });
    std::atomic<bool> boxDone{false};
    std::thread worker([&] {
        MessageBox(nullptr, "send_failed", "error", MB_OK);
        boxDone = true;
    });
    EXPECT_TRUE(WaitUntil([&] { return boxDone.load() && scriptDone.load(); }, 30000));
    worker.join();
    script.join();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedLine, 2);
    EXPECT_EQ(r.message, "nobody answered the message box \"error\": send_failed");
    EXPECT_NE(err.Text().find("closed unanswered after 2000 ms"), std::string::npos);
}

}  // namespace
