// Message boxes and file dialogs, both answerable by the test hooks.

#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <filesystem>

#include "core.h"
#include "gdi_impl.h"
#include "platform/sync.h"
#include "platform/ui_dialog.h"

namespace plat {

namespace {

// Asks the user something, by a message box or a file dialog, and returns the Windows result code.
// Both do their work on the UI thread and look first for an answer set in advance, which is
// checked and recorded without opening a window. Otherwise a Qt dialog is shown modally until the
// user, a hook, a time limit or the end of the program settles it. The file dialog puts its
// overwrite question through the message box here, so that question can be answered in the same
// ways. What was shown and how it ended is recorded in either case.
struct BoxButton {
    QMessageBox::StandardButton button;
    int result;
};

// The order counts: the first entry is the default button and the second the one MB_DEFBUTTON2
// picks. An unknown type gives a lone OK, so the list is not empty, which SafeResult relies on.
std::vector<BoxButton> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL: return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default: return {{QMessageBox::Ok, IDOK}};
    }
}

// The answer that commits to nothing: Cancel, else No, else Abort, else the
// lone OK. A box nobody answers, or answered with a result it has no
// button for, gets it, so that a question left open never says Yes.
int SafeResult(const std::vector<BoxButton>& buttons) {
    // The outer loop runs over the preferences and not the buttons, so Yes/No/Cancel gives Cancel
    // although No stands before it.
    for (int safe : {IDCANCEL, IDNO, IDABORT})
        for (const BoxButton& b : buttons)
            if (b.result == safe) return safe;
    return buttons.front().result;
}

const char* ResultName(int result) {
    switch (result) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES: return "Yes";
    case IDNO: return "No";
    default: return "?";
    }
}

// Escape (and the close button) give IDCANCEL where there is a Cancel
// button and IDOK for a lone OK button; otherwise they do nothing.
class Box : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    // Set by ShowMessageBox once the buttons are known; until then the box refuses to be
    // dismissed.
    bool canEscape = false;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // The key is swallowed here, since the base class might close the box on it.
        if (e->key() == Qt::Key_Escape && !canEscape) return;
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override {
        if (!canEscape) {
            // An ignored close event leaves the window open.
            e->ignore();
            return;
        }
        QMessageBox::closeEvent(e);
    }
};

