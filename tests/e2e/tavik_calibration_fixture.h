// The capacitive transmitter's calibration pages end to end: the Tavik
// page fixture with the helpers of the trim tests.
#pragma once

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tavik_fixture.h"

namespace pagee2e {

class TavikCalibrationTest : public TavikPageTest {
protected:
    explicit TavikCalibrationTest(std::string device = "") : TavikPageTest(std::move(device)) {}
    static plat::test::ShownMessageBox LastBox() {
        const auto b = plat::test::LastMessageBox();
        return b ? *b : plat::test::ShownMessageBox{};
    }
    // A click whose boxes are answered in turn (a question, then the box of
    // a failure): the commands it sent.
    std::vector<int> Answered(plat::HWND page, int id, std::initializer_list<int> answers) {
        plat::test::ClearRecords();
        for (int a : answers) plat::test::AnswerMessageBox(a);
        return ClickAndSettle(page, id);
    }
    std::vector<int> Answered(plat::HWND page, int id, int answer) { return Answered(page, id, {answer}); }
    std::vector<int> Write(plat::HWND page, int id) { return Answered(page, id, plat::IDOK); }
    // Yes to the question, OK to a failure's box.
    std::vector<int> Confirmed(plat::HWND page, int id) { return Answered(page, id, {plat::IDYES, plat::IDOK}); }
    // A value edit's number.
    double Number(plat::HWND page, int id) {
        const std::string t = Text(page, id);
        return t.empty() ? std::nan("") : std::stod(t);
    }
};

}  // namespace pagee2e
