// The clone record and file and the review report of the flowmeter, built
// from the simulated device's records after the read of every parameter:
// the record against a golden ".cf7" with its fields at their offsets, the
// file refused for another length or sum with the record kept, and the
// report's sections by medium, point count and header text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "../plugincore/sim_host.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "plugincore/clone/clone_record.h"
#include "plugincore/language.h"
#include "zomilv50/clone_page.h"
#include "zomilv50/device_data.h"
#include "zomilv50/read_all.h"
#include "zomilv50/review_page.h"
#include "zomilv50_device.h"

using namespace zomilv50;

namespace {

std::string Golden(const std::string& name) { return std::string(MARBOLT_TEST_DATA_DIR) + "/" + name; }

std::string Bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

float LeFloat(const pcore::CloneRecord& r, int at) { return r.F32(at); }

class ZomilCloneRecord : public ::testing::Test {
protected:
    ZomilCloneRecord() {
        InitialiseModel();
        Data().MarkAllStale();
        Data().DensityFactor = 1.0;
    }
    sim::ZomilV50Device& Device() { return dynamic_cast<sim::ZomilV50Device&>(host.Device()); }
    // The record of the device as the clone page builds it after a read.
    pcore::CloneRecord Read() {
        EXPECT_EQ(ReadAllParameters(), 1);
        CloneDlg page;
        page.BuildCloneRecord();
        return page.Record();
    }
    pcore_test::SimHost host{"ZomilV50"};
};

// The record byte for byte against the golden file (MARBOLT_UPDATE_GOLDEN
// rewrites it), and its fields where the record keeps them.
TEST_F(ZomilCloneRecord, RecordAndFileOfTheDevice) {
    Device().state.rangeUnit = 17;  // l/min: the sensor limits go in m3/h
    Device().zomil.installDate = {25, 3, 9};
    const pcore::CloneRecord r = Read();
    const std::string image = pcore::CloneFileImage(const_cast<pcore::CloneRecord&>(r), {});
    ASSERT_EQ(image.size(), 364u);
    const std::string golden = Golden("zomilv50_clone.cf7");
    if (std::getenv("MARBOLT_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << image;
    EXPECT_EQ(image, Bytes(golden));
    const CloneFields& f = kCloneFields;
    EXPECT_EQ(r.U16(0x00), Device().identity.manufacturer);
    EXPECT_EQ(r.U16(0x02), Device().identity.deviceType);
    EXPECT_EQ(r.U32(0x04), Device().identity.deviceId);
    EXPECT_EQ(r.U8(0x08), Device().maker.versions[2]);
    EXPECT_EQ(r.U8(0x11), 17);
    EXPECT_FLOAT_EQ(LeFloat(r, f.upperSensorLimit), static_cast<float>(Data().UpperSensorLimit.Float() / 16.666667));
    EXPECT_EQ(r.U8(f.medium), 0);
    EXPECT_FLOAT_EQ(LeFloat(r, f.floatDensity), 7.9f);
    EXPECT_EQ(r.BytesAt(f.productionDates + 3, 3), (std::vector<uint8_t>{25, 3, 9}));
    EXPECT_EQ(r.U8(f.trimFlags), 0x04);
    EXPECT_EQ(r.U8(f.pointCount), 5);
    // All 16 points whatever the count: the five of the table, then zeros.
    EXPECT_FLOAT_EQ(r.F32At(f.flowValues, 4), 100.0f);
    EXPECT_FLOAT_EQ(r.F32At(f.sensorValues, 3), 75.0f);
    EXPECT_EQ(r.F32At(f.flowValues, 15), 0.0f);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.BytesAt(f.inspector, 8).data()), 8), "ZHANG   ");
    uint32_t sum = 0;
    for (uint8_t b : r.Bytes()) sum += b;
    EXPECT_EQ(static_cast<uint8_t>(image[360]) | static_cast<uint8_t>(image[361]) << 8, sum & 0xFFFF);
}

