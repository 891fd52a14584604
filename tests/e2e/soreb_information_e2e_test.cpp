// The Soreb_UNICODE information page against the simulated float
// transmitter: its read order, the repair of a date the device cannot
// have, the values refused before anything is sent and the bytes of the
// writes.
#include "platform/ui_controls.h"
#include <ctime>

#include "soreb_fixture.h"

namespace pagee2e {
namespace {

constexpr int kRead = 12069, kWrite = 12068;
// Control ids are unique only within one page: 15005 is the assembly number here and the density
// edit on the level page.
constexpr int kTag = 15004, kAssembly = 15005, kYear = 15006, kMonth = 2015, kDay = 15009;
constexpr int kInspector = 19007, kFactoryYear = 19010, kFactoryMonth = 19011, kFactoryDay = 19012;
using Bytes = sim::Bytes;

// Built with the base fixture's default argument, so these tests run against the device in flow
// mode.
class SorebInformation : public SorebPageTest {
protected:
};

TEST_P(SorebInformation, ReadsInItsOrderAndRepairsAnImpossibleDate) {
    // Marks the end of the request log before the page opens, so that CommandsSince returns the
    // entry's own commands.
    size_t from = sim.Requests().size();
    const plat::HWND page = Open(3, 1);
    ASSERT_TRUE(page);
    std::vector<int> sent = CommandsSince(from);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), 169);
    // 15 is taken out wherever it occurs, so the comparison holds the order of the other commands
    // only. The reads by button further down are compared unfiltered.
    sent.erase(std::remove(sent.begin(), sent.end(), 15), sent.end());
    EXPECT_EQ(sent, (std::vector<int>{169, 7, 12, 128, 13, 16, 172}));
    const std::string tag = Soreb([](sim::SorebDevice& d) { return d.state.tag; });
    EXPECT_EQ(Text(page, kTag).substr(0, tag.size()), tag);
    EXPECT_EQ(Text(page, kYear), "2024");
    EXPECT_EQ(Text(page, kInspector), "QC-07");
    EXPECT_EQ(Text(page, kFactoryYear), "2025");
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, 15010)), 64);
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, 19094)), 22) << "the process pressures";
    Screenshot(page, "soreb_information_page");
    // Entry with everything valid: 169 alone.
    EXPECT_EQ(ActAndSettle(page, [&] { ChooseInTree(3, 1); }), std::vector<int>{169});

    // Day 32, month 13: the PC's date at once, tag and descriptor kept; a
    // day of 0 is left alone.
    struct Case {
        // Day, month, year - 1900, as the device holds them: {32, 5, 124} is day 32 of May 2024.
        std::array<uint8_t, 3> date;
        bool repaired;
    };
    for (const Case& c : {Case{{32, 5, 124}, true}, Case{{3, 13, 124}, true}, Case{{0, 5, 124}, false}}) {
        // Labels the case as day * 100 + month: 3205, 313 and 5.
        SCOPED_TRACE(int(c.date[0]) * 100 + c.date[1]);
        Soreb([&](sim::SorebDevice& d) { d.state.date = c.date; });
        from = sim.Requests().size();
        const std::vector<int> read = ClickAndSettle(page, kRead);
        if (!c.repaired) {
            EXPECT_EQ(std::count(read.begin(), read.end(), 18), 0);
            continue;
        }
        // The repair goes out in the middle of the read, straight after 13 has brought the date
        // and before 16.
        EXPECT_EQ(read, (std::vector<int>{169, 7, 12, 128, 13, 18, 16, 172}));
        const Bytes repair = LastData(from, 18);
        // Six bytes of packed tag and twelve of descriptor come before the date, which therefore
        // starts at index 18. The assertion also keeps the indexing below in range.
        ASSERT_EQ(repair.size(), 21u);
        const std::time_t t = std::time(nullptr);
        std::tm now{};
        localtime_r(&t, &now);
        EXPECT_EQ(repair[18], now.tm_mday);
        // tm_mon counts from 0 and the date's month from 1. tm_year already counts from 1900, as
        // the date byte does, so it is compared unchanged.
        EXPECT_EQ(repair[19], now.tm_mon + 1);
        EXPECT_EQ(repair[20], now.tm_year);
        // 18 writes tag, descriptor and date together, so a repair built without the tag just read
        // would overwrite it in the device.
        EXPECT_EQ(Soreb([](sim::SorebDevice& d) { return d.state.tag; }), tag);
        EXPECT_EQ(Text(page, kYear), std::to_string(now.tm_year + 1900));
    }
    // A failing repair ends the read: 16 and 172 are not sent.
    Soreb([](sim::SorebDevice& d) { d.state.date = {32, 1, 124}; });
    // Three silent replies match the three 18s expected below: the repair uses up its attempts
    // instead of succeeding on a repeat.
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 18));
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(ClickAndSettle(page, kRead), (std::vector<int>{169, 7, 12, 128, 13, 18, 18, 18}));
    EXPECT_EQ(LastBoxText(), Dict("send_failed"));
}

