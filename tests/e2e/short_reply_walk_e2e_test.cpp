// Every plug-in of the first framework and the general one: each request of
// each page's entry read answered with success and no data (and one byte
// short) is a failed entry, and a Write after it sends nothing built on
// what the reply lacked (see short_reply_walk.h). The connect and the
// address search take an identity whole or not at all.
#include <array>
#include <atomic>

#include "address_poll.h"
#include "connect.h"
#include "host_dict.h"
#include "short_reply_walk.h"

namespace {

using namespace screens;

// The plug-ins walked here; the level plug-ins have a walk of their own.
const std::set<std::string> kWalked = {
    "PraxoP",     "PraxoT4",   "PraxoS3VB0", "PraxoT2V0B", "PraxoT3",    "PraxoT2VA5", "PraxoT2PVA5",
    "OmbekVA5",   "QuiloPVA5", "BexlonTPVA5", "CirnTV70",  "CirnTV60",   "FluvoT3V20", "ZomilV50",
    "ZomilV30",   "LurqV30",   "PraxoWD",    "Normal"};

std::vector<ScreenCase> WalkedCases() {
    std::vector<ScreenCase> cases;
    for (const ScreenCase& c : Cases({"EN"}))
        if (kWalked.count(c.model)) cases.push_back(c);
    return cases;
}

using ShortReplies = ShortReplyWalk;

TEST_P(ShortReplies, EveryEntryReadShortOfItsDataFails) {
    int pages = 0, trials = 0;
    for (const int32_t address : PageAddresses()) {
        const int n = WalkPage(address);
        pages += n > 0;
        trials += n;
    }
    std::printf("SHORT %-14s | %d pages walked, %d short replies\n", GetParam().model.c_str(), pages, trials);
    EXPECT_GT(pages, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryPlugin, ShortReplies, ::testing::ValuesIn(WalkedCases()), CaseName);

// The writes of the two pages an engineer changes most, after the read of
// what they carry came back without data: the device information's date
// (command 18 carries the tag and descriptor with it) and the upper range
// value (command 35 carries the unit and the lower range value).
// Each fault kind types another value, so that each Write changes it.
struct WriteCase {
    const char* page;
    uint8_t command;
    int edit;
    std::array<const char*, 2> texts;
};

using ShortBeforeWrite = ShortReplyWalk;

TEST_P(ShortBeforeWrite, SendsNothingItDidNotRead) {
    const WriteCase cases[] = {{"Configuration / Device information", 13, 15006, {"2025", "2026"}},
                               {"Configuration / Basic settings", 15, 15005, {"50", "60"}}};
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.page);
        const int32_t address = AddressOf(c.page);
        ASSERT_NE(address, 0);
        for (size_t k = 0; k < 2; ++k) {
            const sim::FaultKind kind = k == 0 ? sim::FaultKind::NoData : sim::FaultKind::ShortByOne;
            SCOPED_TRACE(sim::FaultKindName(kind));
            bool failureShown = false;
            const auto unread =
                WritesAfterFault(address, sim::Fault(kind, 1, c.command), c.edit, c.texts[k], &failureShown);
            EXPECT_TRUE(failureShown);
            for (const auto& [command, data] : unread)
                ADD_FAILURE() << "Write sent " << int(command) << " [" << Hex(data) << "]";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PraxoP, ShortBeforeWrite, ::testing::Values(ScreenCase{"PraxoP", "EN"}), CaseName);

// The connect: a command-0 reply without its identity is a failed connect
// (its box), and the address search lists no device for it.
class ShortIdentity : public ShortReplyWalk {
protected:
    struct Listing : host::PollObserver {
        std::vector<std::string> found;
        void Begin(int) override {}
        void Step() override {}
        void Found(int, const std::string& line) override { found.push_back(line); }
        void End() override {}
    };
};

TEST_P(ShortIdentity, IsAFailedConnectAndNoDeviceFound) {
    const std::string failed = host::DictTextOrKey(host::kConnectFailedText);
    for (const sim::FaultKind kind : {sim::FaultKind::NoData, sim::FaultKind::ShortByOne}) {
        SCOPED_TRACE(sim::FaultKindName(kind));
        ASSERT_TRUE(Connect());
        plat::TreeClickItem(Tree(), plat::TreeGetRootItem(Tree()));
        AwaitSettled();
        sim_.InjectFault(sim::Fault(kind, 1 << 30, 0));
        const Seen connect = Do([&] { plat::test::Click(HartPage()->GetDlgItem(host::res::kIdcConnect)); },
                                [] { return plat::HWND{}; });
        e2e::WaitFor([] { return host::GetCommState() == host::kCommIdle; }, 30000);
        EXPECT_EQ(connect.boxes, std::vector<std::string>{failed});

        Listing listing;
        std::atomic<int> running{1};
        host::RunAddressPoll(0, 0, running, listing);
        EXPECT_TRUE(listing.found.empty()) << listing.found[0];
        sim_.ClearFaults();
    }
    // A whole reply connects again.
    EXPECT_TRUE(Connect());
}

INSTANTIATE_TEST_SUITE_P(PraxoP, ShortIdentity, ::testing::Values(ScreenCase{"PraxoP", "EN"}), CaseName);

}  // namespace
