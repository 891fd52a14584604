/*
 * Adapts PraxoT2PVA5's clone record and dialog to this model by shifting field offsets and adding
 * the acquisition interval to the additional-functions group. On a read, the interval is requested
 * after the base group and FillRecord copies it from the decoded device data into the record; on a
 * write, WriteGroup takes it from the record. The count methods must stay in step with those extra
 * requests.
 */
#include "ombekva5/clone_page.h"

#include "ombekva5/device_data.h"
#include "plugincore/maker_commands.h"

namespace ombekva5 {

const pcore::CloneRecordLayout& CloneLayout() {
    // Built once from a copy of the base layout, so a field not assigned here keeps its
    // PraxoT2PVA5 offset.
    static const pcore::CloneRecordLayout layout = [] {
    pcore::CloneRecordLayout l = praxot2pva5::kCloneLayout;
    l.size = 1280;
    l.lowerTrim = 1224;
    l.upperTrim = 1232;
    l.zeroShift = 1240;
    l.customUnitText = 1244;
    l.customUnitFactor = 1252;
    l.squareRootMode = 1256;
    l.lcdTemperatureDisplay = 1257;
    l.temperatureUnit = 1258;
    l.temperatureCorrection = 1260;
    l.construction = 1264;
    l.constructionExtra = 1275;
    l.fileTitle = "QORVAT OmbekVA5 Clone File.";
    return l;
    }();
    return layout;
}

const pcore::CloneModel& CloneModel() {
    static const pcore::CloneModel model = [] {
    pcore::CloneModel m = praxot2pva5::kCloneModel;
    m.saveNamePattern = "OmbekVA5_%d";
    m.layout = &CloneLayout();
    return m;
    }();
    return model;
}

int32_t CloneDlg::ReadGroup(int group) {
    if (group != pcore::kCloneAdditional) return praxot2pva5::CloneDlg::ReadGroup(group);
    if (praxot2pva5::CloneDlg::ReadGroup(group) != 1) return 0;
    return Send(pcore::kCmdMakerRead, pcore::MakerRequestFrame::Read(kSubAcquisitionInterval));
}

int CloneDlg::ReadCount(int group) const {
    return praxot2pva5::CloneDlg::ReadCount(group) + (group == pcore::kCloneAdditional ? 1 : 0);
}

int32_t CloneDlg::WriteGroup(int group) {
    if (group != pcore::kCloneAdditional) return praxot2pva5::CloneDlg::WriteGroup(group);
    // A failed base group ends here, before the interval is sent.
    if (praxot2pva5::CloneDlg::WriteGroup(group) != 1) return 0;
    // The high byte goes first at width 2: 300 s is 0x012C and goes as 0x01, 0x2C. At width 1, 60
    // s goes as 0x3C with a zero second byte.
    const uint16_t v = interval_.width == 1 ? record_.U8(interval_.offset) : record_.U16(interval_.offset);
    const uint8_t first = interval_.width == 1 ? static_cast<uint8_t>(v) : static_cast<uint8_t>(v >> 8);
    const uint8_t second = interval_.width == 1 ? 0 : static_cast<uint8_t>(v);
    return Send(pcore::kCmdMakerWrite, pcore::MakerRequestFrame::Write(kSubAcquisitionInterval, first, second));
}

int CloneDlg::WriteCount(int group) const {
    return praxot2pva5::CloneDlg::WriteCount(group) + (group == pcore::kCloneAdditional ? 1 : 0);
}

void CloneDlg::FillRecord() {
    praxot2pva5::CloneDlg::FillRecord();
    const uint32_t v = Data().AcquisitionInterval.UInt();
    if (interval_.width == 1)
        record_.SetU8(interval_.offset, static_cast<uint8_t>(v));
    else
        record_.SetU16(interval_.offset, static_cast<uint16_t>(v));
}

pcore::PageBase* NewClonePage(int) { return new CloneDlg; }

}  // namespace ombekva5
