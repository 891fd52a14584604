// The clone page's read and write sequences against simulated transmitters
// exchanged on the line while the host stays connected: what the read puts
// into the record, what the write sends and refuses, the group choice kept
// in config.ini and the clone files opened on the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "models.h"
#include "page_sim_fixture.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "platform/ui_controls.h"
#include "platform/ui_dialog.h"
#include "plugincore/clone/clone_page.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_base.h"
#include "plugincore/page_routines.h"
#include "plugincore/plugin_interface.h"

using namespace pcore;

namespace {

float FloatAt(const std::vector<uint8_t>& d, size_t off) {
    const uint32_t bits = uint32_t(d.at(off)) << 24 | uint32_t(d.at(off + 1)) << 16 | uint32_t(d.at(off + 2)) << 8 |
                          d.at(off + 3);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

std::unique_ptr<sim::MakerHartDevice> Model(const std::string& name,
                                            const std::function<void(sim::MakerHartDevice&)>& change = {}) {
    auto device = sim::ModelRegistry::Instance().Create(name);
    std::unique_ptr<sim::MakerHartDevice> d(dynamic_cast<sim::MakerHartDevice*>(device.release()));
    if (change) change(*d);
    return d;
}

class ClonePage : public pagetest::SimPageTest {
protected:
    void SetUp() override {
        SimPageTest::SetUp();
        sim.SetTimeRunning(false);
        folder.Write("Dict/PraxoP.dct", pagetest::ReadFile(std::string(MARBOLT_APP_DIR) + "/Dict/PraxoP.dct"));
        folder.Write("config.ini", "[LANGUAGE]\nKEY=EN\n");
        LoadLanguageDictionary("PraxoP");
        savedPause_ = g_CloneStepPauseMs;
        g_CloneStepPauseMs = 0;
        g_MakerModel.storeTableWaitMs = 0;
        g_MakerModel.pointTableWaitMs = 0;
        CreatePage();
        Answer();
    }
    // The page in a module of its own, with the installed pictures.
    void CreatePage() {
        plat::ModuleResources res;
        res.dialogs.push_back(CCloneDlg::Template());
        CCloneDlg::AddResources(res);
        module_ = plat::RegisterModule("CloneTest", std::string(MARBOLT_APP_DIR) + "/Driver/00000001", std::move(res));
        g_PluginModule = module_;
        page = new CCloneDlg;
        ASSERT_TRUE(page->Create(nullptr));
        plat::ShowWindow(page->GetSafeHwnd(), plat::SW_SHOW);
    }
    void TearDown() override {
        plat::UnregisterModule(module_);  // destroys the page
        g_PluginModule = plat::kNoModule;
        g_CloneStepPauseMs = savedPause_;
        g_MakerModel = MakerModelConfig{};
        SimPageTest::TearDown();
    }

    // Forgets requests and boxes; the first box gets first, the rest OK.
    void Answer(int first = plat::IDOK) {
        sim.ClearRequests();
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(first);
        for (int i = 0; i < kQueuedAnswers; ++i) plat::test::AnswerMessageBox(plat::IDOK);
    }
    void Exchange(std::unique_ptr<sim::MakerHartDevice> d) { sim.ReplaceDevice(0, std::move(d)); }
    // Reads the device on the line into the page's record.
    void ReadSource() {
        ASSERT_EQ(page->ReadDevice(), 1);
        Answer();
    }
    plat::HWND Item(int id) const { return page->GetDlgItem(id); }
    bool Checked(int group) const {
        return plat::ButtonGetCheck(Item(CCloneDlg::kCheckIds[group])) == plat::BST_CHECKED;
    }
    void Check(std::initializer_list<int> groups) {
        for (int g = 0; g < kCloneGroupCount; ++g) plat::ButtonSetCheck(Item(CCloneDlg::kCheckIds[g]), plat::BST_UNCHECKED);
        for (int g : groups) plat::ButtonSetCheck(Item(CCloneDlg::kCheckIds[g]), plat::BST_CHECKED);
    }
    // 0 blank, 1 failed, 2 done.
    int Picture(int id) const {
        const plat::HBITMAP shown = plat::StaticGetBitmap(Item(id));
        for (int k : {0, 1, 2})
            if (shown == plat::LoadBitmap(module_, std::array{CCloneDlg::kBitmapBlank, CCloneDlg::kBitmapFailed,
                                                              CCloneDlg::kBitmapDone}[k]))
                return k;
        return -1;
    }
    // Requests of these commands since the last Answer.
    std::vector<sim::ReceivedRequest> Of(std::initializer_list<int> commands) {
        std::vector<sim::ReceivedRequest> r;
        for (const auto& q : sim.Requests())
            for (int c : commands)
                if (q.command == c) r.push_back(q);
        return r;
    }
    // Maker write sub-commands sent since the last Answer.
    std::vector<int> MakerWrites() {
        std::vector<int> subs;
        for (const auto& q : Of({201})) subs.push_back(q.data.at(2));
        return subs;
    }
    std::string Ini(const std::string& key) {
        return plat::IniReadString(folder.Dir() + "config.ini", "PraxoP_CONFIG", key, "");
    }

    CCloneDlg* page = nullptr;
    plat::ModuleId module_ = plat::kNoModule;
    uint32_t savedPause_ = 0;
};

TEST_F(ClonePage, ReadingASourceFillsTheRecordFromEveryGroup) {
    Exchange(Model("PraxoPTrimmed"));
    ASSERT_EQ(page->ReadDevice(), 1);
    const CloneRecord& r = page->Record();
    const CloneRecordLayout& l = r.Layout();
    // Every group was checked and stored as chosen.
    for (int g = 0; g < kCloneGroupCount; ++g) {
        EXPECT_EQ(r.U8(l.groupSelected + g), 1);
        EXPECT_EQ(Ini(CCloneDlg::kIniKeys[g]), "1");
        EXPECT_EQ(Picture(CCloneDlg::kReadPictureIds[g]), 2) << g;
        EXPECT_EQ(Picture(CCloneDlg::kWritePictureIds[g]), 0) << g;
        EXPECT_FALSE(plat::IsWindowVisible(Item(CCloneDlg::kProgressIds[g])));
    }
    EXPECT_EQ(r.U16(l.manufacturerId), 0x60A7);
    EXPECT_EQ(r.U16(l.deviceType), sim::models::kPraxoPDeviceType);
    EXPECT_EQ(r.U32(l.deviceId), sim::models::kPraxoPDeviceId);
    EXPECT_EQ(r.U8(l.subVersion), 2);
    EXPECT_EQ(r.U8(l.embeddedVersion), 3);
    EXPECT_EQ(r.U32(l.sensorSerial), 0x00ABCDu);
    EXPECT_EQ(r.U8(l.transferFunction), 1);
    EXPECT_FLOAT_EQ(r.F32(l.upperRangeValue), 160.0f);
    EXPECT_FLOAT_EQ(r.F32(l.damping), 1.5f);
    EXPECT_EQ(r.U32(l.finalAssemblyNumber), 0x00B00Cu);
    const std::vector<uint8_t> longTag = r.BytesAt(l.longTag, 20);
    EXPECT_EQ(std::string(longTag.begin(), longTag.end()), "PT-CLONE SOURCE UNIT");
    EXPECT_EQ(r.BytesAt(l.date, 3), (std::vector<uint8_t>{31, 12, 199}));
    EXPECT_FLOAT_EQ(r.F32(l.upperSensorLimit), 250.0f);
    EXPECT_FLOAT_EQ(r.F32At(l.currents, 0), 22.0f);
    EXPECT_FLOAT_EQ(r.F32At(l.currents, 3), 3.75f);
    EXPECT_EQ(r.U8(l.faultCurrentMode), 1);
    // Display variable, decimals, variable, decimals.
    EXPECT_EQ(r.BytesAt(l.display, 4), (std::vector<uint8_t>{3, 2, 1, 4}));
    EXPECT_FLOAT_EQ(r.F32(l.mediumDensity), 0.998f);
    EXPECT_EQ(r.U8(l.cutoffByte), 1);
    EXPECT_FLOAT_EQ(r.F32(l.cutoffValue), 1.5f);
    EXPECT_FLOAT_EQ(r.F32(l.temperatureCorrection), 0.5f);
    EXPECT_EQ(r.U8(l.temperatureSensor), 1);
    EXPECT_EQ(r.U8(l.trimFlags), 0x7F);
    EXPECT_EQ(r.U8(l.temperatureUnit), 33);
    EXPECT_EQ(r.U8(l.lineTrimCount), 5);
    EXPECT_FLOAT_EQ(r.F32At(l.lineTrimSensor, 4), 250.3f);
    EXPECT_FLOAT_EQ(r.F32At(l.lineTrimReference, 4), 250.0f);
    EXPECT_EQ(r.U8(l.tempPointCount), 3);
    EXPECT_EQ(r.U8(l.presPointCount), 4);
    EXPECT_FLOAT_EQ(r.F32At(l.tempCollected, 2), 40.1f);
    EXPECT_FLOAT_EQ(r.F32At(l.tempReference, 2), 40.0f);
    EXPECT_FLOAT_EQ(r.F32At(l.presReference, 3), 200.0f);
    EXPECT_FLOAT_EQ(r.F32At(l.presCollected, 2 * 15 + 3), 200.0f + 0.1f + 0.03f);
    EXPECT_EQ(r.U8(l.userTrimCount), 3);
    EXPECT_FLOAT_EQ(r.F32At(l.userTrimFirst, 2), 100.2f);
    EXPECT_EQ(r.U8(l.sensorGain), 2);
    EXPECT_EQ(r.U8(l.sensorType), 2);
    EXPECT_EQ(r.U8(l.sensorExcitation), 100);
    EXPECT_FLOAT_EQ(r.F32At(l.lowerTrim, 0), -99.8f);
    EXPECT_FLOAT_EQ(r.F32At(l.upperTrim, 1), 250.0f);
    EXPECT_FLOAT_EQ(r.F32(l.zeroShift), 0.25f);
    const std::vector<uint8_t> unitText = r.BytesAt(l.customUnitText, 6);
    EXPECT_EQ(std::string(unitText.begin(), unitText.end()), "inH2O ");
    EXPECT_FLOAT_EQ(r.F32(l.customUnitFactor), 0.01f);
    EXPECT_EQ(r.U8(l.squareRootMode), 1);
    EXPECT_EQ(r.U8(l.lcdTemperatureDisplay), 1);
    EXPECT_EQ(r.BytesAt(l.construction, 13), (std::vector<uint8_t>{5, 3, 4, 1, 3, 1, 1, 3, 2, 2, 3, 7, 9}));
    // The tables were read with the device's counts: 5 linearisation
    // points, 3 x 4 compensation points (3 rows, 2 groups of pressures),
    // 3 user points; with the state, version, counts, sensor and trims.
    EXPECT_EQ(Of({202}).size(), 5u + 5u + (2u + 5u) + (2u + 3u + 2u + 6u) + (2u + 3u) + 2u + 1u);
}

TEST_F(ClonePage, WritingASpareTransmitterCopiesTheRecordWhole) {
    Exchange(Model("PraxoPTrimmed"));
    ReadSource();
    const std::vector<uint8_t> source = page->Record().Bytes();
    Exchange(Model("PraxoPSpare"));
    Answer(plat::IDYES);
    ASSERT_EQ(page->WriteDevice(), 1);
    EXPECT_EQ(plat::test::MessageBoxes().size(), 1u);  // the confirmation only
    for (int g = 0; g < kCloneGroupCount; ++g) EXPECT_EQ(Picture(CCloneDlg::kWritePictureIds[g]), 2) << g;
    // The sensor limits go in kPa behind the range command's guard.
    const auto limits = Of({132});
    ASSERT_EQ(limits.size(), 1u);
    EXPECT_EQ(std::vector<uint8_t>(limits[0].data.begin(), limits[0].data.begin() + 5),
              (std::vector<uint8_t>{0xA5, 0x3C, 0, 0, 12}));
    EXPECT_FLOAT_EQ(FloatAt(limits[0].data, 5), 250.0f);
    EXPECT_FLOAT_EQ(FloatAt(limits[0].data, 9), -100.0f);
    Device([](sim::MakerHartDevice& d) {
        EXPECT_EQ(d.maker.trimFlags, 0x7F);
        EXPECT_EQ(d.maker.linePointCount, 5);
        EXPECT_EQ(d.state.tag, "PT-CLONE");
        EXPECT_EQ(d.identity.deviceId, sim::models::kPraxoPSpareDeviceId);
        return 0;
    });

    // Read back, the spare gives the same record but for the fields no
    // step writes: its own id and the two extra construction codes.
    Answer();
    ASSERT_EQ(page->ReadDevice(), 1);
    std::vector<uint8_t> back = page->Record().Bytes(), expected = source;
    const CloneRecordLayout& l = page->Record().Layout();
    EXPECT_EQ(page->Record().U32(l.deviceId), sim::models::kPraxoPSpareDeviceId);
    for (auto [offset, width] : {std::pair{l.deviceId, 4}, {l.constructionExtra, 2}}) {
        std::fill_n(back.begin() + offset, width, 0);
        std::fill_n(expected.begin() + offset, width, 0);
    }
    for (size_t i = 0; i < back.size(); ++i) EXPECT_EQ(back[i], expected[i]) << "record byte " << i;
}

// The total a read or write announces is the requests it sends: each
// group's share is what it sends, whether the source has its trims or
// none, for each group alone and all of them; a write's identity check and
// version read come before its bar.
TEST_F(ClonePage, EveryGroupsShareIsTheRequestsItSends) {
    const auto announced = [&] {
        const auto starts = ui.Of(host::kMsgProgressStart);
        return starts.empty() ? -1 : static_cast<int>(starts.back().wParam);
    };
    for (const char* source : {"PraxoPTrimmed", "PraxoP"}) {
        Exchange(Model(source));
        ASSERT_EQ(IdentifyAtPollAddress(), 1);  // the host on the source, as after connecting
        Answer();
        ui.Clear();
        ASSERT_EQ(page->ReadDevice(), 1) << source;
        EXPECT_EQ(announced(), static_cast<int>(sim.Requests().size())) << source << " read";
        Exchange(Model("PraxoPSpare"));
        for (int alone = -1; alone < kCloneGroupCount; ++alone) {
            std::vector<int> groups;
            for (int g = 0; g < kCloneGroupCount; ++g)
                if (alone < 0 || g == alone) groups.push_back(g);
            Check({});
            for (int g : groups) plat::ButtonSetCheck(Item(CCloneDlg::kCheckIds[g]), plat::BST_CHECKED);
            Answer(plat::IDYES);
            ui.Clear();
            ASSERT_EQ(page->WriteDevice(), 1) << source << " group " << alone;
            EXPECT_EQ(announced(), static_cast<int>(sim.Requests().size()) - 2) << source << " write group " << alone;
        }
    }
}

TEST_F(ClonePage, ARecordWithoutTrimsCancelsTheTargetsTrimsInOrder) {
    ReadSource();  // the plain PraxoP: no trim applied
    EXPECT_EQ(page->Record().U8(page->Record().Layout().trimFlags), 0);
    Exchange(Model("PraxoPTrimmed", [](sim::MakerHartDevice& d) { d.identity.deviceId = 0x123456; }));
    Check({kCloneLineTrim, kCloneTempTrim, kCloneUserTrim, kCloneHighLowTrim, kCloneZeroTrim});
    Answer(plat::IDYES);
    ASSERT_EQ(page->WriteDevice(), 1);
    // Each cancel reads the flags, writes them back cleared and ends.
    EXPECT_EQ(MakerWrites(), (std::vector<int>{0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF}));
    Device([](sim::MakerHartDevice& d) {
        EXPECT_EQ(d.maker.trimFlags & 0x3F, 0);
        EXPECT_EQ(d.state.tag, "PT-CLONE");  // the groups left out stay
        return 0;
    });
}

TEST_F(ClonePage, ATargetOfAnotherIdentityIsRefusedWithBothIdentities) {
    ReadSource();
    struct Case {
        const char* what;
        std::function<void(sim::MakerHartDevice&)> change;
        int type, sub;
    };
    const Case cases[] = {
        {"device type", [](sim::MakerHartDevice& d) { d.identity.deviceType = 0x60A2; }, 0x60A2, 2},
        {"sub-version", [](sim::MakerHartDevice& d) { d.maker.versions[2] = 5; }, 0x60A1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Exchange(Model("PraxoPSpare", c.change));
        Answer(plat::IDYES);
        EXPECT_EQ(page->WriteDevice(), 0);
        const auto boxes = plat::test::MessageBoxes();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].text, plat::SafeFormat(GetDictText("CLONE_DLG_MSG_S18"), 0x60A7, c.type, c.sub, 0x60A7,
                                                  0x60A1, 2));
        EXPECT_NE(boxes[1].text.find(std::to_string(c.type)), std::string::npos);
        EXPECT_EQ(boxes[1].caption, GetDictText("error"));
        // Identified and version read, nothing written.
        std::vector<int> sent;
        for (const auto& q : sim.Requests()) sent.push_back(q.command);
        EXPECT_EQ(sent, (std::vector<int>{0, 202}));
        for (int g = 0; g < kCloneGroupCount; ++g) EXPECT_EQ(Picture(CCloneDlg::kWritePictureIds[g]), 0);
    }
}

// The target's version query answered with another sub-command: its
// version was not read, so there is nothing to compare; the write stops
// with its box before anything is written, whether the target is of the
// record's sub-version or another, and a read of a source so answered ends
// as a failed read.
TEST_F(ClonePage, AVersionReplyOfAnotherSubCommandEndsTheWriteAndTheRead) {
    ReadSource();
    for (const int sub : {2, 5}) {
        SCOPED_TRACE(sub);
        Exchange(Model("PraxoPSpare",
                       [sub](sim::MakerHartDevice& d) { d.maker.versions[2] = static_cast<uint8_t>(sub); }));
        sim.InjectFault(sim::Fault(sim::FaultKind::OtherSubCommand, 1, 202));
        Answer(plat::IDYES);
        EXPECT_EQ(page->WriteDevice(), 0);
        const auto boxes = plat::test::MessageBoxes();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].text, GetDictText("CLONE_DLG_MSG_S17"));
        std::vector<int> sent;
        for (const auto& q : sim.Requests()) sent.push_back(q.command);
        EXPECT_EQ(sent, (std::vector<int>{0, 202}));
    }
    sim.InjectFault(sim::Fault(sim::FaultKind::OtherSubCommand, 1, 202));  // the trim state's
    Answer();
    EXPECT_EQ(page->ReadDevice(), 0);
}

