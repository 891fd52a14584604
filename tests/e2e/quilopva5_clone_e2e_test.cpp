// The QuiloPVA5 and BexlonTPVA5 clone pages through the real program path:
// the plug-in loaded by the host, talking over a pseudo-terminal to a
// simulated unit with every trim applied and its tables full. QuiloPVA5's
// 1292-byte record carries the polynomial's coefficients (file 1382
// bytes), BexlonTPVA5's 1280-byte record its one-byte interval (file 1370).
#include <algorithm>

#include "clone_e2e_fixture.h"
#include "models.h"
#include "ombekva5_device.h"
#include "quilopva5_device.h"

namespace pagee2e {
namespace {

constexpr size_t kHeader = CloneFileV2::kHeader;
constexpr int kWrite = 3001, kOpenFile = 19047;

class PVA5VariantClone : public TrimmedCloneFixture, protected CloneFileV2 {
protected:
    using TrimmedCloneFixture::TrimmedCloneFixture;
    // Where the first request of a command (with a first data byte) went out.
    static long IndexOf(const std::vector<sim::ReceivedRequest>& log, int command, int first = -1) {
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i].command == command && (first < 0 || (!log[i].data.empty() && log[i].data[0] == first)))
                return static_cast<long>(i);
        return -1;
    }
};

class QuiloPVA5Clone : public PVA5VariantClone {
protected:
    QuiloPVA5Clone() : PVA5VariantClone("QuiloPVA5") {}
    static constexpr size_t kRecord = 1292, kFile = 1382;
    static constexpr CloneFileV2View kView{kRecord};
    // The record without what belongs to the unit and what no step writes
    // back: the device id, the sensor limits, the temperature factors and
    // the construction codes.
    static std::string Comparable(const std::string& f) {
        return kView.Masked(f, {{16, 4}, {96, 8}, {1084, 8}, {1276, 13}});
    }
};

class BexlonTPVA5Clone : public PVA5VariantClone {
protected:
    BexlonTPVA5Clone() : PVA5VariantClone("BexlonTPVA5") {}
    static constexpr size_t kRecord = 1280, kFile = 1370;
    static constexpr CloneFileV2View kView{kRecord};
    static std::string Comparable(const std::string& f) {
        return kView.Masked(f, {{16, 4}, {96, 8}, {1084, 8}, {1264, 13}});
    }
};

// The unit on the polynomial read and saved, the file opened and written
// into a linear spare: the coefficients go in one 238 between the
// square-root mode and the fault current, and the spare reads back the
// same record.
TEST_P(QuiloPVA5Clone, TheCoefficientsTravelInTheRecordAndInOne238) {
    const plat::HWND page = Open(6, 2);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    const std::string source = ReadAndSave(page, "source");
    ASSERT_EQ(plat::test::FileDialogs().size(), 1u);
    EXPECT_EQ(plat::test::FileDialogs()[0].initialName,
              "PraxoT2NVA5_" + std::to_string(sim::models::kQuiloPVA5DeviceId));
    ASSERT_EQ(source.size(), kFile);
    EXPECT_EQ(source.substr(0, 52), Utf16("QORVAT PraxoT2NVA5 Clone F"));
    const std::vector<int> read = Sent();
    EXPECT_EQ(std::count(read.begin(), read.end(), 20), 0);  // no long tag
    const float expected[] = {1.0f, 0.2f, -2.0f, 0.0f};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(LeFloat(source, 1252 + 4 * i), expected[i]) << i;
    EXPECT_EQ(Byte(source, 28), 210);
    const auto m = DeviceAs<sim::QuiloPVA5Device>([](sim::QuiloPVA5Device& d) { return d.maker; });
    EXPECT_EQ(Byte(source, 1268), m.settings.at(12).first);
    EXPECT_EQ(Byte(source, 1269), m.settings.at(13).first);
    EXPECT_EQ(Byte(source, 1276), m.installOptions[0]);
    EXPECT_EQ(Byte(source, 1288), m.installOptions[12]);
    for (size_t at : {1271u, 1289u, 1290u, 1291u}) EXPECT_EQ(Byte(source, at), 0) << at;
    ExpectGolden(source, "clone_quilopva5_trimmed.cf7");
    Screenshot(page, "quilopva5_clone_read");

    ClickAnswering(page, kOpenFile, {}, "source.cf7");
    EXPECT_TRUE(Boxes().empty());
    Exchange("QuiloPVA5Spare");
    WriteAnswering(page, plat::IDYES);
    const auto log = sim.Requests();
    const long sqrt = IndexOf(log, 167, 12), block = IndexOf(log, 238, 0x7E), fault = IndexOf(log, 163);
    ASSERT_GE(block, 0);
    EXPECT_EQ(sqrt + 1, block);
    EXPECT_EQ(block + 1, fault);
    EXPECT_EQ(log[static_cast<size_t>(block)].data.size(), 18u);
    EXPECT_EQ(log[static_cast<size_t>(block)].data[1], 0x5C);
    const auto a = DeviceAs<sim::QuiloPVA5Device>([](sim::QuiloPVA5Device& d) { return d.coefficients; });
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(a[static_cast<size_t>(i)], expected[i]) << i;
    Screenshot(page, "quilopva5_clone_written");

    const std::string spare = ReadAndSave(page, "spare");
    ASSERT_EQ(spare.size(), kFile);
    EXPECT_EQ(Comparable(spare), Comparable(source));
}

