// What the page tests of the PraxoT4 family share: the simulated device as
// a PraxoT4 transmitter (the family's models are its subclasses), and the
// checks of the pages that the models carry unchanged but for their texts.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "page_e2e_fixture.h"
#include "praxot4_device.h"

namespace pagee2e {

class T4FamilyPageTest : public PluginPageTest {
protected:
    explicit T4FamilyPageTest(std::string model, std::string device = "")
        : PluginPageTest(std::move(model), std::move(device)) {}
    template <class F>
    auto T4(F&& f) {
        return DeviceAs<sim::PraxoT4Device>(std::forward<F>(f));
    }

    // The range page: the sensor limits typed in the range unit go out in
    // kPa with the maker guard (HART 132), then HART 14 reads them back; a
    // write whose range answer is lost ends with the message.
    // shot: the screenshots' prefix.
    void CheckRangeWrite(const char* shot) {
        sim.SetTimeRunning(false);
        T4([](sim::PraxoT4Device& d) {
            d.state.rangeUnit = 5;  // mmHg
            return 0;
        });
        const plat::HWND page = Open(0, 0);
        ASSERT_TRUE(page);
        ASSERT_TRUE(WaitFor([&] { return Text(page, 15015) != "" && Idle(); }));
        EXPECT_EQ(Text(page, 15005), "mmHg");
        Screenshot(page, std::string(shot) + "_range_page");
        const size_t before = sim.Requests().size();
        Type(page, 2013, "1500");  // mmHg
        Type(page, 15006, "-750");
        Click(page, 12060);
        ASSERT_TRUE(WaitFor([&] { return CommandsSince(before).size() >= 2 && Idle(); }));
        EXPECT_EQ(CommandsSince(before), (std::vector<int>{132, 14}));
        const auto req = sim.Requests()[before].data;
        ASSERT_GE(req.size(), 13u);
        EXPECT_EQ((sim::Bytes{req[0], req[1], req[4]}), (sim::Bytes{0x5A, 0xC3, 12}));
        T4([](sim::PraxoT4Device& d) {
            EXPECT_NEAR(d.state.upperSensorLimitKpa, 1500 / 7.50062, 0.01);
            EXPECT_NEAR(d.state.lowerSensorLimitKpa, -750 / 7.50062, 0.01);
            return 0;
        });
        // Read back in mmHg (the simulator's mmHg factor differs in the sixth
        // digit). The typed 1500 already stands there: the page must have shown
        // its read-back, or it would overwrite what is typed next.
        const auto readBack = [&] { return std::fabs(plat::ParseDouble(Text(page, 2013)) - 1500.0) < 0.05; };
        ASSERT_TRUE(WaitFor([&] { return Settled() && readBack(); }, 5000)) << Text(page, 2013);

        // A transaction failing half-way: the limits are written, the answers
        // to the range write are lost; the write ends there and says so.
        plat::test::AnswerMessageBox(plat::IDOK);
        const size_t second = sim.Requests().size();
        sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 35));
        Type(page, 2013, "1600");
        Type(page, 15015, "600");
        Click(page, 12060);
        ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Idle(); }, 15000))
            << ::testing::PrintToString(CommandsSince(before));
        EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("send_failed"));
        const std::vector<int> sent = CommandsSince(second);
        ASSERT_GE(sent.size(), 3u);
        EXPECT_EQ((std::vector<int>(sent.begin(), sent.begin() + 3)), (std::vector<int>{132, 14, 35}));
        EXPECT_EQ(Count(sent, 15), 0u);  // no re-read after the lost answer
        T4([](sim::PraxoT4Device& d) {
            EXPECT_NEAR(d.state.upperSensorLimitKpa, 1600 / 7.50062, 0.01);
            return 0;
        });
    }

    // The information page: a failed entry shows the error view and the
    // re-enter button reads again; wrong date parts are refused; tag, long
    // tag and date are written and read back. tag: the device's tag.
    void CheckInformationPage(const char* shot, const std::string& tag) {
        // A failed entry read shows the error view with this page's texts; the
        // re-enter button reads again.
        sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 7));
        plat::test::AnswerMessageBox(plat::IDOK);
        const plat::HWND page = Open(3, 1);
        ASSERT_TRUE(page);
        ASSERT_TRUE(WaitFor([&] { return plat::IsWindowVisible(plat::GetDlgItem(page, 3015)) && Settled(); }));
        EXPECT_EQ(Text(page, 3016), Dict("enter_failed"));
        EXPECT_EQ(Text(page, 3015), Dict("resend"));
        Screenshot(page, std::string(shot) + "_information_entry_failed");
        sim.ClearFaults();
        Click(page, 3015);
        ASSERT_TRUE(WaitFor([&] { return plat::Trim(Text(page, 15004)) == tag && Idle(); })) << Text(page, 15004);
        ASSERT_FALSE(ui.Of(host::kMsgProgressStart).empty());
        // Seven: each of the read's requests, the write protection among them.
        EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 7u);
        ExpectLongTagBeforeTheButtons(page);

        // A wrong date part is refused with its own text under the caption
        // "错误", nothing sent.
        struct DateCase {
            int edit;
            const char* typed;
            const char* key;
        };
        const DateCase dates[] = {{15006, "202", "错误: 年份数据输入不合理!"},
                                  {2015, "13", "错误: 月份数据输入不合理!"},
                                  {15015, "32", "错误: 日期数据输入不合理!"}};
        const size_t before = sim.Requests().size();
        for (const DateCase& c : dates) {
            const std::string kept = Text(page, c.edit);
            plat::test::ClearRecords();
            Type(page, c.edit, c.typed);
            plat::test::AnswerMessageBox(plat::IDOK);
            Click(page, 12060);
            ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); })) << c.key;
            EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict(c.key));
            EXPECT_EQ(plat::test::MessageBoxes()[0].caption, Dict("错误"));
            Type(page, c.edit, kept);
        }
        EXPECT_TRUE(CommandsSince(before).empty());

        Type(page, 15004, "PT-402");
        Type(page, 12087, "PT-402 LONG TAG");
        Type(page, 15015, "14");
        Click(page, 12060);
        ASSERT_TRUE(WaitFor([&] { return Count(CommandsSince(before), 22) == 1 && Settled(); }));
        EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 5u);
        Click(page, 12059);
        ASSERT_TRUE(WaitFor([&] { return Count(CommandsSince(before), 16) == 1 && Settled(); }));
        plat::PumpMessages(100);
        EXPECT_EQ(plat::Trim(Text(page, 15004)), "PT-402");
        EXPECT_EQ(plat::Trim(Text(page, 12087)), "PT-402 LONG TAG");
        EXPECT_EQ(Text(page, 15015), "14");
        Screenshot(page, std::string(shot) + "_information_page");
    }

    // The basic settings page: the option flags and the cut-off read, then
    // written one setting at a time and read back from the device; the
    // cut-off state's label has the model's key. shot: the screenshots' prefix.
    // A cut-off value the basic page refuses: its box, and nothing sent.
    void ExpectCutoffRefused(plat::HWND page, const char* value) {
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        Type(page, 2013, value);
        const size_t before = sim.Requests().size();
        Click(page, 12060);
        ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
        EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("BASIC_DLG_MSG_S2"));
        EXPECT_TRUE(CommandsSince(before).empty());
    }
    // The restore code as the damping, written with the control selectId
    // at index: the note, and the damping and last command still go out.
    void ExpectRestoreCodeNoted(plat::HWND page, const char* code, int selectId, int index, int last) {
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        Type(page, 15006, code);
        Select(page, selectId, index);
        const size_t before = sim.Requests().size();
        Click(page, 12060);
        ASSERT_TRUE(WaitFor([&] { return Count(CommandsSince(before), last) == 1 && Settled(); }, 20000))
            << ::testing::PrintToString(CommandsSince(before));
        EXPECT_EQ(CommandsSince(before), (std::vector<int>{34, last}));
        ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
        EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("BASIC_DLG_MSG_S3"));
    }
    void CheckBasicSettings(const char* shot, const char* cutoffStateKey) {
        sim.SetTimeRunning(false);
        T4([](sim::PraxoT4Device& d) {
            d.state.transferFunction = 1;
            d.t4.optionFlags = 0x05;
            d.t4.cutoffMode = 6;
            d.t4.cutoffPercent = 1.5f;
            d.maker.trimFlags = 0x01;
            d.maker.trimDirections = 0x10;  // cut-off on
            return 0;
        });
        const size_t entry = sim.Requests().size();
        const plat::HWND page = Open(3, 0);
        ASSERT_TRUE(page);
        ASSERT_TRUE(WaitFor([&] { return Text(page, 2013) == "1.500" && Settled(); })) << Text(page, 2013);
        EXPECT_EQ(CommandsSince(entry), (std::vector<int>{0, 253, 15, 162, 164, 184, 202, 202}));
        EXPECT_EQ(Text(page, 12116), Dict("LIST5_1"));
        EXPECT_EQ(Text(page, 12117), Dict("LIST1_0"));
        EXPECT_EQ(Text(page, 19099), Dict("LIST3_0"));
        EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(page, 19099)));
        EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(page, 12116)));
        EXPECT_EQ(plat::GetDlgItem(page, 2014), nullptr);  // no alarm currents on this model
        EXPECT_EQ(Text(page, 17090), Dict(cutoffStateKey) + ":");
        Screenshot(page, std::string(shot) + "_basic_settings_page");

        // The square-root mode alone: one 185 with bit 4 set and the complement.
        size_t before = sim.Requests().size();
        Select(page, 19099, 1);
        Click(page, 12060);
        ASSERT_TRUE(WaitFor([&] { return Count(CommandsSince(before), 185) == 1 && Settled(); }));
        EXPECT_EQ(CommandsSince(before), (std::vector<int>{185}));
        EXPECT_EQ(sim.Requests()[before].data, (sim::Bytes{0x5A, 0xC3, 0x15, 0xEA}));
        EXPECT_EQ(T4([](sim::PraxoT4Device& d) { return d.t4.optionFlags; }), 0x15);

        // Cut-off off: mode and value go grey at once, and the write is the
        // maker flag sequence alone with only bit 4 changed.
        before = sim.Requests().size();
        Select(page, 12117, 1);
        plat::test::Settle(100);
        EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(page, 12116)));
        EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(page, 2013)));
        Click(page, 12060);
        ASSERT_TRUE(WaitFor([&] { return CommandsSince(before).size() >= 3 && Settled(); }));
        EXPECT_EQ(CommandsSince(before), (std::vector<int>{202, 201, 201}));
        T4([](sim::PraxoT4Device& d) {
            EXPECT_EQ(d.maker.trimDirections, 0x00);
            EXPECT_EQ(d.maker.trimFlags, 0x01);
            return 0;
        });

        // Cut-off value out of range: refused before anything is sent.
        Select(page, 12117, 0);
        Type(page, 2013, "25");
        plat::test::AnswerMessageBox(plat::IDOK);
        before = sim.Requests().size();
        Click(page, 12060);
        ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
        EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("BASIC_DLG_MSG_S2"));
        EXPECT_TRUE(CommandsSince(before).empty());
        Type(page, 2013, "2.5");
        Click(page, 12060);
        ASSERT_TRUE(WaitFor([&] { return Count(CommandsSince(before), 201) >= 3 && Settled(); }));
        T4([](sim::PraxoT4Device& d) {
            EXPECT_FLOAT_EQ(d.t4.cutoffPercent, 2.5f);
            EXPECT_EQ(d.maker.trimDirections, 0x10);
            return 0;
        });

        // Range, damping, fault current and display in one write, then the
        // read button shows what the device now holds.
        Type(page, 15004, "-10");
        Type(page, 15005, "250");
        Type(page, 15006, "2.5");
        Select(page, 19100, 1);
        Select(page, 19093, 3);
        before = sim.Requests().size();
        Click(page, 12060);
        ASSERT_TRUE(WaitFor([&] { return Count(CommandsSince(before), 165) == 1 && Settled(); }));
        EXPECT_EQ(CommandsSince(before), (std::vector<int>{35, 34, 163, 165}));
        const int written = T4([](sim::PraxoT4Device& d) {
            EXPECT_DOUBLE_EQ(d.state.lowerRange, -10.0);
            EXPECT_DOUBLE_EQ(d.state.upperRange, 250.0);
            EXPECT_NEAR(d.state.dampingSeconds, 2.5, 1e-6);
            EXPECT_EQ(d.maker.faultDirection, 1);
            return d.maker.lcd[2];
        });
        EXPECT_EQ(written, 3);
        for (const auto& [id, shown] : {std::pair{15004, "9.000"}, {15005, "9.000"}, {15006, "9.000"}})
            plat::SetWindowText(plat::GetDlgItem(page, id), shown);
        Click(page, 12059);
        ASSERT_TRUE(WaitFor([&] { return Text(page, 15006) == "2.500" && Settled(); })) << Text(page, 15006);
        EXPECT_EQ(Text(page, 15004), "-10.000");
        EXPECT_EQ(Text(page, 15005), "250.000");
        EXPECT_EQ(Text(page, 19100), Dict("LIST4_1"));
        EXPECT_EQ(Text(page, 19093), "3");
        EXPECT_EQ(Text(page, 2013), "2.500");

        // A write-protected device: only the protection, Read and Write.
        T4([](sim::PraxoT4Device& d) {
            d.state.writeProtect = 1;
            return 0;
        });
        Click(page, 12059);
        ASSERT_TRUE(WaitFor([&] { return !plat::IsWindowEnabled(plat::GetDlgItem(page, 15006)) && Settled(); }));
        for (int id : {15004, 15005, 15006, 15011, 19099, 19100, 19092, 12117, 12116, 2013})
            EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(page, id))) << id;
        for (int id : {2017, 12059, 12060}) EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(page, id))) << id;
        Screenshot(page, std::string(shot) + "_basic_settings_protected");
    }
};

}  // namespace pagee2e