TEST_F(ClonePage, TheWriteAsksFirstAndNeedsATransmitterAtAddressZero) {
    ReadSource();
    // No: nothing at all goes on the line, and the answer is not a failure.
    Answer(plat::IDNO);
    EXPECT_EQ(page->WriteDevice(), 1);
    EXPECT_TRUE(sim.Requests().empty());
    EXPECT_EQ(plat::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, GetDictText("CLONE_DLG_MSG_S16"));

    // A transmitter at poll address 3 only.
    Exchange(Model("PraxoPSpare", [](sim::MakerHartDevice& d) { d.state.pollAddress = 3; }));
    Answer(plat::IDYES);
    EXPECT_EQ(page->WriteDevice(), 0);
    ASSERT_EQ(plat::test::MessageBoxes().size(), 2u);
    EXPECT_EQ(plat::test::MessageBoxes()[1].text, GetDictText("CLONE_DLG_MSG_S17"));
    EXPECT_TRUE(Of({201, 35, 44, 18}).empty());

    // Nothing checked.
    Check({});
    Answer();
    EXPECT_EQ(page->WriteDevice(), 0);
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, GetDictText("CLONE_DLG_MSG_S15"));
    EXPECT_TRUE(sim.Requests().empty());
}

TEST_F(ClonePage, AFailedStepStopsTheWriteThereAndSaysSo) {
    ReadSource();
    Exchange(Model("PraxoPSpare"));
    Check({kCloneRange, kCloneBasic, kCloneInformation, kCloneAdditional});
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 47));
    Answer(plat::IDYES);
    ui.Clear();
    EXPECT_EQ(page->WriteDevice(), 0);
    EXPECT_EQ(Picture(CCloneDlg::kWritePictureIds[kCloneRange]), 2);
    EXPECT_EQ(Picture(CCloneDlg::kWritePictureIds[kCloneBasic]), 1);
    EXPECT_EQ(Picture(CCloneDlg::kWritePictureIds[kCloneInformation]), 0);
    EXPECT_EQ(Picture(CCloneDlg::kWritePictureIds[kCloneAdditional]), 0);
    EXPECT_TRUE(Of({18, 19, 17, 22, 129, 238}).empty());
    // The basic step got as far as the damping.
    EXPECT_EQ(Of({35}).size(), 2u);
    EXPECT_EQ(Of({34}).size(), 1u);
    ASSERT_EQ(plat::test::MessageBoxes().size(), 2u);
    EXPECT_EQ(plat::test::MessageBoxes()[1].text, GetDictText("send_failed"));
    // The bar stays at the steps made (never filled), emptied after the box.
    const auto starts = ui.Of(host::kMsgProgressStart);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_LT(ui.Of(host::kMsgProgressStep).size(), starts[0].wParam);
    for (const auto& set : ui.Of(host::kMsgProgressSetStep)) EXPECT_EQ(set.wParam, 0u);
}

