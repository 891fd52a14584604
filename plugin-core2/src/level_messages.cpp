/*
 * Shows messages whose texts come from the dictionary, in a box that can also carry the text of
 * the last HART error. DictMessageBoxWithDetail looks up the texts and runs CShowMessageBox, which
 * fills its controls, fits itself to the message and centres itself on the owner. The error is
 * taken from pcore::LastReply() when the box opens, so it describes the reply held at that moment.
 * Template and box both take their control ids from Form() and must see the same form.
 * DictMessageBoxWithIcon uses the platform's own box and adds no error text.
 */
#include "plugincore2/level_messages.h"

#include <algorithm>

#include "marbolt/hart_errors.h"
#include "platform/ui_common_dialogs.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/page_base.h"
#include "plugincore/page_routines.h"
#include "plugincore/plugin_interface.h"

namespace pcore2 {

namespace {

// Pixels of the laid-out box.
constexpr int kIconLeft = 30;
constexpr int kIconSize = 32;
constexpr int kTextGap = 5;
constexpr int kTextPadding = 20;
constexpr int kTextMaxWidth = 700;
constexpr int kBoxRightMargin = 35;
constexpr int kOkRightMargin = 30;

}  // namespace

// When the code has no text, the result depends on the plug-in model: empty if missingTextEmpty is
// set, as LevelPluginModel does, and otherwise the error's key, so that something is still shown.
std::string GetLastHartErrorText() {
    const uint8_t code = pcore::LastReply().errorCode;
    const std::string text = pcore::HartErrorText(code);
    if (!text.empty() || pcore::ThisPluginModel().missingTextEmpty) return text;
    return marbolt::hart::HartErrorKey(code);
}

CShowMessageBox::CShowMessageBox(plat::HWND owner, std::string text, std::string caption, plat::UINT style)
    : plat::Dialog(pcore::g_PluginModule, Form().messageBox.dialogId),
      owner_(owner),
      text_(std::move(text)),
      caption_(std::move(caption)),
      style_(style) {}

// The texts are set first, then the box is fitted to the message, and only then centred, because
// centring needs the final size.
plat::BOOL CShowMessageBox::OnInitDialog() {
    plat::Dialog::OnInitDialog();
    const MessageBoxForm& form = Form().messageBox;
    const plat::Font& font = pcore::DialogFont();
    // FitToText measures with this same font; a different one here would make the computed width
    // wrong for the text shown.
    plat::SetWindowFont(GetDlgItem(form.textControl), font, true);
    plat::SetWindowText(GetDlgItem(form.textControl), text_);
    SetWindowText(caption_);
    plat::SetWindowText(GetDlgItem(form.okButton), pcore::GetDictText("ok"));
    const std::string detail = GetLastHartErrorText();
    const plat::HWND detailField = GetDlgItem(form.detailControl);
    // Without an error text the field is hidden, but the box keeps its height.
    if (detail.empty()) {
        plat::ShowWindow(detailField, plat::SW_HIDE);
    } else {
        plat::SetWindowText(detailField, detail);
        plat::ShowWindow(detailField, plat::SW_SHOW);
    }
    FitToText(font);
    // Centred on the owner (the top-level window of the page that asked).
    const plat::RECT box = GetWindowRect();
    // Without an owner the box stays where it was opened. Otherwise half the difference in size is
    // added: an owner at left 100 and 800 wide puts a box 400 wide at left 300.
    if (owner_) {
        const plat::RECT around = plat::GetWindowRect(plat::GetTopLevel(owner_));
        MoveWindow(around.left + (around.Width() - box.Width()) / 2, around.top + (around.Height() - box.Height()) / 2,
                   box.Width(), box.Height());
    }
    return plat::TRUE;
}

bool CShowMessageBox::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (id == Form().messageBox.okButton) {
        EndDialog(plat::IDOK);
        return true;
    }
    return plat::Dialog::OnCommand(id, code, control);
}

