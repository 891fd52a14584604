#include "models.h"

#include <cmath>

#include "maker_device.h"
#include "marbolt/maker_values.h"
#include "modbus_device.h"
#include "praxot4_device.h"

namespace sim {

ModelRegistry& ModelRegistry::Instance() {
    static ModelRegistry* registry = [] {
        auto* r = new ModelRegistry;
        RegisterBuiltinModels(*r);
        return r;
    }();
    return *registry;
}

void ModelRegistry::Add(const std::string& name, const std::string& description, ModelFactory factory) {
    for (auto& e : entries_) {
        if (e.name == name) {
            e = Entry{name, description, std::move(factory)};
            return;
        }
    }
    entries_.push_back(Entry{name, description, std::move(factory)});
}

std::unique_ptr<SimDevice> ModelRegistry::Create(const std::string& name) const {
    for (const auto& e : entries_)
        if (e.name == name) return e.factory();
    return nullptr;
}

namespace {

// A Modbus level gauge: level and temperature as floats in input registers
// 0 and 2, its settings in holding registers 0 to 15.
class ModbusGauge : public ModbusDevice {
public:
    ModbusGauge() : ModbusDevice("Darvex", models::kModbusSlave, {0x4458, 0x0001, 0x0102, 0x0000}) {
        for (uint16_t r = 0; r < 16; ++r) holding[r] = 0;
        holding[0] = models::kModbusSlave;  // slave address
        holding[1] = 3;                     // baud code: 9600
        SetHoldingFloat(2, 0.0f);           // lower range, mm
        SetHoldingFloat(4, 2000.0f);        // upper range, mm
        coils[0] = false;
        discreteInputs[0] = false;
        Refresh();
    }
    void Advance(double seconds) override { time_ += seconds; }

protected:
    void Refresh() override {
        SetInputFloat(0, static_cast<float>(850.0 + 5.0 * std::sin(time_ / 10.0)));
        SetInputFloat(2, 21.5f);
    }

private:
    double time_ = 0;
};

}  // namespace

void RegisterBuiltinModels(ModelRegistry& r) {
    r.Add("PraxoP", "pressure transmitter of the maker, HART 7", [] {
        auto id = HartIdentity::Make(marbolt::maker::kOwnManufacturer, models::kPraxoPDeviceType, 7, 2, 5,
                                     models::kPraxoPDeviceId);
        id.maxDeviceVariables = 5;
        id.privateLabel = marbolt::maker::kOwnManufacturer;
        return std::make_unique<MakerHartDevice>("PraxoP", id);
    });
    r.Add("PraxoT4", "pressure transmitter of the maker's second family, HART 7", [] {
        auto id = HartIdentity::Make(marbolt::maker::kOwnManufacturer, models::kPraxoT4DeviceType, 7, 3, 5,
                                     models::kPraxoT4DeviceId);
        id.maxDeviceVariables = 5;
        id.privateLabel = marbolt::maker::kOwnManufacturer;
        auto d = std::make_unique<PraxoT4Device>("PraxoT4", id);
        d->maker.versions = {4, 1, models::kPraxoT4Version3, 0};
        d->state.tag = "PT-401";
        d->state.longTag = "PT-401 SIMULATED T4";
        return d;
    });
    r.Add("Hart5Generic", "HART 5 pressure transmitter of another manufacturer", [] {
        const auto id = HartIdentity::Make(models::kHart5Manufacturer, models::kHart5DeviceType, 5, 3, 2,
                                           models::kHart5DeviceId);
        auto d = std::make_unique<HartDevice>("Hart5Generic", id);
        d->state.tag = "PT-205";
        return d;
    });
    r.Add("Darvex", "Modbus RTU level gauge, slave 1", [] { return std::make_unique<ModbusGauge>(); });
}

}  // namespace sim
