// The level plug-ins' framework: the first framework's dispatcher, page
// table, worker and language with the level plug-ins' settings (an
// 8192-byte exchange buffer, empty texts for keys the dictionary lacks, the
// language code upper-cased), the level device records and the small device
// helpers the level pages share.
#pragma once

#include <cstdint>
#include <span>

#include "plugincore/hart_variables.h"
#include "plugincore/plugin_interface.h"

namespace pcore2 {

// The exchange buffer of the level plug-ins.
inline constexpr size_t kLevelExchangeBufferSize = 8192;

// A level plug-in's model: its pages, tree and resources with the level
// settings; a later model changes the fields it differs in (buffer size,
// copy cap, extra titles, hooks) on the returned descriptor.
pcore::PluginModel LevelPluginModel(const char* moduleName, std::span<const pcore::PageEntry> pages,
                                    std::span<const uint16_t> treeItemCounts,
                                    std::span<const char* const> extraTreeTitleKeys,
                                    plat::ModuleResources (*resources)());

// The level device records under their level names. The maker's version
// block (202, sub-command 0xFF) holds the embedded software version, the
// sensor version and the sub-device id in its bytes 1 to 3, which the
// shared decoder keeps in the maker version records.
class LevelDeviceData : public pcore::HartDeviceData {
public:
    pcore::HartVariable& EmbeddedSoftwareVersion = MakerVersion1;
    pcore::HartVariable& SensorVersion = MakerVersion2;
    pcore::HartVariable& SubDeviceId = MakerVersion3;
};

// The level records of the plug-in (g_DeviceData when the model's device
// data is a LevelDeviceData).
LevelDeviceData& LevelData();

// Sensor types of ReadSensorType.
enum SensorType : int32_t {
    kSensorGuskL8 = 1,   // sensor version below 128
    kSensorGuskL20 = 2,  // 128 and above
};

// The sensor type from the sensor version; reads the maker's version block
// (202, 0xFF) first while the sensor version is stale. Returns 1, or the
// failed transaction's result (type then unchanged). Brackets nothing: its
// callers run it inside their own operations.
int32_t ReadSensorType(int32_t* type);

// HART length-unit codes of the level pages.
enum LengthUnit : uint8_t {
    kUnitFeet = 44,
    kUnitMetre = 45,
    kUnitInch = 47,
    kUnitCentimetre = 48,
    kUnitMillimetre = 49,
};

// A device length (mm) in a length unit; every other unit code keeps mm.
float ConvertMmToLengthUnit(uint8_t unit, double mm);
// A length typed in a length unit back to mm.
float ConvertLengthUnitToMm(uint8_t unit, double value);

}  // namespace pcore2
