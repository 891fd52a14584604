// A request the device refused leaves nothing behind that hides or renames
// the next failure, in either plug-in framework, whatever the line does
// from then on: silent, the start of a reply only, the request echoed back
// (with or without the reply after it), replies that come a try late, or
// noise. After a refused damping (and, to compare, without one) Read, Write,
// a page's entry and its retry each show "Communication with the device
// failed!" once where the device's reply never comes whole, and no box where
// it does; an echo is never taken for the device's reply. A later refusal
// names its own response code, and a failing line right after it is a plain
// communication failure again.
#include "yvrel_fixture.h"

namespace pagee2e {
namespace {

constexpr int kRead = 12059, kWrite = 12060, kDamping = 15006;
constexpr int kReenter = 3015, kEntryFailedText = 3016;

// What the line does from a moment on, for every request.
struct LineCase {
    const char* name;
    sim::Fault fault;
    bool answers;  // the device's whole reply still comes (an operation succeeds)
};

sim::Fault Forever(sim::FaultKind kind) { return sim::Fault(kind, 1000000); }

sim::Fault Kept(size_t keep) {
    sim::Fault f = Forever(sim::FaultKind::ReplyStart);
    f.keep = keep;
    return f;
}

// A reply that comes after the host's start wait, within its next try.
sim::Fault ATryLate() {
    sim::Fault f = Forever(sim::FaultKind::LateReply);
    f.delayMs = static_cast<int>(host::Global().hart.startWaitMs) + 150;
    return f;
}

const LineCase* FindCase(const std::string& name) {
    static const std::vector<LineCase> cases = {
        {"Silent", Forever(sim::FaultKind::NoReply), false},
        {"PreamblesOnly", Kept(0), false},
        // Delimiter and the first address bytes.
        {"ReplyStart", Kept(4), false},
        {"Truncated", Forever(sim::FaultKind::Truncated), false},
        {"EchoOnly", Forever(sim::FaultKind::EchoOnly), false},
        {"NoiseOnly", Forever(sim::FaultKind::NoiseOnly), false},
        {"Echo", Forever(sim::FaultKind::Echo), true},
        {"ATryLate", ATryLate(), true},
    };
    for (const LineCase& c : cases)
        if (c.name == name) return &c;
    return nullptr;
}

template <class Base>
class RefusalThenLine : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        line_ = FindCase(this->Case());
        ASSERT_TRUE(line_) << this->Case();
    }
    // What an operation did: the requests it sent and the texts of the boxes
    // it showed, each answered with OK. A box comes within the tries of the
    // request on a failing line, or it does not come; an operation meant to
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
    // An operation on the line of this case: it sent its requests and showed
    // the one box of a failed request, or none where the device answered.
    Outcome OnTheLine(const std::function<void()>& act, const std::string& what) {
        const Outcome o = Do(act, !line_->answers);
        EXPECT_FALSE(o.sent.empty()) << what;
        EXPECT_EQ(o.boxes, line_->answers ? std::vector<std::string>{}
                                          : std::vector<std::string>{this->Dict("send_failed")})
            << what;
        return o;
    }
    void Fail() { this->sim.InjectFault(line_->fault); }
    void WriteDamping(plat::HWND page, const std::string& damping, const std::string& box) {
        this->Type(page, kDamping, damping);
        const Outcome o = Do([&] { this->Click(page, kWrite); });
        EXPECT_EQ(o.sent, std::vector<int>{34}) << damping;
        EXPECT_EQ(o.boxes, std::vector<std::string>{box}) << damping;
    }
    // Read and a write of damping 0 (the four zero bytes an echo turns into
    // response code 0) on the line of this case.
    void ReadAndWrite(plat::HWND page, const std::string& when) {
        OnTheLine([&] { this->Click(page, kRead); }, "Read " + when);
        this->Type(page, kDamping, "0");
        OnTheLine([&] { this->Click(page, kWrite); }, "Write " + when);
        if (line_->answers) { EXPECT_EQ(this->LastFloat(34), 0.0f) << when; }
    }
    plat::HWND OpenAnswering(int group, int item) {
        this->sim.ClearFaults();
        plat::HWND page = this->Open(group, item);
        EXPECT_TRUE(page);
        EXPECT_TRUE(this->WaitFor([&] { return page && plat::IsWindowVisible(plat::GetDlgItem(page, kWrite)); }));
        return page;
    }

    // The basic settings page at {3, 0}; other: a page whose entry reads.
    void Run(int otherGroup, int otherItem) {
        plat::HWND page = this->Open(3, 0);
        ASSERT_TRUE(page);
        ASSERT_TRUE(this->WaitFor(this->Settled));

        // Without a refusal first, to compare.
        Fail();
        ReadAndWrite(page, "without a refusal");
        page = OpenAnswering(3, 0);
        ASSERT_TRUE(page);

        WriteDamping(page, "100", this->Refused(3, "passed_parameter_too_large"));
        EXPECT_EQ(Do([&] { this->Click(page, kRead); }, false).boxes, std::vector<std::string>{});
        Fail();
        for (int pass = 1; pass <= 2; ++pass) ReadAndWrite(page, "after the refusal, pass " + std::to_string(pass));
        plat::HWND other = nullptr;
        OnTheLine([&] { other = this->Open(otherGroup, otherItem); }, "page entry");
        ASSERT_TRUE(other);
        EXPECT_EQ(plat::IsWindowVisible(plat::GetDlgItem(other, kEntryFailedText)), !line_->answers);
        if (!line_->answers) OnTheLine([&] { this->Click(other, kReenter); }, "entry again");

        // The line back: a new refusal names its own code, and a failing line
        // straight after it is a communication failure, not that refusal.
        page = OpenAnswering(3, 0);
        ASSERT_TRUE(page);
        WriteDamping(page, "-1", this->Refused(4, "passed_parameter_too_small"));
        Fail();
        ReadAndWrite(page, "after the second refusal");
    }

    const LineCase* line_ = nullptr;
};

// The first framework's model and the second's.
class PraxoPRefusal : public RefusalThenLine<PluginPageTest> {};
class YvrelRefusal : public RefusalThenLine<YvrelPageTest> {};

TEST_P(PraxoPRefusal, EveryFailureAfterARefusalShowsItsOwnBox) { Run(3, 1); }
TEST_P(YvrelRefusal, EveryFailureAfterARefusalShowsItsOwnBox) { Run(3, 1); }

// Every line in English, the silent one in Chinese and Russian as well.
const auto kLines = ::testing::Values("CN/Silent", "EN/Silent", "RU/Silent", "EN/PreamblesOnly", "EN/ReplyStart",
                                      "EN/Truncated", "EN/EchoOnly", "EN/NoiseOnly", "EN/Echo", "EN/ATryLate");
std::string LineName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    name[name.find('/')] = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Lines, PraxoPRefusal, kLines, LineName);
INSTANTIATE_TEST_SUITE_P(Lines, YvrelRefusal, kLines, LineName);

}  // namespace
}  // namespace pagee2e
