// The capacitive transmitter's calibration pages end to end: the Tavik
// page fixture with the helpers of the trim tests.
#pragma once

#include <utility>
#include <vector>

#include "tavik_device.h"
#include "yvrel_fixture.h"

namespace pagee2e {

class TavikCalibrationTest : public LevelPageTest {
protected:
    explicit TavikCalibrationTest(const std::string& device = "") : LevelPageTest("Tavik_UNICODE", device) {}
    template <class F>
    auto Tavik(F&& f) {
        return DeviceAs<sim::TavikDevice>(f);
    }
    // A maker request: the guard prefix and the bytes.
    static sim::Bytes Guarded(std::initializer_list<uint8_t> rest) {
        sim::Bytes b(marbolt::maker::kMakerGuard.begin(), marbolt::maker::kMakerGuard.end());
        b.insert(b.end(), rest.begin(), rest.end());
        return b;
    }
    static plat::test::ShownMessageBox LastBox() {
        const auto b = plat::test::LastMessageBox();
        return b ? *b : plat::test::ShownMessageBox{};
    }
    // A click whose boxes are answered with answer: the commands it sent.
    std::vector<int> Answered(plat::HWND page, int id, int answer) {
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(answer);
        return ClickAndSettle(page, id);
    }
    std::vector<int> Write(plat::HWND page, int id) { return Answered(page, id, plat::IDOK); }
};

}  // namespace pagee2e
