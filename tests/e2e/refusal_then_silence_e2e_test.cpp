// A request the device refused leaves nothing behind that hides or renames
// the next failure, in either plug-in framework: after a refused damping
// the line goes silent, and Read, Write, a page's entry and its retry each
// show "Communication with the device failed!", every time; a later
// refusal names its own response code, and a silent line right after it
// is a plain communication failure again.
#include "yvrel_fixture.h"

namespace pagee2e {
namespace {

constexpr int kRead = 12059, kWrite = 12060, kDamping = 15006;
constexpr int kReenter = 3015, kEntryFailedText = 3016;

template <class Base>
class RefusalThenSilence : public Base {
protected:
    // What an operation did: the requests it sent and the texts of the boxes
    // it showed, each answered with OK. A box comes within the tries of the
    // request on a silent line, or it does not come; an operation meant to
    // succeed is waited for until it has ended.
    struct Outcome {
        std::vector<int> sent;
        std::vector<std::string> boxes;
    };
    Outcome Do(const std::function<void()>& act, bool failing = true) {
        this->AwaitSettled();
        plat::test::ClearRecords();
        const size_t before = this->sim.Requests().size();
        for (int i = 0; i < 3; ++i) plat::test::AnswerMessageBox(plat::IDOK);
        act();
        if (failing) this->WaitFor([] { return !plat::test::MessageBoxes().empty(); }, 30000);
        else this->WaitFor([&] { return this->sim.Requests().size() > before; });
        EXPECT_TRUE(this->WaitFor(this->Settled));
        Outcome o{this->CommandsSince(before), {}};
        for (const auto& b : plat::test::MessageBoxes()) o.boxes.push_back(b.text);
        return o;
    }
    // The operation sent its requests and showed the one box of a silent line.
    void ExpectCommunicationFailure(const Outcome& o, const std::string& what) {
        EXPECT_FALSE(o.sent.empty()) << what;
        EXPECT_EQ(o.boxes, std::vector<std::string>{this->Dict("send_failed")}) << what;
    }
    void Silence() { this->sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 1000000)); }
    void WriteDamping(plat::HWND page, const std::string& damping, const std::string& box) {
        this->Type(page, kDamping, damping);
        const Outcome o = Do([&] { this->Click(page, kWrite); });
        EXPECT_EQ(o.sent, std::vector<int>{34}) << damping;
        EXPECT_EQ(o.boxes, std::vector<std::string>{box}) << damping;
    }

    // The basic settings page at {3, 0}; other: a page whose entry reads.
    void Run(int otherGroup, int otherItem) {
        plat::HWND page = this->Open(3, 0);
        ASSERT_TRUE(page);
        ASSERT_TRUE(this->WaitFor(this->Settled));

        WriteDamping(page, "100", this->Refused(3, "passed_parameter_too_large"));
        EXPECT_EQ(Do([&] { this->Click(page, kRead); }, false).boxes, std::vector<std::string>{});

        Silence();
        for (int pass = 1; pass <= 2; ++pass) {
            SCOPED_TRACE("pass " + std::to_string(pass));
            ExpectCommunicationFailure(Do([&] { this->Click(page, kRead); }), "Read");
            this->Type(page, kDamping, "2");
            ExpectCommunicationFailure(Do([&] { this->Click(page, kWrite); }), "Write");
        }
        plat::HWND other = nullptr;
        ExpectCommunicationFailure(Do([&] { other = this->Open(otherGroup, otherItem); }), "page entry");
        ASSERT_TRUE(other);
        EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(other, kEntryFailedText)));
        ExpectCommunicationFailure(Do([&] { this->Click(other, kReenter); }), "entry again");

        // The line back: a new refusal names its own code, and a silent line
        // straight after it is a communication failure, not that refusal.
        this->sim.ClearFaults();
        page = this->Open(3, 0);
        ASSERT_TRUE(page);
        ASSERT_TRUE(this->WaitFor([&] { return plat::IsWindowVisible(plat::GetDlgItem(page, kWrite)); }));
        WriteDamping(page, "-1", this->Refused(4, "passed_parameter_too_small"));
        Silence();
        this->Type(page, kDamping, "3");
        ExpectCommunicationFailure(Do([&] { this->Click(page, kWrite); }), "Write after the second refusal");
        ExpectCommunicationFailure(Do([&] { this->Click(page, kRead); }), "Read after the second refusal");
    }
};

// The first framework's model and the second's.
class PraxoPRefusal : public RefusalThenSilence<PluginPageTest> {};
class YvrelRefusal : public RefusalThenSilence<YvrelPageTest> {};

TEST_P(PraxoPRefusal, EveryFailureAfterARefusalShowsItsOwnBox) { Run(3, 1); }
TEST_P(YvrelRefusal, EveryFailureAfterARefusalShowsItsOwnBox) { Run(3, 1); }

INSTANTIATE_TEST_SUITE_P(Languages, PraxoPRefusal, ::testing::Values("CN", "EN"));
INSTANTIATE_TEST_SUITE_P(Languages, YvrelRefusal, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
