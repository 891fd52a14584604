// The basic settings page of PraxoT2PVA5's layout (PraxoT2PVA5, OmbekVA5,
// QuiloPVA5, BexlonTPVA5): the label on each control's row, left of it,
// must name that control in the page's language.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"
#include "platform/ui_test.h"
#include "platform/ui_window.h"

namespace pagee2e {

// The static text on the row of control id, nearest to its left ("" when
// there is none).
inline std::string LabelBeside(plat::HWND page, int id) {
    std::string text;
    plat::RunOnUiThread([&] {
        const plat::RECT c = plat::Window::GetWindowRect(plat::GetDlgItem(page, id));
        int best = 1 << 30;
        for (plat::HWND h : plat::GetChildren(page)) {
            if (plat::ToLower(plat::GetClassName(h)).find("static") == std::string::npos) continue;
            const plat::RECT r = plat::Window::GetWindowRect(h);
            const int rowMiss = std::abs((r.top + r.bottom) - (c.top + c.bottom)) / 2;
            if (r.right > c.left + 2 || rowMiss > 5) continue;
            if (c.left - r.right < best) {
                best = c.left - r.right;
                text = plat::GetWindowText(h);
            }
        }
    });
    return text;
}

// Each row's label in Chinese and English (Russian is not checked here).
inline void ExpectBasicPageLabels(plat::HWND page, const std::string& language) {
    struct Row {
        int control;
        const char* cn;
        const char* en;
    };
    const Row rows[] = {
        {15010, "量程单位:", "Range unit:"},        {15006, "阻尼:", "Damping:"},
        {2014, "报警下限电流:", "Alarm low:"},      {2015, "报警上限电流:", "Alarm high:"},
        {2016, "饱和下限电流:", "Saturation low:"}, {2018, "饱和上限电流:", "Saturation high:"},
        {19092, "第1显示变量:", "LCD value 1:"},    {19093, "第1显示变量小数点:", "Decimals 1:"},
        {19094, "第2显示变量:", "LCD value 2:"},    {19095, "第2显示变量小数点:", "Decimals 2:"},
        {12116, "小信号切除模式:", "Cut-off mode:"}, {2013, "小信号切除值:", "Cut-off value:"},
    };
    if (language != "CN" && language != "EN") return;
    for (const Row& r : rows) EXPECT_EQ(LabelBeside(page, r.control), language == "CN" ? r.cn : r.en) << r.control;
}

}  // namespace pagee2e
