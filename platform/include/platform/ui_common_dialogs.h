// Message boxes and file dialogs.
//
// Both are modal, may be opened from any thread (the caller waits while the
// UI thread runs them) and are answered by the test hooks of ui_test.h when
// a script has queued an answer.
#pragma once

#include <string>
#include <vector>

#include "platform/ui_window.h"

namespace plat {

// Shows a message box with the Windows types: buttons MB_OK, MB_OKCANCEL,
// MB_YESNO, MB_YESNOCANCEL, MB_RETRYCANCEL, MB_ABORTRETRYIGNORE; icons
// MB_ICONERROR, MB_ICONWARNING (MB_ICONEXCLAMATION), MB_ICONQUESTION,
// MB_ICONINFORMATION. Returns IDOK, IDCANCEL, IDYES, IDNO, ... Closing the
// box with Escape gives IDCANCEL where there is a Cancel button, IDOK for
// a single OK button, else nothing. owner may be null (no owner).
int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type = MB_OK);
// The same box with the icon resource iconId of a module in place of the
// system icon (MB_USERICON is added to type; an icon the module lacks shows
// none). Test hooks answer it like any message box and record the icon.
int MessageBoxWithIcon(HWND owner, const std::string& text, const std::string& caption, UINT type, ModuleId module,
                       int iconId);

// Open and save dialogs with MFC-style filters:
//   "Trim files (*.trm)|*.trm|All files (*.*)|*.*||"
inline constexpr uint32_t OFN_READONLY = 0x00000001;
inline constexpr uint32_t OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr uint32_t OFN_HIDEREADONLY = 0x00000004;
inline constexpr uint32_t OFN_NOCHANGEDIR = 0x00000008;
inline constexpr uint32_t OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr uint32_t OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr uint32_t OFN_EXPLORER = 0x00080000;

struct FileFilter {
    std::string description;  // "Trim files (*.trm)"
    std::vector<std::string> patterns;  // {"*.trm"}
};
// Splits an MFC filter string; malformed parts are skipped.
std::vector<FileFilter> ParseFileFilter(const std::string& mfcFilter);

class FileDialog {
public:
    // open: an open dialog (else save). defaultExt without the dot ("trm")
    // is appended to a name typed without extension. fileName may hold a
    // folder and a name (initial selection).
    FileDialog(bool open, const std::string& defaultExt = "", const std::string& fileName = "",
               uint32_t flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const std::string& filter = "",
               HWND owner = nullptr);
    void SetInitialFolder(const std::string& folder);
    void SetTitle(const std::string& title);
    // IDOK with a path chosen, IDCANCEL otherwise. A save dialog with
    // OFN_OVERWRITEPROMPT asks (MessageBox, Yes/No) before an existing file
    // is chosen; No returns to the choice (a scripted answer then cancels).
    int DoModal();
    std::string GetPathName() const;   // full path
    std::string GetFileName() const;   // name with extension
    std::string GetFileExt() const;    // extension without the dot
    std::string GetFolderPath() const;

    // What the dialog was asked to show (for the test record).
    bool IsOpen() const { return open_; }
    const std::string& DefaultExt() const { return defExt_; }
    const std::string& InitialName() const { return fileName_; }
    const std::string& InitialFolder() const { return folder_; }
    const std::string& Filter() const { return filter_; }
    const std::string& Title() const { return title_; }
    uint32_t Flags() const { return flags_; }

private:
    bool open_;
    std::string defExt_;
    std::string fileName_;
    uint32_t flags_;
    std::string filter_;
    HWND owner_;
    std::string folder_;
    std::string title_;
    std::string result_;
};

// Appends the default extension when the name's last component has none.
std::string ApplyDefaultExtension(const std::string& path, const std::string& defaultExt);

}  // namespace plat
