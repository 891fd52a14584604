// The self-test page: the device's self-test state (command 48) and a key
// test that shows, for each of the three local keys, whether it is pressed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include <initializer_list>

#include "platform/sync.h"
#include "platform/ui_types.h"
#include "platform/ui_controls.h"
#include "platform/ui_dialog.h"
#include "plugincore/page_base.h"

namespace pcore {

// The keys in page order and their bits in key-state byte 0; a set bit is a
// released key.
enum SelfTestKey { kKeyS = 0, kKeyM = 1, kKeyZ = 2 };
inline constexpr std::array<uint8_t, 3> kKeyReleasedBits = {0x04, 0x10, 0x02};

// Pressed state of S, M and Z from key-state byte 0.
std::array<bool, 3> KeysPressed(uint8_t keyState);

// The read button: command 48 once (UI thread, inside the host's busy
// bracket). "send_failed" when it fails. Returns the host's result.
int32_t SelfTestRead(plat::HWND owner);

// One pass of the key test: command 244 with a single attempt; on success
// the three key-state bytes are copied into keyState under lock.
int32_t KeyTestPass(plat::Mutex& lock, std::array<uint8_t, 3>& keyState);
// The shortest time from one key-test pass to the next. A pass on the line
// (a 1200 baud request and reply) takes longer, so passes follow each other
// at once; the pace only holds back passes that fail at once (port gone).
inline constexpr uint32_t kKeyTestPeriodMs = 250;
// Passes until running() reads false, each result handed to post.
void KeyTestLoop(plat::Mutex& lock, std::array<uint8_t, 3>& keyState, const std::function<bool()>& running,
                 const std::function<void(int32_t)>& post, uint32_t periodMs = kKeyTestPeriodMs);

// The page's controls: the five status fields, and per key (S, M, Z) its
// indicator and the text of its state.
inline constexpr std::array<int, 5> kSelfTestStatusFields = {15004, 15005, 15006, 2013, 2014};
inline constexpr std::array<int, 3> kKeyIndicatorIds = {30008, 30009, 30010};
inline constexpr std::array<int, 3> kKeyStateTextIds = {30011, 30012, 30013};

// The template's status part: the heading, the five status rows and the
// read button readId, texts in that order.
std::vector<plat::ControlTemplate> SelfTestStatusControls(const std::array<const char*, 7>& texts, int readId);
// The template's key test after it: a line, the heading, per key its name
// (nameIds), indicator and state text, and the start and stop buttons.
struct KeyTestControlTexts {
    const char* heading;
    std::array<int, 3> nameIds;
    const char* released;
    const char* start;
    const char* stop;
};
void AddKeyTestControls(std::vector<plat::ControlTemplate>& body, const KeyTestControlTexts& texts, int startId,
                        int stopId);


// A key indicator: a red push button, raised while the key is released,
// pressed down while it is held.
class CSwitchStatic : public plat::Static {
public:
    static constexpr int kWidth = 76;
    static constexpr int kHeight = 67;
    int state = 0;  // nonzero: pressed
    bool OnPaint(plat::DC& dc) override;
    // The indicator's picture for a state.
    static const plat::Bitmap& Picture(bool pressed);
};

class CSelfTestDlg : public PageBase {
public:
    static constexpr int kDialogId = 12043;
    static constexpr int kIdRead = 3030;
    static constexpr int kIdStart = 3001;
    static constexpr int kIdStop = 19044;

    // keyTest false: the page of a model without the key test (no start
    // and stop buttons, no key indicators, no key-test loop).
    // readStatusId: the button that reads the status, which Start disables
    // and Stop enables again (a later model numbers it otherwise).
    explicit CSelfTestDlg(DictLabelForm texts = {}, bool keyTest = true, int readStatusId = kIdRead)
        : PageBase(kDialogId), texts_(texts), keyTest_(keyTest), readStatusId_(readStatusId) {}
    static plat::DialogTemplate Template() { return Template(true); }
    static plat::DialogTemplate Template(bool keyTest);

    plat::BOOL OnInitDialog() override;
    bool PostsEnterKey() const override { return false; }
    // Stop ends the running test loop.
    bool StopsWhatRuns(int buttonId) const override { return buttonId == kIdStop; }
    OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    plat::LRESULT OnStopPage() override;
    plat::LRESULT OnKeyTest(int32_t answered) override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;

private:
    void OnBnClickedRead();
    void OnBnClickedStart();
    void OnBnClickedStop();

    const DictLabelForm texts_;
    const bool keyTest_;
    const int readStatusId_;
    plat::Mutex keyLock_;
    std::array<CSwitchStatic, 3> keys_;
    std::array<uint8_t, 3> keyState_ = {0x16, 0, 0};
    std::string pressedText_, releasedText_;
};

}  // namespace pcore
