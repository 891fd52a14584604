// The OmbekVA5 settings pages: the information page without a long tag,
// the range write without the sensor limits (no HART 132, only 15 read
// back), and the additional functions with the acquisition interval (edit
// 2016, maker 202/201 sub-command 0x32) and a third LCD temperature code,
// the ZigBee signal strength.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/ui_dialog.h"
#include "plugincore/page_base.h"
#include "plugincore/pages/additional_functions.h"

namespace ombekva5 {

// The LCD temperature display codes: 0 off, 1 sensor temperature, 2 ZigBee
// signal strength (filled from the dictionary at code 168).
std::span<const pcore::EnumEntry> LcdTemperatureCodes();
void FillLcdTemperatureCodes();

// The interval's write: maker 201 sub-command 0x32 with the seconds high
// byte first (width 2), or as one byte (width 1). An interval outside 2 to
// 1800 s, or one that does not fit its width, is refused before any
// request (message key returned by IntervalRefusal, null when it fits).
int32_t WriteAcquisitionInterval(int32_t seconds, int width = 2);
const char* IntervalRefusal(int64_t seconds, int width = 2);

// What a later model's form of the page has otherwise: the interval's
// width in bytes and the LCD temperature display codes.
struct AdditionalFunctionsVariant {
    int intervalWidth = 2;
    std::span<const pcore::EnumEntry> lcdTemperatureCodes = LcdTemperatureCodes();
};

class CAdditionalFuncDlg : public pcore::CAdditionalFuncDlg {
public:
    static constexpr int kIdInterval = 2016;
    explicit CAdditionalFuncDlg(const AdditionalFunctionsVariant& variant = {}) : variant_(variant) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    void ShowDeviceValues() override;
    pcore::OperationResult RunOperation(int32_t operation) override;

protected:
    int32_t ReadFunctions(int mode) override;
    int32_t WriteFunctions(const pcore::AdditionalFunctionsForm& form) override;

    pcore::CDDLEdit interval_;
    const AdditionalFunctionsVariant variant_;
};

pcore::PageBase* NewInforPage(int);
plat::DialogTemplate InforTemplate();
pcore::PageBase* NewRangePage(int);
pcore::PageBase* NewAdditionalFunctionsPage(int);

}  // namespace ombekva5
