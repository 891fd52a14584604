// The flowmeter's information page (dialog 12040): polling address, tag,
// long tag, final assembly number, date, message (the product number),
// descriptor (the instrument model), the production record (inspector,
// float number, factory and installation dates) and the seven construction
// codes. Read with HART 15, 7, 128, 12, 13, 20, 16 and 172; written with 6,
// 18, 22, 19, 17, 173 and 129.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "plugincore/pages/infor_dialog.h"
#include "plugincore/pages/settings_page.h"

namespace zomilv50 {

// The years the bytes can carry: HART 18's year - 1900, 173's year - 2000.
inline constexpr int kMinHartYear = pcore::kFirstHartYear, kMaxHartYear = pcore::kLastHartYear;
inline constexpr int kMinProductionYear = pcore::kFirstMakerYear, kMaxProductionYear = pcore::kLastMakerYear;
inline constexpr int kConstructionCodes = 7;

// A production date as typed (year, month, day texts).
struct TypedDate {
    std::string year, month, day;
};

// What the write takes from the page: the shared change set (address, the
// group of tag, descriptor and date, final assembly number, message, long
// tag, construction codes) and this page's production record.
struct InforChanges {
    pcore::InforChanges shared;
    bool productionChanged = false;
    std::string inspector, floatNumber;  // the edits' texts
    TypedDate factory, install;
};

// The message key of the first typed value the device cannot hold (a HART
// year outside its byte, a final assembly number beyond three bytes, a
// production date outside its years or of no calendar), or null.
const char* CheckInforValues(const InforChanges& c);
// The 22 data bytes of HART 173.
std::array<uint8_t, 22> ProductionRecordBytes(const InforChanges& c);

int32_t ReadInformation(int mode, plat::HWND owner);
// Sends what changed; 0 only when a check refused the change (nothing
// sent), else 1 so that the page shows the device's values again.
int32_t WriteInformation(const InforChanges& c, plat::HWND owner);

class CInforDlg : public pcore::SettingsPage {
public:
    static constexpr int kDialogId = 12040;
    static constexpr int kIdPollAddress = 15010;
    static constexpr int kIdTag = 15004;
    static constexpr int kIdLongTag = 12087;
    static constexpr int kIdFinalAssembly = 15005;
    static constexpr int kIdYear = 15006, kIdMonth = 2015, kIdDay = 15015;
    static constexpr int kIdMessage = 2014;
    static constexpr int kIdDescriptor = 2013;
    static constexpr int kIdInspector = 2016;
    static constexpr int kIdFloatNumber = 2018;
    static constexpr int kIdFactoryYear = 15007, kIdFactoryMonth = 2019, kIdFactoryDay = 15017;
    static constexpr int kIdInstallYear = 15008, kIdInstallMonth = 2020, kIdInstallDay = 15018;
    static constexpr std::array<int, kConstructionCodes> kIdConstruction = {15011, 2017, 19092, 19093,
                                                                            19094, 19095, 19096};

    CInforDlg() : SettingsPage(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    bool IsSettingCombo(int id) const override { return id == kIdPollAddress; }
    plat::LRESULT OnEnterKey() override;
    void ShowDeviceValues() override;

    InforChanges Changes();

protected:
    int32_t ReadSettings(int mode) override { return ReadInformation(mode, m_hWnd); }
    int32_t WriteSettings() override { return WriteInformation(Changes(), m_hWnd); }

private:
    pcore::CDDLComboBox pollAddress_;
    std::array<pcore::CDDLComboBox, kConstructionCodes> construction_;
    pcore::CDDLEdit tag_, longTag_, finalAssembly_, year_, month_, day_, message_, descriptor_;
    pcore::CDDLEdit inspector_, floatNumber_, factoryYear_, factoryMonth_, factoryDay_, installYear_, installMonth_,
        installDay_;
    pcore::CMyButton write_;
};

}  // namespace zomilv50