// A file of another length or with a wrong sum is refused and the record in
// memory stays; a record of zeros is saved with the sum 0.
TEST_F(ZomilCloneRecord, FilesOfAnotherLengthOrSumAreRefused) {
    pcore::CloneRecord zero(kCloneLayout);
    const std::string empty = pcore::CloneFileImage(zero, {});
    EXPECT_EQ(empty, std::string(364, '\0'));
    const pcore::CloneRecord kept = Read();
    std::string good = Bytes(Golden("zomilv50_clone.cf7"));
    ASSERT_EQ(good.size(), 364u);
    std::string badSum = good;
    badSum[20] = static_cast<char>(badSum[20] + 1);
    for (const std::string& file : {good.substr(0, 363), good + '\0', badSum, std::string()}) {
        pcore::CloneRecord r = kept;
        EXPECT_NE(pcore::ParseCloneFile(file, r), pcore::CloneFileStatus::Loaded) << file.size();
        EXPECT_EQ(r.Bytes(), kept.Bytes());
    }
    pcore::CloneRecord r(kCloneLayout);
    EXPECT_EQ(pcore::ParseCloneFile(good, r), pcore::CloneFileStatus::Loaded);
    for (int g = 0; g < kCloneGroups; ++g) EXPECT_TRUE(r.GroupSelected(g));
}

// Sensor limits of a medium that gives no usable conversion are kept as
// NaN, never as infinity.
TEST_F(ZomilCloneRecord, AnUnusableConversionKeepsNaN) {
    host.Device().state.rangeUnit = 19;  // m3/h of a gas: through G
    Device().zomil.medium = 1;
    Device().zomil.gasTemperature = 0.0f;  // G = 0
    const pcore::CloneRecord r = Read();
    EXPECT_TRUE(std::isnan(r.F32(kCloneFields.upperSensorLimit)));
}

class ZomilReport : public ZomilCloneRecord {
protected:
    std::string Report() {
        EXPECT_EQ(ReadAllParameters(), 1);
        return BuildFlowReport({2026, 12, 27, 9, 5});
    }
    static int Lines(const std::string& s, const std::string& from, const std::string& to) {
        const size_t a = s.find(from), b = s.find(to);
        if (a == std::string::npos || b == std::string::npos) return -1;
        int n = 0;
        for (size_t i = a; i < b; ++i) n += s[i] == '\n';
        return n;
    }
};

TEST_F(ZomilReport, FloatPropertiesByMedium) {
    const std::string liquid = Report();
    EXPECT_NE(liquid.find("浮子密度: 7.900000 g/cm3\n"), std::string::npos);
    EXPECT_EQ(liquid.find("被测气体"), std::string::npos);
    Device().zomil.medium = 1;
    const std::string gas = Report();
    EXPECT_NE(gas.find("被测气体密度: 1.205000 kg/m3(0degC, 0.101MPa)\n"), std::string::npos);
    EXPECT_NE(gas.find("被测气体温度: 293.149994 Kelvin\n"), std::string::npos);
    EXPECT_EQ(gas.find("浮子密度"), std::string::npos);
    // The production dates are the device's codes plus 2000, 1 and 1.
    EXPECT_NE(gas.find("出厂日期: 2024-03-07\n"), std::string::npos);
}

TEST_F(ZomilReport, FlowTableRowsByCount) {
    const std::string title = "\n------流量校准------\n", next = "\n------Basic Setting------\n";
    const struct {
        unsigned count;
        int rows;
    } cases[] = {{5, 5}, {1, 16}, {0, 16}, {20, 16}, {16, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        Device().maker.userPointCount = c.count;
        // The title's two line ends, the header, the rows (the count's text
        // is its key here, without the dictionary's line end).
        EXPECT_EQ(Lines(Report(), title, next), c.rows + 3);
    }
    Device().maker.trimFlags = 0;
    const std::string none = Report();
    EXPECT_NE(none.find(title + pcore::GetDictText("REVIEW_DLG_MSG_S29") + next), std::string::npos);
}

}  // namespace
