// The information page (dialog 12040): polling address, tag, long tag,
// final assembly number, descriptor, date and message. Read with HART 15
// (the write protection), 12, 13, 16 and 20; an impossible date the device
// reports is repaired with today's (HART 18) unless the device is
// write-protected. Written with 6, 18, 19, 17 and 22.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "plugincore/pages/infor_dialog.h"
#include "plugincore/pages/settings_page.h"

namespace praxowd {

inline constexpr int kMinYear = pcore::kFirstHartYear;
inline constexpr int kMaxYear = pcore::kLastHartYear;

// What the write takes from the page: the shared change set (address, the
// group of tag, descriptor and date, final assembly number, message, long
// tag) of which this page fills all but the construction data.
using InforChanges = pcore::InforChanges;

// The date (of the calendar, in the years HART 18 carries) and the final
// assembly number as the device can hold them; the message key of the
// first that cannot be (caption "error"), or null.
const char* CheckInforChanges(const InforChanges& c);
// Whether a date read from the device is impossible and wants repair.
bool DateWantsRepair(const pcore::HartDate& date);

int32_t ReadInformation(int mode, plat::HWND owner);
// Sends what changed; 0 only when a check refused the change (nothing
// sent), else 1 so that the page shows the device's values again.
int32_t WriteInformation(const InforChanges& c, plat::HWND owner);

class CInforDlg : public pcore::SettingsPage {
public:
    static constexpr int kDialogId = 12040;
    static constexpr int kIdPollAddress = 15010;
    static constexpr int kIdTag = 15004;
    static constexpr int kIdLongTag = 15007;
    static constexpr int kIdFinalAssembly = 15005;
    static constexpr int kIdDescriptor = 2013;
    static constexpr int kIdYear = 15006;
    static constexpr int kIdMonth = 2015;
    static constexpr int kIdDay = 15009;
    static constexpr int kIdMessage = 2014;

    CInforDlg() : SettingsPage(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    bool IsSettingCombo(int id) const override { return id == kIdPollAddress; }
    plat::LRESULT OnEnterKey() override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    void ShowDeviceValues() override;

    InforChanges Changes();

protected:
    int32_t ReadSettings(int mode) override { return ReadInformation(mode, m_hWnd); }
    int32_t WriteSettings() override { return WriteInformation(Changes(), m_hWnd); }

private:
    pcore::CDDLComboBox pollAddress_;
    pcore::CDDLEdit tag_, longTag_, finalAssembly_, descriptor_, year_, month_, day_, message_;
    pcore::CMyButton write_;
};

}  // namespace praxowd
