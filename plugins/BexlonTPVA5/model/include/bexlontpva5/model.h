// The BexlonTPVA5 model: OmbekVA5's device data without the wireless module
// and with a one-byte acquisition interval (maker 201/202 sub-command
// 0x32), two transfer functions, no long tag; OmbekVA5's page forms (the
// wireless page aside) at PraxoT2PVA5's places, with this model's
// additional functions (the interval as one byte, the LCD temperature
// display on or off) and clone page (the interval as one byte at 1220,
// its own title and default name).
#pragma once

#include "ombekva5/clone_page.h"
#include "ombekva5/device_data.h"
#include "platform/ui_dialog.h"
#include "praxot2pva5/pages.h"

namespace bexlontpva5 {

class BexlonTPVA5DeviceData : public ombekva5::OmbekVA5DeviceData {
public:
    BexlonTPVA5DeviceData();
};

BexlonTPVA5DeviceData& Data();
pcore::HartDeviceData& ModelDeviceData();

// The model's part of code 168: PraxoT2PVA5's (OmbekVA5's LCD list has a
// code this model has not).
void InitialiseModel();

// The acquisition interval in the clone record.
inline constexpr ombekva5::CloneIntervalField kCloneInterval{1220, 1};
const pcore::CloneRecordLayout& CloneLayout();
const pcore::CloneModel& CloneModel();

const praxot2pva5::ModelPageSet& PageSet();
plat::ModuleResources Resources();

}  // namespace bexlontpva5
