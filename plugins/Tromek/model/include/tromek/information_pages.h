// The displacer transmitter's information pages. The device information
// (12040): polling address (6), message (12 / 17), tag, descriptor and date
// (13 / 18; a date the device holds with an impossible day or month is
// replaced by today's on the read) and the final assembly number (16 / 19).
// The maintenance information (12117): the seven construction materials
// (128 / 129) and the inspector, displacer number, factory and installation
// dates (172 / 173, dates as year - 2000, month - 1, day - 1). A date or
// number that would not fit the device's bytes is refused before anything
// is sent.
#pragma once

#include <array>

#include "plugincore/ddl_controls.h"
#include "plugincore/pages/settings_page.h"

namespace tromek {

class CInforDlg : public pcore::SettingsPage {
public:
    static constexpr int kDialogId = 12040;
    static constexpr int kIdPollingAddress = 15010, kIdTag = 15004, kIdFinalAssembly = 15005;
    static constexpr int kIdYear = 15006, kIdMonth = 2015, kIdDay = 15009;
    static constexpr int kIdDescriptor = 2013, kIdMessage = 2014;

    CInforDlg() : SettingsPage(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    bool IsSettingCombo(int id) const override { return id == kIdPollingAddress; }
    plat::LRESULT OnEnterKey() override;
    void ShowDeviceValues() override;

protected:
    int32_t ReadSettings(int mode) override;
    int32_t WriteSettings() override;

private:
    pcore::CDDLComboBox polling_;
    pcore::CDDLEdit tag_, finalAssembly_, year_, descriptor_, message_, month_, day_;
    pcore::CMyButton write_;
};

class CMaintenanceInfoDlg : public pcore::SettingsPage {
public:
    static constexpr int kDialogId = 12117;
    static constexpr int kIdInspector = 2014, kIdDisplacerNumber = 15005;
    static constexpr int kIdFactoryYear = 15006, kIdFactoryMonth = 2015, kIdFactoryDay = 15009;
    static constexpr int kIdInstallYear = 15007, kIdInstallMonth = 2016, kIdInstallDay = 15018;
    static constexpr int kIdHint = 18222;
    // The material combos in the byte order of 128 / 129.
    static constexpr std::array<int, 7> kIdMaterials = {15010, 15011, 15012, 15014, 15015, 15016, 15017};

    CMaintenanceInfoDlg() : SettingsPage(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    bool IsSettingCombo(int id) const override { return id == kIdMaterials[0]; }
    plat::LRESULT OnEnterKey() override { return 0; }
    void ShowDeviceValues() override;
    pcore::OperationResult RunOperation(int32_t operation) override;

protected:
    int32_t ReadSettings(int mode) override;
    int32_t WriteSettings() override;

private:
    std::array<pcore::CDDLComboBox, 7> materials_;
    pcore::CDDLEdit inspector_, displacerNumber_, factoryYear_, factoryMonth_, factoryDay_, installYear_,
        installMonth_, installDay_;
};

}  // namespace tromek
