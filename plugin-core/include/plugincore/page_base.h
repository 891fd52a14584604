// The page every first-generation plug-in page derives from: a modeless
// child dialog of the host's view that talks to the device only through the
// page worker. The base carries the page protocol (enter, stop, close,
// operation done), the error view with its re-enter button, the shared
// colours, cursor and key handling; a page overrides only what it adds.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "platform/ui_controls.h"
#include "platform/ui_dialog.h"
#include "platform/ui_gdi.h"
#include "plugincore/page_worker.h"

namespace pcore {

class CDDLEdit;

// Controls of the error view every page template carries.
inline constexpr int kIdSeparator = 3005;
inline constexpr int kIdPageTitle = 3006;
inline constexpr int kIdReenterButton = 3015;
inline constexpr int kIdEntryFailedText = 3016;
// Cursor resource shown over edit controls.
inline constexpr int kIdEditCursor = 12001;

// The controls of the entry view as a plug-in's templates number them, and
// the dictionary keys of the error view's texts. The framework's numbers
// unless the plug-in sets others (before its pages are made).
struct EntryViewIds {
    int title = kIdPageTitle;
    int separator = kIdSeparator;
    int reenterButton = kIdReenterButton;
    int failedLabel = kIdEntryFailedText;
    int editCursor = kIdEditCursor;
    const char* reenterKey = "PAGE_REENTER";
    const char* failedKey = "PAGE_ENTRY_FAILED";
    // The texts PageTemplate puts into the templates.
    const char* reenterResourceText = "重新进入";
    const char* failedResourceText = "读取设备参数失败。";
};
void SetEntryViewIds(const EntryViewIds& ids);
const EntryViewIds& EntryView();
// The entry view's texts under a plug-in dictionary's own keys, on every
// page (before the pages are made).
void SetEntryViewKeys(const char* failedKey, const char* reenterKey);

inline constexpr plat::COLORREF kPageBackground = 0xF0F0F0;
inline constexpr plat::COLORREF kEntryFailedTextColor = 0x0000FF;

// The brush of the pages' static controls (code 168 sets it up).
extern plat::Brush g_PageBrush;
// The plug-in's resource module (registered at code 168).
extern plat::ModuleId g_PluginModule;

class PageBase : public plat::Dialog, public WorkerClient {
public:
    explicit PageBase(int dialogId);
    ~PageBase() override;

    // The page variable that holds this object (cleared when the page goes).
    void SetPageVariable(PageBase** variable) { variable_ = variable; }

    // Worker thread: the routine of operation (the page's reads, writes,
    // loops). The default runs nothing and posts nothing.
    OperationResult RunOperation(int32_t operation) override;
    plat::HWND WorkerWindow() const override { return GetSafeHwnd(); }

    // Handlers of the page messages (UI thread).
    // Starts the entry read (7), once the worker is free when an operation
    // runs (WaitsForEntryTurn).
    virtual plat::LRESULT OnEnterPage();
    virtual plat::LRESULT OnClosePage();  // stop, then destroy the window
    virtual plat::LRESULT OnStopPage();   // pages with loops stop them; default 0
    virtual plat::LRESULT OnOperationDone(int32_t operation, int32_t result);
    virtual plat::LRESULT OnEnterKey();   // Enter on the page; default 0
    virtual plat::LRESULT OnSample();     // WM_PAGE_SAMPLE; default 0
    virtual plat::LRESULT OnKeyTest(int32_t answered);  // WM_PAGE_KEYTEST; default 0

    // Button numbers of the shared Read and Write handlers (0: none).
    virtual int ReadButtonId() const { return 0; }
    virtual int WriteButtonId() const { return 0; }
    // Buttons whose operation takes the page's typed numbers (the Write
    // button unless the page names others): a click first checks the
    // enabled number fields the operation takes, and starts nothing while
    // one holds a text that is no number in its range, or that the operator
    // emptied (EmptyMessageKeyOf). Enter on a page with a Write button is
    // checked the same way.
    virtual bool TakesTypedNumbers(int buttonId) const;
    // Whether the button's operation takes that field (default: every
    // number field of the page).
    virtual bool TakesTypedNumber(int buttonId, const CDDLEdit& /*field*/) const { return TakesTypedNumbers(buttonId); }
    // The page's message for such a text, and for a text in the field (the
    // page's own message for a missing or wrong value there, else the
    // page's), and how it shows it (an error box with the dictionary text).
    virtual const char* InputMessageKey() const { return "err_input_number"; }
    virtual const char* InputMessageKeyOf(const CDDLEdit& /*field*/) const { return InputMessageKey(); }
    virtual void ShowInputMessage(const CDDLEdit& field);
    // The page's message for an empty or blank text in a field the button's
    // operation takes (default: the field's input message); null where an
    // empty field leaves its value as it is. A page that checks its empty
    // fields itself (in its own order, with its own box) says so in
    // ChecksEmptyField: the shared check then leaves them to it. The input
    // message shows as ShowInputMessage shows it.
    virtual const char* EmptyMessageKeyOf(int /*buttonId*/, const CDDLEdit& field) const {
        return InputMessageKeyOf(field);
    }
    virtual bool ChecksEmptyField(int /*buttonId*/, const CDDLEdit& /*field*/) const { return false; }
    virtual void ShowEmptyMessage(int buttonId, const CDDLEdit& field);
    // True when every number field the button's operation takes holds its
    // device value or a typed number in its range (an empty one only where
    // the page allows it or checks it itself); else the input or empty-field
    // message, the focus in the first field that does not, and false (UI
    // thread).
    bool CheckTypedNumbers(int buttonId);

