/*
 * Adapts the inherited clone page to a longer record that includes the polynomial coefficients.
 * FillRecord copies them from the device data into the record, and the basic write step later
 * sends them from the record to a device.
 */
#include "quilopva5/clone_page.h"

#include "quilopva5/device_data.h"

namespace quilopva5 {

const pcore::CloneRecordLayout& CloneLayout() {
    static const pcore::CloneRecordLayout layout = [] {
        pcore::CloneRecordLayout l = praxot2pva5::kCloneLayout;
        // The coefficients take bytes 1252 to 1267, so the square-root mode starts at 1268.
        // Offsets not set here stay as inherited.
        l.size = 1292;
        l.squareRootMode = 1268;
        l.lcdTemperatureDisplay = 1269;
        l.temperatureUnit = 1270;
        l.temperatureCorrection = 1272;
        l.construction = 1276;
        l.constructionExtra = 1287;
        l.fileTitle = "QORVAT PraxoT2NVA5 Clone File.";
        return l;
    }();
    return layout;
}

const pcore::CloneModel& CloneModel() {
    static const pcore::CloneModel model = [] {
        pcore::CloneModel m = praxot2pva5::kCloneModel;
        m.saveNamePattern = "PraxoT2NVA5_%d";
        m.layout = &CloneLayout();
        return m;
    }();
    return model;
}

// Counts the extra request that WriteAfterSquareRootMode sends in the basic group.
int CloneDlg::WriteCount(int group) const {
    return praxot2pva5::CloneDlg::WriteCount(group) + (group == pcore::kCloneBasic ? 1 : 0);
}

int32_t CloneDlg::WriteAfterSquareRootMode() {
    pcore::HartRequest q;
    q.Bytes(kCoefficientPattern);
    for (int i = 0; i < 4; ++i) q.Float(record_.F32At(kCloneCoefficients, i));
    return Send(238, q);
}

void CloneDlg::FillRecord() {
    praxot2pva5::CloneDlg::FillRecord();
    const QuiloPVA5DeviceData& d = Data();
    // Takes a byte offset, so the last coefficient lands at 1252 + 12 = 1264.
    for (int i = 0; i < 4; ++i) record_.SetF32(kCloneCoefficients + 4 * i, d.PolyCoefficient[i].Float());
}

pcore::PageBase* NewClonePage(int) { return new CloneDlg; }

}  // namespace quilopva5
