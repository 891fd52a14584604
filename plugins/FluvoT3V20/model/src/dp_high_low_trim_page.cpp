#include "fluvot3v20/dp_high_low_trim_page.h"

#include "fluvot3v20/device_data.h"
#include "fluvot3v20/unit_conversion.h"
#include "marbolt/plugin_abi.h"
#include "plugincore/language.h"
#include "plugincore/page_routines.h"
#include "praxot4/maker_operations.h"

namespace fluvot3v20 {

namespace {

constexpr int kIdTitle = 3006;
constexpr uint8_t kCmdPvOutput = 15;

uint8_t RangeUnitCode() { return static_cast<uint8_t>(Data().RangeUnit.UInt()); }

// A request and, after its success, one progress step.
int32_t Stepped(int32_t r) {
    if (r == 1) pcore::CallHost(marbolt::HostStepProgress);
    return r;
}

}  // namespace

float DpPointShift(float measuredKpa, double entered, uint8_t rangeUnit) {
    // The reading and the entry lie close together: rounded before the
    // difference, the entry would take most of the shift's digits with it.
    return static_cast<float>(measuredKpa - DisplayUnitToKpa(entered, rangeUnit));
}

plat::BOOL CDPHighLowTrimDlg::OnInitDialog() {
    CHighLowTrimDlg::OnInitDialog();
    pcore::SetDlgItemDictText(m_hWnd, kIdTitle, "差压微调", "");
    return plat::TRUE;
}

float CDPHighLowTrimDlg::ShownValue(const pcore::HartVariable& kpa) const {
    return ConvertToDisplayUnit(kpa.Float(), RangeUnitCode());
}

int32_t CDPHighLowTrimDlg::SendPointShift(double value) {
    int32_t r = Stepped(pcore::RunCommandStep(kCmdPvOutput, pcore::HartRequest{}));
    if (r != 1) return r;
    if ((r = Stepped(praxot4::ReadMakerReading(praxot4::kSelectorMeasured))) != 1) return r;
    const float shift = DpPointShift(Data().MeasuredValue.Float(), value, RangeUnitCode());
    if ((r = Stepped(pcore::WriteShiftValue(shift))) != 1) return r;
    return Stepped(pcore::ReadMakerSub09());
}

}  // namespace fluvot3v20
