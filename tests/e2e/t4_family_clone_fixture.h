// The clone page of the PraxoT4 family through the real program path: the
// model's plug-in loaded by the host, talking over a pseudo-terminal to
// simulated transmitters of the model that are exchanged on the line as on
// the bench. The models differ in their record (size and the offsets of the
// fields checked here, given as the record's layout states them) and in the
// groups their write sends; the checks are the same.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "clone_e2e_fixture.h"
#include "models.h"
#include "praxot4_device.h"

namespace pagee2e {

// One model of the family as its clone file shows it.
struct T4FamilyCloneCase {
    const char* model;  // plug-in and simulated device; "<model>Trimmed" and "<model>Spare" are its bench units
    const char* shot;   // screenshot prefix
    const char* golden;  // the file of "<model>Trimmed", save time zero, in the test data
    size_t record;
    uint16_t deviceType;
    uint8_t version3;
    uint32_t deviceId, spareDeviceId;
    // Record offsets.
    size_t trimFlags, cutoffMode, cutoffValue, optionFlags, lcdTemperature, lineCount, tempFactors,
        constructionExtra;
    int linePoints, userPoints, pressurePoints;  // the source's tables
    bool sensorFrontEnd;  // the sensor group writes sub-commands 0x40-0x44 and the additional group 0xC0
    size_t otherModelFile;  // length of another model's clone file
    bool pressureDirection = true;  // with a sensor front end: the additional group writes 0xC0
};

class T4FamilyClone : public CloneFixture {
protected:
    explicit T4FamilyClone(const T4FamilyCloneCase& c) : CloneFixture(c.model), case_(c) {}
    void SetUp() override {
        CloneFixture::SetUp();
        if (HasFatalFailure()) return;
        sim.SetTimeRunning(false);
        Exchange(std::string(case_.model) + "Trimmed");
    }
    void Exchange(const std::string& model) { CloneFixture::Exchange(sim::ModelRegistry::Instance().Create(model)); }
    template <class F>
    auto T4(F&& f) {
        return DeviceAs<sim::PraxoT4Device>(std::forward<F>(f));
    }

    static uint32_t Le32(const std::string& f, size_t at) { return filebytes::Le32(f, at); }
    static float LeFloat(const std::string& f, size_t at) { return filebytes::LeFloat(f, at); }
    static uint8_t Byte(const std::string& f, size_t at) { return filebytes::Byte(f, at); }
    uint32_t Sum(const std::string& f) const { return filebytes::ByteSum(f, 0, case_.record); }
    // Without the save time, the device id, the temperature factors and the
    // construction codes no step writes, and the sum over those.
    std::string Comparable(std::string f) const {
        std::fill_n(f.begin(), 7, '\0');
        std::fill_n(f.begin() + kDeviceId, 4, '\0');
        std::fill_n(f.begin() + static_cast<long>(case_.tempFactors), 8, '\0');
        f.at(case_.constructionExtra) = f.at(case_.constructionExtra + 1) = 0;
        return f.substr(0, case_.record);
    }
    // 201 requests by sub-command since the write began.
    size_t MakerWrites(uint8_t low, uint8_t high) {
        size_t n = 0;
        const auto log = sim.Requests();
        for (size_t i = before_; i < log.size(); ++i)
            if (log[i].command == 201 && log[i].data.size() > 2 && log[i].data[2] >= low && log[i].data[2] <= high) ++n;
        return n;
    }

    // The model's own checks of the trimmed unit's file.
    virtual void CheckSourceRecord(const std::string&) {}

