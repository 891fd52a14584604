/*
 * Builds the simulated devices and keeps the registry that hands them out by name. The first call
 * of ModelRegistry::Instance fills it through RegisterBuiltinModels, which stores a factory per
 * name; Create runs the matching factory, so a device is built at that moment and belongs to the
 * caller. Factories work in layers: an identity, a device class, version and tags, then for
 * trimmed units a shared clone source with the model's own values on top. Later layers overwrite
 * earlier ones, so their order matters. Trimmed and spare units serve as the two ends of a clone.
 */
#include "models.h"

#include <cmath>
#include <tuple>

#include "generic_device.h"
#include "fluvot3v20_device.h"
#include "cirntv70_device.h"
#include "lurqv30_device.h"
#include "darvex_device.h"
#include "guskv61_device.h"
#include "level_device.h"
#include "soreb_device.h"
#include "tavik_device.h"
#include "tromek_device.h"
#include "maker_device.h"
#include "marbolt/maker_values.h"
#include "modbus_device.h"
#include "praxos3vb0_device.h"
#include "ombekva5_device.h"
#include "praxot2pva5_device.h"
#include "quilopva5_device.h"
#include "praxot2v0b_device.h"
#include "praxot4_device.h"
#include "praxowd_device.h"
#include "zomilv50_device.h"

