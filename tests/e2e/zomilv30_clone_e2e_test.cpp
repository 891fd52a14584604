// ZomilV30's clone file is ZomilV50's: a file the ZomilV30 plug-in saves
// (tests/data/zomilv30_clone.cf7) opens in ZomilV50 and is written into its
// flowmeter, and a file ZomilV50 saved (zomilv50_clone.cf7) opens in
// ZomilV30 and is written into the older one; each device then reads back
// the record of the file.
#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "clone_e2e_fixture.h"
#include "zomilv50_device.h"

namespace {

using pagee2e::CloneFixture;

constexpr int kWrite = 3001, kReadAndSave = 19046, kOpen = 19047, kPath = 15004;
constexpr size_t kRecordSize = 360, kDeviceIdAt = 0x04, kSoftwareRevisionAt = 0x09;

std::string Golden(const std::string& name) { return std::string(MARBOLT_TEST_DATA_DIR) + "/" + name; }

// The record of a file with the identity of its device masked: the device
// id and the software revision, which tells the two firmwares apart.
std::string Record(const std::string& file) {
    std::string r = file.substr(0, kRecordSize);
    std::fill_n(r.begin() + kDeviceIdAt, 4, '\0');
    r[kSoftwareRevisionAt] = '\0';
    return r;
}

class FlowmeterClone : public CloneFixture {
protected:
    using CloneFixture::CloneFixture;
    void SetUp() override {
        CloneFixture::SetUp();
        if (HasFatalFailure()) return;
        sim.SetTimeRunning(false);
    }
    plat::HWND OpenClone() {
        const plat::HWND page = Open(6, 1);
        EXPECT_TRUE(page && WaitFor(Settled));
        return page;
    }
    // Opens another plug-in's file, writes it into the device and reads the
    // device back into a file of its own: that file's bytes.
    std::string WriteAndReadBack(plat::HWND page, const std::string& file) {
        ClickAnswering(page, kOpen, {}, file.c_str());
        EXPECT_EQ(Text(page, kPath), file);
        ClickAnswering(page, kWrite, {plat::IDYES});
        EXPECT_EQ(Boxes(), std::vector<std::string>{Shown("CLONE_DLG_MSG_S16")});
        const std::string back = CloneFile("back.cf7");
        ClickAnswering(page, kReadAndSave, {}, back.c_str());
        return pagee2e::ReadBytes(back);
    }
};

class ZomilV30Clone : public FlowmeterClone {
protected:
    ZomilV30Clone() : FlowmeterClone("ZomilV30") {}
};

class ZomilV50OpensZomilV30 : public FlowmeterClone {
protected:
    ZomilV50OpensZomilV30() : FlowmeterClone("ZomilV50") {}
};

// ZomilV30 saves the file of its device (MARBOLT_UPDATE_GOLDEN rewrites
// the golden one), and takes ZomilV50's.
TEST_P(ZomilV30Clone, SavesItsFileAndTakesZomilV50s) {
    const plat::HWND page = OpenClone();
    ASSERT_TRUE(page);
    const std::string saved = CloneFile("v30.cf7");
    ClickAnswering(page, kReadAndSave, {}, saved.c_str());
    EXPECT_TRUE(Boxes().empty());
    const std::string bytes = pagee2e::ReadBytes(saved);
    ASSERT_EQ(bytes.size(), kRecordSize + 4);
    if (std::getenv("MARBOLT_UPDATE_GOLDEN")) std::ofstream(Golden("zomilv30_clone.cf7"), std::ios::binary) << bytes;
    EXPECT_EQ(bytes, pagee2e::ReadBytes(Golden("zomilv30_clone.cf7")));
    Screenshot(page, "zomilv30_clone");

    const std::string v50 = Golden("zomilv50_clone.cf7");
    EXPECT_EQ(Record(WriteAndReadBack(page, v50)), Record(pagee2e::ReadBytes(v50)));
}

TEST_P(ZomilV50OpensZomilV30, TheOlderFirmwaresFileIsWritten) {
    const plat::HWND page = OpenClone();
    ASSERT_TRUE(page);
    const std::string v30 = Golden("zomilv30_clone.cf7");
    EXPECT_EQ(Record(WriteAndReadBack(page, v30)), Record(pagee2e::ReadBytes(v30)));
}

INSTANTIATE_TEST_SUITE_P(Languages, ZomilV30Clone, ::testing::Values("CN", "EN"));
INSTANTIATE_TEST_SUITE_P(Languages, ZomilV50OpensZomilV30, ::testing::Values("CN", "EN"));

}  // namespace
