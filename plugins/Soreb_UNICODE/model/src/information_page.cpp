/*
 * Describes the device information page and reads its settings. ReadSettings runs the maker's
 * command 239, then the identity commands, then RepairDeviceDate, then the remaining reads, and
 * stops at the first result other than 1. The repair stands in the middle because it resends the
 * tag and descriptor that command 13 has just brought.
 */
#include "soreb/information_page.h"

#include "marbolt/plugin_abi.h"
#include "plugincore/host_link.h"
#include "plugincore/page_reads.h"
#include "plugincore/pages/settings_routines.h"
#include "plugincore/review_report.h"
#include "plugincore2/level_form.h"
#include "soreb/characteristics_pages.h"
#include "soreb/device_data.h"
#include "soreb/tables.h"

namespace soreb {

namespace {

std::array<std::span<const pcore::EnumEntry>, 8> InformationLists() {
    const SorebLists& l = Lists();
    return {l.pollingAddresses, l.installationForms, l.exTypes,            l.interfaceForms,
            l.tubeTypes,        l.processPressures,  l.mediumTemperatures, l.pipeMaterials};
}

pcore2::InforForm MakeForm() {
    pcore2::InforForm f;
    // The lists are given as a function, so they are fetched when it is called and not when the
    // form is made.
    f.lists = InformationLists;
    f.readButton = kIdRead;
    f.writeButton = kIdWrite;
    // The day 15009, the inspector 19007 and the factory year 19010.
    f.editIds = {15004, 15005, 15006, 2013, 2014, 2015, 15009, 19007, 19009, 19010, 19011, 19012, 19013, 19014, 19083};
    return f;
}

// One step for command 239, five for the identity list and two for the rest. The date write of the
// repair is not counted.
constexpr int kInformationSteps = 8;
constexpr int kLastDay = 31, kLastMonth = 12;

}  // namespace

CInforDlg::CInforDlg() : pcore2::CInforDlg(MakeForm()) {}

plat::DialogTemplate CInforDlg::Template() { return pcore2::CInforDlg::Template(MakeForm()); }

// Returns 1 without any traffic when day and month are within their upper limits; day 32 or month
// 13 leads to a write of today's date.
int32_t RepairDeviceDate() {
    const pcore::HartDeviceData& d = pcore::g_DeviceData;
    const pcore::HartDate date = d.Date.Date();
    if (date.day <= kLastDay && date.month <= kLastMonth) return 1;
    const pcore::ReportTime now = pcore::ReportTime::Now();
    pcore::HartRequest q;
    // Command 18 writes tag, descriptor and date together, so the first two go back unchanged in
    // their packed form, 6 and 12 bytes. The year counts from 1900: 2024 is sent as 124.
    q.Bytes(std::span<const uint8_t>(d.Tag.TextBytes(), 6)).Bytes(std::span<const uint8_t>(d.Descriptor.TextBytes(), 12));
    q.Byte(static_cast<uint8_t>(now.day)).Byte(static_cast<uint8_t>(now.month)).Byte(static_cast<uint8_t>(now.year - 1900));
    return pcore::RunCommandStep(18, q);
}

int32_t CInforDlg::ReadSettings(int mode) {
    SorebDeviceData& d = Data();
    const std::vector<pcore::ReadStep> identity = {
        {15, {}, {&d.WriteProtect}, true},
        {7, {}, {&d.PollingAddress}},
        {12, {}, {&d.Message}},
        {128, {}, {&d.InstallationType, &d.PressureRating, &d.ProcessTemperatureRange, &d.ProcessConnection,
                   &d.WettedMaterial, &d.ConstructionType, &d.ExplosionProtection}},
        {13, {}, {&d.Tag, &d.Descriptor, &d.Date}},
    };
    const std::vector<pcore::ReadStep> rest = {
        {16, {}, {&d.FinalAssemblyNumber}},
        {172, {}, {&d.InspectorName, &d.FactoryYear, &d.InstallYear, &d.FloatNumber}},
    };
    return pcore::RunReportedRoutine(kInformationSteps, m_hWnd, [&]() -> int32_t {
        int32_t r = pcore2::ReadMakerCmd239();
        if (r != 1) return r;
        // Command 239 runs outside the read lists, so its progress step is reported here.
        pcore::CallHost(marbolt::HostStepProgress);
        if ((r = pcore::RunReadList(mode, identity)) != 1) return r;
        if ((r = RepairDeviceDate()) != 1) return r;
        return pcore::RunReadList(mode, rest);
    });
}

}  // namespace soreb