TEST_F(ClonePage, OnlyGroupsOfACompleteReadOrAnOpenedFileAreWritten) {
    // Nothing read: the range group is refused before any traffic.
    Check({kCloneRange});
    EXPECT_EQ(page->WriteTransmitter(), 0);
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, GetDictText("CLONE_DLG_MSG_S1"));
    EXPECT_TRUE(sim.Requests().empty());

    // A complete read, then one that stops at the basic settings: the
    // range shows done again, but the record is still the first read's.
    ReadSource();
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 162));
    EXPECT_EQ(page->ReadDevice(), 0);
    EXPECT_EQ(Picture(CCloneDlg::kReadPictureIds[kCloneRange]), 2);
    EXPECT_EQ(Picture(CCloneDlg::kReadPictureIds[kCloneBasic]), 1);
    EXPECT_EQ(Picture(CCloneDlg::kReadPictureIds[kCloneInformation]), 0);
    Check({kCloneRange});
    Answer();
    EXPECT_EQ(page->WriteTransmitter(), 0);
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, GetDictText("CLONE_DLG_MSG_S1"));
    EXPECT_TRUE(sim.Requests().empty());

    // A clone file brings a whole record: its groups may be written.
    const std::string path = folder.Dir() + "unit.cf7";
    ASSERT_EQ(page->SaveCloneFile(path), 1);
    ASSERT_EQ(page->OpenCloneFile(path), 1);
    Answer(plat::IDNO);  // the question shows the precondition passed
    EXPECT_EQ(page->WriteTransmitter(), 1);
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, GetDictText("CLONE_DLG_MSG_S16"));
}

