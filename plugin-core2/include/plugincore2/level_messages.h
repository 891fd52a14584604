// The level plug-ins' message boxes: the text of the host's last HART
// error from the shared dictionary "hart.dct", the modal box that shows a
// message with that text in a detail field under it, and the system box
// with an icon of the plug-in's own.
#pragma once

#include <string>

#include "platform/ui_dialog.h"
#include "plugincore2/level_form.h"

namespace pcore2 {

// The "hart.dct" text of the last transaction's error code (host code
// 164; 0 and codes above 35 have "comm_state_error"), in the current
// language. A missing text is empty, or the key where the model shows keys
// for missing texts.
std::string GetLastHartErrorText();

// The modal message box with the last HART error under the message.
class CShowMessageBox : public plat::Dialog {
public:
    // The style is kept but changes nothing: the box has one icon and one
    // OK button.
    CShowMessageBox(plat::HWND owner, std::string text, std::string caption, plat::UINT style);
    // Runs the box modally; IDOK or IDCANCEL (Escape, the close box).
    int Run() { return DoModal(owner_); }

    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;

    // Lays the box out to its message in font: the message one line wide
    // (at most 700 pixels), the box widened to hold it, the detail field
    // and the OK button moved along.
    void FitToText(const plat::Font& font);

    plat::UINT Style() const { return style_; }

private:
    plat::HWND owner_;
    std::string text_;
    std::string caption_;
    plat::UINT style_;
};

// Shows CShowMessageBox with the dictionary texts of the two keys, owned
// by owner, and waits until it is closed; 0 whatever closed it. Any thread.
int DictMessageBoxWithDetail(const std::string& textKey, const std::string& captionKey, plat::HWND owner,
                             plat::UINT style);

// A system message box with the plug-in's icon resource iconId and the
// dictionary texts of the two keys; the box's result.
int DictMessageBoxWithIcon(plat::HWND owner, int iconId, const std::string& textKey, const std::string& captionKey,
                           plat::UINT style);

// The icon resources of the level pages: failure (also the message box's)
// and success.
inline constexpr int kIconFailure = 19104;
inline constexpr int kIconSuccess = 19105;

// The message box's dialog template.
plat::DialogTemplate MessageBoxTemplate(const MessageBoxForm& form);
// The framework's resources (the message box template and the icons),
// added to a level plug-in's own.
void AddLevelResources(plat::ModuleResources& resources);
// The level pages' failure and success pictures under a model's own icon
// numbers.
void AddLevelIcons(plat::ModuleResources& resources, int failureIcon, int successIcon);

}  // namespace pcore2
