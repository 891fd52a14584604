// The device information page.
#include "plugincore/pages/infor_dialog.h"

#include <vector>

#include "marbolt/plugin_abi.h"
#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "plugincore/hart_variables.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"

namespace pcore {

namespace {

constexpr int32_t kReadSteps = 7;
constexpr int32_t kWriteSteps = 6;

void DateError(const char* key, plat::HWND owner) {
    DictMessageBox(key, "错误", owner, plat::MB_OK | plat::MB_ICONERROR);
}

}  // namespace

int32_t InforReadSettings(int mode, plat::HWND owner) {
    HartDeviceData& d = g_DeviceData;
    std::vector<ReadStep> steps = {
        {15, {}, {&d.WriteProtect}, true},
        {7, {}, {&d.PollingAddress, &d.LoopCurrentMode}},
        {128, {}, {&d.FlangeType, &d.FlangeMaterial, &d.ORingMaterial, &d.MeterInstalled, &d.DrainVentMaterial,
                   &d.RemoteSealType, &d.RemoteSealFill, &d.RemoteSealIsolator, &d.RemoteSealCount, &d.FillFluid,
                   &d.IsolatorMaterial}},
        {12, {}, {&d.Message}},
        {13, {}, {&d.Tag, &d.Descriptor, &d.Date}},
        {20, {}, {&d.LongTag}},
        {16, {}, {&d.FinalAssemblyNumber}},
    };
    const int32_t r = RunProgressBracket(kReadSteps, [&] { return RunReadList(mode, steps); });
    if (r != 1) DictMessageBox("send_failed", "error", owner, plat::MB_OK | plat::MB_ICONERROR);
    return r == 1 ? 1 : 0;
}

int32_t InforCheckDate(const InforChanges& c, plat::HWND owner) {
    if (plat::Utf8ToUtf16(c.year).size() != 4) {
        DateError("错误: 年份数据输入不合理!", owner);
        return 0;
    }
    const int month = plat::ParseInt(c.month);
    if (month < 1 || month > 12) {
        DateError("错误: 月份数据输入不合理!", owner);
        return 0;
    }
    const int day = plat::ParseInt(c.day);
    if (day < 1 || day > 31) {
        DateError("错误: 日期数据输入不合理!", owner);
        return 0;
    }
    return 1;
}

std::array<uint8_t, 21> InforTagDescriptorDate(const InforChanges& c) {
    std::array<uint8_t, 21> data{};
    std::copy(c.packedTag.begin(), c.packedTag.end(), data.begin());
    std::copy(c.packedDescriptor.begin(), c.packedDescriptor.end(), data.begin() + 6);
    data[18] = static_cast<uint8_t>(plat::ParseInt(c.day));
    data[19] = static_cast<uint8_t>(plat::ParseInt(c.month));
    data[20] = static_cast<uint8_t>(plat::ParseInt(c.year) - 1900);
    return data;
}

int32_t InforWriteSettings(const InforChanges& c, plat::HWND owner) {
    if (c.dateChanged && InforCheckDate(c, owner) != 1) return 0;
    const int32_t r = RunProgressBracket(kWriteSteps, [&] {
        struct Write {
            bool wanted;
            uint8_t command;
            HartRequest request;
        };
        std::vector<Write> writes;
        writes.push_back({c.pollingAddress.has_value(), 6, HartRequest().Byte(c.pollingAddress.value_or(0))});
        writes.push_back({c.tagDescriptorDateChanged, 18, HartRequest().Bytes(InforTagDescriptorDate(c))});
        if (c.longTag) {
            std::string text = c.longTag->substr(0, 32);
            text.resize(32, ' ');
            writes.push_back({true, 22, HartRequest().Bytes(std::vector<uint8_t>(text.begin(), text.end()))});
        }
        if (c.finalAssemblyNumber) {
            // Only the low 24 bits travel; the page sets no range check.
            const auto v = static_cast<uint32_t>(plat::ParseInt(*c.finalAssemblyNumber));
            writes.push_back({true, 19, HartRequest().Byte(uint8_t(v >> 16)).Byte(uint8_t(v >> 8)).Byte(uint8_t(v))});
        }
        if (c.packedMessage) writes.push_back({true, 17, HartRequest().Bytes(*c.packedMessage)});
        if (c.construction) writes.push_back({true, 129, HartRequest().Bytes(*c.construction)});
        for (const Write& w : writes) {
            if (!w.wanted) continue;
            const int32_t result = RunPageStep(w.command, w.request);
            if (result != 1) return result;
        }
        return int32_t{1};
    });
    if (r != 1) DictMessageBox("send_failed", "error", owner, plat::MB_OK | plat::MB_ICONERROR);
    return 1;
}

}  // namespace pcore
