// The Soreb_UNICODE zero trim page against the simulated float
// transmitter: the PV zero and both cancels in flow and level mode, the
// migration to a typed level in level mode, and the refusals made before
// anything is sent.
#include "box_texts.h"
#include "soreb_fixture.h"

namespace pagee2e {
namespace {

constexpr int kPvZero = 19044, kCancelZero = 19045, kCancelMigration = 2016, kRead = 12069, kWrite = 12068;
constexpr int kLevel = 19007, kMigration = 19010, kZeroState = 19012;
using Bytes = sim::Bytes;

class SorebZeroTrim : public SorebPageTest {
protected:
    explicit SorebZeroTrim(bool level = false) : SorebPageTest(level) {}
    uint8_t Flags() {
        return Soreb([](sim::SorebDevice& d) { return d.maker.trimFlags; });
    }
    static Bytes Padded(Bytes b) {
        b.resize(20, 0);
        return b;
    }
    // PV zero, then each cancel; both cancels send the same.
    void ZeroAndCancel(plat::HWND page, int cancel) {
        plat::test::AnswerMessageBox(plat::IDYES);
        EXPECT_EQ(ClickAndSettle(page, kPvZero), (std::vector<int>{43, 202, 202}));
        EXPECT_TRUE(Flags() & 0x20);
        EXPECT_EQ(Text(page, kZeroState), Dict("trimed"));
        plat::test::AnswerMessageBox(plat::IDNO);
        EXPECT_TRUE(ClickAndSettle(page, cancel).empty());
        const uint8_t others = Flags() & static_cast<uint8_t>(~0x20);
        const uint8_t functions = Soreb([](sim::SorebDevice& d) { return d.maker.trimDirections; });
        plat::test::AnswerMessageBox(plat::IDYES);
        const size_t from = sim.Requests().size();
        EXPECT_EQ(ClickAndSettle(page, cancel), (std::vector<int>{201, 202, 201, 201, 202}));
        const std::vector<Bytes> writes = AllData(from, 201);
        ASSERT_EQ(writes.size(), 3u);
        EXPECT_EQ(writes[0], Padded(Guarded({0x09, 0, 0, 0, 0, 0, 0, 0})));
        EXPECT_EQ(writes[1], Padded(Guarded({0x00, others, functions})));
        EXPECT_EQ(writes[2], Padded(Guarded({0xFF})));
        EXPECT_FALSE(Flags() & 0x20);
        EXPECT_EQ(Text(page, kZeroState), Dict("not_trimed"));
    }
    // A cancel whose flags read is refused, or answered without the flags,
    // sends no flag write (nothing built from an earlier read) and says so
    // (a refusal with its response code after the page's text).
    void CancelWithoutFlags(plat::HWND page, int cancel) {
        for (const sim::FaultKind fault : {sim::FaultKind::Refuse, sim::FaultKind::NoData}) {
            plat::test::AnswerMessageBox(plat::IDYES);
            ClickAndSettle(page, kPvZero);
            const uint8_t before = Flags();
            sim.InjectFault(sim::Fault::OnData(fault, 1, 202, Guarded({0x00})));
            plat::test::AnswerMessageBox(plat::IDYES);
            plat::test::AnswerMessageBox(plat::IDOK);
            EXPECT_EQ(ClickAndSettle(page, cancel), (std::vector<int>{201, 202})) << static_cast<int>(fault);
            const std::string refused =
                fault == sim::FaultKind::Refuse
                    ? "\n" + e2e::RefusedText(std::string(MARBOLT_APP_DIR) + "/", GetParam(), 7, "in_write_protect_mode")
                    : std::string();
            EXPECT_EQ(LastBoxText(), Dict("DIALOG4_MSG_S3") + refused);
            EXPECT_EQ(Flags(), before);
            EXPECT_TRUE(Flags() & 0x20);
        }
    }
};

TEST_P(SorebZeroTrim, FlowShowsThePvZeroAlone) {
    size_t from = sim.Requests().size();
    const plat::HWND page = Open(2, 0);
    ASSERT_TRUE(page);
    std::vector<int> sent = CommandsSince(from);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), 169);
    EXPECT_EQ(sent.back(), 202);
    EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(page, kPvZero)));
    for (int id : {kLevel, kMigration, kCancelMigration, kWrite})
        EXPECT_FALSE(plat::IsWindowVisible(plat::GetDlgItem(page, id))) << id;
    Screenshot(page, "soreb_zero_trim_page");
    ZeroAndCancel(page, kCancelZero);

    CancelWithoutFlags(page, kCancelZero);
}