TEST_P(QuiloPVA5Clone, AFileOfAnotherLengthOrSumIsRefused) {
    const plat::HWND page = Open(6, 2);
    ASSERT_TRUE(page);
    const std::string good = ReadAndSave(page, "good");
    ASSERT_EQ(good.size(), kFile);
    std::string corrupt = good;
    corrupt[kHeader + 1256] ^= 0x01;
    folder.Write("CloneFiles/corrupt.cf7", corrupt);
    // A PraxoT2PVA5 file of the same unit is 16 bytes shorter.
    folder.Write("CloneFiles/short.cf7", good.substr(0, kFile - 16));
    for (const char* name : {"corrupt.cf7", "short.cf7"}) {
        SCOPED_TRACE(name);
        ClickAnswering(page, kOpenFile, {plat::IDOK}, name);
        EXPECT_EQ(Boxes(), std::vector<std::string>{plat::SafeFormat(Shown("CLONE_DLG_MSG_S11"), CloneFile(name))});
        EXPECT_EQ(Text(page, 15004), "");
    }
}

// BexlonTPVA5: the interval as one byte at 1220 (1221 stays zero), written
// back as one byte.
TEST_P(BexlonTPVA5Clone, TheIntervalTravelsAsOneByte) {
    const plat::HWND page = Open(6, 2);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    const std::string source = ReadAndSave(page, "source");
    EXPECT_EQ(plat::test::FileDialogs()[0].initialName,
              "BexlonTPVA5_" + std::to_string(sim::models::kBexlonTPVA5DeviceId));
    ASSERT_EQ(source.size(), kFile);
    EXPECT_EQ(source.substr(0, 52), Utf16("QORVAT BexlonTPVA5 Clone F"));
    EXPECT_EQ(Byte(source, 1220), 200);
    EXPECT_EQ(Byte(source, 1221), 0);
    EXPECT_EQ(Byte(source, 1257), 1);  // the sensor temperature on the display
    ExpectGolden(source, "clone_bexlontpva5_trimmed.cf7");
    const std::vector<int> read = Sent();
    EXPECT_EQ(std::count(read.begin(), read.end(), 20), 0);

    ClickAnswering(page, kOpenFile, {}, "source.cf7");
    EXPECT_TRUE(Boxes().empty());
    Exchange("BexlonTPVA5Spare");
    WriteAnswering(page, plat::IDYES);
    const auto log = sim.Requests();
    const auto interval = std::find_if(log.begin(), log.end(), [](const auto& r) {
        return r.command == 201 && r.data.size() >= 5 && r.data[2] == 0x32;
    });
    ASSERT_NE(interval, log.end());
    EXPECT_EQ(interval->data[3], 200);
    EXPECT_EQ(interval->data[4], 0);
    EXPECT_EQ(DeviceAs<sim::OmbekVA5Device>([](sim::OmbekVA5Device& d) { return d.acquisitionIntervalS; }), 200);
    Screenshot(page, "bexlontpva5_clone_written");

    const std::string spare = ReadAndSave(page, "spare");
    ASSERT_EQ(spare.size(), kFile);
    EXPECT_EQ(Comparable(spare), Comparable(source));
}

INSTANTIATE_TEST_SUITE_P(Languages, QuiloPVA5Clone, ::testing::Values("CN", "EN"));
INSTANTIATE_TEST_SUITE_P(Languages, BexlonTPVA5Clone, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
