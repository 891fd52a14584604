// The level plug-ins' settings pages on the first framework's page base:
// service PIN, range, CH2, basic settings, information, monitor, self test
// and review. Every page reads the write protection and the service PIN
// state first (command 169), then what its records need; what a later
// model changes is a parameter of the page's form.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/sync.h"
#include "platform/ui_dialog.h"
#include "plugincore/ddl_controls.h"
#include "plugincore/page_reads.h"
#include "plugincore/pages/basic_settings.h"
#include "plugincore/pages/self_test_dialog.h"
#include "plugincore/pages/settings_page.h"
#include "plugincore/review_report.h"
#include "plugincore/trend_graph.h"
#include "plugincore2/level_graph.h"
#include "plugincore2/level_messages.h"

namespace pcore2 {

// Command 169 with its two-byte read form {0, 0}: the write protection and
// the service PIN state. No progress step of its own. Returns the host's
// result (1 success).
int32_t ReadMakerCmd239();

// Requests of the parameters by code: a read (144), a float write (145:
// guard prefix, code, unit, value) and a setting write (guard prefix, code,
// setting).
pcore::HartRequest ParameterRead(uint8_t code);
pcore::HartRequest ParameterWrite(uint8_t code, uint8_t unit, float value);
pcore::HartRequest SettingWrite(uint8_t code, uint8_t setting);
// A maker request that is the guard prefix followed by bytes.
pcore::HartRequest Guarded();

// A device text field (legacy code page) without the spaces that pad it.
std::string DeviceText(const pcore::HartTextVariable& v);

// A level page's read in its bracket: 169 first (a failure ends it; none
// when the model's form reads no access state), then the list; "send_failed" when it fails. Returns 1 or 0.
int32_t RunLevelRead(plat::HWND owner, int32_t steps, int mode, const std::vector<pcore::ReadStep>& list);

// The unit change of the range and basic settings pages: 44 with the unit,
// then 14, 15 and the six length parameters 5 to 10, so everything in the
// range unit comes back in it. A failure clears the combo's choice before
// "send_failed". Read and Write are off meanwhile.
int32_t WriteLevelPvUnit(plat::HWND page, pcore::CDDLComboBox& unit);

// The range write of the range pages: a changed serial number (49, three
// bytes; above 16777215 refused with "DIALOG2_MSG_S0" before anything is
// sent), then a changed range (35 with the unit, upper and lower value)
// and 15 again. "send_failed" when a step fails. Returns 1 or 0.
int32_t WriteSerialAndRange(plat::HWND owner, pcore::CDDLEdit& serial, pcore::CDDLEdit& lower, pcore::CDDLEdit& upper,
                            uint8_t unit);

// ---------------------------------------------------------------------------
// Range (12029)

class CRerangeDlg : public pcore::SettingsPage {
public:
    static constexpr int kDialogId = 12029;
    CRerangeDlg() : SettingsPage(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    plat::LRESULT OnEnterKey() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    void ShowDeviceValues() override;

    // The read of the range page, also the service PIN page's.
    static int32_t ReadRange(plat::HWND owner, int mode);

protected:
    int32_t ReadSettings(int mode) override { return ReadRange(m_hWnd, mode); }
    int32_t WriteSettings() override;
    pcore::OperationResult RunOperation(int32_t operation) override;

private:
    pcore::CDDLEdit serial_, limitUnit_, lowerLimit_, upperLimit_, lowerRange_, upperRange_;
    pcore::CDDLComboBox unit_;
    pcore::CMyButton write_;
};

// ---------------------------------------------------------------------------
// Basic settings (12039)

// The display choices of the present float configuration (4 to 7 entries).
std::vector<pcore::EnumEntry> BuildDisplayContentList();

// What a level model changes in the basic settings page.
struct BasicSettingsForm {
    // The service PIN state line (15007), or the write protection's combo
    // (15011): switched off by 169 {0} before every other write, on by
    // 169 {1} after them.
    bool protectionCombo = false;
    // The float fault output (combo 19101, parameter 38).
    bool faultOutput = false;
    // The read's progress steps.
    int32_t readSteps = 12;
};

class CBasicSetDlg : public pcore::SettingsPage {
public:
    static constexpr int kDialogId = 12039;
    static constexpr int kIdBackup = 19045;
    static constexpr int kIdRestore = 19044;
    static constexpr int kIdProtection = 15011;
    static constexpr int kIdFaultOutput = 19101;
    explicit CBasicSetDlg(BasicSettingsForm form = {}) : SettingsPage(kDialogId), form_(form) {}
    static plat::DialogTemplate Template() { return Template(BasicSettingsForm{}); }
    static plat::DialogTemplate Template(const BasicSettingsForm& form);

    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    bool IsSettingCombo(int id) const override;
    void ShowDeviceValues() override;

protected:
    int32_t ReadSettings(int mode) override;
    int32_t WriteSettings() override;
    pcore::OperationResult RunOperation(int32_t operation) override;

private:
    int32_t WriteSequence();
    void OnFactoryButton(int id);

