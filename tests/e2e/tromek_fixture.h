// The Tromek pages end to end: the program connected over a pseudo-terminal
// to the simulated displacer transmitter (Tromek, or TromekProtected
// write-protected), the plug-in loaded by the dynamic loader, the
// simulator's time held still.
#pragma once

#include <utility>
#include <vector>

#include "tromek_device.h"
#include "yvrel_fixture.h"

namespace pagee2e {

class TromekPageTest : public LevelPageTest {
protected:
    explicit TromekPageTest(const std::string& device = "") : LevelPageTest("Tromek", device) {}
    template <class F>
    auto Tromek(F&& f) {
        return DeviceAs<sim::TromekDevice>(f);
    }
    // A 201 request: guard, sub-command, argument, second byte, then three
    // tagged floats (the ones not given zero).
    static sim::Bytes MakerWrite(uint8_t sub, uint8_t argument, std::vector<std::pair<uint8_t, float>> slots,
                                 uint8_t second = 0) {
        sim::Bytes b = Guarded({sub, argument, second});
        slots.resize(3, {0, 0.0f});
        for (auto [tag, value] : slots) b = Cat(Cat(b, {tag}), FloatBytes(value));
        return b;
    }
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> r;
        for (const auto& b : plat::test::MessageBoxes()) r.push_back(b.text);
        return r;
    }
    static plat::test::ShownMessageBox LastBox() {
        const auto b = plat::test::LastMessageBox();
        return b ? *b : plat::test::ShownMessageBox{};
    }
    std::string LastBoxText() {
        const auto b = plat::test::LastMessageBox();
        return b ? b->text : std::string();
    }
    // A page's write with its boxes answered: the commands it sent.
    std::vector<int> Write(plat::HWND page) {
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        return ClickAndSettle(page, 12060);
    }
};

}  // namespace pagee2e