    // Read and save the trimmed unit, open the file, write it into the spare
    // and read the spare back: the same record but for the unit's own bytes.
    void ReadSaveOpenAndWriteASpare() {
        const T4FamilyCloneCase& c = case_;
        const size_t file = c.record + 4;
        const plat::HWND page = Open(7, 2);
        ASSERT_TRUE(page);
        ASSERT_TRUE(WaitFor(Settled));

        ClickAnswering(page, kReadAndSave, {}, "source");
        EXPECT_TRUE(Boxes().empty());
        ASSERT_EQ(plat::test::FileDialogs().size(), 1u);
        EXPECT_EQ(plat::test::FileDialogs()[0].initialName, "Transmitter_" + std::to_string(c.deviceId));
        const std::string source = ReadBytes(CloneFile("source.cf7"));
        ASSERT_EQ(source.size(), file);
        EXPECT_EQ(Le32(source, c.record), Sum(source));
        // The save time inside the record, the year little-endian.
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        EXPECT_EQ(Byte(source, 0) | Byte(source, 1) << 8, tm.tm_year + 1900);
        EXPECT_EQ(std::string(source.begin() + 7, source.begin() + 17), std::string(10, '\1'));
        EXPECT_EQ(Byte(source, 20) | Byte(source, 21) << 8, c.deviceType);
        EXPECT_EQ(Byte(source, 28), c.version3);
        EXPECT_EQ(Le32(source, kDeviceId), c.deviceId);
        EXPECT_EQ(Byte(source, c.trimFlags), 0x7F);
        EXPECT_EQ(Byte(source, c.trimFlags + 1), 0x90);
        EXPECT_EQ(Byte(source, c.lineCount), c.linePoints);
        EXPECT_EQ(Byte(source, c.cutoffMode), 6);
        EXPECT_FLOAT_EQ(LeFloat(source, c.cutoffValue), 1.5f);
        EXPECT_FLOAT_EQ(LeFloat(source, 152), 0.998f);  // medium density
        EXPECT_EQ(Byte(source, c.optionFlags), 0x10);
        EXPECT_EQ(Byte(source, c.lcdTemperature), 1);
        EXPECT_EQ(source.substr(101, 20), "PT-CLONE SOURCE UNIT");
        // The file of this fixed device, byte by byte but for the save time.
        const std::string golden = std::string(MARBOLT_TEST_DATA_DIR) + "/" + c.golden;
        std::string masked = source;
        std::fill_n(masked.begin(), 7, '\0');
        if (std::getenv("MARBOLT_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << masked;
        EXPECT_EQ(masked.substr(0, c.record), ReadBytes(golden).substr(0, c.record));
        CheckSourceRecord(source);
        Screenshot(page, std::string(c.shot) + "_clone_read");

        ClickAnswering(page, kOpenFile, {}, "source.cf7");
        EXPECT_TRUE(Boxes().empty());
        EXPECT_EQ(Text(page, kPath), CloneFile("source.cf7"));
        Exchange(std::string(c.model) + "Spare");
        WriteAnswering(page, plat::IDYES);
        const std::vector<int> sent = CommandsSince(before_);
        // The range group: serial number before the limits; the additional group's 238 layouts.
        const auto at = [&](int command) { return std::find(sent.begin(), sent.end(), command) - sent.begin(); };
        const auto count = [&](int command) { return std::count(sent.begin(), sent.end(), command); };
        EXPECT_LT(at(49), at(132));
        EXPECT_EQ(count(238), 2);
        EXPECT_EQ(count(185), 1);
        for (int absent : {166, 167, 155, 53}) EXPECT_EQ(count(absent), 0) << absent;
        // Without a sensor front end the sensor group puts back the range alone.
        EXPECT_EQ(MakerWrites(0x40, 0x44), c.sensorFrontEnd ? 4u : 0u);
        EXPECT_EQ(MakerWrites(0xC0, 0xC0), c.sensorFrontEnd && c.pressureDirection ? 1u : 0u);
        T4([&](sim::PraxoT4Device& d) {
            EXPECT_EQ(d.identity.deviceId, c.spareDeviceId);
            EXPECT_EQ(d.maker.trimFlags & 0x3F, 0x3F);
            EXPECT_EQ(d.maker.linePointCount, c.linePoints);
            EXPECT_EQ(d.maker.userPointCount, c.userPoints);
            EXPECT_EQ(d.maker.pressurePointCount, c.pressurePoints);
            EXPECT_EQ(d.t4.optionFlags, 0x10);
            EXPECT_EQ(d.t4.cutoffMode, 6);
            EXPECT_FLOAT_EQ(d.t4.mediumDensity, 0.998f);
            EXPECT_EQ(d.maker.trimDirections & 0x90, 0x90);
            EXPECT_EQ(d.state.longTag.substr(0, 20), "PT-CLONE SOURCE UNIT");
            return 0;
        });
        Screenshot(page, std::string(c.shot) + "_clone_written");

        ClickAnswering(page, kReadAndSave, {}, "spare.cf7");
        EXPECT_TRUE(Boxes().empty());
        const std::string spare = ReadBytes(CloneFile("spare.cf7"));
        ASSERT_EQ(spare.size(), file);
        EXPECT_EQ(Comparable(spare), Comparable(source));
        EXPECT_EQ(Le32(spare, kDeviceId), c.spareDeviceId);
    }

    // A file whose sum is off, one of another model's length and a short
    // one are refused with the path and leave the page as it was; a
    // transmitter of another model is refused before anything is written.
    void RefusesCorruptAndOtherModelsFiles() {
        const T4FamilyCloneCase& c = case_;
        const size_t file = c.record + 4;
        const plat::HWND page = Open(7, 2);
        ASSERT_TRUE(page);
        ClickAnswering(page, kReadAndSave, {}, "good");
        const std::string good = ReadBytes(CloneFile("good.cf7"));
        ASSERT_EQ(good.size(), file);
        std::string corrupt = good;
        corrupt[40] ^= 0x01;
        folder.Write("CloneFiles/corrupt.cf7", corrupt);
        // Another model's length, its first bytes a sound file of this model.
        folder.Write("CloneFiles/other.cf7", good + std::string(c.otherModelFile - file, '\0'));
        folder.Write("CloneFiles/short.cf7", good.substr(0, file - 1));
        for (const char* name : {"corrupt.cf7", "other.cf7", "short.cf7"}) {
            SCOPED_TRACE(name);
            ClickAnswering(page, kOpenFile, {plat::IDOK}, name);
            EXPECT_EQ(Boxes(), std::vector<std::string>{plat::SafeFormat(Shown("CLONE_DLG_MSG_S11"), CloneFile(name))});
            EXPECT_EQ(Text(page, kPath), "");
            EXPECT_TRUE(CommandsSince(before_).empty());
        }
        // A PraxoP on the line is not this record's device: refused before any write.
        sim.ReplaceDevice(0, sim::ModelRegistry::Instance().Create("PraxoP"));
        ClickAnswering(page, kWrite, {plat::IDYES, plat::IDOK});
        ASSERT_EQ(Boxes().size(), 2u);
        EXPECT_EQ(CommandsSince(before_), (std::vector<int>{0, 202}));
        // The record is still the one read: its identity is this model's.
        const int maker = marbolt::maker::kOwnManufacturer, praxop = sim::models::kPraxoPDeviceType;
        EXPECT_EQ(Boxes()[1], plat::SafeFormat(Shown("CLONE_DLG_MSG_S18"), maker, praxop, 2, maker,
                                               static_cast<int>(c.deviceType), static_cast<int>(c.version3)));
    }

    static constexpr int kWrite = 3001, kReadAndSave = 19046, kOpenFile = 19047, kPath = 15004;
    static constexpr size_t kDeviceId = 24;
    const T4FamilyCloneCase& case_;
};

}  // namespace pagee2e