namespace sim {

// The registry is built on the first call and is not deleted, so it stays usable while other
// static objects are destroyed at exit. RegisterBuiltinModels gets the new object as an argument;
// calling Instance from inside it would re-enter an initialisation that is still running.
ModelRegistry& ModelRegistry::Instance() {
    static ModelRegistry* registry = [] {
        auto* r = new ModelRegistry;
        RegisterBuiltinModels(*r);
        return r;
    }();
    return *registry;
}

// A name already present has its entry replaced in place, so the last registration wins and the
// entry keeps its position in the list. A new name goes to the end.
void ModelRegistry::Add(const std::string& name, const std::string& description, ModelFactory factory) {
    for (auto& e : entries_) {
        if (e.name == name) {
            e = Entry{name, description, std::move(factory)};
            return;
        }
    }
    entries_.push_back(Entry{name, description, std::move(factory)});
}

// Searches for the exact name, upper and lower case distinct. Two calls with one name run the
// factory twice and give two devices. An unknown name gives a null pointer, which the caller has
// to check.
std::unique_ptr<SimDevice> ModelRegistry::Create(const std::string& name) const {
    for (const auto& e : entries_)
        if (e.name == name) return e.factory();
    return nullptr;
}

namespace {

// The maker's own HART 7 identity: five device variables, its own private
// label.
HartIdentity OwnIdentity(uint16_t deviceType, uint8_t deviceRevision, uint32_t deviceId) {
    auto id = HartIdentity::Make(marbolt::maker::kOwnManufacturer, deviceType, 7, deviceRevision, 5, deviceId);
    id.maxDeviceVariables = 5;
    id.privateLabel = marbolt::maker::kOwnManufacturer;
    return id;
}

// A model of the second family (device revision 3): its version byte and
// tags.
template <class Device>
std::unique_ptr<Device> FamilyDevice(std::unique_ptr<Device> d, uint8_t version3, const char* tag,
                                     const char* longTag) {
    // Assigns all four version bytes, so the fourth becomes 0. A model that needs another fourth
    // byte must write versions[3] after this call, as NewPraxoT2PVA5 does. The third byte is the
    // one that tells the models and firmware lines apart here.
    d->maker.versions = {4, 1, version3, 0};
    d->state.tag = tag;
    d->state.longTag = longTag;
    return d;
}

// Does not go through FamilyDevice, so version bytes and tags stay as the MakerHartDevice
// constructor leaves them. The device revision is 2, against 3 for the second family.
std::unique_ptr<MakerHartDevice> NewPraxoP(uint32_t deviceId) {
    return std::make_unique<MakerHartDevice>("PraxoP", OwnIdentity(models::kPraxoPDeviceType, 2, deviceId));
}

// Every trim applied and every table filled (in increasing order, as a
// calibration leaves them), with settings other than the defaults in every
// group: a clone source.
void ApplyCloneSource(MakerHartDevice& device) {
    HartDeviceState& s = device.state;
    s.tag = "PT-CLONE";
    s.descriptor = "CLONE SOURCE";
    s.message = "CALIBRATED ON THE BENCH";
    s.longTag = "PT-CLONE SOURCE UNIT";
    // HART counts the year from 1900, so this is 31 December 2099.
    s.date = {31, 12, 199};
    s.finalAssembly = 0x00B00C;
    s.sensorSerial = 0x00ABCD;
    // The range starts below zero and is written without a range unit. A caller that sets one
    // afterwards, as NewTrimmedFluvoT3V20 does, decides in which unit -20 to 160 counts.
    s.upperRange = 160.0;
    s.lowerRange = -20.0;
    s.dampingSeconds = 1.5;
    s.transferFunction = 1;
    s.temperatureUnit = unit::kDegF;
    MakerState& m = device.maker;
    // 0x7F sets the low seven bits, one per trim. The tables and values below have to be filled to
    // match, since the flags declare them as applied.
    m.trimFlags = 0x7F;  // linearisation .. zero trim, compensation table written
    m.linePointCount = 5;
    // Five points from -100 to 250 in steps of 87.5. The first number lies 0.3 above the second,
    // for example -12.2 against -12.5 at i = 1, so a swapped pair shows up in a comparison.
    for (int i = 0; i < 5; ++i) m.line[i] = {-100.0f + 87.5f * i + 0.3f, -100.0f + 87.5f * i};
    m.tempPointCount = 3;
    m.pressurePointCount = 4;
    // Gives -20, 10 and 40 as the second numbers, with the first 0.1 higher.
    for (int t = 0; t < 3; ++t) m.temperature[t] = {-20.0f + 30.0f * t + 0.1f, -20.0f + 30.0f * t};
    // Reference pressures -100, 0, 100 and 200. They must be in place before the cells below,
    // which are computed from them.
    for (int p = 0; p < 4; ++p) m.pressureReference[p] = -100.0f + 100.0f * p;
    // The offsets make the twelve cells differ from one another, so a cell copied to the wrong row
    // or column can be found: cells[2][3] is 200 + 0.10 + 0.03 = 200.13, while cells[1][3] is
    // 200.08.
    for (int t = 0; t < 3; ++t)
        for (int p = 0; p < 4; ++p) m.cells[t][p] = m.pressureReference[p] + 0.05f * t + 0.01f * p;
    m.userPointCount = 3;
    // The pairs are 0.2 / 0, 50.2 / 50 and 100.2 / 100; the number of them must agree with
    // userPointCount above.
    for (int i = 0; i < 3; ++i) m.user[i] = {0.2f + 50.0f * i, 50.0f * i};
    // The two numbers of the lower pair differ by 0.2 and those of the upper pair by 0.5, so
    // neither a swap within a pair nor a mix-up between the pairs goes unnoticed.
    m.lower1 = -99.8f;
    m.lower2 = -100.0f;
    m.upper1 = 249.5f;
    m.upper2 = 250.0f;
    m.zeroShift = 0.25f;
    m.tempSensorSource = 1;
    m.gainCode = 2;
    m.excitationCode = 100;
    m.installOptions = {5, 3, 4, 1, 3, 1, 1, 3, 2, 2, 3, 7, 9};
    // The alarm currents lie outside the saturation currents, 22.0 above 20.8 and 3.6 below 3.75,
    // so a loop reading can tell an alarm from a measurement that has merely run out of range.
    // Keep that order when changing any of the four.
    m.alarmHighMa = 22.0f;
    m.alarmLowMa = 3.6f;
    m.saturationHighMa = 20.8f;
    m.saturationLowMa = 3.75f;
    m.faultDirection = 1;
    m.lcd = {3, 1, 2, 4};
    // The settings are pairs of a code and a value, addressed by index. Variants change single
    // entries later: NewTrimmedOmbekVA5 replaces the code of entry 13 and leaves its value.
    m.settings[0] = {1, 1.5f};
    m.settings[1] = {91, 0.998f};
    m.settings[10] = {1, 0.0f};
    m.settings[11] = {1, 0.0f};
    m.settings[12] = {1, 0.0f};
    m.settings[13] = {1, 0.0f};
    m.settings[33] = {unit::kDegF, 0.5f};
    m.customUnitFactor = 0.01f;
    // The text is filled up with a space to six characters, as NewSparePraxoP does with its
    // shorter unit.
    m.customUnitText = {'i', 'n', 'H', '2', 'O', ' '};
}

// A PraxoP clone source.
std::unique_ptr<MakerHartDevice> NewTrimmedPraxoP() {
    // The trimmed unit has the same device id as the plain PraxoP, while the spare has another.
    // Plain and trimmed are therefore one transmitter in two conditions, and a clone goes from the
    // trimmed unit to the spare.
    auto d = NewPraxoP(models::kPraxoPDeviceId);
    ApplyCloneSource(*d);
    return d;
}

// The class is told its model name here because PraxoT3 uses the same class under another name.
// FamilyDevice then adds the version byte and the tags.
std::unique_ptr<PraxoT4Device> NewPraxoT4(uint32_t deviceId) {
    return FamilyDevice(
        std::make_unique<PraxoT4Device>("PraxoT4", OwnIdentity(models::kPraxoT4DeviceType, 3, deviceId)),
        models::kPraxoT4Version3, "PT-401", "PT-401 SIMULATED T4");
}

// A model of the second family set up as the PraxoP clone source, with the
// family's own settings away from their defaults too.
void ApplyFamilyCloneSource(PraxoT4Device& d) {
    // The shared source comes first and the family's own values follow. The reference parameter
    // also accepts the classes derived from PraxoT4Device, which is how the T2, CirnTV70 and
    // FluvoT3V20 sources reach this function.
    ApplyCloneSource(d);
    d.maker.installOptions = {5, 3, 4, 1, 3, 1, 1, 3, 2, 2, 3, 7, 9};
    d.t4.optionFlags = 0x10;
    d.t4.cutoffMode = 6;
    // The percentage goes with the mode above and the cut-off bit below; the three together
    // describe one cut-off setting.
    d.t4.cutoffPercent = 1.5f;
    d.maker.trimDirections = 0x90;  // cut-off on, sensor temperature on the display
}

// The family's clone source with PraxoT4's pressure direction and density.
void ApplyT4CloneSource(PraxoT4Device& d) {
    // Pressure direction and density are set here and not in ApplyFamilyCloneSource, because the
    // T2, CirnTV70 and FluvoT3V20 sources call that function directly and so keep the direction
    // and density their devices were built with.
    ApplyFamilyCloneSource(d);
    d.t4.pressureDirection = 0;
    d.t4.mediumDensity = 0.998f;
}

std::unique_ptr<PraxoT4Device> NewTrimmedPraxoT4() {
    auto d = NewPraxoT4(models::kPraxoT4DeviceId);
    ApplyT4CloneSource(*d);
    return d;
}

// What a second device of the family on the bench has of its own: the
// tag "SPARE" and its long tag, a range of 0 to 5 bar, another sensor.
template <class Device>
std::unique_ptr<Device> AsFamilySpare(std::unique_ptr<Device> d, const char* longTag) {
    // Takes ownership of the device, overwrites some of its state and passes it on. Whatever is
    // not named here, such as the lower range and the trims, stays as the factory built it.
    d->state.tag = "SPARE";
    d->state.longTag = longTag;
    // Unit and upper range are changed together: the 5.0 below counts in bar, so changing the unit
    // alone would give a different range.
    d->state.rangeUnit = 7;  // bar
    d->state.upperRange = 5.0;
    d->state.sensorSerial = 0x000777;
    return d;
}

std::unique_ptr<PraxoT4Device> NewSparePraxoT4() {
    // NewPraxoT4 has already written its own tags; AsFamilySpare replaces both of them, and the
    // direction is set last.
    auto d = AsFamilySpare(NewPraxoT4(models::kPraxoT4SpareDeviceId), "SPARE T4");
    d->t4.pressureDirection = 1;  // reversed: a clone puts the source's back
    return d;
}

// A second PraxoP on the bench: another device id, settings of its own,
// no trim applied.
std::unique_ptr<MakerHartDevice> NewSparePraxoP() {
    // Starts from the untrimmed factory, so no trim of the clone source gets in. It sets more than
    // AsFamilySpare does, and its upper range is 50 bar instead of 5.
    auto d = NewPraxoP(models::kPraxoPSpareDeviceId);
    d->state.tag = "SPARE";
    d->state.descriptor = "REPLACEMENT";
    d->state.longTag = "SPARE UNIT";
    d->state.rangeUnit = 7;  // bar
    d->state.upperRange = 50.0;
    d->state.dampingSeconds = 0.2;
    d->state.sensorSerial = 0x000777;
    // From here on the values differ from those of ApplyCloneSource: gain 4 against 2, fault
    // direction 0 against 1, LCD {1, 2, 0, 0} against {3, 1, 2, 4}. A clone that leaves one of
    // them out can be seen on the target.
    d->maker.gainCode = 4;
    d->maker.faultDirection = 0;
    d->maker.lcd = {1, 2, 0, 0};
    // The code 91 is the same as in the clone source; the value is 1.2 against 0.998, so a clone
    // has to carry the value and not just the code.
    d->maker.settings[1] = {91, 1.2f};
    d->maker.customUnitText = {'m', 'b', 'a', 'r', ' ', ' '};
    return d;
}

std::unique_ptr<PraxoS3VB0Device> NewPraxoS3VB0(uint32_t deviceId) {
    return FamilyDevice(std::make_unique<PraxoS3VB0Device>(OwnIdentity(models::kPraxoS3VB0DeviceType, 3, deviceId)),
                        models::kPraxoS3VB0Version3, "PT-301", "PT-301 SIMULATED S3VB0");
}

// Full tables over -100 to 250 kPa: linePoints linearisation points, 11
// temperatures by `pressures` compensation points, userPoints user-trim
// points, each at even steps.
void FillTables(MakerState& m, int linePoints, int pressures, int userPoints) {
    // n points have n - 1 steps between them, so each count must be at least 2; a count of 1 would
    // divide by zero. For 21, 15 and 11 points the steps are 17.5, 25 and 35.
    const float lineStep = 350.0f / static_cast<float>(linePoints - 1);
    const float pressureStep = 350.0f / static_cast<float>(pressures - 1);
    const float userStep = 350.0f / static_cast<float>(userPoints - 1);
    // The counts are stored in one byte and are not checked against the size of the arrays, so the
    // caller must pass numbers that the tables of MakerState can hold.
    m.linePointCount = static_cast<uint8_t>(linePoints);
    // The first number follows a slight curve while the second is evenly spaced: with 21 points
    // the pairs run from 2 / -100 to 156 / 250 (2 + 150 + 4 at i = 20). Both rise with i, which
    // keeps the table in increasing order.
    for (int i = 0; i < linePoints; ++i) m.line[i] = {2.0f + 7.5f * i + 0.01f * i * i, -100.0f + lineStep * i};
    m.tempPointCount = 11;
    m.pressurePointCount = static_cast<uint8_t>(pressures);
    // Eleven temperatures from -40 to 80 in steps of 12, the first number 0.1 above the second.
    // The loop bound matches tempPointCount above.
    for (int t = 0; t < 11; ++t) m.temperature[t] = {-40.0f + 12.0f * t + 0.1f, -40.0f + 12.0f * t};
    // Must run before the cell loop, which reads these references. With 15 pressures they are
    // -100, -75 and so on up to 250.
    for (int p = 0; p < pressures; ++p) m.pressureReference[p] = -100.0f + pressureStep * p;
    // Same pattern as in ApplyCloneSource on a larger grid: with 15 pressures the last cell,
    // [10][14], is 250 + 0.50 + 0.14 = 250.64.
    for (int t = 0; t < 11; ++t)
        for (int p = 0; p < pressures; ++p) m.cells[t][p] = m.pressureReference[p] + 0.05f * t + 0.01f * p;
    m.userPointCount = static_cast<uint8_t>(userPoints);
    // The user points start at 0 and not at -100. With 11 points the second number runs 0, 35 and
    // so on to 350, and the first lies 0.2 above it.
    for (int i = 0; i < userPoints; ++i) m.user[i] = {0.2f + userStep * i, userStep * i};
}

// The PraxoT4 clone source with this model's tables full: 21 linearisation
// points, the 11 x 11 compensation grid and 11 user-trim points.
std::unique_ptr<PraxoS3VB0Device> NewTrimmedPraxoS3VB0() {
    auto d = NewPraxoS3VB0(models::kPraxoS3VB0DeviceId);
    // The clone source has to come before FillTables: it writes small tables with counts of 5, 3 x
    // 4 and 3, and in the other order it would cut the full tables down again.
    ApplyT4CloneSource(*d);
    FillTables(d->maker, 21, 11, 11);
    return d;
}

std::unique_ptr<PraxoT2V0BDevice> NewPraxoT2V0B(uint32_t deviceId) {
    return FamilyDevice(std::make_unique<PraxoT2V0BDevice>(OwnIdentity(models::kPraxoT2V0BDeviceType, 3, deviceId)),
                        models::kPraxoT2V0BVersion3, "PT-201", "PT-201 SIMULATED T2V0B");
}

// A clone source of the PraxoT2V0B line: every trim applied, the tables
// inside its 15 / 5 / 7 x 5 limits, and the line's own settings away from
// their defaults (the LCD unit "MMH2O" with a factor, a further byte and a
// sensitivity of its own).
template <class Device>
std::unique_ptr<Device> WithT2CloneSource(std::unique_ptr<Device> d) {
    // Needs a device with a t2 member that also derives from PraxoT4Device; PraxoT2V0B and
    // PraxoT2VA5 both fit. The tables stay at the shared source's 5 points, 3 x 4 cells and 3 user
    // points.
    ApplyFamilyCloneSource(*d);
    // Letters count from A = 0, so M is 12, H is 7 and O is 14; the digit 2 has the code 28.
    d->t2.lcdUnitCodes = {12, 12, 7, 28, 14};  // "MMH2O"
    d->t2.lcdUnitFactor = 0.0245f;
    d->t2.lcdUnitByte = 3;
    d->t2.sensitivity = 0.0150f;
    return d;
}

// A second PraxoT2V0B on the bench: another device id and settings.
std::unique_ptr<PraxoT2V0BDevice> NewSparePraxoT2V0B() {
    auto d = AsFamilySpare(NewPraxoT2V0B(models::kPraxoT2V0BSpareDeviceId), "SPARE T2V0B");
    // M, B, A and R are 12, 1, 0 and 17. The word has four letters, and 26 takes the fifth place.
    d->t2.lcdUnitCodes = {12, 1, 0, 17, 26};  // "MBAR"
    // 0.02 against 0.0150 in the clone source, so a copied sensitivity can be recognised.
    d->t2.sensitivity = 0.02f;
    return d;
}

std::unique_ptr<PraxoT2VA5Device> NewPraxoT2VA5(uint32_t deviceId) {
    return FamilyDevice(std::make_unique<PraxoT2VA5Device>(OwnIdentity(models::kPraxoT2VA5DeviceType, 3, deviceId)),
                        models::kPraxoT2VA5Version3, "PT-2A5", "PT-2A5 SIMULATED T2VA5");
}

// PraxoT3: PraxoT4's device (15 linearisation points, the 11 x 15 grid, 15
// user-trim points, 239 with the custom unit, factor and density, both 238
// layouts, 0xC0, 200, 184/185 and 33) under an identity of its own.
std::unique_ptr<PraxoT4Device> NewPraxoT3(uint32_t deviceId) {
    // The T at the end of the tag tells this unit from PraxoS3VB0, whose tag is PT-301. The class
    // is the same as for PraxoT4; name, device type and version byte make the difference.
    return FamilyDevice(
        std::make_unique<PraxoT4Device>("PraxoT3", OwnIdentity(models::kPraxoT3DeviceType, 3, deviceId)),
        models::kPraxoT3Version3, "PT-301T", "PT-301 SIMULATED T3");
}

// The PraxoT4 clone source with every table of this model full: 15
// linearisation points, 11 x 15 compensation cells, 15 user-trim points.
std::unique_ptr<PraxoT4Device> NewTrimmedPraxoT3() {
    auto d = NewPraxoT3(models::kPraxoT3DeviceId);
    ApplyT4CloneSource(*d);
    // Enlarges the tables that the line above has just written in their small form; the user trim
    // grows from 3 to 15 points.
    FillTables(d->maker, 15, 15, 15);
    return d;
}

// A second PraxoT3 on the bench: another device id and settings, no trim.
std::unique_ptr<PraxoT4Device> NewSparePraxoT3() {
    // Unlike the PraxoT4 spare, this one keeps the pressure direction that the device was built
    // with.
    return AsFamilySpare(NewPraxoT3(models::kPraxoT3SpareDeviceId), "SPARE T3");
}

// A HART 7 device of another manufacturer: universal and common-practice
// commands only.
std::unique_ptr<GenericHartDevice> NewHart7Generic(const char* model, uint16_t manufacturer, uint16_t deviceType,
                                                   uint32_t deviceId) {
    // The 7 is the HART revision, as in OwnIdentity. Manufacturer and device type come from the
    // caller, so one function serves several foreign transmitters, and all of them get the same
    // tag and descriptor.
    auto id = HartIdentity::Make(manufacturer, deviceType, 7, 4, 0x21, deviceId);
    id.privateLabel = manufacturer;
    auto d = std::make_unique<GenericHartDevice>(model, id);
    d->state.tag = "FT-707";
    d->state.descriptor = "GENERIC HART 7";
    return d;
}

std::unique_ptr<PraxoT2PVA5Device> NewPraxoT2PVA5(uint32_t deviceId) {
    // The result is kept in a variable because two values have to be set after FamilyDevice, which
    // clears the fourth version byte.
    auto d = FamilyDevice(std::make_unique<PraxoT2PVA5Device>(OwnIdentity(models::kPraxoT2PVA5DeviceType, 3, deviceId)),
                          models::kPraxoT2PVA5Version3, "PT-2P5", "PT-2P5 SIMULATED T2PVA5");
    d->maker.versions[3] = models::kPraxoT2PVA5Version8;
    // The six-type front end's excitation: 1.0 mA (code 36).
    d->maker.excitationCode = 36;
    return d;
}

// The PraxoP clone source with this model's tables full: 15 linearisation
// points, the 11 x 15 grid, 15 user-trim points, factors of its own.
void ApplyPVA5CloneSource(PraxoT2PVA5Device& d) {
    // Starts from the PraxoP source and not from the family source, so the t4 settings are not
    // touched. OmbekVA5 and QuiloPVA5 devices are passed in here too and add their own values
    // afterwards.
    ApplyCloneSource(d);
    FillTables(d.maker, 15, 15, 15);
    // Replaces the 100 that the shared source wrote, and differs from the 36 of the untrimmed
    // unit, so a cloned excitation shows on the spare.
    d.maker.excitationCode = 58;
    d.pva5.factorA = 0.98f;
    d.pva5.factorB = 0.4f;
}

std::unique_ptr<PraxoT2PVA5Device> NewTrimmedPraxoT2PVA5() {
    auto d = NewPraxoT2PVA5(models::kPraxoT2PVA5DeviceId);
    ApplyPVA5CloneSource(*d);
    return d;
}

// A second PraxoT2PVA5 on the bench: another device id and settings.
std::unique_ptr<PraxoT2PVA5Device> NewSparePraxoT2PVA5() {
    // Built by the plain factory, so version bytes and excitation code 36 match a normal unit; the
    // values below set it apart from the clone source, for example gain 4 against 2.
    auto d = NewPraxoT2PVA5(models::kPraxoT2PVA5SpareDeviceId);
    d->state.tag = "SPARE";
    d->state.longTag = "SPARE T2PVA5";
    d->state.rangeUnit = 7;  // bar
    d->state.upperRange = 5.0;
    d->state.sensorSerial = 0x000777;
    d->maker.gainCode = 4;
    d->maker.lcd = {1, 2, 0, 0};
    return d;
}

std::unique_ptr<OmbekVA5Device> NewOmbekVA5(uint32_t deviceId) {
    auto d = FamilyDevice(std::make_unique<OmbekVA5Device>(OwnIdentity(models::kOmbekVA5DeviceType, 3, deviceId)),
                          models::kOmbekVA5Version3, "OM-VA5", "OM-VA5 SIMULATED");
    // Follows FamilyDevice for the same reason as in NewPraxoT2PVA5: the fourth byte was set to 0
    // there.
    d->maker.versions[3] = models::kOmbekVA5Version8;
    d->maker.excitationCode = 36;  // 1.0 mA
    return d;
}

// The PraxoP clone source with this model's tables full, an interval of
// 1800 s and the ZigBee signal strength on the display.
std::unique_ptr<OmbekVA5Device> NewTrimmedOmbekVA5() {
    auto d = NewOmbekVA5(models::kOmbekVA5DeviceId);
    ApplyPVA5CloneSource(*d);
    d->acquisitionIntervalS = 1800;
    // Has to come after the clone source, which writes {1, 0.0f} to this entry. The code becomes 2
    // and the value stays 0.
    d->maker.settings[13].first = 2;
    return d;
}

// A second OmbekVA5 on the bench: another device id, module and settings.
std::unique_ptr<OmbekVA5Device> NewSpareOmbekVA5() {
    // The long tag is not changed, so this spare still carries OM-VA5 SIMULATED like the plain
    // unit. The short tag, the device id and the node name tell the two apart.
    auto d = NewOmbekVA5(models::kOmbekVA5SpareDeviceId);
    d->state.tag = "SPARE";
    d->state.rangeUnit = 7;  // bar
    d->state.upperRange = 5.0;
    d->maker.gainCode = 4;
    d->acquisitionIntervalS = 300;
    d->zigbee.channel = 20;
    d->zigbee.meterNumber = 18;
    // An eight-byte address, the length of an IEEE 802.15.4 extended address. Channel, meter
    // number, address and node name belong to the module and not to the transmitter's HART state.
    d->zigbee.mac = {0x00, 0x12, 0x4B, 0x00, 0x0A, 0x0B, 0x0C, 0x0D};
    d->SetNodeName("OMBEK-SPARE");
    return d;
}

// BexlonTPVA5: the OmbekVA5 device without its wireless module, with a
// one-byte interval and the LCD temperature display on or off.
std::unique_ptr<OmbekVA5Device> NewBexlonTPVA5(uint32_t deviceId) {
    // The OmbekVA5 class is reused with a name and a variant of its own: false leaves out the
    // wireless module, and the 1 gives the interval one byte.
    auto d = FamilyDevice(std::make_unique<OmbekVA5Device>(OwnIdentity(models::kBexlonTPVA5DeviceType, 3, deviceId),
                                                           "BexlonTPVA5", OmbekVariant{false, 1, 2}),
                          models::kBexlonTPVA5Version3, "BX-VA5", "BX-VA5 SIMULATED");
    d->maker.versions[3] = models::kBexlonTPVA5Version8;
    d->maker.excitationCode = 36;  // 1.0 mA
    return d;
}

// The PraxoP clone source with this model's tables full and an interval of 200 s.
std::unique_ptr<OmbekVA5Device> NewTrimmedBexlonTPVA5() {
    auto d = NewBexlonTPVA5(models::kBexlonTPVA5DeviceId);
    ApplyPVA5CloneSource(*d);
    // The interval must fit one byte in this variant, so at most 255; the 1800 of the OmbekVA5
    // source would not.
    d->acquisitionIntervalS = 200;
    d->maker.settings[13].first = 1;
    return d;
}

// A second BexlonTPVA5 on the bench: another device id and settings.
std::unique_ptr<OmbekVA5Device> NewSpareBexlonTPVA5() {
    // As with the OmbekVA5 spare, the long tag stays that of the plain unit. The interval of 30
    // below differs from the source's 200.
    auto d = NewBexlonTPVA5(models::kBexlonTPVA5SpareDeviceId);
    d->state.tag = "SPARE";
    d->state.rangeUnit = 7;  // bar
    d->state.upperRange = 5.0;
    d->maker.gainCode = 4;
    d->acquisitionIntervalS = 30;
    return d;
}

std::unique_ptr<QuiloPVA5Device> NewQuiloPVA5(uint32_t deviceId) {
    // No write to versions[3] follows here, so the fourth byte keeps the 0 from FamilyDevice, in
    // contrast to PraxoT2PVA5, OmbekVA5 and BexlonTPVA5.
    auto d = FamilyDevice(std::make_unique<QuiloPVA5Device>(OwnIdentity(models::kQuiloPVA5DeviceType, 3, deviceId)),
                          models::kQuiloPVA5Version3, "QP-VA5", "QP-VA5 SIMULATED");
    d->maker.excitationCode = 36;  // 1.0 mA
    return d;
}

// The PraxoT2PVA5 clone source on the polynomial with coefficients of its own.
std::unique_ptr<QuiloPVA5Device> NewTrimmedQuiloPVA5() {
    auto d = NewQuiloPVA5(models::kQuiloPVA5DeviceId);
    ApplyPVA5CloneSource(*d);
    // 210 selects the polynomial. It must follow the clone source, which sets the transfer
    // function to 1, and it goes with the four coefficients below.
    d->state.transferFunction = 210;
    d->coefficients = {1.0f, 0.2f, -2.0f, 0.0f};
    return d;
}

// A second QuiloPVA5 on the bench: another device id and settings, linear.
std::unique_ptr<QuiloPVA5Device> NewSpareQuiloPVA5() {
    auto d = NewQuiloPVA5(models::kQuiloPVA5SpareDeviceId);
    d->state.tag = "SPARE";
    d->state.rangeUnit = 7;  // bar
    d->state.upperRange = 5.0;
    d->maker.gainCode = 4;
    // The spare holds coefficients although it is linear. They differ from those of the source, so
    // a clone has to bring over both the transfer function and the coefficients.
    d->coefficients = {0.5f, 150.0f, 0.0f, 0.0f};
    return d;
}

std::unique_ptr<CirnTV70Device> NewCirnTV70(uint32_t deviceId) {
    return FamilyDevice(std::make_unique<CirnTV70Device>(OwnIdentity(models::kCirnTV70DeviceType, 3, deviceId)),
                        models::kCirnTV70Version3, "PT-701", "PT-701 SIMULATED TV70");
}

// A second CirnTV70 on the bench: another device id and settings, a
// constant-voltage bridge.
std::unique_ptr<CirnTV70Device> NewSpareCirnTV70() {
    // Starts from the untrimmed factory. Excitation kind 0 below is the constant-voltage bridge,
    // and gain 3 differs from the 5 that the clone source ends with.
    auto d = NewCirnTV70(models::kCirnTV70SpareDeviceId);
    d->state.tag = "SPARE";
    d->state.longTag = "SPARE TV70";
    d->state.rangeUnit = 7;  // bar
    d->state.upperRange = 5.0;
    d->state.sensorSerial = 0x000777;
    d->maker.excitationKind = 0;
    d->maker.gainCode = 3;
    d->outputRate = 90;
    return d;
}

// A CirnTV70 clone source: every trim applied within its 15 / 5 / 8 x 3
// tables, its front end at the high output rate.
void ApplyCirnCloneSource(CirnTV70Device& d) {
    // The family source fills a 3 x 4 grid first; the lines below replace it with this model's 8 x
    // 3 grid. CirnTV60 devices go through here as well.
    ApplyFamilyCloneSource(d);
    MakerState& m = d.maker;
    // The count drops from 4 pressures to 3. The fourth column written by the family source is
    // still in memory but lies outside the count.
    m.pressurePointCount = 3;
    m.tempPointCount = 8;
    // The first number falls while the second rises, from 25610 / -20 at t = 0 to 24560 / 102.5 at
    // t = 7. Code that expects both to increase cannot be used on this table.
    for (int t = 0; t < 8; ++t) m.temperature[t] = {25610.0f - 150.0f * t, -20.0f + 17.5f * t};
    // The references become -100, 50 and 200, so the cells have to be computed anew below; the old
    // ones were made for steps of 100.
    for (int p = 0; p < 3; ++p) m.pressureReference[p] = -100.0f + 150.0f * p;
    // The last cell, [7][2], is 200 + 0.35 + 0.02 = 200.37.
    for (int t = 0; t < 8; ++t)
        for (int p = 0; p < 3; ++p) m.cells[t][p] = m.pressureReference[p] + 0.05f * t + 0.01f * p;
    // Gain and excitation replace the 2 and 100 of the shared source and so must stay after it.
    m.excitationCode = 18;
    m.gainCode = 5;
    d.outputRate = 90;
}

std::unique_ptr<CirnTV70Device> NewTrimmedCirnTV70() {
    auto d = NewCirnTV70(models::kCirnTV70DeviceId);
    ApplyCirnCloneSource(*d);
    return d;
}

// A CirnTV70 of another firmware line (another third version byte), and a
// transmitter of this model's make with another device type.
std::unique_ptr<CirnTV70Device> NewCirnTV70OtherVersion() {
    auto d = NewCirnTV70(models::kCirnTV70SpareDeviceId);
    // The third byte differs by one while device type and tags stay the same, so a check by device
    // type alone would take this unit for a normal CirnTV70. It has the spare's device id.
    d->maker.versions[2] = models::kCirnTV70Version3 + 1;
    return d;
}

// The device type is a parameter so that ZomilV50OtherType can be built with the type raised by
// one and nothing else in the identity changed but the id.
std::unique_ptr<ZomilV50Device> NewZomilV50(uint16_t deviceType, uint32_t deviceId) {
    return FamilyDevice(std::make_unique<ZomilV50Device>(OwnIdentity(deviceType, 3, deviceId)),
                        models::kZomilV50Version3, "FT-501", "FT-501 SIMULATED FLOWMETER");
}

std::unique_ptr<ZomilV50Device> NewGasZomilV50() {
    auto d = NewZomilV50(models::kZomilV50DeviceType, models::kZomilV50DeviceId);
    // Medium 1 is gas; density, pressure and temperature below describe its state.
    d->zomil.medium = 1;
    d->zomil.gasDensity = 1.25f;
    d->zomil.gasPressure = 0.2f;
    d->zomil.gasTemperature = 300.0f;
    // Range and sensor limits change to the same unit. The limits themselves are not recalculated
    // here, so the numbers from the constructor now count in Nm3/h.
    d->state.rangeUnit = 121;  // Nm3/h
    d->state.sensorLimitsUnit = 121;
    return d;
}

std::unique_ptr<ZomilV50Device> NewSpareZomilV50() {
    auto d = NewZomilV50(models::kZomilV50DeviceType, models::kZomilV50SpareDeviceId);
    // Flags, count and table are cleared together, so none of them still points to a calibration
    // that the others no longer hold.
    d->maker.trimFlags = 0;
    d->maker.userPointCount = 0;
    d->maker.user = {};
    d->zomil.floatDensity = 2.7f;
    d->state.tag = "FT-502";
    d->state.upperRange = 60.0;
    d->zomil.inspector = "LI";
    return d;
}

// The counterpart of NewCirnTV70OtherVersion: the version byte matches and the device type is one
// higher. Between them the two units cover both reasons for turning a clone down.
std::unique_ptr<CirnTV70Device> NewCirnTV70OtherType() {
    return FamilyDevice(std::make_unique<CirnTV70Device>(
                            OwnIdentity(models::kCirnTV70DeviceType + 1, 3, models::kCirnTV70SpareDeviceId)),
                        models::kCirnTV70Version3, "PT-702", "PT-702 OTHER TYPE");
}

// FluvoT3V20 clone sources and targets: a unit with every DP and
// static-pressure trim, the temperature shift and a flow correction; a
// spare of other settings and no trim; one of another firmware line and
// one of another device type.
std::unique_ptr<FluvoT3V20Device> NewFluvoT3V20(uint16_t deviceType, uint32_t deviceId, const char* tag) {
    // The short tag comes from the caller, while the long tag is the same for the units built here
    // unless a caller replaces it.
    return FamilyDevice(std::make_unique<FluvoT3V20Device>(OwnIdentity(deviceType, 3, deviceId)),
                        models::kFluvoT3V20Version3, tag, "FT-320 SIMULATED T3V20");
}

std::unique_ptr<FluvoT3V20Device> NewTrimmedFluvoT3V20() {
    auto d = NewFluvoT3V20(models::kFluvoT3V20DeviceType, models::kFluvoT3V20DeviceId, "FT-320");
    ApplyFamilyCloneSource(*d);
    // The shared source set -20 to 160 as the range; with this unit the numbers count in kPa. The
    // sensor limits below are in bar, so the two units differ within one device.
    d->state.rangeUnit = 12;  // kPa
    d->state.sensorLimitsUnit = 7;  // bar
    d->maker.lcd = {2, 4, 0, 0};    // primary variable, DP
    // Block gives access to a numbered parameter block, some of them with a second index. These
    // lines change single members and leave the rest of the block as the constructor filled it.
    d->Block(40).arg1 = 0x0F;
    d->Block(41).arg1 = 4;
    // Here the whole block is replaced, so members not named in the braces go back to the starting
    // values of a FluvoBlock.
    d->Block(42) = FluvoBlock{3, 2};
    d->Block(43).values = {1.25f, 0.0f, 0.0f};
    d->Block(50).values = {0.5f, 0.0f, 0.0f};
    d->Block(32).arg1 = 5;
    // Five rows of block 6, as many as the 5 written to block 32. The pairs run from 0 / 1.00 to
    // 40 / 0.96.
    for (int r = 0; r < 5; ++r) d->Block(6, static_cast<uint8_t>(r)).values = {10.0f * r, 1.0f - 0.01f * r, 0.0f};
    d->fluvo.flowTrimCount = 3;
    // The points are 10.2 / 10, 20.2 / 20 and 30.2 / 30; flowTrimCount above has to agree with
    // their number.
    for (int i = 0; i < 3; ++i) d->fluvo.flowTrim[i] = {10.0f * (i + 1) + 0.2f, 10.0f * (i + 1)};
    return d;
}

std::unique_ptr<FluvoT3V20Device> NewSpareFluvoT3V20() {
    // Reuses the general family spare for tag, range and sensor serial, then changes blocks that
    // only this model has. The short tag is written twice with the same text.
    auto d = AsFamilySpare(NewFluvoT3V20(models::kFluvoT3V20DeviceType, models::kFluvoT3V20SpareDeviceId, "SPARE"),
                           "SPARE T3V20");
    d->Block(0).values = {200.0f, 80.0f, 0.0f};
    d->Block(34).switches = {0, 1, 1, 0, 1, 0, 1};
    d->Block(48, 0).values = {99.0f, 100.0f, 0.0f};
    d->maker.gainCode = 4;
    return d;
}

std::unique_ptr<FluvoT3V20Device> NewFluvoT3V20OtherVersion() {
    // Shares the device id with the spare; the version byte below and the tag FT-321 set it apart.
    auto d = NewFluvoT3V20(models::kFluvoT3V20DeviceType, models::kFluvoT3V20SpareDeviceId, "FT-321");
    d->maker.versions[2] = models::kFluvoT3V20Version3 + 1;
    return d;
}

std::unique_ptr<CirnTV60Device> NewCirnTV60(uint32_t deviceId) {
    // The device type is that of the CirnTV70, so the two firmwares are told apart by the third
    // version byte and not by the type.
    return FamilyDevice(std::make_unique<CirnTV60Device>(OwnIdentity(models::kCirnTV70DeviceType, 3, deviceId)),
                        models::kCirnTV60Version3, "PT-601", "PT-601 SIMULATED TV60");
}

// A CirnTV60 clone source, trimmed as the CirnTV70 one.
std::unique_ptr<CirnTV60Device> NewTrimmedCirnTV60() {
    auto d = NewCirnTV60(models::kCirnTV60DeviceId);
    // Works on a CirnTV60 because its class derives from CirnTV70Device; tables, gain, excitation
    // and output rate become the same as in the CirnTV70 source.
    ApplyCirnCloneSource(*d);
    return d;
}

// A second CirnTV60: another device id and settings.
std::unique_ptr<CirnTV60Device> NewSpareCirnTV60() {
    auto d = NewCirnTV60(models::kCirnTV60SpareDeviceId);
    d->state.tag = "SPARE";
    d->state.longTag = "SPARE TV60";
    d->state.rangeUnit = 7;  // bar
    d->state.upperRange = 5.0;
    // Another serial than the 0x000777 of the other spares.
    d->state.sensorSerial = 0x000666;
    d->maker.excitationKind = 0;
    d->maker.gainCode = 3;
    return d;
}

}  // namespace

// Fills the registry with names, descriptions and factories; no device is built here. The order of
// the calls is the order of the entries, and a name used twice would replace the earlier entry
// without a message. Devices needed by one entry alone are built in its lambda, the others by the
// functions above.
void RegisterBuiltinModels(ModelRegistry& r) {
    r.Add("PraxoP", "pressure transmitter of the maker, HART 7", [] { return NewPraxoP(models::kPraxoPDeviceId); });
    r.Add("PraxoPTrimmed", "PraxoP with every trim applied and its tables filled",
          [] { return NewTrimmedPraxoP(); });
    r.Add("PraxoPSpare", "a second PraxoP with another device id and settings, no trim applied",
          [] { return NewSparePraxoP(); });
    r.Add("PraxoT4", "pressure transmitter of the maker's second family, HART 7",
          [] { return NewPraxoT4(models::kPraxoT4DeviceId); });
    r.Add("PraxoT4Trimmed", "PraxoT4 with every trim applied and its tables filled",
          [] { return NewTrimmedPraxoT4(); });
    r.Add("PraxoT4Spare", "a second PraxoT4 with another device id and settings, no trim applied",
          [] { return NewSparePraxoT4(); });
    r.Add("PraxoS3VB0", "pressure transmitter of the maker's second family with 21 linearisation points, HART 7",
          [] { return NewPraxoS3VB0(models::kPraxoS3VB0DeviceId); });
    r.Add("PraxoS3VB0Trimmed", "PraxoS3VB0 with every trim applied and its 21, 11 x 11 and 11 point tables full",
          [] { return NewTrimmedPraxoS3VB0(); });
    // This spare differs from the plain unit in its device id alone; tags and settings are the
    // same. PraxoT2VA5Spare is made the same way.
    r.Add("PraxoS3VB0Spare", "a second PraxoS3VB0 with another device id",
          [] { return NewPraxoS3VB0(models::kPraxoS3VB0SpareDeviceId); });
    r.Add("PraxoT2V0B", "pressure transmitter of the maker's second family with ceramic and Pt1000 sensors, HART 7",
          [] { return NewPraxoT2V0B(models::kPraxoT2V0BDeviceId); });
    // Plain factory and clone source are combined right here, since WithT2CloneSource serves both
    // T2 models.
    r.Add("PraxoT2V0BTrimmed", "PraxoT2V0B with every trim applied and its tables filled",
          [] { return WithT2CloneSource(NewPraxoT2V0B(models::kPraxoT2V0BDeviceId)); });
    r.Add("PraxoT2V0BSpare", "a second PraxoT2V0B with another device id and settings",
          [] { return NewSparePraxoT2V0B(); });
    r.Add("PraxoT2VA5", "PraxoT2V0B transmitter without alarm and saturation currents (no 155/189), HART 7",
          [] { return NewPraxoT2VA5(models::kPraxoT2VA5DeviceId); });
    r.Add("PraxoT2VA5Trimmed", "PraxoT2VA5 with every trim applied and its tables filled",
          [] { return WithT2CloneSource(NewPraxoT2VA5(models::kPraxoT2VA5DeviceId)); });
    r.Add("PraxoT2VA5Spare", "a second PraxoT2VA5 with another device id",
          [] { return NewPraxoT2VA5(models::kPraxoT2VA5SpareDeviceId); });
    r.Add("PraxoT3", "pressure transmitter of the maker's second family with an 11 x 15 compensation grid, HART 7",
          [] { return NewPraxoT3(models::kPraxoT3DeviceId); });
    r.Add("PraxoT3Trimmed", "PraxoT3 with every trim applied and its 15, 11 x 15 and 15 point tables full",
          [] { return NewTrimmedPraxoT3(); });
    r.Add("PraxoT3Spare", "a second PraxoT3 with another device id and settings, no trim applied",
          [] { return NewSparePraxoT3(); });
    r.Add("PraxoT2PVA5", "pressure transmitter of the maker's first family with six sensor types, HART 7",
          [] { return NewPraxoT2PVA5(models::kPraxoT2PVA5DeviceId); });
    r.Add("PraxoT2PVA5Trimmed", "PraxoT2PVA5 with every trim applied and its 15, 11 x 15 and 15 point tables full",
          [] { return NewTrimmedPraxoT2PVA5(); });
    r.Add("OmbekVA5", "multi-sensor transmitter of the maker's first family with a ZigBee module, HART 7",
          [] { return NewOmbekVA5(models::kOmbekVA5DeviceId); });
    r.Add("OmbekVA5Trimmed", "OmbekVA5 with every trim applied, its tables full and an interval of 1800 s",
          [] { return NewTrimmedOmbekVA5(); });
    r.Add("OmbekVA5Spare", "a second OmbekVA5 with another device id, module and settings",
          [] { return NewSpareOmbekVA5(); });
    r.Add("BexlonTPVA5", "OmbekVA5 without the wireless module, a one-byte interval, LCD temperature on or off, HART 7",
          [] { return NewBexlonTPVA5(models::kBexlonTPVA5DeviceId); });
    r.Add("BexlonTPVA5Trimmed", "BexlonTPVA5 with every trim applied, its tables full and an interval of 200 s",
          [] { return NewTrimmedBexlonTPVA5(); });
    r.Add("BexlonTPVA5Spare", "a second BexlonTPVA5 with another device id and settings",
          [] { return NewSpareBexlonTPVA5(); });
    r.Add("QuiloPVA5", "PraxoT2PVA5 with the polynomial transfer function (210) and its four coefficients, HART 7",
          [] { return NewQuiloPVA5(models::kQuiloPVA5DeviceId); });
    r.Add("QuiloPVA5Trimmed", "QuiloPVA5 with every trim applied, its tables full and the polynomial chosen",
          [] { return NewTrimmedQuiloPVA5(); });
    r.Add("QuiloPVA5Spare", "a second QuiloPVA5 with another device id and settings, linear",
          [] { return NewSpareQuiloPVA5(); });
    r.Add("PraxoT2PVA5Spare", "a second PraxoT2PVA5 with another device id and settings, no trim applied",
          [] { return NewSparePraxoT2PVA5(); });
    r.Add("ZomilV50", "metal-tube variable-area flowmeter of the maker (gas or liquid, totaliser), HART 7",
          [] { return NewZomilV50(models::kZomilV50DeviceType, models::kZomilV50DeviceId); });
    r.Add("ZomilV50Gas", "ZomilV50 measuring a gas (1.25 kg/m3 at 0.2 MPa, 300 K) in Nm3/h",
          [] { return NewGasZomilV50(); });
    r.Add("ZomilV50Spare", "a second ZomilV50 with another device id and settings, no flow calibration",
          [] { return NewSpareZomilV50(); });
    // Uses the spare's device id with a type one higher, so both type and id differ from the plain
    // ZomilV50.
    r.Add("ZomilV50OtherType", "a flowmeter of the ZomilV50's make with another device type",
          [] { return NewZomilV50(models::kZomilV50DeviceType + 1, models::kZomilV50SpareDeviceId); });
    r.Add("ZomilV30", "the ZomilV50's older firmware without the alarm output settings (155, 166, 167, 189, 233)", [] {
        HartIdentity id = OwnIdentity(models::kZomilV50DeviceType, 3, models::kZomilV30DeviceId);
        // The revision is set before the identity goes into the constructor. Device type and third
        // version byte equal those of the ZomilV50, so the software revision and the device id are
        // what differs in the identity.
        id.softwareRevision = models::kZomilV30SoftwareRevision;
        return FamilyDevice(std::make_unique<ZomilV30Device>(id), models::kZomilV50Version3, "FT-301",
                            "FT-301 SIMULATED V30");
    });
    r.Add("PraxoWD", "temperature transmitter of the maker (RTD, thermocouple, resistance and mV inputs), HART 7", [] {
        return FamilyDevice(std::make_unique<PraxoWDDevice>(OwnIdentity(models::kPraxoWDDeviceType, 3,
                                                                        models::kPraxoWDDeviceId)),
                            models::kPraxoWDVersion3, "TT-101", "TT-101 SIMULATED WD");
    });
    r.Add("CirnTV70", "multi-sensor pressure transmitter of the maker with an 8 x 3 compensation grid, HART 7",
          [] { return NewCirnTV70(models::kCirnTV70DeviceId); });
    r.Add("CirnTV70Spare", "a second CirnTV70 with another device id and settings, a constant-voltage bridge",
          [] { return NewSpareCirnTV70(); });
    r.Add("CirnTV70Trimmed", "CirnTV70 with every trim applied and its 8 x 3 compensation filled",
          [] { return NewTrimmedCirnTV70(); });
    r.Add("CirnTV70OtherVersion", "a CirnTV70 of another firmware line (third maker version byte)",
          [] { return NewCirnTV70OtherVersion(); });
    r.Add("CirnTV70OtherType", "a transmitter of the CirnTV70's make with another device type",
          [] { return NewCirnTV70OtherType(); });
    r.Add("CirnTV60", "the CirnTV70's older firmware without the alarm and saturation currents (155, 189)",
          [] { return NewCirnTV60(models::kCirnTV60DeviceId); });
    r.Add("CirnTV60Trimmed", "CirnTV60 with every trim applied and its 8 x 3 compensation filled",
          [] { return NewTrimmedCirnTV60(); });
    r.Add("CirnTV60Spare", "a second CirnTV60 with another device id and settings, a constant-voltage bridge",
          [] { return NewSpareCirnTV60(); });
    r.Add("LurqV30", "length transmitter of the maker (PV in mm, range in a length unit, 7 x 3 compensation), HART 7",
          [] { return NewLurqV30(models::kLurqV30DeviceId); });
    r.Add("LurqV30Trimmed", "LurqV30 with every trim applied, its tables filled, the range in cm and a custom LCD unit",
          [] { return NewTrimmedLurqV30(); });
    r.Add("LurqV30Spare", "a second LurqV30 with another device id and settings, the range in m, no trim applied",
          [] { return NewSpareLurqV30(); });
    r.Add("FluvoT3V20", "multivariable flow transmitter of the maker (DP, static pressure, temperature, flow computer), HART 7",
          [] {
              // Builds the same unit as NewFluvoT3V20 would with the normal type and id and the
              // tag FT-320. A change to that function has to be repeated here.
              return FamilyDevice(std::make_unique<FluvoT3V20Device>(OwnIdentity(models::kFluvoT3V20DeviceType, 3,
                                                                                 models::kFluvoT3V20DeviceId)),
                                  models::kFluvoT3V20Version3, "FT-320", "FT-320 SIMULATED T3V20");
          });
    r.Add("FluvoT3V20Trimmed", "FluvoT3V20 with every DP and static-pressure trim, the shift and a flow correction",
          [] { return NewTrimmedFluvoT3V20(); });
    r.Add("FluvoT3V20Spare", "a second FluvoT3V20 with another device id and settings, no trim applied",
          [] { return NewSpareFluvoT3V20(); });
    r.Add("FluvoT3V20OtherVersion", "a FluvoT3V20 of another firmware line (third maker version byte)",
          [] { return NewFluvoT3V20OtherVersion(); });
    r.Add("FluvoT3V20OtherType", "a transmitter of the FluvoT3V20's make with another device type", [] {
        return NewFluvoT3V20(models::kFluvoT3V20DeviceType + 1, models::kFluvoT3V20SpareDeviceId, "FT-322");
    });
    r.Add("Yvrel_UNICODE", "magnetostrictive level transmitter of the maker, HART 7", [] {
        return std::make_unique<LevelHartDevice>(
            "Yvrel_UNICODE",
            LevelOptions{models::kYvrelDeviceType, models::kYvrelDeviceId, 0x12, 0x7F, models::kYvrelSubDeviceId});
    });
    r.Add("GuskV61", "magnetostrictive level transmitter with one float (short sensor), HART 7",
          [] { return NewGuskV61(); });
    // The options are the number of floats, the source of the second output (1 temperature, 0
    // float 2) and the sensor version (0x7F short, 0x80 long). A fourth value of true, used
    // further down, asks for the spare.
    r.Add("GuskV61TwoFloats", "GuskV61 with two floats, the second output on the temperature",
          [] { return NewGuskV61({2, 1, 0x7F}); });
    r.Add("GuskV61Long", "GuskV61 with two floats on the long sensor, the second output on float 2",
          [] { return NewGuskV61({2, 0, 0x80}); });
    r.Add("GuskV61L20", "GuskV61 with one float on the long sensor (sensor version 0x80)",
          [] { return NewGuskV61({1, 0, 0x80}); });
    r.Add("GuskV61Spare", "a second GuskV61 of other device id, tag, range and settings: a clone's target",
          [] { return NewGuskV61({1, 0, 0x7F, true}); });
    // One loop registers two names that differ in mode. The list lives no longer than the loop, so
    // the lambda captures name and mode by value; captured by reference they would be gone when
    // Create runs the factory. The description is put together at once and needs no capture.
    for (const auto& [name, mode, what] :
         {std::tuple{"Soreb_UNICODE", 0, "in flow mode"}, std::tuple{"Soreb_UNICODE_Level", 1, "in level mode"}})
        r.Add(name, std::string("float level and flow transmitter of the maker ") + what + ", HART 7", [name, mode] {
            // The mode is an int in the list, and braces do not allow narrowing, hence the cast.
            return std::make_unique<SorebDevice>(
                name, SorebOptions{static_cast<uint8_t>(mode), models::kSorebDeviceType, models::kSorebDeviceId,
                                   models::kSorebSubDeviceId});
        });
    // Same pattern as for Soreb, with the write protection as the difference. The text before the
    // variant has no space at its end, because the protected variant brings its own comma.
    for (const auto& [name, protect, what] : {std::tuple{"Tromek", false, ""}, std::tuple{"TromekProtected", true, ", write-protected"}})
        r.Add(name, std::string("displacer level transmitter of the maker") + what + ", HART 7", [name, protect] {
            return std::make_unique<TromekDevice>(
                name, TromekOptions{models::kTromekDeviceType, models::kTromekDeviceId, models::kTromekSubDeviceId, protect});
        });
    r.Add("TromekSpare", "a second Tromek of other device id, tag, range and settings: a clone's target",
          [] { return NewTromekSpare(); });
    r.Add("TromekOtherSub", "a Tromek of another sub-device number (a clone of Tromek must not go into it)",
          [] { return NewTromekOtherSub(); });
    for (const auto& [name, protect, what] :
         {std::tuple{"Tavik_UNICODE", false, ""}, std::tuple{"TavikProtected", true, ", write-protected"}})
        r.Add(name, std::string("capacitive level transmitter of the maker") + what + ", HART 7", [name, protect] {
            return std::make_unique<TavikDevice>(
                name, TavikOptions{models::kTavikDeviceType, models::kTavikDeviceId, models::kTavikSubDeviceId, protect});
        });
    // The 5 passed below is the HART revision. No private label is set here, in contrast to
    // NewHart7Generic.
    r.Add("Hart5Generic", "HART 5 pressure transmitter of another manufacturer (no HART 6 or 7 commands)", [] {
        const auto id = HartIdentity::Make(models::kHart5Manufacturer, models::kHart5DeviceType, 5, 3, 2,
                                           models::kHart5DeviceId);
        auto d = std::make_unique<GenericHartDevice>("Hart5Generic", id);
        d->state.tag = "PT-205";
        return d;
    });
    r.Add("Hart6Generic", "HART 6 pressure transmitter of another manufacturer", [] {
        // Puts the manufacturer in the high byte and the type in the low byte of a 16-bit device
        // type: manufacturer 0x12 with type 0x34 would give 0x1234. The shift binds tighter than
        // the or, so no brackets are needed.
        const auto id = HartIdentity::Make(models::kHart6Manufacturer,
                                           uint16_t{models::kHart6Manufacturer} << 8 | models::kHart6DeviceType, 6, 2,
                                           0x13, models::kHart6DeviceId);
        auto d = std::make_unique<GenericHartDevice>("Hart6Generic", id);
        d->state.tag = "PT-606";
        d->state.message = "HART SIX DEVICE";
        return d;
    });
    // Normal, further down, is built from the same manufacturer, type and device id, so the two
    // differ in model name and not in identity.
    r.Add("Hart7Generic", "HART 7 pressure transmitter of another manufacturer, expanded device type",
          [] { return NewHart7Generic("Hart7Generic", models::kHart7Manufacturer, models::kHart7DeviceType,
                                      models::kHart7DeviceId); });
    r.Add("HartUnlisted", "HART 7 transmitter of a manufacturer no section of the link file names",
          [] { return NewHart7Generic("HartUnlisted", models::kUnlistedManufacturer, models::kUnlistedDeviceType,
                                      models::kUnlistedDeviceId); });
    // The device the installed Normal plug-in is shown with.
    r.Add("Normal", "Hart7Generic under the name of the plug-in that serves it",
          [] { return NewHart7Generic("Normal", models::kHart7Manufacturer, models::kHart7DeviceType,
                                      models::kHart7DeviceId); });
    // This gauge and the temperature meter below both use slave address 1. Modbus needs distinct
    // addresses on one line, so the two cannot share a bus as they are.
    r.Add("Darvex", "D-series Modbus RTU magnetic-flap level gauge, slave 1", [] { return NewDarvex(); });
    r.Add("DarvexTemp", "D-series Modbus RTU Pt100 temperature meter, slave 1", [] { return NewDarvexTemp(); });
}

}  // namespace sim
