// Page services of the plug-in.
#include "darvex/page.h"

#include <algorithm>

#include "darvex/dictionary.h"
#include "marbolt/plugin_abi.h"
#include "platform/sync.h"
#include "platform/ui_common_dialogs.h"
#include "platform/ui_window.h"
#include "plugincore/host_link.h"
#include "plugincore/page_routines.h"

namespace darvex {

// Empty until ProbeDevice succeeds, so OnInitDialog and the combo font source test it before use.
std::optional<plat::Font> g_PluginFont;
int32_t g_ProgressActive = 0;
std::string g_MessageText;

// Sets both the host's busy state and the wait cursor. Each call needs one EndBusy after it;
// Routine makes that pair for the page operations.
void BeginBusy() {
    pcore::CallHost(marbolt::HostSetBusy);
    plat::BeginWaitCursor();
}

void EndBusy() {
    pcore::CallHost(marbolt::HostSetIdle);
    plat::EndWaitCursor();
}

// Returns 0 when the host writes nothing into state.
int32_t QueryCommState() {
    int32_t state = 0;
    pcore::CallHost(marbolt::HostGetCommState, nullptr, 0, nullptr, 0, &state);
    return state;
}

void StartProgressBar(int32_t n) {
    // The bar's length is one less than the step count but at least 1: 6 gives 5, while 1 and 0
    // both give 1.
    int32_t steps = std::max(n - 1, 1);
    pcore::CallHost(marbolt::HostStartProgress, &steps, 1);
    g_ProgressActive = 1;
}

// Returns 0 when no bar is active and 1 otherwise. The position is asked of the host at each call,
// so the only state kept here is the active flag.
int32_t StepProgressBar() {
    if (!g_ProgressActive) return 0;
    int32_t current = 0, total = 0, len = 0;
    pcore::CallHost(marbolt::HostGetProgressStep, nullptr, 0, &current, sizeof current, &len);
    pcore::CallHost(marbolt::HostGetProgressTotal, nullptr, 0, &total, sizeof total, &len);
    if (current < total) {
        pcore::CallHost(marbolt::HostStepProgress);
        // A bar of length 1 does not stop here: its single step also fills it, so the same call
        // goes on to the pause and the reset. With a total of 5 the first five calls return here,
        // and the sixth finds current equal to total and ends the bar.
        if (total != 1) return 1;
    }
    plat::Pause(kProgressFullPauseMs);
    int32_t zero = 0;
    pcore::CallHost(marbolt::HostSetProgressStep, &zero, sizeof zero);
    g_ProgressActive = 0;
    return 1;
}

// Does nothing once StepProgressBar has run the bar to its end, because that cleared the flag.
void FinishProgressBar() {
    if (!g_ProgressActive) return;
    pcore::FinishProgressBar();
    g_ProgressActive = 0;
}

void UseEntryView() {
    pcore::EntryViewIds v;
    v.title = kIdTitle;
    v.separator = kIdSeparator;
    v.reenterButton = kIdReenterButton;
    v.failedLabel = kIdEntryFailedText;
    v.editCursor = kIdEditCursor;
    v.reenterKey = FixedTextKey(kReenterResourceText);
    v.failedKey = FixedTextKey(kEntryFailedResourceText);
    v.reenterResourceText = kReenterResourceText;
    v.failedResourceText = kEntryFailedResourceText;
    pcore::SetEntryViewIds(v);
}

plat::DialogTemplate DarvexPageTemplate(int dialogId, int cx, int cy, const std::string& title,
                                        std::vector<plat::ControlTemplate> body) {
    // The entry view's ids are set before the shared builder runs, so that it works with this
    // plug-in's ids.
    UseEntryView();
    return pcore::PageTemplate(dialogId, cx, cy, title, std::move(body));
}

Routine::Routine(int32_t steps) {
    StartProgressBar(steps);
    BeginBusy();
}

// Can be called more than once: the first call ends the bar and the busy state, and later ones
// only return the result, so the host is not set idle twice for one start.
int32_t Routine::End() {
    if (!ended_) {
        ended_ = true;
        FinishProgressBar();
        EndBusy();
    }
    return result_;
}

void TranslateFixedTexts(plat::HWND page) {
    for (plat::HWND child : plat::GetChildren(page)) {
        const std::string text = plat::GetWindowText(child);
        // An empty key means that the text is not a known fixed text; such a child, an edit with a
        // number for instance, keeps its text.
        if (*FixedTextKey(text)) plat::SetWindowText(child, FixedText(text));
    }
}

plat::BOOL DarvexPage::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(pcore::kPageBackground);
    if (g_PluginFont) pcore::SetDialogFont(m_hWnd, *g_PluginFont);
    pcore::LayoutReenterControls(m_hWnd);
    TranslateFixedTexts(m_hWnd);
    // Comes last, so a derived page fills its controls after the font, the layout and the
    // translation are done, and TranslateFixedTexts does not touch what it adds.
    InitControls();
    return plat::TRUE;
}

bool DarvexPage::ShowsValuesAfter(int32_t operation) const {
    return operation == kOpRead || operation == kOpWrite || operation == kOpWriteRangeUnit || operation == kOpEnter;
}

plat::LRESULT DarvexPage::OnOperationDone(int32_t operation, int32_t result) {
    // Result 1 shows the values if the operation is one of those listed in ShowsValuesAfter.
    // Result 0 counts as a failed entry only for kOpEnter. Any other result passes false for both.
    pcore::ShowOperationOutcome(m_hWnd, result == 1 && ShowsValuesAfter(operation),
                                result == 0 && operation == kOpEnter, [this] { ShowDeviceValues(); });
    return 0;
}

void DarvexPage::DictErrorBox(const char* key) {
    g_MessageText = GetDictText(key);
    plat::MessageBox(m_hWnd, g_MessageText, g_CaptionError, plat::MB_ICONERROR);
}

void DarvexPage::FixedErrorBox(const char* chinese) {
    plat::MessageBox(m_hWnd, FixedText(chinese), g_CaptionError, plat::MB_ICONERROR);
}

}  // namespace darvex
