// What every page of the plug-in shares on top of the framework's page:
// the entry view's numbers, the host's busy state and progress bar, the
// plug-in's font, the fixed texts shown in the chosen language, the error
// boxes and the frame of a device routine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui_gdi.h"
#include "plugincore/page_base.h"

namespace darvex {

// The entry view every page template carries.
inline constexpr int kIdTitle = 12054;
inline constexpr int kIdSeparator = 12014;
inline constexpr int kIdEntryFailedText = 12032;
inline constexpr int kIdReenterButton = 12031;
inline constexpr int kIdEditCursor = 12033;
// Read and write buttons of the configuration pages.
inline constexpr int kIdReadButton = 12035;
inline constexpr int kIdWriteButton = 12034;

inline constexpr const char* kEntryFailedResourceText = "错误: 进入当前界面命令发送失败, 请点击\"重新进入\"按钮.";
inline constexpr const char* kReenterResourceText = "重新进入";

// Worker operations of the configuration pages.
inline constexpr int32_t kOpRead = 2;
inline constexpr int32_t kOpWrite = 3;
inline constexpr int32_t kOpWriteRangeUnit = 4;
inline constexpr int32_t kOpEnter = 7;

// The font of every page (code 178 makes it).
extern std::optional<plat::Font> g_PluginFont;
// 1 from StartProgressBar until the bar is finished.
extern int32_t g_ProgressActive;
// The dictionary text of the error box being shown.
extern std::string g_MessageText;
// The pause once the bar is full before it empties (ms; plat::Pause).
inline constexpr uint32_t kProgressFullPauseMs = 200;

// Host code 139 and the wait cursor; 140 and the arrow.
void BeginBusy();
void EndBusy();
// The host's communication state (2 busy).
int32_t QueryCommState();

// Announces max(n - 1, 1) steps.
void StartProgressBar(int32_t n);
// One step while the bar is active; a full bar (or one of one step) is
// emptied after a short pause and the bar ends. Returns 0 while inactive.
int32_t StepProgressBar();
// Fills and empties an active bar, then ends it.
void FinishProgressBar();

// The entry view's numbers and texts handed to the framework's page.
void UseEntryView();
// A page template: title and separator, the body, the hidden entry-failure
// text and re-enter button (dialog units).
plat::DialogTemplate DarvexPageTemplate(int dialogId, int cx, int cy, const std::string& title,
                                        std::vector<plat::ControlTemplate> body);

// The frame of a page routine: StartProgressBar(n) and BeginBusy; each
// transaction in turn while every one before returned 1, a step after each
// success; End() finishes the bar and the busy state and gives the last
// result.
class Routine {
public:
    explicit Routine(int32_t steps);
    // Runs the transaction unless an earlier one failed; true on 1.
    template <class F>
    bool Do(F&& transaction) {
        if (result_ != 1) return false;
        result_ = transaction();
        if (result_ == 1) StepProgressBar();
        return result_ == 1;
    }
    bool Failed() const { return result_ != 1; }
    int32_t End();

private:
    int32_t result_ = 1;
    bool ended_ = false;
};

class DarvexPage : public pcore::PageBase {
public:
    explicit DarvexPage(int dialogId) : PageBase(dialogId) {}

    plat::BOOL OnInitDialog() override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    bool UsesSharedCursor() const override { return true; }
    // The typed-number refusal in the plug-in's own dictionary.
    void ShowInputMessage(const pcore::CDDLEdit& field) override { DictErrorBox(InputMessageKeyOf(field)); }

protected:
    // The page's own part of the initialisation (combo filling).
    virtual void InitControls() {}
    // Operations whose success shows the device values.
    virtual bool ShowsValuesAfter(int32_t operation) const;
    virtual void ShowDeviceValues() {}

    // Error boxes owned by the page with the caption of errors: a text of
    // the dictionary, a fixed text of the page.
    void DictErrorBox(const char* key);
    void FixedErrorBox(const char* chinese);
};

// Every control whose text is one of the fixed Chinese texts gets the
// text in the chosen language.
void TranslateFixedTexts(plat::HWND page);

}  // namespace darvex
