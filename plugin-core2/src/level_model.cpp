/*
 * Builds the plug-in model that level plug-ins share and answers the pages' questions about the
 * device record. The model's callbacks tie the parts together: deviceData supplies the
 * LevelDeviceData record, and initialise binds the choice lists to it. Form() reads the current
 * model's form, which steers the write check here.
 */
#include "plugincore2/level_model.h"

#include "marbolt/maker_values.h"
#include "plugincore/host_link.h"
#include "plugincore/page_routines.h"
#include "plugincore2/level_form.h"
#include "plugincore2/level_lists.h"
#include "plugincore2/level_messages.h"

namespace pcore2 {

namespace {

const LevelForm kDefaultForm{};

plat::ModuleResources FrameworkResources() {
    plat::ModuleResources r;
    AddLevelResources(r);
    return r;
}

}  // namespace

const LevelForm& Form() {
    const LevelForm* form = pcore::ThisPluginModel().levelForm;
    return form ? *form : kDefaultForm;
}

pcore::PluginModel LevelPluginModel(const char* moduleName, std::span<const pcore::PageEntry> pages,
                                    std::span<const uint16_t> treeItemCounts,
                                    std::span<const char* const> extraTreeTitleKeys,
                                    plat::ModuleResources (*resources)()) {
    pcore::PluginModel m{moduleName, pages, treeItemCounts, resources ? resources : FrameworkResources};
    m.deviceData = [] () -> pcore::HartDeviceData& { return pcore::OwnDeviceData<LevelDeviceData>(); };
    m.initialise = [] { BindEnumTables(LevelData()); };
    m.upperCaseLanguageCode = true;
    m.exchangeBufferSize = kLevelExchangeBufferSize;
    m.treeMenuCopyMax = marbolt::kTreeMenuCopyMax;
    m.extraTreeTitleKeys = extraTreeTitleKeys;
    m.missingTextEmpty = true;
    m.dialogFontPoints = {12, 11, 10};
    // The model holds a bare pointer, so a form set in place of this one must live as long as the
    // model is used.
    m.levelForm = &kDefaultForm;
    return m;
}

LevelDeviceData& LevelData() { return pcore::DeviceDataAs<LevelDeviceData>(); }

int32_t IsWriteProtected() {
    LevelDeviceData& d = LevelData();
    // A failed read counts as protected, so nothing is written while the state is unknown.
    if (!pcore::ReadStaleWriteProtect(d.WriteProtect)) return 1;
    // Nonzero codes are passed on as they are, so callers should compare with 0 and not with 1.
    if (const int32_t code = d.WriteProtect.Int(); code != 0) return code;
    // Not protected: writable once the service PIN was accepted.
    return !Form().writesNeedServicePin || d.ServicePinState.UInt() == 2 ? 0 : 1;
}

int32_t ReadSensorType(int32_t* type) {
    LevelDeviceData& d = LevelData();
    int32_t result = 1;
    // The device is asked only when the stored version is stale. If that fails, its result is
    // returned and *type stays untouched.
    if (d.SensorVersion.IsStale()) {
        pcore::HartRequest request;
        request.Bytes(marbolt::maker::kGuardedQuery);
        result = pcore::RunCommandStep(202, request);
        if (result != 1) return result;
    }
    // Versions up to 127 mean L8, and 128 and above L20. type may be null when only the refresh is
    // wanted.
    if (type) *type = d.SensorVersion.UInt() < 128 ? kSensorGuskL8 : kSensorGuskL20;
    return result;
}

float ConvertMmToLengthUnit(uint8_t unit, double mm) { return pcore::MmToLengthUnit(mm, unit); }

float ConvertLengthUnitToMm(uint8_t unit, double value) { return pcore::LengthUnitToMm(value, unit); }

}  // namespace pcore2
