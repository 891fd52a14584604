// The Normal records and decoder: which universal and common-practice
// replies fill which records, the command-0 layouts of universal revisions
// 5, 6 and 7, and the commands whose replies store nothing.
#include <gtest/gtest.h>

#include "../plugincore/decode_cases.h"
#include "normal/device_data.h"
#include "plugincore/enum_tables.h"
#include "plugincore/hart_decoder.h"

namespace {

using normal::NormalDeviceData;
using pcore_test::DecodeCase;

// Command-0 data: 254, then by revision.
constexpr const char* kCmd0Rev5 = "FE 26 03 05 05 03 02 08 00 00 12 34";
constexpr const char* kCmd0Rev6 = "FE 37 0B 05 06 02 13 08 00 00 A6 16 05 04 00 07 00";
constexpr const char* kCmd0Rev7 = "FE E2 B7 05 07 04 21 08 00 07 B7 07 06 04 00 09 02 00 48 00 48 01";

const DecodeCase<NormalDeviceData> kCases[] = {
    {"0, revision 5", 0, kCmd0Rev5, 9,
     [](const NormalDeviceData& d) {
         EXPECT_EQ(d.ManufacturerId.UInt(), 0x26u);
         EXPECT_EQ(d.DeviceType.UInt(), 0x03u);
         EXPECT_EQ(d.SoftwareRevision.UInt(), 2u);
         EXPECT_EQ(d.DeviceId.UInt(), 0x001234u);
         // The revision-7 fields stay stale.
         const std::initializer_list<const pcore::HartVariable*> revision7 = {
             &d.ResponsePreambles, &d.MaxDeviceVariables, &d.ExtendedDeviceStatus,
             &d.ConfigChangeCounter, &d.PrivateLabelDistributor, &d.DeviceProfile};
         for (const pcore::HartVariable* v : revision7)
             EXPECT_TRUE(v->IsStale());
     }},
    // Bytes 1 to 11 of revision 6 lie as in revision 5; its revision stays 6.
    {"0, revision 6", 0, kCmd0Rev6, 9,
     [](const NormalDeviceData& d) {
         EXPECT_EQ(d.ManufacturerId.UInt(), 0x37u);
         EXPECT_EQ(d.DeviceType.UInt(), 0x0Bu);
         EXPECT_EQ(d.UniversalRevision.UInt(), 6u);
         EXPECT_EQ(d.SoftwareRevision.UInt(), 0x13u);
         EXPECT_EQ(d.DeviceId.UInt(), 0x00A616u);
     }},
    // The manufacturer of revision 7 is bytes 17-18, not byte 1.
    {"0, revision 7", 0, kCmd0Rev7, 15,
     [](const NormalDeviceData& d) {
         EXPECT_EQ(d.ManufacturerId.UInt(), 0x0048u);
         EXPECT_EQ(d.DeviceType.UInt(), 0xE2B7u);
         EXPECT_EQ(d.ConfigChangeCounter.UInt(), 9u);
         EXPECT_EQ(d.ExtendedDeviceStatus.UInt(), 2u);
         EXPECT_EQ(d.PrivateLabelDistributor.UInt(), 0x0048u);
         EXPECT_EQ(d.DeviceProfile.UInt(), 1u);
     }},
    {"0, revision 4", 0, "FE 26 03 05 04 03 02 08 00 00 12 34", 0, nullptr},
    // A revision-6 reply cut after the device type stores only what it holds.
    {"0, revision 6 cut short", 0, "FE 37 0B 05 06 02", 5,
     [](const NormalDeviceData& d) { EXPECT_TRUE(d.DeviceId.IsStale()); }},
    {"1", 1, "0C 42 20 00 00", 2, [](const NormalDeviceData& d) { EXPECT_FLOAT_EQ(d.PvValue.Float(), 40.0f); }},
    {"2", 2, "41 40 00 00 42 20 00 00", 2,
     [](const NormalDeviceData& d) {
         EXPECT_FLOAT_EQ(d.LoopCurrent.Float(), 12.0f);
         EXPECT_FLOAT_EQ(d.PercentOfRange.Float(), 40.0f);
     }},
    {"6", 6, "03", 1, [](const NormalDeviceData& d) { EXPECT_EQ(d.PollingAddress.UInt(), 3u); }},
    {"7", 7, "03 00", 2, [](const NormalDeviceData& d) { EXPECT_EQ(d.LoopCurrentMode.UInt(), 0u); }},
    {"13: date 24, 12, 124", 13, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 18 0C 7C", 3,
     [](const NormalDeviceData& d) {
         const pcore::HartDate date = d.Date.Date();
         EXPECT_EQ(date.year, 2024);
         EXPECT_EQ(date.month, 12);
         EXPECT_EQ(date.day, 24);
     }},
    {"18 as 13", 18, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 01 63", 3,
     [](const NormalDeviceData& d) { EXPECT_EQ(d.Date.Date().year, 1999); }},
    {"14", 14, "01 23 45 0C 43 7A 00 00 C2 C8 00 00 40 20 00 00", 5,
     [](const NormalDeviceData& d) {
         EXPECT_EQ(d.SensorSerialNumber.UInt(), 0x012345u);
         EXPECT_EQ(d.SensorLimitsUnit.FormatText(), "kPa");
         EXPECT_FLOAT_EQ(d.LowerSensorLimit.Float(), -100.0f);
     }},
    {"15", 15, "00 01 0C 42 C8 00 00 00 00 00 00 3F 00 00 00 01 FA", 8,
     [](const NormalDeviceData& d) {
         EXPECT_EQ(d.RangeUnit.FormatText(), "kPa");
         EXPECT_EQ(d.TransferFunction.FormatText(), "LIST1_1");
         EXPECT_FLOAT_EQ(d.Damping.Float(), 0.5f);
         EXPECT_EQ(d.WriteProtect.UInt(), 1u);
     }},
    {"16", 16, "00 A0 01", 1, [](const NormalDeviceData& d) { EXPECT_EQ(d.FinalAssemblyNumber.UInt(), 0xA001u); }},
    {"19 as 16", 19, "FF FF FF", 1, [](const NormalDeviceData& d) { EXPECT_EQ(d.FinalAssemblyNumber.UInt(), 0xFFFFFFu); }},
    {"34", 34, "3F C0 00 00", 1, [](const NormalDeviceData& d) { EXPECT_FLOAT_EQ(d.Damping.Float(), 1.5f); }},
    {"35", 35, "07 40 A0 00 00 00 00 00 00", 3, [](const NormalDeviceData& d) { EXPECT_EQ(d.RangeUnit.FormatText(), "bar"); }},
    {"47", 47, "01", 1, [](const NormalDeviceData& d) { EXPECT_EQ(d.TransferFunction.UInt(), 1u); }},
    // Replies the framework's decoder would store, which Normal leaves alone.
    {"44", 44, "07", 0, nullptr},
    {"49", 49, "01 02 03", 0, nullptr},
    {"233", 233, "00 0C 41 40 00 00", 0, nullptr},
    {"202", 202, "5A C3 00 FF 00", 0, nullptr},
};

class NormalDataLayer : public ::testing::Test {
protected:
    // What code 168 sets up; texts are the keys without a dictionary.
    static void SetUpTestSuite() {
        pcore::InitDeviceTables([](const std::string&) { return std::string(); });
        normal::InitialiseModel();
    }
};

TEST_F(NormalDataLayer, EachReplyFillsItsRecordsAndNoOthers) {
    // The tables are attached to the plug-in's own object; the cases decode
    // into fresh ones, which get the same tables.
    for (const DecodeCase<NormalDeviceData>& c : kCases) {
        SCOPED_TRACE(c.name);
        NormalDeviceData d;
        d.RangeUnit.Attach(pcore::g_HartUnits);
        d.SensorLimitsUnit.Attach(pcore::g_HartUnits);
        d.TransferFunction.Attach(normal::g_TransferFunctions);
        const auto frame = pcore_test::LongReply(c.command, pcore_test::Hex(c.data));
        pcore::DecodeHartResponse(c.command, frame.data(), frame.size(), d);
        EXPECT_EQ(pcore_test::ValidCount(d), c.valid);
        if (c.check) c.check(d);
    }
}

// The trims and range commands without data to store update the reply
// status alone.
TEST_F(NormalDataLayer, CommandsWithoutRecordsKeepOnlyTheReplyStatus) {
    for (uint8_t command : {36, 37, 40, 43, 45, 46}) {
        SCOPED_TRACE(static_cast<int>(command));
        NormalDeviceData d;
        const auto frame = pcore_test::LongReply(command, pcore_test::Hex("41 80 00 00"), 0, 0x40);
        pcore::DecodeHartResponse(command, frame.data(), frame.size(), d);
        EXPECT_EQ(pcore_test::ValidCount(d), 0);
        EXPECT_EQ(d.ReplyStatus.deviceStatus, 0x40);
        EXPECT_EQ(d.ReplyStatus.byteCount, 6);
    }
}

// A command-0 reply in a short frame (the host's identification at the poll
// address) goes through the model's decoder too: a HART 6 device gets its
// identity there as well.
TEST_F(NormalDataLayer, AShortFrameCommand0OfRevision6GivesTheIdentity) {
    NormalDeviceData d;
    pcore_test::Frame f{};
    const std::vector<uint8_t> data = pcore_test::Hex(kCmd0Rev6);
    const uint8_t head[] = {0x06, 0x80, 0x00, static_cast<uint8_t>(data.size() + 2), 0x00, 0x00};
    std::copy(std::begin(head), std::end(head), f.begin());
    std::copy(data.begin(), data.end(), f.begin() + 6);
    pcore::DecodeReplyFrame(0, f.data(), f.size(), d);
    EXPECT_EQ(d.ManufacturerId.UInt(), 0x37u);
    EXPECT_EQ(d.DeviceId.UInt(), 0x00A616u);
}

TEST_F(NormalDataLayer, ChoiceTablesOfThePages) {
    ASSERT_EQ(normal::g_PollingAddresses.size(), 64u);
    EXPECT_EQ(normal::g_PollingAddresses[0].Text(), "0");
    EXPECT_EQ(normal::g_PollingAddresses[63].Text(), "63");
    EXPECT_EQ(normal::g_PollingAddresses[63].code, 63);
    EXPECT_EQ(normal::g_TransferFunctions[1].code, 1);
    const pcore::HartDeviceData& d = pcore::g_DeviceData;
    for (const pcore::HartChoiceVariable* unit : {&d.PvUnit, &d.RangeUnit, &d.SensorLimitsUnit})
        EXPECT_EQ(unit->TableCount(), 178);
    EXPECT_EQ(d.PollingAddress.TableCount(), 64);
}

}  // namespace