TEST_F(ClonePage, OpeningAFileSetsTheGroupsAndARejectedOneChangesNothing) {
    ReadSource();
    CloneRecord file(kPraxoPCloneLayout);
    file.SetU8(0, 1);
    file.SetU8(1, 1);
    file.SetU8(file.Layout().rangeUnit, 7);
    const std::string good = folder.Dir() + "good.cf7";
    ASSERT_TRUE(pcore::SaveCloneFile(good, file, CloneSaveTime::Now()));
    ASSERT_EQ(page->OpenCloneFile(good), 1);
    EXPECT_EQ(page->Record().Bytes(), file.Bytes());

    // Rejected files: corrupt, short, empty, missing; each keeps the record.
    std::string bytes = pagetest::ReadFile(good);
    bytes[7 + 29] = 8;
    folder.Write("corrupt.cf7", bytes);
    folder.Write("short.cf7", bytes.substr(0, 1310));
    folder.Write("empty.cf7", "");
    const std::pair<const char*, const char*> rejected[] = {{"corrupt.cf7", "CLONE_DLG_MSG_S11"},
                                                           {"short.cf7", "CLONE_DLG_MSG_S11"},
                                                           {"empty.cf7", "CLONE_DLG_MSG_S11"},
                                                           {"missing.cf7", "CLONE_DLG_MSG_S10"}};
    for (auto [name, key] : rejected) {
        Answer();
        const std::string path = folder.Dir() + name;
        EXPECT_EQ(page->OpenCloneFile(path), 0) << name;
        EXPECT_EQ(plat::test::MessageBoxes().at(0).text, plat::SafeFormat(GetDictText(key), path)) << name;
        EXPECT_NE(plat::test::MessageBoxes().at(0).text.find(path), std::string::npos);
        EXPECT_EQ(page->Record().Bytes(), file.Bytes()) << name;
    }
    // A save that cannot be written says so and keeps the record.
    Answer();
    const std::string blocked = folder.Dir() + "no-such-folder/x.cf7";
    EXPECT_EQ(page->SaveCloneFile(blocked), 0);
    EXPECT_EQ(plat::test::MessageBoxes().at(0).text, plat::SafeFormat(GetDictText("CLONE_DLG_MSG_S10"), blocked));
}

