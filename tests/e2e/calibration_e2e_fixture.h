// The calibration pages through the real program path: a pressure applied
// to the simulated transmitter (held still), the PV it then reads, the
// trim flags it keeps, the maker writes it received, and buttons whose
// operations ask and answer message boxes.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "page_e2e_fixture.h"

namespace pagee2e {

// The float of a request's data at offset (most significant byte first).
inline float FloatAt(const sim::Bytes& d, size_t at) {
    const uint32_t bits = uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | d[at + 3];
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

inline bool Enabled(plat::HWND page, int id) { return plat::IsWindowEnabled(plat::GetDlgItem(page, id)); }

class CalibrationPageTest : public PluginPageTest {
protected:
    explicit CalibrationPageTest(std::string model = "PraxoP") : PluginPageTest(std::move(model)) {}
    static constexpr int kWriteButton = 12060;

    void SetUp() override {
        PluginPageTest::SetUp();
        if (HasFatalFailure()) return;
        sim.SetTimeRunning(false);
        Apply(0.0);
    }
    void Apply(double kpa) {
        Device([kpa](sim::MakerHartDevice& d) {
            d.state.pressureKpa = kpa;
            d.state.pressureWobbleKpa = 0;
            return 0;
        });
    }
    double Pv() {
        return Device([](sim::MakerHartDevice& d) { return d.PvKpa(); });
    }
    uint8_t Flags() {
        return Device([](sim::MakerHartDevice& d) { return d.maker.trimFlags; });
    }
    uint8_t SecondFlags() {
        return Device([](sim::MakerHartDevice& d) { return d.maker.trimDirections; });
    }
    // Presses a button whose operation asks a question first, answers it
    // and waits until the operation has ended.
    void ClickAndAnswer(plat::HWND page, int id, std::vector<int> answers = {plat::IDYES}) {
        const size_t boxes = plat::test::MessageBoxes().size();
        for (int answer : answers) plat::test::AnswerMessageBox(answer);
        Click(page, id);
        ASSERT_TRUE(WaitFor([&] { return plat::test::MessageBoxes().size() > boxes; }));
        ASSERT_TRUE(WaitFor(Settled));
        plat::test::Settle();
    }
    // Writes the table: Write, then Yes to the overwrite question (and OK
    // to a failure when one is expected).
    void WriteTable(plat::HWND page, bool fails = false) {
        ClickAndAnswer(page, kWriteButton,
                       fails ? std::vector<int>{plat::IDYES, plat::IDOK} : std::vector<int>{plat::IDYES});
    }
    // The requests of command (of maker sub-command sub when it is not -1)
    // from request number from on.
    std::vector<sim::ReceivedRequest> RequestsOf(int command, int sub = -1, size_t from = 0) {
        std::vector<sim::ReceivedRequest> r;
        const auto log = sim.Requests();
        for (size_t i = from; i < log.size(); ++i)
            if (log[i].command == command && (sub < 0 || (log[i].data.size() >= 3 && log[i].data[2] == sub)))
                r.push_back(log[i]);
        return r;
    }
    std::vector<sim::ReceivedRequest> MakerWrites(uint8_t sub) { return RequestsOf(201, sub); }
};

}  // namespace pagee2e
