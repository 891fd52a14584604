/*
 * Shows a summary of the device's settings and saves a longer text report of them to a file. Both
 * draw on the shared Data() record: the page fills it with one read list, while the report sends
 * its own requests section by section and prints the values after each reply. Saving reads the
 * trim state first, builds the whole text in memory, then encodes and writes it only if every
 * request succeeded. The report's identity lines send no request and rely on values read earlier.
 */
#include "praxowd/review_page.h"

#include <algorithm>
#include <array>

#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/review_dialog.h"
#include "plugincore/pages/settings_routines.h"
#include "praxowd/device_data.h"
#include "praxowd/page_outcome.h"

namespace praxowd {

using namespace pcore;

namespace {

constexpr int32_t kReadSteps = 12;
constexpr int32_t kReportFixedSteps = 14;

// The lines of the report as they are written.
class ReportText {
public:
    // Keeps a reference, so the string has to outlive this object, and lines added before a
    // failure remain in it.
    explicit ReportText(std::string& out) : out_(out) {}
    // The key's text and a suffix.
    void Label(const char* key, const char* suffix) { out_ += GetDictText(key) + suffix; }
    // The key's text with a suffix as the format of the arguments.
    template <typename... A>
    void Formatted(const char* key, const char* suffix, A&&... a) {
        // The dictionary text itself is the format here, so each translation must carry
        // placeholders that fit the arguments in number, type and order.
        out_ += plat::SafeFormat(GetDictText(key) + suffix, std::forward<A>(a)...);
    }
    // A fixed format with the key's text first.
    template <typename... A>
    void Value(const char* format, const char* key, A&&... a) {
        // The dictionary text is an argument, not part of the format, so a percent sign in it is
        // printed as it is.
        out_ += plat::SafeFormat(format, GetDictText(key), std::forward<A>(a)...);
    }
    // A format made of the key's text (the doubled percent signs single),
    // then filled with the values.
    template <typename... A>
    void TwoStage(const char* format, const char* key, A&&... a) {
        // With the text Limits, "%s: %%f ~ %%f %%s" first becomes "Limits: %f ~ %f %s" and then
        // takes the numbers and the unit. The dictionary text is part of the second format, so a
        // percent sign in it would be read as a placeholder.
        out_ += plat::SafeFormat(plat::SafeFormat(format, GetDictText(key)), std::forward<A>(a)...);
    }
    void Raw(const std::string& text) { out_ += text; }

private:
    std::string& out_;
};

// Packed ASCII keeps four characters in three bytes: a 6-byte tag gives 8 characters, a 24-byte
// message 32. The zeroed rest of the buffer then ends the text.
std::string Unpacked(const HartTextVariable& v) {
    std::array<char, 64> buffer{};
    UnpackPackedAscii(v.TextBytes(), buffer.data(), std::min<int>(v.size, 48));
    return AnsiToCString(buffer.data());
}

// Goes through the caller's send function, as the report's other requests do. Only the user trim
// points pass an index; the other reads use 0.
int32_t MakerRead(const ReportRequest& send, uint8_t sub, uint8_t index = 0) {
    return send(kCmdMakerRead, MakerRequestFrame::Read(sub, index));
}

}  // namespace

// Takes the trim flags and the point count from the record, so both must be read before the call.
// With only the user trim flag set and 3 points, within the limit of kUserTrimPoints, the result
// is 14 + 3 = 17.
int32_t ReportSteps() {
    const PraxoWDDeviceData& d = Data();
    const uint32_t flags = d.TrimFlags.UInt();
    int32_t steps = kReportFixedSteps;
    if (flags & kTrimFlagUserTrim) steps += std::min<int32_t>(d.UserTrimPointCount.Int(), kUserTrimPoints);
    if (flags & kTrimFlagPvOffset) steps += 1;
    return steps;
}

// The send function must leave each reply's values in Data(), because d refers to the live record
// and the lines after a request print from it. Returns false at the first failed request with the
// text so far still in out, so the caller has to check the result before using the text.
bool BuildReportBody(const ReportTime& t, const ReportRequest& send, std::string& out) {
    const PraxoWDDeviceData& d = Data();
    ReportText r(out);
    r.Label("REVIEW_DLG_MSG_S1", "\n\n");
    r.Label("REVIEW_DLG_MSG_S2", "\n");
    r.Formatted("REVIEW_DLG_MSG_S3", "\n\n", t.year, t.month, t.day, t.hour, t.minute);
    r.Label("REVIEW_DLG_MSG_S4", "\n");
    r.Formatted("REVIEW_DLG_MSG_S5", "\n", d.ManufacturerId.UInt(), d.DeviceType.UInt());
    r.Formatted("REVIEW_DLG_MSG_S6", "\n", d.SoftwareRevision.UInt());
    r.Formatted("REVIEW_DLG_MSG_S7", "\n", d.HardwareRevision.UInt());
    // This reply brings the maker versions printed next; the device id after them comes from the
    // earlier identity read.
    if (MakerRead(send, kSubEndSession) != 1) return false;
    r.Formatted("REVIEW_DLG_MSG_S8", "\n", d.MakerVersion1.UInt());
    r.Formatted("REVIEW_DLG_MSG_S9", "\n", d.MakerVersion3.UInt());
    r.Formatted("REVIEW_DLG_MSG_S10", "\n\n", d.DeviceId.UInt());
    r.Label("REVIEW_DLG_MSG_S16", "\n");
    if (send(kCmdReadSensor, {}) != 1) return false;
    r.Value("%s: %s\n", "REVIEW_DLG_MSG_S11", d.SensorType.FormatText());
    // The sensor's class decides the line: a cold junction for thermocouple and millivolt inputs,
    // otherwise the wiring. Lead resistance is added for wiring code 2 alone, as it has no meaning
    // for the others.
    if (IsThermocoupleOrMillivolt(d.SensorType.UInt())) {
        r.Value("%s: %s", "REVIEW_DLG_MSG_S14", d.ColdJunctionMode.FormatText());
    } else {
        r.Value("%s: %s\n", "REVIEW_DLG_MSG_S12", d.SensorWiring.FormatText());
        if (d.SensorWiring.UInt() == 2) r.Value("%s: %.03f ohm\n", "REVIEW_DLG_MSG_S13", d.LeadResistance.Float());
    }
    // The cold junction line has no newline of its own, so this one ends it; after the wiring
    // lines it makes an empty line instead.
    r.Raw("\n");
    r.Value("\n%s\n", "REVIEW_DLG_MSG_S15");
    if (send(14, {}) != 1) return false;
    r.TwoStage("%s: %%f ~ %%f %%s\n", "REVIEW_DLG_MSG_S17", d.LowerSensorLimit.Float(), d.UpperSensorLimit.Float(),
               d.SensorLimitsUnit.FormatText());
    if (send(15, {}) != 1) return false;
    // Copied once the reply to command 15 is in; the range, the trim table's heading and the trim
    // points all use this same unit.
    const std::string unit = d.RangeUnit.FormatText();
    const uint32_t unitCode = d.RangeUnit.UInt();
    r.TwoStage("%s: %%s (%%d)\n", "REVIEW_DLG_MSG_S18", unit, unitCode);
    r.TwoStage("%s: %%f ~ %%f %%s\n", "REVIEW_DLG_MSG_S19", d.LowerRangeValue.Float(), d.UpperRangeValue.Float(), unit);
    r.Value("\n%s\n", "REVIEW_DLG_MSG_S20");
    r.Formatted("REVIEW_DLG_MSG_S21", "\n", d.TrimFlags.UInt());
    r.Formatted("REVIEW_DLG_MSG_S22", "\n", d.TrimDirectionFlags.UInt());
    r.Value("\n%s\n", "REVIEW_DLG_MSG_S23");
    if (!(d.TrimFlags.UInt() & kTrimFlagUserTrim)) {
        r.Label("REVIEW_DLG_MSG_S24", "\n");
    } else {
        // Prints the count as the device gave it, even where the loop below lists fewer points.
        r.Formatted("REVIEW_DLG_MSG_S25", "\n", d.UserTrimPointCount.UInt());
        r.Raw(plat::SafeFormat("%s(%s), %s(%s)\n", GetDictText("REVIEW_DLG_MSG_S26"), unit,
                               GetDictText("REVIEW_DLG_MSG_S27"), unit));
        // The cap keeps the index inside the kUserTrimPoints slots, whatever count the device
        // reports.
        const int n = std::min<int>(d.UserTrimPointCount.Int(), kUserTrimPoints);
        for (int i = 0; i < n; ++i) {
            if (MakerRead(send, kSubUserTrimPoint, static_cast<uint8_t>(i)) != 1) {
                r.Raw("\n");
                return false;
            }
            // The point requested with index i is taken from slot i of both arrays, and only after
            // its own reply.
            const size_t k = static_cast<size_t>(i);
            // The points are held in Celsius and are temperatures, not differences, so the full
            // conversion applies: 100 degC appears as 212 in degF.
            r.Raw(plat::SafeFormat("%s   |   %s\n", FormatFloat(ConvertFromCelsius(d.UserTrimValueA[k].Float(), unitCode), -1),
                                   FormatFloat(ConvertFromCelsius(d.UserTrimValueB[k].Float(), unitCode), -1)));
        }
    }
    r.Raw("\n");
    r.Label("REVIEW_DLG_MSG_S28", "\n");
    // Damping and transfer function came with the reply to command 15 above, so no new request is
    // needed for them.
    r.Value("%s: %.03f s\n", "REVIEW_DLG_MSG_S29", d.Damping.Float());
    // Code 1 picks entry 1 and every other code entry 0, so an unexpected code such as 5 cannot
    // index past the list.
    r.Value("%s: %s\n", "REVIEW_DLG_MSG_S40", g_TransferFunctionList[d.TransferFunction.UInt() == 1 ? 1 : 0].Text());
    if (send(162, {}) != 1) return false;
    r.Value("%s: %s\n", "REVIEW_DLG_MSG_S42", d.FaultCurrentDirection.FormatText());
    if (send(189, {}) != 1) return false;
    r.Value("%s: %f mA\n", "REVIEW_DLG_MSG_S43", d.AlarmLowCurrent.Float());
    r.Value("%s: %f mA\n", "REVIEW_DLG_MSG_S44", d.AlarmHighCurrent.Float());
    r.Value("%s: %f mA\n", "REVIEW_DLG_MSG_S45", d.SaturationLowCurrent.Float());
    r.Value("%s: %f mA\n", "REVIEW_DLG_MSG_S46", d.SaturationHighCurrent.Float());
    if (send(164, {}) != 1) return false;
    r.Value("%s: %s\n", "REVIEW_DLG_MSG_S47", d.LcdVariable1.FormatText());
    r.Value("%s: %d\n", "REVIEW_DLG_MSG_S48", d.LcdDecimals1.UInt());
    r.Value("%s: %s\n", "REVIEW_DLG_MSG_S49", d.LcdVariable2.FormatText());
    r.Value("%s: %d\n", "REVIEW_DLG_MSG_S50", d.LcdDecimals2.UInt());
    r.Value("\n------%s------\n", "REVIEW_DLG_MSG_S51");
    if (send(12, {}) != 1) return false;
    r.Value("%s: %s\n", "REVIEW_DLG_MSG_S55", Unpacked(d.Message));
    // Command 13 brings the tag, the descriptor and the date, command 16 the final assembly
    // number; both must succeed before any of these lines is added.
    if (send(13, {}) != 1 || send(16, {}) != 1) return false;
    r.Value("%s: %s\n", "REVIEW_DLG_MSG_S56", Unpacked(d.Tag));
    r.Value("%s: %s\n", "REVIEW_DLG_MSG_S61", d.LongTag.GetAnsiText());
    r.Value("%s: %s\n", "REVIEW_DLG_MSG_S57", Unpacked(d.Descriptor));
    const HartDate date = d.Date.Date();
    r.Value("%s %04d-%02d-%02d\n", "REVIEW_DLG_STATIC_S11", date.year, date.month, date.day);
    r.Value("%s %d\n", "REVIEW_DLG_STATIC_S10", d.FinalAssemblyNumber.UInt());
    return true;
}

// Turns "a\nb" into "a\r\nb" and converts the result to the legacy encoding. Going byte by byte is
// fine in UTF-8, where no multi-byte character contains the newline byte. The input must have bare
// newlines, since an existing carriage return would end up doubled.
std::string EncodeReport(const std::string& utf8) {
    std::string crlf;
    for (char c : utf8) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return plat::Utf8ToLegacy(crlf);
}

// The list names the fields that ShowDeviceInfo takes from the record. A field newly shown on the
// page has to be added to the entry of the request that brings it, or an entry read may leave it
// unread.
int32_t ReadReviewSettings(int mode, plat::HWND owner) {
    const PraxoWDDeviceData& d = Data();
    return RunReportedRoutine(kReadSteps, owner, [&] {
        return RunReadList(mode, {
            {0, {}, {&d.ManufacturerId, &d.DeviceType, &d.UniversalRevision, &d.DeviceRevision, &d.SoftwareRevision,
                     &d.HardwareRevision, &d.DeviceId, &d.ResponsePreambles}},
            {12, {}, {&d.Message}},
            {13, {}, {&d.Tag, &d.Descriptor, &d.Date}},
            {14, {}, {&d.SensorSerialNumber, &d.SensorLimitsUnit, &d.UpperSensorLimit, &d.LowerSensorLimit, &d.MinimumSpan}},
            {15, {}, {&d.AlarmSelection, &d.TransferFunction, &d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue,
                      &d.Damping, &d.WriteProtect}},
            {16, {}, {&d.FinalAssemblyNumber}},
            MakerReadStep(kSubEndSession, {&d.MakerVersion1}),
            MakerReadStep(kSubTrimState, {&d.TrimFlags, &d.TrimDirectionFlags}),
            MakerReadStep(kSubUserTrimCount, {&d.UserTrimPointCount}),
        });
    });
}

// Returns 1 only once the file is written; a failed request and a failed write each show their own
// message and give 0.
int32_t SaveReportTo(const std::string& path, const ReportTime& time, plat::HWND owner) {
    const PraxoWDDeviceData& d = Data();
    // The user trim's state and count decide the progress.
    const int32_t state = RunReadList(kReadStale, {MakerReadStep(kSubTrimState, {&d.TrimFlags, &d.TrimDirectionFlags}),
                                                   MakerReadStep(kSubUserTrimCount, {&d.UserTrimPointCount})});
    std::string text;
    bool complete = false;
    // If the trim state could not be read, no report is started and the code falls through to the
    // same send failure message.
    if (state == 1) {
        // The step total is computed here, after the flags and the count have arrived. The lambda
        // returns 1 in either case; whether the report is whole is told by the complete flag
        // alone.
        RunProgressBracket(ReportSteps(), [&] {
            complete = BuildReportBody(time, [](uint8_t c, const HartRequest& q) { return RunPageStep(c, q); }, text);
            return int32_t{1};
        });
    }
    // A report cut short by a failed request replaces nothing.
    if (!complete) {
        ShowSendFailed(owner);
        return 0;
    }
    // The whole text is ready and encoded before the file is touched, so no request to the device
    // runs while it is being written.
    if (!plat::WriteFileAtomic(path, EncodeReport(text))) {
        plat::MessageBox(owner, plat::SafeFormat(GetDictText("REVIEW_DLG_MSG_S0"), path), GetDictText("error"),
                         plat::MB_OK | plat::MB_ICONERROR);
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// The page

namespace {

// One row of the page: the control that shows the value, the control that names it, and the name's
// dictionary key with its default text.
struct ReviewField {
    int value, label;
    const char* key;
    const char* defaultLabel;
};
// The order is the layout: the first ten rows fill the left column, the other nine the right. The
// value ids are repeated as plain numbers in OnInitDialog and ShowDeviceInfo, so changing one here
// means changing it there too.
constexpr ReviewField kFields[] = {
    {3008, 17086, "REVIEW_DLG_STATIC_S0", "设备标识:"},   {3010, 18220, "REVIEW_DLG_STATIC_S1", "型号:"},
    {3017, 18234, "REVIEW_DLG_STATIC_S2", "嵌入式软件:"}, {3018, 18240, "REVIEW_DLG_STATIC_S3", "软件版本:"},
    {3013, 18223, "REVIEW_DLG_STATIC_S6", "硬件版本:"},   {3011, 18221, "REVIEW_DLG_STATIC_S4", "通用命令版本:"},
    {3012, 18222, "REVIEW_DLG_STATIC_S5", "设备版本:"},   {3019, 18241, "REVIEW_DLG_STATIC_S19", "设备ID:"},
    {3014, 18224, "REVIEW_DLG_STATIC_S7", "消息:"},       {15023, 18225, "REVIEW_DLG_STATIC_S8", "位号:"},
    {15024, 18226, "REVIEW_DLG_STATIC_S9", "描述符:"},    {15025, 18227, "REVIEW_DLG_STATIC_S10", "装配号:"},
    {15026, 18228, "REVIEW_DLG_STATIC_S11", "日期:"},     {17076, 18229, "REVIEW_DLG_STATIC_S12", "传感器序列号:"},
    {17077, 18230, "REVIEW_DLG_STATIC_S13", "传感器限:"}, {17078, 18231, "REVIEW_DLG_STATIC_S14", "量程:"},
    {17079, 18232, "REVIEW_DLG_STATIC_S15", "阻尼:"},     {17080, 18233, "REVIEW_DLG_STATIC_S16", "写保护:"},
    {17083, 18236, "REVIEW_DLG_STATIC_S17", "用户校准:"},
};

// Splits the low byte into two decimal numbers: 0x25 gives 2.5 and 0x1A gives 1.10. Bits above the
// low byte are dropped.
std::string Nibbles(uint32_t v) { return plat::SafeFormat("%d.%d", (v >> 4) & 0xF, v & 0xF); }

}  // namespace

// Lays the rows out from kFields. Row 0 stands at x 10, y 28; row 12 at x 250, y 28 + 14 * 2 = 56.
// The tenth line starts at y 154 and so ends above the separator at 172, which leaves no room for
// an eleventh.
plat::DialogTemplate CReviewDialog::Template() {
    std::vector<plat::ControlTemplate> b;
    for (size_t i = 0; i < std::size(kFields); ++i) {
        const ReviewField& f = kFields[i];
        const int x = i < 10 ? 10 : 250, y = 28 + 14 * static_cast<int>(i % 10);
        b.push_back(plat::RText(f.defaultLabel, f.label, x, y + 1, 86, 10));
        b.push_back(plat::LText("------", f.value, x + 90, y + 1, 140, 10, plat::SS_LEFTNOWORDWRAP));
    }
    b.push_back(plat::EtchedLine(18239, 10, 172, 470));
    b.push_back(plat::PushButton("保存信息到PC文件", kIdSave, 10, 180, 140, 16));
    return PageTemplate(kDialogId, 500, 210, "参数回顾", std::move(b));
}

plat::BOOL CReviewDialog::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(kPageBackground);
    SetDialogFont(m_hWnd);
    // These three get control objects because ShowDeviceInfo hands them packed bytes to unpack,
    // while the other values are set as plain text by id.
    message_.SubclassDlgItem(3014, m_hWnd);
    tag_.SubclassDlgItem(15023, m_hWnd);
    descriptor_.SubclassDlgItem(15024, m_hWnd);
    save_.SubclassDlgItem(kIdSave, m_hWnd);
    SetDlgItemDictText(m_hWnd, kIdPageTitle, "REVIEW_DLG_TITLE");
    for (const ReviewField& f : kFields) SetDlgItemDictText(m_hWnd, f.label, f.key);
    SetDlgItemDictText(m_hWnd, kIdSave, "REVIEW_DLG_BTN_S0");
    SetDlgItemDictText(m_hWnd, kIdEntryFailedText, "enter_failed");
    SetDlgItemDictText(m_hWnd, kIdReenterButton, "resend");
    return plat::TRUE;
}

// Both reads use one list and differ only in the mode. Saving runs as an operation too, since it
// sends requests of its own.
OperationResult CReviewDialog::RunOperation(int32_t operation) {
    switch (operation) {
    case kOpEnterRead: return Posted(ReadReviewSettings(kReadStale, m_hWnd));
    case kOpReadAll: return Posted(ReadReviewSettings(kReadAll, m_hWnd));
    case kOpSaveReport: return Posted(SaveReport());
    default: return Posted(0);
    }
}

// A cancelled file dialog gives 0 without a message, and OnOperationDone then changes nothing. The
// time is taken after the dialog closes, so the report carries the moment of saving rather than
// that of opening the dialog.
int32_t CReviewDialog::SaveReport() {
    plat::FileDialog dialog(false, "inf", DefaultReportName(), plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT,
                            "(*.inf)|*.inf|", m_hWnd);
    dialog.SetTitle("Save");
    if (dialog.DoModal() != plat::IDOK) return 0;
    return SaveReportTo(dialog.GetPathName(), ReportTime::Now(), m_hWnd);
}

// Fills the page from the record without sending anything, so it belongs after a successful read.
// Numbers are formatted here, while units and coded values get their text from the variables
// themselves.
void CReviewDialog::ShowDeviceInfo() {
    const PraxoWDDeviceData& d = Data();
    SetDlgItemText(3008, ReviewIdentityText());
    SetDlgItemText(3010, ReviewModelName());
    SetDlgItemText(3017, Nibbles(d.MakerVersion1.UInt()));
    SetDlgItemText(3018, Nibbles(d.SoftwareRevision.UInt()));
    SetDlgItemText(3013, Nibbles(d.HardwareRevision.UInt()));
    SetDlgItemText(3011, plat::SafeFormat("%d", d.UniversalRevision.UInt()));
    SetDlgItemText(3012, plat::SafeFormat("%d", d.DeviceRevision.UInt()));
    SetDlgItemText(3019, plat::SafeFormat("%d", d.DeviceId.UInt()));
    message_.SetPackedAsciiText(d.Message.TextBytes(), d.Message.size);
    tag_.SetPackedAsciiText(d.Tag.TextBytes(), d.Tag.size);
    descriptor_.SetPackedAsciiText(d.Descriptor.TextBytes(), d.Descriptor.size);
    SetDlgItemText(15025, plat::SafeFormat("%d", d.FinalAssemblyNumber.UInt()));
    const HartDate date = d.Date.Date();
    SetDlgItemText(15026, plat::SafeFormat("%04d-%02d-%02d", date.year, date.month, date.day));
    SetDlgItemText(17076, plat::SafeFormat("%d", d.SensorSerialNumber.UInt()));
    SetDlgItemText(17077, plat::SafeFormat("%.03f ~ %.03f ", d.LowerSensorLimit.Float(), d.UpperSensorLimit.Float()) +
                              d.SensorLimitsUnit.FormatText());
    SetDlgItemText(17078, plat::SafeFormat("%.03f ~ %.03f ", d.LowerRangeValue.Float(), d.UpperRangeValue.Float()) +
                              d.RangeUnit.FormatText());
    SetDlgItemText(17079, pcore::NumberWithUnit(plat::SafeFormat("%.03f", d.Damping.Float()), "s"));
    // Only code 1 selects LIST1_0; every other value shows LIST1_1.
    SetDlgItemText(17080, GetDictText(d.WriteProtect.UInt() == 1 ? "LIST1_0" : "LIST1_1"));
    // The flag decides, not the count: a leftover point count is ignored while the user trim is
    // off. The dictionary text serves as the format and needs a placeholder for the count.
    SetDlgItemText(17083, d.TrimFlags.UInt() & kTrimFlagUserTrim
                              ? plat::SafeFormat(GetDictText("REVIEW_DLG_MSG_S58") + ".\n", d.UserTrimPointCount.UInt())
                              : GetDictText("not_calibrated"));
}

bool CReviewDialog::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (id == kIdSave && code == plat::BN_CLICKED) {
        StartWorkerOperation(this, kOpSaveReport);
        return true;
    }
    return PageBase::OnCommand(id, code, control);
}

// There is nothing to edit on this page, so Enter starts a save every time, by the same path as a
// click on the button.
plat::LRESULT CReviewDialog::OnEnterKey() {
    save_.StartPushedLook();
    OnCommand(kIdSave, plat::BN_CLICKED, save_.GetSafeHwnd());
    return 0;
}

// Only the two reads redraw the page. The save reports its own failures, so its result, 1 or 0,
// leaves the view as it is.
plat::LRESULT CReviewDialog::OnOperationDone(int32_t operation, int32_t result) {
    ShowEntryOutcome(m_hWnd, result == 1 && (operation == kOpEnterRead || operation == kOpReadAll),
                     result == 0 && operation == kOpEnterRead, [this] { ShowDeviceInfo(); });
    return 0;
}

}  // namespace praxowd