    const BasicSettingsForm form_;
    pcore::CDDLComboBox unit_, display1_, decimals1_, display2_, decimals2_, aoAlarm_, outputMode_, protection_,
        faultOutput_;
    pcore::CDDLEdit lower_, upper_, damping_, f1Low_, f1High_, alarmLow_, alarmHigh_, satLow_, satHigh_, unitText_,
        unitFactor_;
    std::vector<pcore::EnumEntry> displayList_;
};

// ---------------------------------------------------------------------------
// Information (12040)

// What a level model changes in the information page.
// The information page's edits: tag, final assembly number, date (year,
// then descriptor and message, then month and day), QC inspector, float
// model, factory date (year, month, day), installation date (the same).
inline constexpr std::array<int, 15> kInforEditIds = {15004, 15005, 15006, 2013,  2014,  2015,  30026, 19008,
                                                      19009, 15008, 19011, 19012, 19013, 19014, 19083};

struct InforForm {
    // The long tag (edit 12112): read with 20 after 13, written with 22
    // after 18.
    bool longTag = false;
    // The eight combos' lists in member order (polling address,
    // installation mode, explosion-proof type, interface type, tube type,
    // engineering pressure, medium temperature, tube material); null: the
    // level lists.
    std::array<std::span<const pcore::EnumEntry>, 8> (*lists)() = nullptr;
    // The Read and Write buttons.
    int readButton = pcore::kIdReadButton, writeButton = pcore::kIdWriteButton;
    // The edits, in the order of kInforEditIds.
    std::array<int, 15> editIds = kInforEditIds;
};

class CInforDlg : public pcore::SettingsPage {
public:
    static constexpr int kDialogId = 12040;
    static constexpr int kIdLongTag = 12112;
    explicit CInforDlg(InforForm form = {}) : SettingsPage(kDialogId), form_(form) {}
    static plat::DialogTemplate Template() { return Template(InforForm{}); }
    static plat::DialogTemplate Template(const InforForm& form);

    plat::BOOL OnInitDialog() override;
    plat::LRESULT OnEnterKey() override;
    bool IsSettingCombo(int id) const override { return id == 15010; }
    void ShowDeviceValues() override;
    int ReadButtonId() const override { return form_.readButton; }
    int WriteButtonId() const override { return form_.writeButton; }

protected:
    int32_t ReadSettings(int mode) override;
    int32_t WriteSettings() override;

private:
    int32_t CheckValues();
    int32_t WriteSequence();

    const InforForm form_;
    std::array<pcore::CDDLComboBox, 8> combos_;
    std::array<pcore::CDDLEdit, 15> edits_;
    pcore::CDDLEdit longTag_;
    pcore::CMyButton write_;
};

// ---------------------------------------------------------------------------
// CH2 settings (12079)

// What a level model changes in the CH2 page.
struct Ch2Form {
    // The message keys of a float 2 value emptied by the operator, in page
    // order (null: the write is refused without a message).
    std::array<const char*, 4> emptyValueKeys{};
    // The temperature unit labels show the unit each value came with
    // (else the fixed degC labels).
    bool temperatureUnitsFromDevice = false;
    // The read's progress steps.
    int32_t readSteps = 13;
};

class CHFloat2Dlg : public pcore::SettingsPage {
public:
    static constexpr int kDialogId = 12079;
    explicit CHFloat2Dlg(Ch2Form form = {}) : SettingsPage(kDialogId), form_(form) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    plat::LRESULT OnEnterKey() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    void ShowDeviceValues() override;
    // An emptied float 2 value is the write's own check, with its message.
    bool ChecksEmptyField(int buttonId, const pcore::CDDLEdit& field) const override;
    const char* EmptyMessageKeyOf(int buttonId, const pcore::CDDLEdit& field) const override;

protected:
    int32_t ReadSettings(int mode) override;
    int32_t WriteSettings() override;

private:
    // Float 2 or the temperature: the half the CH2 source uses is enabled.
    void EnableHalves(int32_t source);

