// The OmbekVA5 clone page through the real program path: OmbekVA5.so
// loaded by the host, talking over a pseudo-terminal to a simulated
// OmbekVA5 with every trim applied, its tables full and an acquisition
// interval of 1800 s. The clone file is the newer form with this model's
// 1280-byte record: 1370 bytes exactly.
#include <algorithm>

#include "clone_e2e_fixture.h"
#include "models.h"
#include "ombekva5_device.h"

namespace pagee2e {
namespace {

constexpr size_t kHeader = CloneFileV2::kHeader, kRecord = 1280, kFile = 1370;
constexpr int kWrite = 3001, kOpenFile = 19047;

class OmbekVA5Clone : public TrimmedCloneFixture, protected CloneFileV2 {
protected:
    OmbekVA5Clone() : TrimmedCloneFixture("OmbekVA5") {}
    template <class F>
    auto Ombek(F&& f) {
        return DeviceAs<sim::OmbekVA5Device>(std::forward<F>(f));
    }
    static constexpr CloneFileV2View kView{kRecord};
    // The record without what belongs to the unit and what no step writes
    // back: the device id, the sensor limits, the temperature factors and
    // the construction codes.
    static std::string Comparable(const std::string& f) {
        return kView.Masked(f, {{16, 4}, {96, 8}, {1084, 8}, {1264, 13}});
    }
};

// The trimmed unit read and saved, the file opened and written into a
// spare of other settings: the spare reads back the same record, its
// interval included; no long tag is read or written.
TEST_P(OmbekVA5Clone, ReadSaveOpenAndWriteASpareThatReadsBackTheSame) {
    const plat::HWND page = Open(6, 3);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    const std::string source = ReadAndSave(page, "source");
    ASSERT_EQ(plat::test::FileDialogs().size(), 1u);
    EXPECT_EQ(plat::test::FileDialogs()[0].initialName, "OmbekVA5_" + std::to_string(sim::models::kOmbekVA5DeviceId));
    ASSERT_EQ(source.size(), kFile);
    EXPECT_EQ(source.substr(0, 52), Utf16("QORVAT OmbekVA5 Clone File"));
    const std::vector<int> read = Sent();
    EXPECT_EQ(std::count(read.begin(), read.end(), 20), 0);
    const auto m = Ombek([](sim::OmbekVA5Device& d) { return d.maker; });
    EXPECT_EQ(Byte(source, 1220) | Byte(source, 1221) << 8, 1800);
    EXPECT_FLOAT_EQ(LeFloat(source, 1224), m.lower1);
    EXPECT_FLOAT_EQ(LeFloat(source, 1236), m.upper2);
    EXPECT_FLOAT_EQ(LeFloat(source, 1240), m.zeroShift);
    EXPECT_EQ(source.substr(kHeader + 1244, 6), std::string(m.customUnitText.begin(), m.customUnitText.end()));
    EXPECT_EQ(Byte(source, 1257), 2);  // the ZigBee signal strength on the display
    EXPECT_EQ(Byte(source, 1276), m.installOptions[12]);
    ExpectGolden(source, "clone_ombekva5_trimmed.cf7");
    Screenshot(page, "ombekva5_clone_read");

    ClickAnswering(page, kOpenFile, {}, "source.cf7");
    EXPECT_TRUE(Boxes().empty());
    Exchange("OmbekVA5Spare");
    WriteAnswering(page, plat::IDYES);
    const std::vector<int> written = Sent();
    EXPECT_EQ(std::count(written.begin(), written.end(), 22), 0);
    const auto log = sim.Requests();
    const auto interval = std::find_if(log.begin(), log.end(), [](const auto& r) {
        return r.command == 201 && r.data.size() >= 5 && r.data[2] == 0x32;
    });
    ASSERT_NE(interval, log.end());
    EXPECT_EQ(interval->data[3], 0x07);
    EXPECT_EQ(interval->data[4], 0x08);
    EXPECT_EQ(Ombek([](sim::OmbekVA5Device& d) { return d.acquisitionIntervalS; }), 1800);
    Screenshot(page, "ombekva5_clone_written");

    const std::string spare = ReadAndSave(page, "spare");
    ASSERT_EQ(spare.size(), kFile);
    EXPECT_EQ(Comparable(spare), Comparable(source));
}

// A file of the earlier model's length or with a changed byte is refused
// and loads nothing.
TEST_P(OmbekVA5Clone, AFileOfAnotherLengthOrSumIsRefused) {
    const plat::HWND page = Open(6, 3);
    ASSERT_TRUE(page);
    const std::string good = ReadAndSave(page, "good");
    ASSERT_EQ(good.size(), kFile);
    std::string corrupt = good;
    corrupt[kHeader + 1220] ^= 0x01;
    folder.Write("CloneFiles/corrupt.cf7", corrupt);
    folder.Write("CloneFiles/short.cf7", good.substr(0, kFile - 4));
    for (const char* name : {"corrupt.cf7", "short.cf7"}) {
        SCOPED_TRACE(name);
        ClickAnswering(page, kOpenFile, {plat::IDOK}, name);
        EXPECT_EQ(Boxes(), std::vector<std::string>{plat::SafeFormat(Shown("CLONE_DLG_MSG_S11"), CloneFile(name))});
        EXPECT_EQ(Text(page, 15004), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, OmbekVA5Clone, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