TEST_F(ClonePage, CountsFromAFileNeverReachPastTheRecordsTables) {
    ReadSource();
    CloneRecord r = page->Record();
    const CloneRecordLayout& l = r.Layout();
    r.SetU8(l.trimFlags, TrimFlags::kLinearisation | TrimFlags::kTempCompensation);
    r.SetU8(l.lineTrimCount, 20);
    for (int i = 0; i < 15; ++i) {
        r.SetF32At(l.lineTrimSensor, i, 10.0f * i + 0.5f);
        r.SetF32At(l.lineTrimReference, i, 10.0f * i);
    }
    r.SetU8(l.tempPointCount, 12);
    r.SetU8(l.presPointCount, 15);
    const std::string path = folder.Dir() + "counts.cf7";
    ASSERT_TRUE(pcore::SaveCloneFile(path, r, CloneSaveTime::Now()));
    ASSERT_EQ(page->OpenCloneFile(path), 1);
    Check({kCloneLineTrim, kCloneTempTrim});
    Answer(plat::IDYES);
    EXPECT_EQ(page->WriteDevice(), 0);
    // A count of 20 writes the 15 points the record holds ...
    const std::vector<int> subs = MakerWrites();
    EXPECT_EQ(std::count(subs.begin(), subs.end(), 0x04), 15);
    for (const auto& q : Of({201}))
        if (q.data.at(2) == 0x02) { EXPECT_EQ(q.data.at(3), 15); }
    EXPECT_EQ(Picture(CCloneDlg::kWritePictureIds[kCloneLineTrim]), 2);
    // ... and 12 temperatures refuse the compensation before it is sent.
    EXPECT_EQ(std::count(subs.begin(), subs.end(), 0x01), 0);
    EXPECT_EQ(std::count(subs.begin(), subs.end(), 0x0B), 0);
    EXPECT_EQ(Picture(CCloneDlg::kWritePictureIds[kCloneTempTrim]), 1);
    EXPECT_EQ(plat::test::MessageBoxes().back().text,
              plat::SafeFormat(GetDictText("CLONE_DLG_MSG_TABLE_INVALID"), GetDictText("CLONE_DLG_STATIC_S4")));
}