    const Ch2Form form_;

    std::array<pcore::CDDLEdit, 4> float2_, temperature_;
    pcore::CDDLComboBox source_;
    pcore::CMyButton write_;
};

// ---------------------------------------------------------------------------
// Service PIN (12109) and the service password prompt (13070)

// What a level model changes in the service PIN page.
struct ServicePinForm {
    // The longest validity time the page sends (s).
    int32_t maxValidity = 43200;
    // The second word of 201 sub-code 0x5A: the complement of the new PIN,
    // or the PIN again.
    bool secondWordIsComplement = true;
    // config.ini section of the service password (key SERVICE_PASSWORD).
    const char* passwordSection = "Yvrel_UNICODE_CONFIG";
    // A model's numbers: the password prompt's dialog, the PIN state text,
    // the write and set-PIN buttons, the page title's key, the icons of the
    // notes.
    int passwordDialogId = 13070;
    int stateLabelId = 3009;
    int writeButtonId = 19103;
    int setPinButtonId = 19101;
    const char* titleKey = "DIALOG0_S0";
    int successIcon = kIconSuccess;
    int failureIcon = kIconFailure;
    // An empty new PIN is refused before the password prompt opens.
    bool checkNewPinBeforePrompt = false;
};

// The service password of config.ini in the program folder; empty when
// missing (every attempt is then refused).
std::string ServicePassword(const char* section);

class CPasswordDlg : public plat::Dialog {
public:
    static constexpr int kDialogId = 13070;
    explicit CPasswordDlg(const char* section, int dialogId = kDialogId)
        : plat::Dialog(pcore::g_PluginModule, dialogId), section_(section) {}
    static plat::DialogTemplate Template(int dialogId = kDialogId);

    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    bool PreTranslateMessage(plat::MSG& msg) override;
    void OnOK() override {}
    void OnCancel() override { EndDialog(plat::IDCANCEL); }

private:
    void OnBnClickedOk();
    const char* section_;
    std::string password_;
    std::string typed_;
};

class CServicePinDlg : public pcore::PageBase {
public:
    static constexpr int kDialogId = 12109;
    static constexpr int kIdWrite = 19103;
    static constexpr int kIdSetPin = 19101;
    static constexpr int32_t kOpWritePin = 30;
    static constexpr int32_t kOpSetServicePin = 31;
    explicit CServicePinDlg(ServicePinForm form = {}, int dialogId = kDialogId) : PageBase(dialogId), form_(form) {}
    static plat::DialogTemplate Template();
    // The page's layout on a model's dialog and control numbers.
    static plat::DialogTemplate TemplateOf(const ServicePinForm& form, int dialogId);

    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    pcore::OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    // The PIN settings' write and the service PIN's, each read back.
    std::vector<WriteOperation> WriteOperations() const override {
        return {{kOpWritePin, pcore::kOpReadAll}, {kOpSetServicePin, pcore::kOpReadAll}};
    }
    bool UsesSharedCursor() const override { return true; }
    void ShowDeviceValues();

protected:
    int32_t WritePinSettings();
    int32_t WriteServicePin();
    const ServicePinForm& PinForm() const { return form_; }

private:
    const ServicePinForm form_;
};

// ---------------------------------------------------------------------------
// Self test (12043)

// The self-test page's texts: the labels set at start, the key texts.
struct SelfTestTexts {
    std::span<const pcore::DictLabel> labels;
    const char* pressedKey;
    const char* releasedKey;
};
// The level texts (DIALOG12_...).
const SelfTestTexts& LevelSelfTestTexts();

class CSelfTestDlg : public pcore::PageBase {
public:
    static constexpr int kDialogId = 12043;
    static constexpr int kIdRead = 2016;
    static constexpr int kIdStart = 3001;
    static constexpr int kIdStop = 19044;
    // entryReads: the entry reads 169; otherwise it ends at once with 1.
    // releasedMasks: per key S, M, Z the bits of key byte 0 that are all
    // set while the key is released.
    explicit CSelfTestDlg(bool entryReads = true, std::array<uint8_t, 3> releasedMasks = pcore::kKeyReleasedBits,
                          const SelfTestTexts& texts = LevelSelfTestTexts())
        : PageBase(kDialogId), entryReads_(entryReads), releasedMasks_(releasedMasks), texts_(texts) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    bool PostsEnterKey() const override { return false; }
    // Stop ends the running test loop.
    bool StopsWhatRuns(int buttonId) const override { return buttonId == kIdStop; }
    pcore::OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    plat::LRESULT OnStopPage() override;
    plat::LRESULT OnKeyTest(int32_t answered) override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;

private:
    void OnBnClickedRead();
    void OnBnClickedStart();
    void OnBnClickedStop();
    void EnableStartAndRead(bool on);

