// The device models the simulator knows, by name. A model is a factory of a
// configured device; adding one is a subclass or a configuration of an
// existing class plus one line in RegisterBuiltinModels.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device_model.h"

namespace sim {

using ModelFactory = std::function<std::unique_ptr<SimDevice>()>;

class ModelRegistry {
public:
    static ModelRegistry& Instance();

    void Add(const std::string& name, const std::string& description, ModelFactory factory);
    // Null for an unknown name.
    std::unique_ptr<SimDevice> Create(const std::string& name) const;
    struct Entry {
        std::string name, description;
        ModelFactory factory;
    };
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

void RegisterBuiltinModels(ModelRegistry& registry);

// Identities of the built-in models, for tests and link files.
namespace models {
inline constexpr uint16_t kPraxoPDeviceType = 0x60A1;
inline constexpr uint32_t kPraxoPDeviceId = 0x0A1B2C;
inline constexpr uint32_t kPraxoPSpareDeviceId = 0x0B2C3D;
inline constexpr uint16_t kPraxoT4DeviceType = 0x60A4;
inline constexpr uint32_t kPraxoT4DeviceId = 0x0B4D01;
inline constexpr uint32_t kPraxoT4SpareDeviceId = 0x0B4D02;
inline constexpr uint8_t kPraxoT4Version3 = 0x04;  // version byte 3 of the guarded query
inline constexpr uint16_t kPraxoS3VB0DeviceType = 0x60A5;
inline constexpr uint32_t kPraxoS3VB0DeviceId = 0x0C3B01;
inline constexpr uint32_t kPraxoS3VB0SpareDeviceId = 0x0C3B02;
inline constexpr uint8_t kPraxoS3VB0Version3 = 0x03;
inline constexpr uint16_t kPraxoT2V0BDeviceType = 0x60A6;
inline constexpr uint32_t kPraxoT2V0BDeviceId = 0x0D2B01;
inline constexpr uint32_t kPraxoT2V0BSpareDeviceId = 0x0D2B02;
inline constexpr uint8_t kPraxoT2V0BVersion3 = 0x05;
inline constexpr uint16_t kPraxoT2VA5DeviceType = 0x60A8;
inline constexpr uint32_t kPraxoT2VA5DeviceId = 0x0E2A01;
inline constexpr uint32_t kPraxoT2VA5SpareDeviceId = 0x0E2A02;
inline constexpr uint8_t kPraxoT2VA5Version3 = 0x07;
inline constexpr uint16_t kPraxoT3DeviceType = 0x60B3;
inline constexpr uint32_t kPraxoT3DeviceId = 0x0E3A01;
inline constexpr uint32_t kPraxoT3SpareDeviceId = 0x0E3A02;
inline constexpr uint8_t kPraxoT3Version3 = 0x06;
inline constexpr uint16_t kPraxoT2PVA5DeviceType = 0x60D5;
inline constexpr uint32_t kPraxoT2PVA5DeviceId = 0x0F2A51;
inline constexpr uint32_t kPraxoT2PVA5SpareDeviceId = 0x0F2A52;
inline constexpr uint8_t kPraxoT2PVA5Version3 = 0x08;
inline constexpr uint8_t kPraxoT2PVA5Version8 = 0x0A;  // the link file's SOFTVERSION=NEW byte
inline constexpr uint16_t kOmbekVA5DeviceType = 0x60D9;
inline constexpr uint32_t kOmbekVA5DeviceId = 0x1B5A01;
inline constexpr uint32_t kOmbekVA5SpareDeviceId = 0x1B5A02;
inline constexpr uint8_t kOmbekVA5Version3 = 0x09;
inline constexpr uint8_t kOmbekVA5Version8 = 0x0C;  // the link file's SOFTVERSION=NEW byte
inline constexpr uint16_t kQuiloPVA5DeviceType = 0x60DB;
inline constexpr uint32_t kQuiloPVA5DeviceId = 0x1C5A01;
inline constexpr uint32_t kQuiloPVA5SpareDeviceId = 0x1C5A02;
inline constexpr uint8_t kQuiloPVA5Version3 = 0x0B;
inline constexpr uint16_t kBexlonTPVA5DeviceType = 0x60DC;
inline constexpr uint32_t kBexlonTPVA5DeviceId = 0x1D5A01;
inline constexpr uint32_t kBexlonTPVA5SpareDeviceId = 0x1D5A02;
inline constexpr uint8_t kBexlonTPVA5Version3 = 0x0C;
inline constexpr uint8_t kBexlonTPVA5Version8 = 0x0E;  // the link file's SOFTVERSION=NEW byte
inline constexpr uint16_t kPraxoWDDeviceType = 0x60E7;
inline constexpr uint32_t kPraxoWDDeviceId = 0x0E7D01;
inline constexpr uint8_t kPraxoWDVersion3 = 0x0B;
inline constexpr uint16_t kZomilV50DeviceType = 0x60F3;
inline constexpr uint32_t kZomilV50DeviceId = 0x1F5001;
inline constexpr uint8_t kZomilV50Version3 = 0x0C;
inline constexpr uint32_t kZomilV50SpareDeviceId = 0x1F5002;
// The ZomilV30: ZomilV50's make, type and version byte, software revision 3.
inline constexpr uint8_t kZomilV30SoftwareRevision = 3;
inline constexpr uint32_t kZomilV30DeviceId = 0x1F3001;
inline constexpr uint16_t kCirnTV70DeviceType = 0x60D7;
inline constexpr uint32_t kCirnTV70DeviceId = 0x1A7001;
inline constexpr uint32_t kCirnTV70SpareDeviceId = 0x1A7002;
inline constexpr uint8_t kCirnTV70Version3 = 0x0A;
// The CirnTV60: CirnTV70's make and type, its own third version byte.
inline constexpr uint8_t kCirnTV60Version3 = 0x06;
inline constexpr uint32_t kCirnTV60DeviceId = 0x1A6001;
inline constexpr uint32_t kCirnTV60SpareDeviceId = 0x1A6002;
// The FluvoT3V20 multivariable flow transmitter.
// The LurqV30: a length transmitter of the maker.
inline constexpr uint16_t kLurqV30DeviceType = 0x60E3;
inline constexpr uint32_t kLurqV30DeviceId = 0x1E3001;
inline constexpr uint32_t kLurqV30SpareDeviceId = 0x1E3002;
inline constexpr uint8_t kLurqV30Version3 = 0x1E;
inline constexpr uint16_t kFluvoT3V20DeviceType = 0x60B7;
inline constexpr uint32_t kFluvoT3V20DeviceId = 0x1F3201;
inline constexpr uint8_t kFluvoT3V20Version3 = 0x0D;
inline constexpr uint32_t kFluvoT3V20SpareDeviceId = 0x1F3202;
inline constexpr uint16_t kYvrelDeviceType = 0x60C1;
inline constexpr uint32_t kYvrelDeviceId = 0x0F1C01;
inline constexpr uint8_t kYvrelSubDeviceId = 0x07;  // version byte 3 of the guarded query
inline constexpr uint16_t kGuskV61DeviceType = 0x60C6;
inline constexpr uint32_t kGuskV61DeviceId = 0x0F6101;
inline constexpr uint32_t kGuskV61SpareDeviceId = 0x0F6177;
inline constexpr uint8_t kGuskV61SubDeviceId = 0x03;  // version byte 3 of the guarded query
inline constexpr uint16_t kSorebDeviceType = 0x60F5;
inline constexpr uint32_t kSorebDeviceId = 0x0F5B01;
inline constexpr uint8_t kSorebSubDeviceId = 0x15;
inline constexpr uint16_t kTromekDeviceType = 0x60F7;
inline constexpr uint32_t kTromekDeviceId = 0x0F7D01;
inline constexpr uint8_t kTromekSubDeviceId = 0x17;
// The clone targets of the displacer transmitter.
inline constexpr uint32_t kTromekSpareDeviceId = 0x0F7D52;
inline constexpr uint8_t kTromekOtherSubDeviceId = 0x18;
// The capacitive level transmitter.
inline constexpr uint16_t kTavikDeviceType = 0x60F9;
inline constexpr uint32_t kTavikDeviceId = 0x0F9C01;
inline constexpr uint8_t kTavikSubDeviceId = 0x19;
inline constexpr uint8_t kHart5Manufacturer = 0x26;
inline constexpr uint8_t kHart5DeviceType = 0x03;
inline constexpr uint32_t kHart5DeviceId = 0x001234;
// The HART 6 device of a third manufacturer: its expanded device type is
// the manufacturer byte and the type byte.
inline constexpr uint8_t kHart6Manufacturer = 0x37;
inline constexpr uint8_t kHart6DeviceType = 0x0B;
inline constexpr uint32_t kHart6DeviceId = 0x00A616;
// The HART 7 device of a fourth manufacturer, with an expanded device type.
inline constexpr uint16_t kHart7Manufacturer = 0x0048;
inline constexpr uint16_t kHart7DeviceType = 0xE2B7;
inline constexpr uint32_t kHart7DeviceId = 0x07B707;
// An identity that no section of the link file names.
inline constexpr uint16_t kUnlistedManufacturer = 0x0051;
inline constexpr uint16_t kUnlistedDeviceType = 0xE101;
inline constexpr uint32_t kUnlistedDeviceId = 0x051E01;
inline constexpr uint8_t kModbusSlave = 1;
}  // namespace models

}  // namespace sim
