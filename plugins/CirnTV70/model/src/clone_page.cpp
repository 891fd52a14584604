#include "cirntv70/clone_page.h"

#include <initializer_list>

#include "cirntv70/device_data.h"
#include "marbolt/maker_values.h"
#include "plugincore/maker_commands.h"
#include "praxot4/device_data.h"
#include "praxot4/maker_operations.h"

namespace cirntv70 {

namespace {

using pcore::HartRequest;
using pcore::MakerRequestFrame;

constexpr uint8_t kUnitPercent = 57;
constexpr int kGroups = pcore::kCloneAdditional;  // nine: no additional functions

// The 560-byte record: offsets as the clone files of this model hold them.
constexpr pcore::CloneRecordLayout kLayout = [] {
    pcore::CloneRecordLayout l;
    l.size = 560;
    l.saveTime = 0;
    l.exactFileLength = true;
    l.groupSelected = 7;
    l.manufacturerId = 16;
    l.deviceType = 18;
    l.deviceId = 20;
    l.subVersion = 24;
    l.softwareRevision = 25;
    l.embeddedVersion = 26;
    l.sensorSerial = 28;
    l.transferFunction = 32;
    l.rangeUnit = 33;
    l.upperRangeValue = 36;
    l.lowerRangeValue = 40;
    l.damping = 44;
    l.finalAssemblyNumber = 48;
    l.tag = 52;
    l.descriptor = 58;
    l.message = 70;
    l.date = 94;
    l.longTag = 97;
    l.upperSensorLimit = 132;
    l.lowerSensorLimit = 136;
    l.faultCurrentMode = 141;
    l.currents = 144;
    l.cutoffValue = 160;
    l.cutoffMode = 164;
    l.trimFlags = 165;
    l.trimFlags2 = 166;
    l.lineTrimCount = 167;
    l.lineTrimSensor = 168;
    l.lineTrimReference = 228;
    l.lineTrimPoints = kLinePoints;
    l.tempPointCount = 288;
    l.presPointCount = 289;
    l.tempCollected = 292;
    l.tempReference = 324;
    l.presReference = 356;
    l.presCollected = 368;
    l.tempPoints = kTempPoints;
    l.presPoints = kPressurePoints;
    l.userTrimCount = 472;
    l.userTrimFirst = 476;
    l.userTrimSecond = 496;
    l.userTrimPoints = kUserTrimPoints;
    l.sensorGain = 516;
    l.sensorType = 517;
    l.sensorWorkMode = 518;
    l.sensorExcitation = 520;
    l.lowerTrim = 524;
    l.upperTrim = 532;
    l.zeroShift = 540;
    l.construction = 544;
    l.constructionExtra = 555;
    return l;
}();

}  // namespace

constinit const pcore::CloneRecordLayout kCloneLayout = kLayout;
const CloneFields kCloneFields{{.tempFactorA = 464, .tempFactorB = 468, .optionFlags = -1}, 519};

pcore::CloneModel CloneModelFor(const char* configSection, const pcore::CloneRecordLayout& layout) {
    pcore::CloneModel m = praxot4::FamilyCloneModel(configSection, layout);
    m.groupCount = kGroups;
    m.readsDensity = false;
    // The range group: 44, 35 and the serial number; the sensor limits go
    // with the sensor group.
    m.rangeWritesLimits = false;
    return m;
}

const pcore::CloneModel kCloneModel = CloneModelFor("Cirn_CONFIG", kCloneLayout);

CloneDlg::CloneDlg(const CloneForm& form)
    : praxot4::CloneDlg(*form.model, form.fields->family), fields_(*form.fields), currents_(form.currents) {}

plat::DialogTemplate CloneDlg::Template() { return pcore::CCloneDlg::Template(kGroups); }

int CloneDlg::ReadCount(int group) const {
    switch (group) {
    case pcore::kCloneSensor: return 5;
    case pcore::kCloneBasic: return (currents_ ? 2 : 1) + kCutoffReadRequests;
    default: return praxot4::CloneDlg::ReadCount(group);
    }
}

int CloneDlg::WriteCount(int group) const {
    switch (group) {
    case pcore::kCloneRange: return 3;
    // The limits, then the five settings.
    case pcore::kCloneSensor: return 6;
    // The five settings and the currents where the model has them, the
    // session's read, flag write and end, and the cut-off.
    case pcore::kCloneBasic: return (currents_ ? 6 : 5) + 4;
    default: return praxot4::CloneDlg::WriteCount(group);
    }
}

int32_t CloneDlg::ReadGroup(int group) {
    switch (group) {
    case pcore::kCloneSensor: return ReadSensorStep();
    case pcore::kCloneBasic: return ReadBasicStep();
    default: return praxot4::CloneDlg::ReadGroup(group);
    }
}

int32_t CloneDlg::WriteGroup(int group) {
    switch (group) {
    case pcore::kCloneSensor: return WriteSensorStep();
    case pcore::kCloneBasic: return WriteBasicStep();
    default: return praxot4::CloneDlg::WriteGroup(group);
    }
}

int32_t CloneDlg::ReadSensorStep() {
    for (uint8_t sub : std::initializer_list<uint8_t>{pcore::kSubSensorWorkMode, pcore::kSubExcitationKind,
                                                      pcore::kSubExcitationCurrent, pcore::kSubSensorGain,
                                                      kSubOutputRate})
        if (Send(pcore::kCmdMakerRead, MakerRequestFrame::Read(sub)) != 1) return 0;
    return 1;
}

int32_t CloneDlg::ReadBasicStep() {
    if (Send(162) != 1) return 0;
    if (currents_ && Send(189) != 1) return 0;
    return ReadCutoffStep();
}

void CloneDlg::FillRecord() {
    // The family's record: the sensor limits in kPa from the unit HART 14
    // reported them in, the temperature factors.
    praxot4::CloneDlg::FillRecord();
    record_.SetU8(fields_.outputRate, static_cast<uint8_t>(Data().SensorOption.UInt()));
}

int32_t CloneDlg::WriteSensorStep() {
    const pcore::CloneRecordLayout& l = *model_.layout;
    const pcore::CloneRecord& r = record_;
    HartRequest limits;
    limits.Bytes(model_.sensorLimitGuard)
        .Byte(0)
        .Byte(0)
        .Byte(pcore::kUnitKpa)
        .Float(r.F32(l.upperSensorLimit))
        .Float(r.F32(l.lowerSensorLimit));
    if (Send(132, limits) != 1) return 0;
    const std::pair<uint8_t, int> settings[] = {{pcore::kSubSensorWorkMode, l.sensorWorkMode},
                                                {kSubOutputRate, fields_.outputRate},
                                                {pcore::kSubExcitationCurrent, l.sensorExcitation},
                                                {pcore::kSubSensorGain, l.sensorGain},
                                                {pcore::kSubExcitationKind, l.sensorType}};
    for (const auto& [sub, offset] : settings) {
        const uint8_t code = r.U8(offset);
        // The excitation code goes with its complement.
        const uint8_t second = sub == pcore::kSubExcitationCurrent ? static_cast<uint8_t>(~code) : 0;
        if (Send(pcore::kCmdMakerWrite, MakerRequestFrame::Write(sub, code, second)) != 1) return 0;
    }
    return 1;
}

int32_t CloneDlg::WriteBasicStep() {
    const pcore::CloneRecordLayout& l = *model_.layout;
    const pcore::CloneRecord& r = record_;
    if (Send(44, HartRequest().Byte(r.U8(l.rangeUnit))) != 1) return 0;
    if (Send(35, RangeValuesRequest()) != 1) return 0;
    if (Send(34, HartRequest().Float(r.F32(l.damping))) != 1) return 0;
    if (Send(47, HartRequest().Byte(r.U8(l.transferFunction))) != 1) return 0;
    if (Send(163, HartRequest().Byte(r.U8(l.faultCurrentMode))) != 1) return 0;
    if (currents_) {
        HartRequest currents;
        for (int i = 0; i < 4; ++i) currents.Float(r.F32At(l.currents, i));
        if (Send(155, currents) != 1) return 0;
    }
    // Of the second flag byte only the cut-off switch goes back; the other
    // bits stay as the target has them.
    if (Maker(pcore::ReadMakerSessionState()) != 1) return 0;
    const CirnTV70DeviceData& d = Data();
    const uint8_t second = static_cast<uint8_t>((d.TrimDirectionFlags.UInt() & ~praxot4::kSecondFlagCutoffOn) |
                                                (r.U8(l.trimFlags2) & praxot4::kSecondFlagCutoffOn));
    if (Maker(pcore::BeginMakerSession(static_cast<uint8_t>(d.TrimFlags.UInt()), second)) != 1) return 0;
    if (Maker(pcore::EndMakerSession()) != 1) return 0;
    const HartRequest cutoff = MakerRequestFrame::WriteFloats(praxot4::kSubCutoff, r.U8(l.cutoffMode), 0, kUnitPercent,
                                                              {r.F32(l.cutoffValue)}, 1);
    return Send(pcore::kCmdMakerWrite, cutoff);
}

}  // namespace cirntv70
