// The Tromek transmitters a clone is written into.
#include "models.h"
#include "tromek_device.h"

namespace sim {

namespace {

// Gives both spares the same contents, which differ from the defaults of TromekState in each of
// its fields set here. Fields left out, such as workingHeavy and inputG, keep those defaults.
void SetUpSpare(TromekDevice& d) {
    d.state.tag = "LT-721";
    d.state.descriptor = "SPARE";
    d.state.message = "DISPLACER SPARE UNIT";
    d.state.upperRange = 500.0;
    d.state.dampingSeconds = 2.5;
    d.state.sensorSerial = 0x03B1C2;
    TromekState& t = d.tromek;
    t.heightCm = 50.0f;
    t.workingLight = 0.8f;
    t.measurementType = 1;
    t.calibratedG = 0.95f;
    t.material = 2;
    t.zeroWeight = 1200.0f;
    t.tubeTemperature = 40.0f;
    t.cutoffPercent = 1.5f;
    d.maker.trimFlags = 0;
    d.maker.userPointCount = 0;
    d.maker.lcd = {1, 0, 0, 0};
    d.maker.installOptions = {2, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    // Both texts fill eight characters, with trailing spaces where they are shorter: QC-SP takes
    // three and DP-500B one.
    d.level.qcInspector = {'Q', 'C', '-', 'S', 'P', ' ', ' ', ' '};
    d.level.floatModel = {'D', 'P', '-', '5', '0', '0', 'B', ' '};
    d.level.dates = {20, 0, 0, 21, 1, 1};
}

}  // namespace

std::unique_ptr<TromekDevice> NewTromekSpare() {
    auto d = std::make_unique<TromekDevice>(
        "TromekSpare", TromekOptions{models::kTromekDeviceType, models::kTromekSpareDeviceId, models::kTromekSubDeviceId});
    SetUpSpare(*d);
    return d;
}

// Shares the device id of NewTromekSpare and goes through the same set-up, so only the sub-device
// number and the model name tell the two apart.
std::unique_ptr<TromekDevice> NewTromekOtherSub() {
    auto d = std::make_unique<TromekDevice>(
        "TromekOtherSub",
        TromekOptions{models::kTromekDeviceType, models::kTromekSpareDeviceId, models::kTromekOtherSubDeviceId});
    SetUpSpare(*d);
    return d;
}

}  // namespace sim