// The box of MessageBox and MessageBoxWithIcon; a user icon (MB_USERICON)
// is the icon resource of the module.
int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type, ModuleId iconModule,
                   int iconId) {
    // Nobody is asked for a thread told to stop (looked at again when the
    // UI thread comes to it) or once the program ends.
    const std::atomic<bool>* askerStop = StopFlagOfThisThread();
    return ui::OnUi([&]() -> int {
        // The stop flag was fetched on the asking thread, because this lambda runs on the UI
        // thread, where the same call would look up another thread's flag. It is read here so that
        // a stop requested while waiting for the UI thread still counts.
        const bool unasked = (askerStop && askerStop->load()) || ui::QuitRequested();
        test::ShownMessageBox rec;
        rec.owner = owner;
        rec.text = text;
        rec.caption = caption;
        rec.type = type;
        const bool userIcon = (type & MB_USERICON) != 0;
        if (userIcon) {
            rec.iconModule = iconModule;
            rec.iconId = iconId;
        }
        auto buttons = ButtonsOf(type);
        // An unasked box does not take a prepared answer from the queue; it stays for the next box
        // that is really asked.
        if (auto a = unasked ? std::nullopt : ui::TakeBoxAnswer()) {
            const bool hasButton =
                std::any_of(buttons.begin(), buttons.end(), [&](const BoxButton& b) { return b.result == *a; });
            rec.result = hasButton ? *a : SafeResult(buttons);
            ui::RecordBox(rec);
            return rec.result;
        }
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        switch (type & MB_ICONMASK) {
        case MB_ICONERROR: icon = QMessageBox::Critical; break;
        case MB_ICONQUESTION: icon = QMessageBox::Question; break;
        case MB_ICONWARNING: icon = QMessageBox::Warning; break;
        case MB_ICONINFORMATION: icon = QMessageBox::Information; break;
        default: break;
        }
        ui::WindowRec* ow = ui::Rec(GetTopLevel(owner));
        // The module's icon takes precedence over a standard one requested in the same flags.
        if (userIcon) icon = QMessageBox::NoIcon;
        Box box(icon, ui::QStr(caption), ui::QStr(text), QMessageBox::NoButton, ow ? ow->widget.data() : nullptr);
        // Without this Qt may take a text that looks like HTML for markup and hide parts of it.
        box.setTextFormat(Qt::PlainText);
        if (userIcon)
            if (HBITMAP picture = LoadIcon(iconModule, iconId))
                box.setIconPixmap(QPixmap::fromImage(picture->impl().img));
        box.setWindowModality(Qt::ApplicationModal);
        // Zero means that there is no way to dismiss the box without choosing, as with Yes/No and
        // Abort/Retry/Ignore.
        int escapeResult = 0;
        for (auto& b : buttons) {
            box.addButton(b.button);
            if (b.result == IDCANCEL) escapeResult = IDCANCEL;
        }
        if (buttons.size() == 1) escapeResult = IDOK;
        box.canEscape = escapeResult != 0;
        if (escapeResult) {
            for (auto& b : buttons)
                if (b.result == escapeResult) box.setEscapeButton(b.button);
        }
        // A request for the second button falls back to the first where there is just one.
        size_t def = (type & MB_DEFBUTTON2) && buttons.size() > 1 ? 1 : 0;
        box.setDefaultButton(buttons[def].button);
        // A box nobody answers (the program ends, the asker was told to
        // stop, the time is up) gives the safe answer.
        const int safe = SafeResult(buttons);
        // Zero stands for "not decided yet" from here on. An unasked box starts out decided and is
        // not opened below.
        int result = unasked ? safe : 0;
        // Recorded before the loop starts, so the box is on record while it is open; the index
        // lets the result be filled in at the end.
        const size_t recIndex = ui::RecordBox(rec);
        QEventLoop loop;
        QObject::connect(&box, &QMessageBox::buttonClicked, &loop, [&](QAbstractButton* clicked) {
            for (auto& b : buttons)
                if (box.button(b.button) == clicked) result = b.result;
            loop.quit();
        });
        // The box can also end without a click on a button; the loop must stop then too, and the
        // result is settled further down.
        QObject::connect(&box, &QDialog::finished, &loop, [&] { loop.quit(); });
        if (!unasked) {
            // Lets an answer arrive while the box is open. The callback and the record refer to
            // locals of this call, so the registration has to be withdrawn before they go out of
            // scope.
            ui::SetOpenBox(&rec, [&](int answer) {
                for (auto& b : buttons)
                    if (b.result == answer) {
                        result = answer;
                        loop.quit();
                        return;
                    }
                // An answer the box has no button for.
                result = SafeResult(buttons);
                loop.quit();
            }, &box);
            box.open();
            // When the wait is given up, the hook is withdrawn first and the safe result taken,
            // under the name that ResultName gives it.
            ui::UnansweredGuard guard("message box \"" + caption + "\": " + text, ResultName(safe), [&] {
                ui::SetOpenBox(nullptr, nullptr);
                result = safe;
                loop.quit();
            });
            ui::ModalLoopMark mark([&] {
                result = safe;
                loop.quit();
            });
            loop.exec();
            ui::SetOpenBox(nullptr, nullptr);
            // The end of the program loop ended this one too.
            if (!result && ui::QuitRequested()) result = safe;
        }
        box.hide();
        // Reached undecided when the box closed without a button: the escape result counts if
        // there is one, else the default button.
        if (!result) result = escapeResult ? escapeResult : buttons[def].result;
        ui::SetBoxResult(recIndex, result);
        return result;
    });
}

// Whether path names something. A path the file system refuses to look at
// (a name too long for it, a folder on the way that cannot be searched)
// names nothing: the caller's open or create of it then fails and says so.
bool PathExists(const std::string& path) {
    // The overload with an error code returns false on trouble, where the other one would throw.
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

}  // namespace