class SorebLevelZeroTrim : public SorebZeroTrim {
protected:
    SorebLevelZeroTrim() : SorebZeroTrim(true) {}
};

TEST_P(SorebLevelZeroTrim, MigratesToTheTypedLevel) {
    const plat::HWND page = Open(2, 0);
    ASSERT_TRUE(page);
    for (int id : {kLevel, kMigration, kCancelMigration, kWrite})
        EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(page, id))) << id;
    EXPECT_EQ(Text(page, kMigration), "");
    Screenshot(page, "soreb_zero_trim_page_level");
    ZeroAndCancel(page, kCancelMigration);
    CancelWithoutFlags(page, kCancelMigration);

    // Empty, or not a number: refused before anything is sent.
    for (const char* typed : {"", "abc", "1.2.5"}) {
        Type(page, kLevel, typed);
        plat::test::AnswerMessageBox(plat::IDOK);
        EXPECT_TRUE(ClickAndSettle(page, kWrite).empty()) << typed;
        EXPECT_EQ(LastBoxText(), Dict("MSG_S23")) << typed;
    }
    // In metres, 1.25: 145 {guard, 7, 45, 1.25}, then 144 {7}, three
    // steps announced and made; the level now reads 1.25 m.
    Soreb([](sim::SorebDevice& d) { d.state.rangeUnit = 45; });
    ClickAndSettle(page, kRead);
    Type(page, kLevel, "1.25");
    plat::test::AnswerMessageBox(plat::IDNO);
    EXPECT_TRUE(ClickAndSettle(page, kWrite).empty());
    plat::test::AnswerMessageBox(plat::IDYES);
    const size_t from = sim.Requests().size();
    const size_t starts = ui.Of(host::kMsgProgressStart).size(), steps = ui.Of(host::kMsgProgressStep).size();
    EXPECT_EQ(ClickAndSettle(page, kWrite), (std::vector<int>{15, 145, 144}));
    ASSERT_EQ(ui.Of(host::kMsgProgressStart).size(), starts + 1);
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 3u);
    EXPECT_EQ(ui.Of(host::kMsgProgressStep).size() - steps, 3u);
    EXPECT_EQ(LastData(from, 145), Cat(Guarded({7, 45}), FloatBytes(1.25f)));
    EXPECT_NEAR(Soreb([](sim::SorebDevice& d) { return d.Float1Mm(); }), 1250.0, 0.01);
    EXPECT_EQ(Text(page, 3008), Dict("unit_m"));

    // Protected: the writes lock, Read stays.
    Soreb([](sim::SorebDevice& d) { d.state.writeProtect = 1; });
    EXPECT_EQ(ClickAndSettle(page, kRead), (std::vector<int>{15, 144}));
    for (int id : {kPvZero, kCancelZero, kCancelMigration, kLevel, kWrite}) EXPECT_FALSE(Enabled(page, id)) << id;
    EXPECT_TRUE(Enabled(page, kRead));
}

INSTANTIATE_TEST_SUITE_P(Languages, SorebZeroTrim, ::testing::Values("CN", "EN"));
INSTANTIATE_TEST_SUITE_P(Languages, SorebLevelZeroTrim, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
