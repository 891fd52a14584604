// The host core on the RS-485 line (RS485 or ZELT mode) over a
// pseudo-terminal to the simulated D-series device, the installed Darvex
// plug-in loaded by the dynamic loader from the Modbus link file, its
// pages hosted in a real view window and driven as an engineer drives them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "darvex_device.h"
#include "page_e2e_fixture.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/ui_test.h"
#include "plugin_loader.h"
#include "plugin_probe.h"

namespace darvexe2e {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using pagee2e::ReadBytes;

// Parameter: mode ("RS485" or "ZELT") and language ("CN" or "EN").
class DarvexPageTest : public ::testing::TestWithParam<std::tuple<std::string, std::string>>,
                       protected pagee2e::HostedPages {
protected:
    // The model name is kept for StartLine, which runs later from SetUp. GetParam can be used here
    // because googletest sets the parameter before it constructs the fixture.
    explicit DarvexPageTest(std::string model = "Darvex")
        : model_(std::move(model)), folder(std::get<0>(GetParam()), std::get<1>(GetParam())) {}

    std::string Mode() const { return std::get<0>(GetParam()); }
    std::string Lang() const { return std::get<1>(GetParam()); }

    // Builds the chain in the order its parts depend on each other: view window, program files,
    // host, simulator, port, connection. A failed ASSERT ends SetUp, and googletest then skips the
    // test body but still calls TearDown.
    void SetUp() override {
        plat::EnsureUiApp();
        plat::test::ClearRecords();
        plat::test::LimitPauses(0);
        ui.view = plat::CreateWindowEx(0, "", "view", plat::WS_VISIBLE, 0, 0, 660, 560, nullptr, 0);
        host::SetUi(&ui);
        const fs::path app = MARBOLT_APP_DIR;
        // The plug-in, its link file and both dictionaries keep their relative paths in the
        // program folder, which is then handed to Init.
        for (const std::string f : {"Driver/00000002/device.link", "Driver/00000002/Darvex.so", "Dict/Darvex_CN.dct",
                                    "Dict/Darvex_EN.dct"})
            folder.Write(f, ReadBytes(app / f));
        hosttest::ResetMasterSettings();
        ASSERT_TRUE(host::Global().Init(folder.Dir()));
        // The pseudo-terminal's path is known only once the simulator runs, so the COM3 entry is
        // written after StartLine and before port 3 is opened.
        const std::string port = StartLine();
        ASSERT_FALSE(port.empty());
        folder.Write("comports.ini", "[PORTS]\nCOM3=" + port + "\n");
        ASSERT_EQ(host::Global().serialPort.Open(3, 9600, 8, 0, 1), 1) << host::Global().serialPort.LastError();
        ASSERT_EQ(host::RunConnectSequence(), 1);
        host::OnConnectResult(1);
        ASSERT_EQ(host::Global().connected, 1);
        // Forgets the traffic of the connection, so that a test's trace starts with its own
        // requests.
        sim.ClearRequests();
    }
    // The slave on the line; returns the path the program opens.
    virtual std::string StartLine() {
        // Virtual so that a derived fixture can put something else on the line. The check is an
        // EXPECT because ASSERT cannot be used in a function that returns a value; SetUp stops on
        // an empty path instead.
        sim.AddModel(model_, 1);
        std::string error;
        EXPECT_TRUE(sim.Start(&error)) << error;
        return sim.PortPath();
    }
    void TearDown() override { CloseHostedPages(sim, ui.view); }

    // A failed ASSERT here leaves only this helper: the calling test is marked as failed but runs
    // on.
    static void AwaitSettled() {
        ASSERT_TRUE(WaitFor(Settled)) << "a page operation still runs";
        plat::test::Settle();
    }

    // Chooses the tree item and waits for the page's entry read.
    plat::HWND Open(int group, int item) {
        // Waits on both sides of the selection: first for an operation still running, then for the
        // one it starts. The pumping in between gives the page time to start it, or the second
        // wait could end too early.
        AwaitSettled();
        host::ForwardTreeSelection(marbolt::TreeItemData(group, item));
        plat::PumpMessages(200);
        AwaitSettled();
        // The visible child of the view is the page; the result is null if none is visible, which
        // is why tests assert it.
        plat::HWND page = nullptr;
        for (plat::HWND h : plat::GetChildren(ui.view))
            if (plat::IsWindowVisible(h)) page = h;
        return page;
    }
    void Click(plat::HWND page, int id) {
        AwaitSettled();
        plat::test::Click(plat::GetDlgItem(page, id));
        plat::PumpMessages(100);
        AwaitSettled();
    }
    // Does not wait after typing; the next Click, Select or Open does so before it acts.
    void Type(plat::HWND page, int id, const std::string& text) {
        AwaitSettled();
        plat::test::TypeText(plat::GetDlgItem(page, id), text);
    }
    void Select(plat::HWND page, int id, int index) {
        AwaitSettled();
        plat::test::SelectIndex(plat::GetDlgItem(page, id), index);
        plat::PumpMessages(100);
        AwaitSettled();
    }
    std::string Text(plat::HWND page, int id) { return plat::GetDlgItemText(page, id); }
    // Empty when nothing is selected, since the index is then negative.
    std::string ComboText(plat::HWND page, int id) {
        const plat::HWND combo = plat::GetDlgItem(page, id);
        const int sel = plat::ComboGetCurSel(combo);
        return sel < 0 ? std::string() : plat::ComboGetLBText(combo, sel);
    }
    // Expected texts come from the dictionary of the tested language: "Dremol_CONFIG_S6" is looked
    // up as "Dremol_CONFIG_S6_EN" in Darvex_EN.dct.
    std::string Dict(const std::string& key) {
        const std::string file = folder.Dir() + "Dict/Darvex_" + (Lang() == "CN" ? "CN" : "EN") + ".dct";
        return plat::IniReadString(file, "LANGUAGE", key + (Lang() == "CN" ? "_CH" : "_EN"));
    }
    void Screenshot(plat::HWND page, const std::string& name) {
        plat::test::Settle(200);
        ASSERT_TRUE(plat::test::SaveScreenshot(page, plat::test::OutputDir() + "darvex_" + name + "_" + Lang() + ".png"));
    }

    // The simulator's holding registers.
    uint16_t Holding(uint16_t reg) {
        return sim.With<sim::DarvexDevice>(0, [reg](sim::DarvexDevice& d) { return d.holding.at(reg); });
    }
    float HoldingFloat(uint16_t reg) {
        return sim.With<sim::DarvexDevice>(0, [reg](sim::DarvexDevice& d) { return d.HoldingFloat(reg); });
    }
    // The function-16 requests of the line since the last ClearRequests:
    // start register and data bytes.
    std::vector<std::pair<uint16_t, Bytes>> Writes() {
        // Taken from the requests and not from the registers, so repeated writes of one value
        // still count. The data starts with register, register count and byte count, five bytes in
        // all: 60 00 00 02 04 41 40 00 00 becomes 0x6000 with 41 40 00 00, which is 12.0.
        std::vector<std::pair<uint16_t, Bytes>> w;
        for (const auto& r : sim.Requests())
            if (r.protocol == sim::Protocol::Modbus && r.command == 16 && r.data.size() >= 5)
                w.push_back({static_cast<uint16_t>(r.data[0] << 8 | r.data[1]), Bytes(r.data.begin() + 5, r.data.end())});
        return w;
    }
    // The function-3 reads: start register and register count.
    std::vector<std::pair<uint16_t, uint16_t>> Reads() {
        // Both fields are sent high byte first: 20 03 00 07 gives {0x2003, 7}.
        std::vector<std::pair<uint16_t, uint16_t>> rd;
        for (const auto& r : sim.Requests())
            if (r.protocol == sim::Protocol::Modbus && r.command == 3 && r.data.size() >= 4)
                rd.push_back({static_cast<uint16_t>(r.data[0] << 8 | r.data[1]),
                              static_cast<uint16_t>(r.data[2] << 8 | r.data[3])});
        return rd;
    }
    // High byte first, as floats travel on this line: 4.0f is 0x40800000 and gives 40 80 00 00.
    // The comparison is therefore exact to the bit, without a tolerance.
    static Bytes FloatBytes(float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return {static_cast<uint8_t>(u >> 24), static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 8),
                static_cast<uint8_t>(u)};
    }

    // Members are initialised in this order and destroyed in reverse, so the simulator goes before
    // the view and the folder.
    std::string model_;
    hosttest::ProgramFolder folder;
    pagee2e::PageViewUi ui;
    sim::FieldSimulator sim;
};

// Gives names such as RS485_EN. Googletest allows only letters, digits and underscores here, and
// each name must be unique within a suite.
inline std::string CaseName(const ::testing::TestParamInfo<std::tuple<std::string, std::string>>& info) {
    return std::get<0>(info.param) + "_" + std::get<1>(info.param);
}

}  // namespace darvexe2e
