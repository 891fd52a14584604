// The CirnTV60 records: the gain text by work mode and excitation kind
// alone, and the replies of 155 and 189 storing nothing but their status.
#include <gtest/gtest.h>

#include "../plugincore/decode_cases.h"
#include "cirntv60/device_data.h"
#include "plugincore/hart_decoder.h"

using namespace cirntv60;

namespace {

TEST(CirnTV60Data, GainTextByWorkModeAndExcitationKind) {
    struct Case {
        uint32_t workMode, sensorType, excitation;
        int32_t gain;
        const char* text;
    };
    const Case cases[] = {
        // The excitation code plays no part: no 1 mA list.
        {0, 2, 36, 3, "8 (±100mV)"}, {0, 2, 18, 3, "8 (±100mV)"}, {0, 2, 36, 0, "1 (±825mV)"},
        {0, 0, 36, 3, "8 (±625mV)"}, {0, 0, 0, 7, "128 (±35mV)"},  {0, 1, 0, 7, "128 (±6mV)"},
        {1, 0, 0, 2, "4 (±200mV)"},  {2, 0, 0, 1, "2 (±410mV)"},   {3, 0, 0, 2, "4 (0~2.5k ohm)"},
        {4, 0, 0, 1, "2 (±2500mV)"}, {7, 0, 0, 0, "1 (±825mV)"},   {0xFFFFFFFF, 0, 0, 4, "16 (±50mV)"},
        // A gain the list has not: an empty text.
        {4, 0, 0, 5, ""},            {3, 0, 0, 3, ""},             {0, 2, 36, 8, ""},
        {0, 0, 0, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.workMode << "/" << c.sensorType << "/" << c.excitation << "/" << c.gain);
        CirnTV60DeviceData d;
        d.SensorWorkMode.SetValue(c.workMode);
        d.ExcitationKind.SetValue(c.sensorType);
        d.ExcitationCurrentCode.SetValue(c.excitation);
        d.SensorGainCode.SetValue(static_cast<uint32_t>(c.gain));
        EXPECT_EQ(d.GainText(), c.text);
    }
}

TEST(CirnTV60Data, CurrentRepliesStoreNothingButTheirStatus) {
    for (uint8_t command : {155, 189}) {
        SCOPED_TRACE(static_cast<int>(command));
        CirnTV60DeviceData d;
        const auto frame = pcore_test::LongReply(
            command, pcore_test::Hex("41 B0 00 00 40 66 66 66 41 A6 66 66 40 70 00 00"), 0, 0x40);
        pcore::DecodeHartResponse(command, frame.data(), frame.size(), d);
        EXPECT_EQ(pcore_test::ValidCount(d), 0);
        EXPECT_EQ(d.ReplyStatus.byteCount, 18);
        EXPECT_EQ(d.ReplyStatus.deviceStatus, 0x40);
    }
    // Every other reply as CirnTV70 decodes it.
    CirnTV60DeviceData d;
    const auto frame = pcore_test::LongReply(162, pcore_test::Hex("01"));
    pcore::DecodeHartResponse(162, frame.data(), frame.size(), d);
    EXPECT_EQ(pcore_test::ValidCount(d), 1);
}

}  // namespace
