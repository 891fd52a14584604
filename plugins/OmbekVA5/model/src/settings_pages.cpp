#include "ombekva5/settings_pages.h"

#include <algorithm>
#include <cstdlib>

#include "ombekva5/device_data.h"
#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/enum_tables.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/infor_dialog.h"
#include "plugincore/pages/range_settings.h"
#include "praxot2v0b/page_texts.h"

namespace ombekva5 {

namespace {

std::array<pcore::EnumEntry, 3> g_LcdTemperatureCodes = {{{0, u"关闭"}, {1, u"传感器温度"}, {2, u"ZigBee信号强度"}}};

constexpr int kIntervalLabel = 17084;
constexpr int kIntervalUnit = 15027;
constexpr int kIntervalSeparator = 13035;

}  // namespace

std::span<const pcore::EnumEntry> LcdTemperatureCodes() { return g_LcdTemperatureCodes; }

void FillLcdTemperatureCodes() {
    for (size_t i = 0; i < g_LcdTemperatureCodes.size(); ++i)
        pcore::SetEnumEntry(g_LcdTemperatureCodes[i], static_cast<int32_t>(i),
                            plat::SafeFormat("EXFUNC_LCD_TEMP_S%d", static_cast<int>(i)), pcore::GetDictText);
}

const char* IntervalRefusal(int64_t seconds, int width) {
    const int64_t widest = width == 1 ? 0xFF : kMaxAcquisitionInterval;
    return seconds < kMinAcquisitionInterval || seconds > std::min<int64_t>(widest, kMaxAcquisitionInterval)
               ? "EXFUNC_DLG_MSG_INTERVAL"
               : nullptr;
}

int32_t WriteAcquisitionInterval(int32_t seconds, int width) {
    const auto v = static_cast<uint16_t>(seconds);
    const auto frame = width == 1 ? pcore::MakerRequestFrame::Write(kSubAcquisitionInterval, static_cast<uint8_t>(v))
                                  : pcore::MakerRequestFrame::Write(kSubAcquisitionInterval,
                                                                    static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v));
    return pcore::RunPageStep(pcore::kCmdMakerWrite, frame);
}

// ---------------------------------------------------------------------------
// Additional functions

plat::DialogTemplate CAdditionalFuncDlg::Template() {
    plat::DialogTemplate t = pcore::CAdditionalFuncDlg::Template();
    // The interval row goes where the buttons were; they move below it.
    int y = 0;
    for (plat::ControlTemplate& c : t.controls)
        if (c.id == pcore::kIdReadButton || c.id == pcore::kIdWriteButton) {
            y = c.y;
            c.y += 30;
        }
    constexpr int kLabel = 24, kControl = 130, kWidth = 80;
    t.controls.push_back(plat::EtchedLine(kIntervalSeparator, 12, y - 4, 396));
    t.controls.push_back(plat::LText("电池供电采集间隔时间:", kIntervalLabel, kLabel, y + 4, kControl - kLabel - 2, 10));
    t.controls.push_back(plat::EditText(kIdInterval, kControl, y + 2, kWidth, 12, plat::ES_AUTOHSCROLL | plat::ES_NUMBER));
    t.controls.push_back(plat::LText("s  (范围: 2~1800s)", kIntervalUnit, kControl + kWidth + 4, y + 4, 120, 10));
    return t;
}

plat::BOOL CAdditionalFuncDlg::OnInitDialog() {
    pcore::CAdditionalFuncDlg::OnInitDialog();
    interval_.SubclassDlgItem(kIdInterval, m_hWnd);
    interval_.LimitText(5);
    pcore::SetDlgItemDictText(m_hWnd, kIntervalLabel, "EXFUNC_DLG_STATIC_INTERVAL", ":");
    pcore::SetDlgItemDictText(m_hWnd, kIntervalUnit, "EXFUNC_DLG_STATIC_INTERVAL_UNIT", "");
    pcore::FillCombo(lcdTemperature_, variant_.lcdTemperatureCodes);
    return plat::TRUE;
}

void CAdditionalFuncDlg::ShowDeviceValues() {
    pcore::CAdditionalFuncDlg::ShowDeviceValues();
    interval_.SetText(plat::SafeFormat("%d", Data().AcquisitionInterval.Int()));
}

pcore::OperationResult CAdditionalFuncDlg::RunOperation(int32_t operation) {
    if (operation == pcore::kOpWrite && interval_.IsModified()) {
        if (const char* refused = IntervalRefusal(std::strtoll(interval_.GetWindowText().c_str(), nullptr, 10),
                                                  variant_.intervalWidth)) {
            pcore::DictMessageBox(refused, "error", m_hWnd, pcore::kErrorBox);
            return {0, pcore::Completion::PostAfterIdle};
        }
    }
    return pcore::CAdditionalFuncDlg::RunOperation(operation);
}

int32_t CAdditionalFuncDlg::ReadFunctions(int mode) {
    pcore::AdditionalFunctionsExtra extra;
    extra.reads = {pcore::MakerReadStep(kSubAcquisitionInterval, {&Data().AcquisitionInterval})};
    return pcore::ReadAdditionalFunctions(mode, m_hWnd, extra);
}

int32_t CAdditionalFuncDlg::WriteFunctions(const pcore::AdditionalFunctionsForm& form) {
    pcore::AdditionalFunctionsExtra extra;
    if (interval_.IsModified()) {
        const int32_t seconds = interval_.GetIntValue();
        extra.writeSteps = 1;
        extra.write = [seconds, width = variant_.intervalWidth] { return WriteAcquisitionInterval(seconds, width); };
    }
    return pcore::WriteAdditionalFunctions(form, m_hWnd, extra);
}

// ---------------------------------------------------------------------------
// Information and range

pcore::PageBase* NewInforPage(int) {
    return new pcore::CInforDlg(pcore::InforProgress{6, 5}, pcore::kNoLongTag, praxot2v0b::kInforTexts);
}
plat::DialogTemplate InforTemplate() { return pcore::CInforDlg::Template(pcore::kNoLongTag); }

pcore::PageBase* NewRangePage(int) {
    pcore::SensorLimitWrite limits;
    limits.writes = false;
    limits.announcedSteps = 3;
    return new pcore::CRerangeDlg(limits);
}

pcore::PageBase* NewAdditionalFunctionsPage(int) { return new CAdditionalFuncDlg; }

}  // namespace ombekva5