    const bool entryReads_;
    const std::array<uint8_t, 3> releasedMasks_;
    const SelfTestTexts& texts_;
    plat::Mutex keyLock_;
    std::array<pcore::CSwitchStatic, 3> keys_;
    std::array<uint8_t, 3> keyState_ = {0x16, 0, 0};
    std::string pressedText_, releasedText_;
};

// ---------------------------------------------------------------------------
// Monitor (12041) and its sub-panels (12119, 12113, 12115, 12117)

// The values a sub-panel can show (HART 33 device variables).
enum class MonitorValue {
    Level, Current, Percent, Float1Sensor, Float1Signal, Temperature, Ch2Current, Ch2Percent, Float2Level,
    Float2Sensor, Float2Signal
};
struct MonitorPanelRow {
    int labelId;
    const char* labelKey;
    MonitorValue value;
};
// One sub-panel: its dialog, its columns of rows, and the device
// variables the page's cycle reads for it after the first six.
struct MonitorPanelForm {
    int dialogId;
    std::vector<std::vector<MonitorPanelRow>> columns;
    std::vector<uint8_t> extraCodes;
};
// The four panels in page order: one float; one float with CH2; two floats
// with CH2 on float 2; every other configuration.
const std::array<MonitorPanelForm, 4>& MonitorPanels();
// The panel a configuration shows (an index of MonitorPanels()).
size_t MonitorPanelFor(uint32_t magnetNumber, uint32_t ch2Source);

class CMonitorPanel : public plat::Dialog {
public:
    explicit CMonitorPanel(const MonitorPanelForm& form) : plat::Dialog(pcore::g_PluginModule, form.dialogId), form_(form) {}
    static plat::DialogTemplate Template(const MonitorPanelForm& form);
    plat::BOOL OnInitDialog() override;
    plat::HBRUSH OnCtlColor(plat::DC& dc, plat::HWND ctl, plat::UINT ctlType) override;
    void OnOK() override {}
    void OnCancel() override {}
    // A cycle's values (result 1) or empty values; the caller holds the
    // sample lock.
    void ShowSample(int32_t result);

private:
    const MonitorPanelForm& form_;
};

struct MonitorForm {
    // The cycle's period (ms); every cycle waits it out, a failed one too.
    uint32_t periodMs = 3000;
    // Device variables of the first command of every cycle.
    std::vector<uint8_t> pollCodes = {0, 1, 2, 3, 4, 64};
    // The trend's scale captions: the first framework's by language
    // (else "PV", "SV" in every language).
    bool firstFrameworkCaptions = false;
};

class CMonitorDlg : public pcore::PageBase {
public:
    static constexpr int kDialogId = 12041;
    static constexpr int kIdGraph = 24005;
    explicit CMonitorDlg(MonitorForm form = {});
    ~CMonitorDlg() override;
    static plat::DialogTemplate Template();
    // The page's and its panels' templates.
    static void AddTemplates(plat::ModuleResources& resources);

