// Modules, resources, dialog templates and dialogs.
//
// A module is the host program or one plug-in library. Each module declares
// its resources in one place (a table of dialog templates, strings and image
// files) and registers them once; resources are found by module, kind and
// number, so the same number may be used by several modules and kinds.
// Unregistering a module (before its library is freed) destroys every
// window it created, stops their timers and drops their queued messages, so
// nothing of the library runs afterwards.
//
// Templates give positions in dialog units, with one fixed rule (an 8-point
// dialog font at 96 dpi): x pixels = du × 3 / 2, y pixels = du × 13 / 8,
// rounded to the nearest pixel.
#pragma once

#include <string>
#include <vector>

#include "platform/ui_window.h"

namespace plat {

// ---------------------------------------------------------------------------
// Dialog templates
// ---------------------------------------------------------------------------

struct ControlTemplate {
    int id = IDC_STATIC;
    std::string className;  // "Button", "Edit", "ComboBox", "Static", ...
    std::string text;       // UTF-8
    uint32_t style = 0;     // WS_* | class style; WS_CHILD is implied, and WS_VISIBLE
                            // unless hidden is set
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    uint32_t exStyle = 0;
    int imageId = 0;        // picture statics (SS_BITMAP / SS_ICON): image resource number
    bool hidden = false;    // starts hidden (see Hidden below)
};

struct DialogTemplate {
    int id = 0;
    int cx = 0, cy = 0;              // size in dialog units (client area)
    std::string caption;
    uint32_t style = WS_CHILD;       // WS_CHILD for pages; WS_POPUP | WS_CAPTION for popups
    std::string fontFace = "MS Shell Dlg";
    int fontPoints = 8;
    std::vector<ControlTemplate> controls;  // in z-order (tab order)
};

// Resource-script style helpers for template tables.
ControlTemplate PushButton(const std::string& text, int id, int x, int y, int cx, int cy, uint32_t style = 0);
ControlTemplate DefPushButton(const std::string& text, int id, int x, int y, int cx, int cy, uint32_t style = 0);
ControlTemplate CheckBox(const std::string& text, int id, int x, int y, int cx, int cy, uint32_t style = 0);
ControlTemplate RadioButton(const std::string& text, int id, int x, int y, int cx, int cy, uint32_t style = 0);
ControlTemplate GroupBox(const std::string& text, int id, int x, int y, int cx, int cy, uint32_t style = 0);
ControlTemplate LText(const std::string& text, int id, int x, int y, int cx, int cy, uint32_t style = 0);
ControlTemplate CText(const std::string& text, int id, int x, int y, int cx, int cy, uint32_t style = 0);
ControlTemplate RText(const std::string& text, int id, int x, int y, int cx, int cy, uint32_t style = 0);
ControlTemplate EditText(int id, int x, int y, int cx, int cy, uint32_t style = ES_AUTOHSCROLL);
ControlTemplate ComboBox(int id, int x, int y, int cx, int cy, uint32_t style = CBS_DROPDOWNLIST);
ControlTemplate ListBox(int id, int x, int y, int cx, int cy, uint32_t style = LBS_NOTIFY);
ControlTemplate Picture(int id, int imageId, int x, int y, int cx, int cy, uint32_t style = 0);
ControlTemplate EtchedLine(int id, int x, int y, int cx);
ControlTemplate Control(const std::string& text, int id, const std::string& className, uint32_t style, int x, int y,
                        int cx, int cy, uint32_t exStyle = 0);
// Marks a control as starting hidden.
ControlTemplate Hidden(ControlTemplate c);

// Dialog units to pixels by the fixed rule.
int DuToPixelsX(int du);
int DuToPixelsY(int du);
RECT MapDialogRect(const RECT& du);

// ---------------------------------------------------------------------------
// Modules and resources
// ---------------------------------------------------------------------------

struct ImageResource {
    int id = 0;
    std::string file;  // relative to the module's resource folder (BMP, PNG, ICO)
};

struct StringResource {
    int id = 0;
    std::string text;
};

struct ModuleResources {
    std::vector<DialogTemplate> dialogs;
    std::vector<StringResource> strings;
    std::vector<ImageResource> bitmaps;
    std::vector<ImageResource> icons;
    std::vector<ImageResource> cursors;
};

// Registers a module with its resources. resourceDir is where its image
// files live (a folder of the module, e.g. beside its library). The host
// registers as kHostModule (RegisterHostModule); a plug-in gets a new id.
ModuleId RegisterModule(const std::string& name, const std::string& resourceDir, ModuleResources resources);
void RegisterHostModule(const std::string& resourceDir, ModuleResources resources);
// Destroys the module's windows (timers and queued messages go with them)
// and forgets its resources. Call before freeing the library.
void UnregisterModule(ModuleId module);
bool IsModuleRegistered(ModuleId module);
std::string ModuleName(ModuleId module);

const DialogTemplate* FindDialogTemplate(ModuleId module, int id);
// "" when missing.
std::string LoadString(ModuleId module, int id);
// Loaded once and kept until the module is unregistered; null when missing
// or unreadable.
HBITMAP LoadBitmap(ModuleId module, int id);
HBITMAP LoadIcon(ModuleId module, int id);
HCURSOR LoadCursor(ModuleId module, int id);

// ---------------------------------------------------------------------------
// Dialogs
// ---------------------------------------------------------------------------

// A dialog made from a template of its module: modeless (Create) or modal
// (DoModal). Its class name is "#32770". Its handling of WM_COMMAND: IDOK
// runs OnOK, IDCANCEL runs OnCancel; Enter sends IDOK (or the default
// button's command), Escape IDCANCEL; Tab moves the focus between controls
// with WS_TABSTOP (all controls except statics and group boxes by default).
class Dialog : public Window {
public:
    Dialog(ModuleId module, int templateId) : module_(module), templateId_(templateId) {}
    ~Dialog() override;

    // Modeless: creates the window from the template, hidden or as the
    // template's WS_VISIBLE says, as a child of parent (a WS_CHILD template
    // without parent is created top-level and can be re-parented with
    // SetParent). Sends WM_INITDIALOG (OnInitDialog). False when the
    // template is missing.
    bool Create(HWND parent = nullptr);
    // Modal: creates the window, runs it until EndDialog and destroys it;
    // returns the EndDialog code, or -1 when the template is missing. The
    // owner is disabled meanwhile. Callable from any thread.
    int DoModal(HWND owner = nullptr);
    // Ends a modal dialog with the code (hides a modeless one).
    void EndDialog(int code);
    static bool EndDialog(HWND dialog, int code);
    bool IsModal() const { return modal_; }

    virtual BOOL OnInitDialog();  // TRUE: the focus goes to the first tab stop
    virtual void OnOK();          // EndDialog(IDOK)
    virtual void OnCancel();      // EndDialog(IDCANCEL)

    ModuleId GetModule() const { return module_; }
    int GetTemplateId() const { return templateId_; }
    // The dialog font (from the template).
    const Font& GetDialogFont() const;
    // The dialog background colour (default 0xF0F0F0).
    void SetBackgroundColor(COLORREF c);
    static void SetBackgroundColor(HWND h, COLORREF c);

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    ModuleId module_;
    int templateId_;
    bool modal_ = false;
    int result_ = 0;
    bool ended_ = false;
    Font font_;
    friend struct WindowAccess;
};

// Ends the modal dialog that hwnd belongs to (for code without the object).
bool EndDialog(HWND dialog, int code);

}  // namespace plat