TEST_P(SorebInformation, RefusesWhatWouldWrapAndWritesTheRest) {
    const plat::HWND page = Open(3, 1);
    ASSERT_TRUE(page);
    plat::test::ClearRecords();
    // With no field edited, Write sends nothing and shows no box, unlike the flow page, which
    // sends 14 and 15 even then.
    EXPECT_TRUE(ClickAndSettle(page, kWrite).empty());
    EXPECT_TRUE(plat::test::MessageBoxes().empty());

    struct Case {
        int id;
        const char* text;
        const char* key;
    };
    // The values lie just outside what the bytes can carry. The HART year is sent less 1900, so
    // 2156 would give 256 and wrap to 0, and 1899 would give -1. The factory year counts from
    // 2000, which makes 2255 its last. 16777216 is 2^24, one more than three bytes hold.
    const Case refused[] = {
        {kYear, "999", "DIALOG10_MSG_S0"},         {kYear, "1899", "DIALOG10_MSG_S0"},
        {kYear, "2156", "DIALOG10_MSG_S0"},        {kMonth, "0", "DIALOG10_MSG_S0"},
        {kDay, "0", "DIALOG10_MSG_S0"},            {kDay, "32", "DIALOG10_MSG_S0"},
        {kAssembly, "16777216", "DIALOG10_MSG_S1"}, {kFactoryYear, "1999", "DIALOG10_MSG_S0"},
        {kFactoryYear, "2256", "DIALOG10_MSG_S0"}, {kFactoryMonth, "0", "DIALOG10_MSG_S0"},
        {kFactoryDay, "0", "DIALOG10_MSG_S0"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.text);
        // Reading again puts the device's values back in the edits, so that each refusal comes
        // from this case's value and not from the one before.
        ClickAndSettle(page, kRead);
        Type(page, c.id, c.text);
        plat::test::AnswerMessageBox(plat::IDOK);
        EXPECT_TRUE(ClickAndSettle(page, kWrite).empty());
        EXPECT_EQ(LastBoxText(), Dict(c.key));
    }

    // The assembly number's three bytes; the factory month 12 travels as
    // 11 and shows as 12 again.
    ClickAndSettle(page, kRead);
    Type(page, kAssembly, "16777215");
    Type(page, kFactoryMonth, "12");
    Type(page, kInspector, "Li");
    size_t from = sim.Requests().size();
    // One command for each group edited: 19 for the assembly number, 173 for the factory data. The
    // HART date is unchanged, so no 18 goes out.
    EXPECT_EQ(ClickAndSettle(page, kWrite), (std::vector<int>{19, 173}));
    EXPECT_EQ(LastData(from, 19), (Bytes{0xFF, 0xFF, 0xFF}));
    const Bytes factory = LastData(from, 173);
    ASSERT_EQ(factory.size(), 22u);
    // The inspector's name fills eight bytes, padded with spaces.
    EXPECT_EQ(Bytes(factory.begin(), factory.begin() + 8), (Bytes{'L', 'i', ' ', ' ', ' ', ' ', ' ', ' '}));
    // The year was not edited but travels with its group as read: 2025 - 2000 = 25.
    EXPECT_EQ(factory[8], 25);
    EXPECT_EQ(factory[9], 11);
    EXPECT_EQ(Text(page, kFactoryMonth), "12");
    EXPECT_EQ(Text(page, kInspector), "Li");

    // The HART date: 18 with day, month, year - 1900; the polling address
    // with 6 before it.
    Type(page, kDay, "9");
    Type(page, kMonth, "7");
    Type(page, kYear, "2026");
    Select(page, 15010, 0);
    from = sim.Requests().size();
    const std::vector<int> written = ClickAndSettle(page, kWrite);
    ASSERT_FALSE(written.empty());
    // 18 has to be the last command of the write, whatever goes before it.
    EXPECT_EQ(written.back(), 18);
    const Bytes date = LastData(from, 18);
    ASSERT_EQ(date.size(), 21u);
    EXPECT_EQ(Bytes(date.begin() + 18, date.end()), (Bytes{9, 7, 126}));
}

INSTANTIATE_TEST_SUITE_P(Languages, SorebInformation, ::testing::Values("CN", "EN"));

// The date-order notes beside the HART date and the installation date read
// whole in every language.
class SorebInformationNotes : public SorebInformation {};

TEST_P(SorebInformationNotes, TheDateOrderNotesShowWholeInEveryLanguage) {
    const plat::HWND page = Open(3, 1);
    ASSERT_TRUE(page);
    const std::vector<std::string> cut = plat::test::CutTexts(page);
    for (int id : {18233, 18231}) {
        SCOPED_TRACE(id);
        const plat::HWND note = plat::GetDlgItem(page, id);
        ASSERT_TRUE(note);
        EXPECT_TRUE(plat::IsWindowVisible(note));
        EXPECT_EQ(plat::GetWindowText(note), Dict("DIALOG10_STATIC_S19"));
        // Guards the comparison above, which two empty texts would also pass.
        EXPECT_FALSE(Dict("DIALOG10_STATIC_S19").empty());
        // An entry of the list is matched by the control id at its start; rfind with position 0
        // looks nowhere else. The space after the id keeps a longer id with the same first digits
        // from matching.
        for (const std::string& c : cut) EXPECT_NE(c.rfind(std::to_string(id) + " ", 0), 0u) << c;
    }
}

// The derived fixture lets this test run in RU as well without repeating the read and write tests
// there.
INSTANTIATE_TEST_SUITE_P(Languages, SorebInformationNotes, ::testing::Values("CN", "EN", "RU"));

}  // namespace
}  // namespace pagee2e