// The flag is removed because there is no module here to load an icon from.
int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
    return ShowMessageBox(owner, text, caption, type & ~MB_USERICON, kNoModule, 0);
}

int MessageBoxWithIcon(HWND owner, const std::string& text, const std::string& caption, UINT type, ModuleId module,
                       int iconId) {
    return ShowMessageBox(owner, text, caption, type | MB_USERICON, module, iconId);
}

// ---------------------------------------------------------------- file dialogs

std::vector<FileFilter> ParseFileFilter(const std::string& mfcFilter) {
    // Splits "Text|*.txt; *.log|All|*.*||" at the bars and pairs the parts up: "Text" with the
    // patterns *.txt and *.log, then "All" with *.*. A description without a pattern part after it
    // is ignored.
    std::vector<FileFilter> out;
    std::vector<std::string> parts;
    std::string cur;
    for (char c : mfcFilter) {
        if (c == '|') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // A filter string that lacks the closing bars still gets its last part.
    if (!cur.empty()) parts.push_back(cur);
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty()) break;  // the "||" end
        FileFilter f;
        f.description = parts[i];
        std::string pat;
        // The added semicolon closes the last pattern, so it needs no handling after the loop.
        for (char c : parts[i + 1] + ";") {
            if (c == ';') {
                size_t a = pat.find_first_not_of(' '), b = pat.find_last_not_of(' ');
                // Blanks around a pattern are cut off, and a pattern of nothing but blanks is
                // dropped.
                if (a != std::string::npos) f.patterns.push_back(pat.substr(a, b - a + 1));
                pat.clear();
            } else {
                pat += c;
            }
        }
        // An entry without a usable pattern is left out of the result.
        if (!f.patterns.empty()) out.push_back(f);
    }
    return out;
}

// Adds the extension when the last path component has no dot. "/data.old/report" with "txt" or
// ".txt" becomes "/data.old/report.txt", since the dot in the folder name does not count;
// "report.v2" stays as it is, and so does a path that ends in a slash.
std::string ApplyDefaultExtension(const std::string& path, const std::string& defaultExt) {
    if (defaultExt.empty() || path.empty()) return path;
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name.find('.') != std::string::npos) return path;
    std::string ext = defaultExt[0] == '.' ? defaultExt.substr(1) : defaultExt;
    return path + "." + ext;
}

FileDialog::FileDialog(bool open, const std::string& defaultExt, const std::string& fileName, uint32_t flags,
                       const std::string& filter, HWND owner)
    : open_(open), defExt_(defaultExt), fileName_(fileName), flags_(flags), filter_(filter), owner_(owner) {
    // Later steps split the name at '/', so Windows separators are turned round once, here.
    for (char& c : fileName_)
        if (c == '\\') c = '/';
}

void FileDialog::SetInitialFolder(const std::string& folder) { folder_ = folder; }
void FileDialog::SetTitle(const std::string& title) { title_ = title; }