// Measures the message, then places the controls from left to right in pixels and widens the box
// if needed. The height of the box is left alone.
void CShowMessageBox::FitToText(const plat::Font& font) {
    const MessageBoxForm& form = Form().messageBox;
    // The bitmap can be 1 by 1 because the context only measures text and nothing is drawn on it.
    auto measure = plat::DC::CreateMemory(1, 1);
    measure->SelectFont(font);
    const plat::SIZE size = measure->GetTextExtent(text_);

    const plat::HWND icon = GetDlgItem(form.iconControl);
    const plat::RECT iconAt = plat::GetWindowRectInParent(icon);
    plat::MoveWindow(icon, kIconLeft, iconAt.top, kIconSize, kIconSize);
    const int textLeft = kIconLeft + kIconSize + kTextGap;
    // A text 300 pixels wide gets 320, while one of 690 would need 710 and is held to 700.
    const int textWidth = std::min(size.cx + kTextPadding, kTextMaxWidth);
    plat::MoveWindow(GetDlgItem(form.textControl), textLeft, iconAt.top + kTextGap, textWidth, size.cy + 10);

    const plat::RECT client = GetClientRect();
    const plat::RECT window = GetWindowRect();
    // The box grows but does not shrink. A text width of 320 asks for 30 + 32 + 320 + 35 = 417,
    // which counts only if the client area is narrower.
    const int width = std::max(client.Width(), kIconLeft + kIconSize + textWidth + kBoxRightMargin);
    // MoveWindow takes the outer size, so the growth of the client area is added to the window's
    // width: window 420, client 400 and width 450 give 470.
    MoveWindow(window.left, window.top, window.Width() + width - client.Width(), window.Height());

    const plat::HWND detail = GetDlgItem(form.detailControl);
    const plat::RECT detailAt = plat::GetWindowRectInParent(detail);
    // The detail field spans 2 to 95 percent of the new width: at 500 it runs from 10 to 475.
    const int detailLeft = static_cast<int>(width * 0.02);
    const int detailRight = static_cast<int>(width * 0.95);
    plat::MoveWindow(detail, detailLeft, detailAt.top, detailRight - detailLeft, detailAt.Height());

    const plat::HWND ok = GetDlgItem(form.okButton);
    const plat::RECT okAt = plat::GetWindowRectInParent(ok);
    // Keeps the button's right edge 30 pixels from the client edge: a button 80 wide in a width of
    // 417 starts at 307.
    plat::MoveWindow(ok, width - kOkRightMargin - okAt.Width(), okAt.top, okAt.Width(), okAt.Height());
}

// Returns 0 however the box is closed, so callers cannot learn the user's choice from it.
int DictMessageBoxWithDetail(const std::string& textKey, const std::string& captionKey, plat::HWND owner,
                             plat::UINT style) {
    CShowMessageBox box(owner, pcore::GetDictText(textKey), pcore::GetDictText(captionKey), style);
    box.Run();
    return 0;
}

int DictMessageBoxWithIcon(plat::HWND owner, int iconId, const std::string& textKey, const std::string& captionKey,
                           plat::UINT style) {
    return plat::MessageBoxWithIcon(owner, pcore::GetDictText(textKey), pcore::GetDictText(captionKey), style,
                                    pcore::g_PluginModule, iconId);
}

// The positions are in dialog units and serve as a start. FitToText keeps the tops of the icon,
// detail field and button, and OnInitDialog replaces the caption and the OK text.
plat::DialogTemplate MessageBoxTemplate(const MessageBoxForm& form) {
    plat::DialogTemplate t;
    t.id = form.dialogId;
    t.cx = 253;
    t.cy = 91;
    t.caption = "Title";
    t.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU | plat::DS_MODALFRAME;
    plat::ControlTemplate icon = plat::Control("", form.iconControl, "Static", plat::SS_ICON, 21, 12, 20, 20);
    icon.imageId = form.iconResource;
    t.controls = {
        icon,
        plat::LText("", form.textControl, 51, 16, 194, 11),
        plat::DefPushButton("OK", form.okButton, 188, 44, 54, 16),
        plat::EditText(form.detailControl, 1, 63, 250, 27, plat::ES_MULTILINE | plat::ES_READONLY | plat::WS_VSCROLL),
    };
    return t;
}

void AddLevelResources(plat::ModuleResources& resources) {
    resources.dialogs.push_back(MessageBoxTemplate(Form().messageBox));
    AddLevelIcons(resources, kIconFailure, kIconSuccess);
}

// Takes the ids as parameters so that the same two pictures can be registered under other ids than
// the defaults used by AddLevelResources.
void AddLevelIcons(plat::ModuleResources& resources, int failureIcon, int successIcon) {
    resources.icons.push_back({failureIcon, "level/icon_19104.png"});
    resources.icons.push_back({successIcon, "level/icon_19105.png"});
}

}  // namespace pcore2
