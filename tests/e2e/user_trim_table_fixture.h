// What the user calibration tests of the level models share: the table page
// entered once its state shows, its points typed in, and the write clicked
// with the boxes' answers queued.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "yvrel_fixture.h"

namespace pagee2e {

template <class Fixture>
class UserTrimTableTest : public Fixture {
protected:
    // The edits of the collected and the calibration values, point by point.
    UserTrimTableTest(std::span<const int> collected, std::span<const int> reference, int writeButton = 12060)
        : collectedIds_(collected), referenceIds_(reference), writeButton_(writeButton) {}
    // The page (1, 0) once its trim state (19032) shows; the count is the
    // combo box 15010, the write button the page's (12060 unless given).
    plat::HWND Enter() {
        const plat::HWND page = this->Open(1, 0);
        EXPECT_TRUE(page);
        EXPECT_TRUE(this->WaitFor([&] { return !this->Text(page, 19032).empty() && this->Settled(); }));
        return page;
    }
    // Chooses the point count and types the points.
    void Fill(plat::HWND page, const std::vector<std::string>& collected, const std::vector<std::string>& reference) {
        this->Select(page, 15010, static_cast<int>(collected.size()) - 2);
        for (size_t i = 0; i < collected.size(); ++i) {
            this->Type(page, collectedIds_[i], collected[i]);
            this->Type(page, referenceIds_[i], reference[i]);
        }
    }
    std::vector<int> Write(plat::HWND page, std::vector<int> answers) {
        for (int a : answers) plat::test::AnswerMessageBox(a);
        return this->ClickAndSettle(page, writeButton_);
    }
    // A write refused before any table request: the points typed (none
    // leaves the count as it is), the range unit on the device, the answers
    // queued, the commands it sends and the key of the box it shows.
    struct Refusal {
        const char* name;
        std::vector<std::string> collected, reference;
        uint8_t unit;
        std::vector<int> answers;
        std::vector<int> commands;
        const char* box;
    };
    // setUnit(unit) puts the unit on the device, box(key) is the text the box shows.
    template <class SetUnit, class Box>
    void ExpectRefusals(plat::HWND page, std::span<const Refusal> cases, SetUnit setUnit, Box box) {
        for (const Refusal& c : cases) {
            SCOPED_TRACE(c.name);
            setUnit(c.unit);
            if (!c.collected.empty()) Fill(page, c.collected, c.reference);
            EXPECT_EQ(Write(page, c.answers), c.commands);
            EXPECT_EQ(this->LastBoxText(), box(c.box));
        }
    }

private:
    std::span<const int> collectedIds_, referenceIds_;
    int writeButton_;
};

}  // namespace pagee2e