TEST_F(ClonePage, TheOpenButtonTakesTheGroupsFromTheFile) {
    CloneRecord file(kPraxoPCloneLayout);
    file.SetU8(kCloneRange, 1);
    file.SetU8(kCloneSensor, 1);
    const std::string path = folder.Dir() + "two.cf7";
    ASSERT_TRUE(pcore::SaveCloneFile(path, file, CloneSaveTime::Now()));
    Check({kCloneBasic, kCloneAdditional});
    plat::test::AnswerFileDialog(path);
    page->OpenFile();
    const auto dialogs = plat::test::FileDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].open);
    EXPECT_EQ(dialogs[0].defaultExt, "cf7");
    EXPECT_EQ(dialogs[0].filter, "*.cf7|*.cf7|*.cf7|*.cf7||");
    for (int g = 0; g < kCloneGroupCount; ++g) {
        EXPECT_EQ(Checked(g), g < 2) << g;
        EXPECT_EQ(Picture(CCloneDlg::kReadPictureIds[g]), g < 2 ? 2 : 0) << g;
    }
    EXPECT_EQ(plat::GetWindowText(Item(CCloneDlg::kIdFilePath)), path);
    EXPECT_TRUE(plat::IsWindowEnabled(Item(CCloneDlg::kIdWrite)));
    EXPECT_EQ(Ini("BASIC"), "");  // the file's choice is not stored
    // The unchecked groups do not hold the write back.
    Answer(plat::IDNO);
    EXPECT_EQ(page->WriteTransmitter(), 1);
    EXPECT_EQ(plat::test::MessageBoxes().at(0).text, GetDictText("CLONE_DLG_MSG_S16"));
}

