#include "tavik/range_page.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "marbolt/maker_values.h"
#include "platform/text.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/pages/settings_routines.h"
#include "plugincore2/level_model.h"
#include "plugincore2/level_pages.h"
#include "tavik/device_data.h"
#include "tavik/tables.h"

namespace tavik {

namespace {

constexpr int kIdSerial = 15004, kIdLowerLimit = 15006, kIdUpperLimit = 2013;
constexpr uint8_t kCmdSensorLimits = 132;
constexpr uint8_t kUnitMillimetre = 49;
constexpr unsigned long long kMaxSerial = 16777215;  // three bytes

const soreb::RangePageForm kForm{kIdRead, kIdWrite, true, false};

}  // namespace

pcore::HartRequest SensorLimitsRequest(uint8_t shownUnit, double lower, double upper) {
    pcore::HartRequest q;
    q.Bytes(marbolt::maker::kMakerGuard).Byte(0).Byte(0).Byte(kUnitMillimetre);
    return q.Float(pcore2::ConvertLengthUnitToMm(shownUnit, upper)).Float(pcore2::ConvertLengthUnitToMm(shownUnit, lower));
}

plat::DialogTemplate CRerangeDlg::Template() { return soreb::CRerangeDlg::Template(kForm); }

void CRerangeDlg::FillUnits() { pcore::FillCombo(unit_, Lists().lengthUnitOverrides); }

int32_t CRerangeDlg::ReadSettings(int mode) {
    TavikDeviceData& d = Data();
    const std::vector<pcore::ReadStep> list = {
        {14, {}, {&d.SensorSerialNumber, &d.SensorLimitUnit, &d.UpperSensorLimit, &d.LowerSensorLimit}},
        {15, {}, {&d.RangeUnit, &d.LowerRangeValue, &d.UpperRangeValue, &d.WriteProtect}},
    };
    const int32_t r = pcore2::RunLevelRead(m_hWnd, 3, mode, list);
    // Taken here on the worker: the window thread then sends nothing.
    if (r == 1) writable_ = soreb::Writable();
    return r;
}

int32_t CRerangeDlg::WriteSettings() {
    const TavikDeviceData& d = Data();
    const bool serial = serial_.IsModified();
    const std::string serialText = plat::Trim(serial_.GetWindowText());
    const unsigned long long serialValue = std::strtoull(serialText.c_str(), nullptr, 10);
    if (serial && serialValue > kMaxSerial) {
        pcore::DictMessageBox("DIALOG2_MSG_S0", "error", m_hWnd, pcore::kErrorBox);
        return 0;
    }
    const bool limits = lowerLimit_.IsModified() || upperLimit_.IsModified();
    const bool range = lowerRange_.IsModified() || upperRange_.IsModified();
    const pcore::HartRequest limitsRequest = SensorLimitsRequest(static_cast<uint8_t>(d.SensorLimitUnit.UInt()),
                                                                 lowerLimit_.GetFloatValue(), upperLimit_.GetFloatValue());
    pcore::HartRequest rangeRequest;
    rangeRequest.Byte(soreb::ChosenCode(unit_, d.RangeUnit))
        .Float(upperRange_.GetFloatValue())
        .Float(lowerRange_.GetFloatValue());
    const int32_t steps = (serial ? 1 : 0) + (limits ? 2 : 0) + (range ? 2 : 0);
    return pcore::RunReportedRoutine(steps, m_hWnd, [&]() -> int32_t {
        if (serial) {
            const auto v = static_cast<uint32_t>(serialValue);
            pcore::HartRequest q;
            q.Byte(static_cast<uint8_t>(v >> 16)).Byte(static_cast<uint8_t>(v >> 8)).Byte(static_cast<uint8_t>(v));
            if (pcore::RunPageStep(49, q) != 1) return 0;
        }
        if (limits && (pcore::RunPageStep(kCmdSensorLimits, limitsRequest) != 1 || pcore::RunPageStep(14) != 1))
            return 0;
        if (range && (pcore::RunPageStep(35, rangeRequest) != 1 || pcore::RunPageStep(15) != 1)) return 0;
        return 1;
    });
}

void CRerangeDlg::ShowDeviceValues() {
    soreb::CRerangeDlg::ShowDeviceValues();
    pcore::EnableControls(m_hWnd, {kIdSerial, kIdLowerLimit, kIdUpperLimit}, writable_);
}

}  // namespace tavik