    plat::BOOL OnInitDialog() override;
    pcore::OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT OnEnterPage() override;
    plat::LRESULT OnStopPage() override;
    bool PostsEnterKey() const override { return false; }
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
    pcore::C2DPushGraph& Graph() { return graph_; }

private:
    int32_t ReadMonitorValues();
    // The polarity, gain mode (by the sensor type) and dead zone.
    void ShowMagnetLine(int32_t type);

    const MonitorForm form_;
    plat::Mutex lock_;
    CLevelPushGraph graph_;
    std::vector<std::unique_ptr<CMonitorPanel>> panels_;
    size_t shown_ = 0;
};

// ---------------------------------------------------------------------------
// Review (12046) and its report (".inf")

// A label and its value control, in the order the page fills them.
struct ReviewRow {
    int labelId;
    const char* key;
    int valueId;
};

struct ReviewForm {
    // The report's bytes: the legacy code page without a byte-order mark,
    // or UTF-16LE with one.
    bool utf16 = false;
    // The device type the page names.
    const char* deviceTypeText = "Yvrel";
    // The save button is hidden once the values are shown (Enter saves).
    bool hidesSave = true;
    // The message key of a report file that cannot be written (a format
    // with the path; empty caption); null: a fixed English text.
    const char* openFailedKey = nullptr;
    // The report read asks 202 sub-command 5 for this many user-trim
    // points (point number in the request).
    uint8_t userPointReads = 1;
    // UTF-16LE with the text's own line feeds (no carriage returns added).
    bool lineFeedOnly = false;
    // The dictionary key of the open failure's caption; null: none.
    const char* openFailedCaptionKey = nullptr;
    // The row labels end with ":".
    bool labelColons = false;
};

// The value rows the first-generation review pages fill alike: the
// identity key (3008), the versions (3017, 3018, 3013, 3011, 3012), the long
// address (3019), the Packed ASCII texts (3014, 15023, 15024), the assembly
// number (15025), the date (15026), the sensor serial number (17076), the
// range (17078) and the damping (17079).
class LevelDeviceData;
void ShowReviewValueRows(plat::HWND page, const LevelDeviceData& d, pcore::CDDLStatic& message, pcore::CDDLStatic& tag,
                         pcore::CDDLStatic& descriptor);

// What every level review page does alike: its operations (the entry's
// read of stale records, the read of everything, each given to read with
// its read mode; the report's save), the outcome of a read (the values
// shown by show, or the entry's failure), and the ".inf" file the operator
// names for the report of d (none when the dialog is cancelled).
pcore::OperationResult RunReviewOperation(int32_t operation, const std::function<int32_t(int)>& read,
                                          const std::function<int32_t()>& save);
void ShowReviewReadOutcome(plat::HWND page, int32_t operation, int32_t result, const std::function<void()>& show);
std::optional<std::string> AskReviewReportPath(plat::HWND owner, const LevelDeviceData& d);

// The report's text (UTF-8, "\n" line ends) from the level records.
std::string BuildLevelReviewReport(const pcore::ReportTime& time);
// The report's bytes: CRLF line ends, in the form's encoding.
std::string EncodeLevelReviewReport(const std::string& text, const ReviewForm& form);

class CReviewDialog : public pcore::PageBase {
public:
    static constexpr int kDialogId = 12046;
    static constexpr int kIdSave = 3001;
    explicit CReviewDialog(ReviewForm form = {}) : PageBase(kDialogId), form_(form) {}
    static plat::DialogTemplate Template();
    // The page with these rows of label and value.
    static plat::DialogTemplate TemplateOf(std::span<const ReviewRow> rows);

    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    pcore::OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    plat::LRESULT OnEnterKey() override;
    virtual void ShowDeviceInfo();

protected:
    // What a model with a page and report of its own replaces: the rows,
    // the entry read, the report's read and its text.
    virtual std::span<const ReviewRow> Rows() const;
    virtual int32_t ReadSettings(int mode);
    virtual int32_t ReadAllSettings();
    virtual std::string ReportText(const pcore::ReportTime& time);
    int32_t SaveReport();
    int32_t WriteReportFile(const std::string& path);

    const ReviewForm form_;
    pcore::CDDLStatic message_, tag_, descriptor_;
    pcore::CMyButton save_;
};

}  // namespace pcore2
