// The FluvoT3V20 review report's own pieces: the value columns and the
// sections of an untrimmed device, where every "not calibrated" line and
// the count rules show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "fluvot3v20/device_data.h"
#include "fluvot3v20/review_page.h"

using namespace fluvot3v20;

namespace {

void SetFloat(pcore::HartVariable& v, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    const uint8_t be[4] = {uint8_t(bits >> 24), uint8_t(bits >> 16), uint8_t(bits >> 8), uint8_t(bits)};
    v.SetFloat(be);
}

bool Has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

}  // namespace

TEST(FluvoReviewReport, ValueColumnsArePaddedToElevenCharactersThenTwoSpaces) {
    struct Case {
        double value;
        const char* column;
    };
    for (const Case c : {Case{3.1415926, "3.141593     "}, Case{12345.678, "12345.68     "},
                         Case{0.5, "0.500000     "}, Case{-1234567.8, "-1234567.8  "},
                         Case{-12.5, "-12.50000    "}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatValueArray(1, &c.value), c.column);
    }
    const double two[2] = {1.0, 2.0};
    EXPECT_EQ(FormatValueArray(2, two), "1.000000     2.000000     ");
    EXPECT_EQ(FormatValueArray(0, two), "");
}

TEST(FluvoReviewReport, AnUntrimmedDeviceShowsTheNotCalibratedLinesAndTheTrimRowsAlways) {
    FluvoT3V20DeviceData& d = Data();
    d.BlockTrimState.SetValue(0);
    d.FlowTrimPointCount.SetValue(0);
    d.DensityTablePointCount.SetValue(0);
    d.DischargeTablePointCount.SetValue(5);
    SetFloat(d.TempTrimCollected[0], 100.5f);
    SetFloat(d.TempTrimCalibrated[0], 100.0f);
    const std::string s = ReviewModelSections();
    for (const char* line :
         {"\n------流量修正------\n流量修正: 未校准\n流量校准点数: 0\n", "\n------压力线性化------\n未经过压力线性化\n",
          "压力零点校准: 未校准\n", "低点: 100.5000     100.0000     \n", "校准状态: 未校准\n",
          "\n------压力温度补偿------\n未经过压力温度补偿\n", "特征表点数: 0\n\n------流出系数------\n",
          "校准点数: 5\n差压(kPa)      流出系数\n"})
        EXPECT_TRUE(Has(s, line)) << line << "\n" << s;
    EXPECT_FALSE(Has(s, "采集值      标定值(kPa)"));
    EXPECT_FALSE(Has(s, "介质温度      修正系数"));

    // A flow-correction count above 11 keeps its count line, no table; the
    // static-pressure tables stop after five rows.
    d.FlowTrimPointCount.SetValue(12);
    d.BlockTrimState.SetValue(BlockTrimFlags::kGpLinearisation);
    d.GpLinePointCount.SetValue(7);
    const std::string t = ReviewModelSections();
    EXPECT_TRUE(Has(t, "流量校准点数: 12\n\n------压力线性化------\n经过7点压力线性化\n采集值      标定值(kPa)\n"));
    const size_t rows = t.find("\n------压力零点校准------");
    const size_t head = t.find("标定值(kPa)\n");
    ASSERT_NE(rows, std::string::npos);
    EXPECT_EQ(std::count(t.begin() + static_cast<long>(head), t.begin() + static_cast<long>(rows), '\n'), 6);
}
