// The error codes of the last HART request, their keys in the shared
// dictionary "hart.dct", and which of them mean that the device answered
// and refused the request.
#include <gtest/gtest.h>

#include <string>

#include "marbolt/hart_errors.h"
#include "platform/ini.h"

namespace {

using namespace marbolt::hart;

TEST(HartErrorTexts, KeysOfTheCodesAndTheirEnds) {
    const struct {
        uint8_t code;
        const char* key;
    } cases[] = {
        {0, "comm_state_error"},   {1, "long_addr_is_0x00"},      {8, "no_response"},
        {18, "invalid_selection"}, {21, "too_few_data_bytes_recieved"}, {33, "busy"},
        {34, "rinvalid_selection"}, {35, "undefined_error"},       {36, "comm_state_error"},
        {255, "comm_state_error"},
    };
    for (const auto& c : cases) EXPECT_STREQ(HartErrorKey(c.code), c.key) << int(c.code);
}

TEST(HartErrorTexts, OnlyResponseCodesOfTheDeviceAreRefusals) {
    // A silent line, a garbled reply and a communication error the device
    // saw in the request are failed transfers, not refusals.
    for (uint8_t rc : {uint8_t{0x82}, uint8_t{0x88}, uint8_t{0xC0}, uint8_t{0x80}})
        EXPECT_FALSE(IsDeviceRefusal(HartErrorForResponse(rc))) << int(rc);
    for (uint8_t code : {HartOk, HartTimeout, HartBadChecksum, HartPortClosed, HartCommBufferOverflow})
        EXPECT_FALSE(IsDeviceRefusal(code)) << int(code);
    for (uint8_t rc : {uint8_t{2}, uint8_t{7}, uint8_t{8}, uint8_t{9}, uint8_t{16}, uint8_t{28}, uint8_t{32},
                       uint8_t{64}, uint8_t{127}})
        EXPECT_TRUE(IsDeviceRefusal(HartErrorForResponse(rc))) << int(rc);
}

TEST(HartErrorTexts, EveryKeyHasItsTextInEveryLanguage) {
    const std::string dict = std::string(MARBOLT_APP_DIR) + "/Dict/" + kErrorDictionary;
    for (int code = 0; code <= HartResponseOther; ++code)
        for (const char* language : {"CN", "EN", "RU"}) {
            const char* key = HartErrorKey(static_cast<uint8_t>(code));
            EXPECT_FALSE(plat::IniReadString(dict, key, language).empty()) << key << " " << language;
        }
    // Response code 16 is named as in the common table of response codes.
    EXPECT_EQ(plat::IniReadString(dict, HartErrorKey(HartErrorForResponse(16)), "EN"), "Access restricted");
    // The refusal's message takes the response code, then the meaning.
    for (const char* language : {"CN", "EN", "RU"}) {
        const std::string format = plat::IniReadString(dict, "device_refused_request", language);
        const size_t number = format.find("%d"), text = format.find("%s");
        EXPECT_NE(number, std::string::npos) << language;
        EXPECT_NE(text, std::string::npos) << language;
        EXPECT_LT(number, text) << language;
    }
    // The note after a write that met warnings: its heading, a line per
    // warning (command, response code, meaning) and the warnings' names.
    for (const char* language : {"CN", "EN", "RU"}) {
        for (const char* key : {"device_warned_request", "warning_nearest_value", "warning_update_failure",
                                "warning_upper_range_pushed", "span_too_small"})
            EXPECT_FALSE(plat::IniReadString(dict, key, language).empty()) << key << " " << language;
        const std::string line = plat::IniReadString(dict, "device_warning_line", language);
        const size_t command = line.find("%d"), code = line.find("%d", command + 1), text = line.find("%s");
        EXPECT_TRUE(command < code && code < text && text != std::string::npos) << language << ": " << line;
        // The box of an operation an error of the program stopped takes its
        // cause.
        const std::string stopped = plat::IniReadString(dict, "operation_ended_by_error", language);
        EXPECT_EQ(stopped.find("%s"), stopped.rfind("%s")) << language;
        EXPECT_NE(stopped.find("%s"), std::string::npos) << language;
    }
}

}  // namespace
