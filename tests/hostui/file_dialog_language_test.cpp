// The file dialogs speak the program's language: once the host has read
// the language of config.ini, the toolkit's own translation is in use, so a
// Chinese or Russian save dialog shows no English label or button inside,
// and neither does its question before a file is replaced. A picture of
// each save dialog goes to the test output (the whole screen on a display).
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <filesystem>

#include "window_fixture.h"

namespace {

class FileDialogLanguage : public hostui::WindowTest, public ::testing::WithParamInterface<const char*> {
protected:
    FileDialogLanguage() : WindowTest("HART", GetParam()) {}
    bool English() const { return GetParam() == std::string("EN"); }
};

// The visible labels and buttons of the dialog, mnemonics taken out.
std::vector<std::string> WordsOf(QWidget* dialog) {
    std::vector<std::string> words;
    const auto add = [&](QString text) {
        text.remove(QLatin1Char('&'));
        if (!text.isEmpty()) words.push_back(text.toStdString());
    };
    for (QLabel* l : dialog->findChildren<QLabel*>())
        if (l->isVisible()) add(l->text());
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        if (b->isVisible()) add(b->text());
    return words;
}

TEST_P(FileDialogLanguage, SaveDialogAndItsReplaceQuestionSpeakTheChosenLanguage) {
    OpenFrame();
    const std::string shot = plat::test::OutputDir() + "file_dialog_save_" + GetParam() + ".png";
    std::vector<std::string> words;
    std::string title;
    // Read, pictured and cancelled once it has shown for a moment.
    QTimer poll;
    int shownTicks = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || ++shownTicks < 6) return;
        poll.stop();
        words = WordsOf(dialog);
        title = dialog->windowTitle().toStdString();
        const QPixmap picture = QGuiApplication::platformName() == QLatin1String("offscreen")
                                    ? dialog->grab()
                                    : QGuiApplication::primaryScreen()->grabWindow(0);
        EXPECT_TRUE(picture.save(QString::fromStdString(shot)));
        dialog->reject();
    });
    poll.start(50);
    plat::FileDialog save(false, "docx", "Report_0F7E01", plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT,
                          "Word document (*.docx)|*.docx|", frame->GetSafeHwnd());
    EXPECT_EQ(save.DoModal(), plat::IDCANCEL);
    ASSERT_FALSE(words.empty()) << "no save dialog showed";

    // The words of the toolkit's own (English) dialog.
    const char* const kEnglish[] = {"Look in:", "File name:", "Files of type:", "Save", "Cancel"};
    for (const char* english : kEnglish) {
        const bool shown = std::find(words.begin(), words.end(), english) != words.end();
        EXPECT_EQ(shown, English()) << english << " in " << ::testing::PrintToString(words);
    }
    EXPECT_EQ(title == "Save As", English()) << title;
    if (!English()) {
        EXPECT_NE(std::find(words.begin(), words.end(),
                            QCoreApplication::translate("QFileDialog", "Look in:").toStdString()),
                  words.end())
            << ::testing::PrintToString(words);
    }

    // Asked before a file is replaced, in the same language.
    const std::string existing = folder.Dir() + "exists.docx";
    folder.Write("exists.docx", "x");
    plat::test::AnswerFileDialog(existing);
    plat::test::AnswerMessageBox(plat::IDNO);
    EXPECT_EQ(save.DoModal(), plat::IDCANCEL);
    const auto box = plat::test::LastMessageBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_NE(box->text.find("exists.docx"), std::string::npos) << box->text;
    EXPECT_EQ(box->text == "exists.docx already exists.\nDo you want to replace it?", English()) << box->text;
}

INSTANTIATE_TEST_SUITE_P(Languages, FileDialogLanguage, ::testing::Values("CN", "EN", "RU"));

}  // namespace
