#include "plugincore2/level_model.h"

#include "marbolt/maker_values.h"
#include "plugincore/host_link.h"
#include "plugincore2/level_lists.h"

namespace pcore2 {

pcore::PluginModel LevelPluginModel(const char* moduleName, std::span<const pcore::PageEntry> pages,
                                    std::span<const uint16_t> treeItemCounts,
                                    std::span<const char* const> extraTreeTitleKeys,
                                    plat::ModuleResources (*resources)()) {
    pcore::PluginModel m{moduleName, pages, treeItemCounts, resources};
    m.deviceData = [] () -> pcore::HartDeviceData& { return pcore::OwnDeviceData<LevelDeviceData>(); };
    m.initialise = [] { BindEnumTables(LevelData()); };
    m.upperCaseLanguageCode = true;
    m.exchangeBufferSize = kLevelExchangeBufferSize;
    m.treeMenuCopyMax = marbolt::kTreeMenuCopyMax;
    m.extraTreeTitleKeys = extraTreeTitleKeys;
    m.missingTextEmpty = true;
    return m;
}

LevelDeviceData& LevelData() { return pcore::DeviceDataAs<LevelDeviceData>(); }

int32_t ReadSensorType(int32_t* type) {
    LevelDeviceData& d = LevelData();
    int32_t result = 1;
    if (d.SensorVersion.IsStale()) {
        pcore::HartRequest request;
        request.Bytes(marbolt::maker::kGuardedQuery);
        result = pcore::RunCommandStep(202, request);
        if (result != 1) return result;
    }
    if (type) *type = d.SensorVersion.UInt() < 128 ? kSensorGuskL8 : kSensorGuskL20;
    return result;
}

namespace {

// mm per unit; 1 for mm and every unknown code.
double MillimetresPer(uint8_t unit) {
    switch (unit) {
    case kUnitFeet: return 304.8;
    case kUnitMetre: return 1000.0;
    case kUnitInch: return 25.4;
    case kUnitCentimetre: return 10.0;
    default: return 1.0;
    }
}

}  // namespace

float ConvertMmToLengthUnit(uint8_t unit, double mm) { return static_cast<float>(mm / MillimetresPer(unit)); }

float ConvertLengthUnitToMm(uint8_t unit, double value) { return static_cast<float>(value * MillimetresPer(unit)); }

}  // namespace pcore2