    // Settings combo boxes: a new choice moves the focus to the Write button.
    virtual bool IsSettingCombo(int /*id*/) const { return false; }
    // Whether the re-enter button works (all but the inspection report).
    virtual bool HasReenterButton() const { return true; }
    // Whether the dialog initialisation places the error view.
    virtual bool LaysOutErrorView() const { return true; }
    // Whether the page shows the busy and edit cursors.
    virtual bool UsesSharedCursor() const { return false; }
    // Whether Enter posts the page's enter-key message (pages that only
    // show values swallow it like Escape).
    virtual bool PostsEnterKey() const { return true; }
    // Whether the button stops or cancels what the worker runs: it stays
    // usable while an operation runs. Every other push button of the page
    // is disabled while no operation can start (one runs, or a page waits
    // for its entry), so that no click goes nowhere.
    virtual bool StopsWhatRuns(int /*buttonId*/) const { return false; }

    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    plat::HBRUSH OnCtlColor(plat::DC& dc, plat::HWND ctl, plat::UINT ctlType) override;
    bool PreTranslateMessage(plat::MSG& msg) override;
    void PostNcDestroy() override;
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

    // The shared OK and Cancel: a page is never closed by Enter or Escape.
    void OnOK() override {}
    void OnCancel() override {}

protected:
    bool OnSetCursor(plat::HWND under);
    // What an entry does first: true when an operation runs, and the page
    // then enters again once the worker is free (its entry operation
    // entryOperation starts then, or shows the page when it is the one
    // that runs); false when the entry operation starts now. A page that
    // waits takes nothing until its turn (its window is disabled, with
    // every field and button in it): its fields hold nothing read, and
    // what were typed there would go nowhere and be replaced by its read.
    // The shared entry read holds the page so on until it has ended.
    bool WaitsForEntryTurn(int32_t entryOperation);
    // Disables the page while it waits for its entry or its entry read
    // runs, and its push buttons but those that stop what runs while no
    // operation can start; enables what it disabled once that has ended.
    void RefreshWorkerHolds();
    // Whether the page shows its failed entry, or waits for its entry: its
    // fields hold nothing read, and nothing it takes from them goes out.
    bool IsUnread() const;
    // Whether a click or key on the button, whose operation takes typed
    // numbers, is not taken: the page is unread (a beep) or a number is not
    // (its message).
    bool RefusesTypedClick(int buttonId);
    // Names more buttons whose operations take typed numbers, and edits
    // that take only numbers (in the default range) besides those showing
    // device values (initialisation).
    void TakeTypedNumbers(std::initializer_list<int> buttons, std::initializer_list<CDDLEdit*> fields = {});

private:
    // Disables the page while it waits for its entry turn or reads at its
    // entry, enables it again once it does no more.
    void HoldForEntryTurn(bool hold);

    PageBase** variable_ = nullptr;
    bool heldForTurn_ = false;
    // The shared entry read started or waits for its turn, and has not
    // ended yet.
    bool entryReading_ = false;
    std::vector<int> numberButtons_;
};

// A static text of a page and its dictionary key; colon: ":" follows the
// text.
struct DictLabel {
    int id;
    const char* key;
    bool colon;
};
void SetDictLabels(plat::HWND page, std::span<const DictLabel> labels);

// A model's form of a page's text list: the page's own list with the colon
// the other way round on some controls, followed by texts the model adds
// (a control named twice keeps the later text).
struct DictLabelForm {
    std::span<const int> otherColon;
    std::span<const DictLabel> added;
};
void SetDictLabels(plat::HWND page, std::span<const DictLabel> labels, const DictLabelForm& form);

// The shared cursor: the wait cursor while the host is busy, else the edit
// cursor when overEdit; true when it set one (the message is handled).
bool SetBusyOrEditCursor(plat::ModuleId module, bool overEdit);

// Places the entry-failure text 30 and the re-enter button 70 pixels below
// the separator, at its left edge.
void LayoutReenterControls(plat::HWND page);
// ok 1: the page body shows and the error view hides; ok 0: the reverse.
// Title and separator stay as they are.
void ShowPageContent(plat::HWND page, int32_t ok);
// The same with another set of children left as they are (a page whose
// title goes with its body and whose frame stays).
void TogglePageContent(plat::HWND page, bool shown, std::span<const int> untouched);

// A page template: title and separator at the top, the body, and the
// hidden error view (failure text and re-enter button) that every page
// carries. Sizes and positions are dialog units.
plat::DialogTemplate PageTemplate(int dialogId, int cx, int cy, const std::string& title,
                                  std::vector<plat::ControlTemplate> body);

}  // namespace pcore