TEST_F(ClonePage, CancellingTheSaveDialogReadsNothing) {
    plat::test::CancelFileDialog();
    EXPECT_EQ(page->ReadAndSaveFile(), 0);
    EXPECT_TRUE(sim.Requests().empty());
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

TEST_F(ClonePage, TheGroupChoiceIsKeptPerGroupInConfigIni) {
    // Stored states: only exactly 1 checks a box.
    folder.Write("config.ini", "[LANGUAGE]\nKEY=EN\n[PraxoP_CONFIG]\nRANGE=1\nSENSOR=2\nLINETRIM=x\nSELFFUNC= 1 \n");
    plat::UnregisterModule(module_);
    CreatePage();
    EXPECT_EQ(page->ConfigPath(), folder.Dir() + "config.ini");
    for (int g = 0; g < kCloneGroupCount; ++g) EXPECT_EQ(Checked(g), g == kCloneRange || g == kCloneAdditional) << g;

    // A click on a box stores its own key; a click on a label toggles the
    // box without storing it, and only while the box is enabled.
    plat::test::Click(Item(CCloneDlg::kCheckIds[kCloneZeroTrim]));
    plat::test::Settle();
    EXPECT_EQ(Ini("ZEROTRIM"), "1");
    plat::test::Click(Item(CCloneDlg::kCheckIds[kCloneRange]));
    plat::test::Settle();
    EXPECT_EQ(Ini("RANGE"), "0");
    plat::test::Click(Item(CCloneDlg::kLabelIds[kCloneTempTrim]));
    plat::test::Settle();
    EXPECT_TRUE(Checked(kCloneTempTrim));
    EXPECT_EQ(Ini("TEMPTRIM"), "");
    plat::EnableWindow(Item(CCloneDlg::kCheckIds[kCloneSensor]), false);
    plat::test::Click(Item(CCloneDlg::kLabelIds[kCloneSensor]));
    plat::test::Settle();
    EXPECT_FALSE(Checked(kCloneSensor));
    // Select all checks and stores every group.
    plat::test::Click(Item(CCloneDlg::kIdSelectAll));
    plat::test::Settle();
    for (int g = 0; g < kCloneGroupCount; ++g) EXPECT_EQ(Ini(CCloneDlg::kIniKeys[g]), "1") << g;
}

TEST_F(ClonePage, EnteringThePageReadsOnlyWhatIsStale) {
    g_DeviceData.MarkAllStale();
    ASSERT_EQ(page->ReadSettings(), 1);
    std::vector<int> sent, subs;
    for (const auto& q : sim.Requests()) {
        sent.push_back(q.command);
        if (q.command == 202) subs.push_back(q.data.at(2));
    }
    EXPECT_EQ(sent, (std::vector<int>{15, 0, 202, 202, 202, 202, 202}));
    EXPECT_EQ(subs, (std::vector<int>{0xFF, 0x00, 0x02, 0x01, 0x03}));
    Answer();
    ASSERT_EQ(page->ReadSettings(), 1);
    EXPECT_TRUE(sim.Requests().empty());
}

}  // namespace