int FileDialog::DoModal() {
    test::ShownFileDialog rec{open_, defExt_, fileName_, folder_, filter_, title_, flags_, std::string()};
    return ui::OnUi([&]() -> int {
        // A folder set by the caller wins; otherwise the folder part of the proposed name is used,
        // so "/tmp/a.txt" opens in "/tmp".
        std::string folder = folder_;
        if (folder.empty() && fileName_.find('/') != std::string::npos)
            folder = fileName_.substr(0, fileName_.find_last_of('/'));
        // Returns true when the write may go ahead. The question has just Yes and No, whose safe
        // result is No, so a question left open does not replace a file.
        auto confirmOverwrite = [&](const std::string& p) {
            if (open_ || !(flags_ & OFN_OVERWRITEPROMPT) || !PathExists(p)) return true;
            // The toolkit dialog's own question, in the toolkit's language.
            const QString name = ui::QStr(std::filesystem::path(p).filename().string());
            const std::string question =
                ui::Str(QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(name));
            return MessageBox(owner_, question, title_.empty() ? ui::Str(QFileDialog::tr("Save As")) : title_,
                              MB_YESNO | MB_ICONWARNING) == IDYES;
        };
        auto accept = [&](std::string p) -> bool {
            // The extension comes first because the checks that follow must look at the name that
            // will be returned: for "report" with "txt" it is "report.txt" that must exist or may
            // be overwritten.
            p = ApplyDefaultExtension(p, defExt_);
            if (open_ && (flags_ & OFN_FILEMUSTEXIST) && !PathExists(p)) return false;
            if (!confirmOverwrite(p)) return false;
            result_ = p;
            return true;
        };
        // An empty prepared answer means cancel, and a relative one is taken from the starting
        // folder. An answer that accept refuses ends as a cancel, while the real dialog asks
        // again.
        if (auto a = ui::TakeFileAnswer()) {
            std::string p = *a;
            if (!p.empty() && p[0] != '/' && !folder.empty()) p = folder + "/" + p;
            bool ok = !a->empty() && accept(p);
            rec.result = ok ? result_ : std::string();
            ui::RecordFile(rec);
            return ok ? IDOK : IDCANCEL;
        }
        ui::WindowRec* ow = ui::Rec(GetTopLevel(owner_));
        QFileDialog dlg(ow ? ow->widget.data() : nullptr);
        dlg.setOption(QFileDialog::DontUseNativeDialog, true);
        // Qt would ask about the file itself; the question is left to accept, which honours
        // OFN_OVERWRITEPROMPT and the test hooks.
        dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
        dlg.setAcceptMode(open_ ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dlg.setFileMode(open_ ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        if (!title_.empty()) dlg.setWindowTitle(ui::QStr(title_));
        QStringList filters;
        for (auto& f : ParseFileFilter(filter_)) {
            // Qt reads the patterns from the closing parentheses, separated by blanks. A pattern
            // list already in the description is cut off first, so "Logs (*.log;*.txt)" turns into
            // "Logs (*.log *.txt)" and does not carry two lists.
            std::string d = f.description;
            size_t paren = d.rfind('(');
            if (paren != std::string::npos && d.back() == ')') d = d.substr(0, paren);
            while (!d.empty() && d.back() == ' ') d.pop_back();
            std::string pats;
            for (auto& p : f.patterns) pats += (pats.empty() ? "" : " ") + p;
            filters << ui::QStr(d + " (" + pats + ")");
        }
        if (!filters.isEmpty()) dlg.setNameFilters(filters);
        if (!defExt_.empty()) dlg.setDefaultSuffix(ui::QStr(defExt_));
        if (!folder.empty()) dlg.setDirectory(ui::QStr(folder));
        std::string name = fileName_.substr(fileName_.find_last_of('/') == std::string::npos
                                                ? 0
                                                : fileName_.find_last_of('/') + 1);
        // The folder has been set already, so only the bare name is selected.
        if (!name.empty()) dlg.selectFile(ui::QStr(name));
        dlg.setWindowModality(Qt::ApplicationModal);
        // A choice that accept turns down, such as a missing file or a No to overwriting, shows
        // the same dialog again. The guard and the mark are made anew for each round and end the
        // dialog by rejecting it.
        for (;;) {
            ui::UnansweredGuard guard("file dialog \"" + title_ + "\"", "Cancel", [&] { dlg.reject(); });
            ui::ModalLoopMark mark([&] { dlg.reject(); });
            if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) {
                ui::RecordFile(rec);
                return IDCANCEL;
            }
            if (accept(ui::Str(dlg.selectedFiles().front()))) break;
        }
        rec.result = result_;
        ui::RecordFile(rec);
        return IDOK;
    });
}

std::string FileDialog::GetPathName() const { return result_; }
std::string FileDialog::GetFileName() const { return std::filesystem::path(result_).filename().string(); }
// Gives the part after the last dot without the dot itself: "gz" for "a.tar.gz", and an empty
// string where there is no extension.
std::string FileDialog::GetFileExt() const {
    std::string e = std::filesystem::path(result_).extension().string();
    return e.empty() ? e : e.substr(1);
}
std::string FileDialog::GetFolderPath() const { return std::filesystem::path(result_).parent_path().string(); }

}  // namespace plat
