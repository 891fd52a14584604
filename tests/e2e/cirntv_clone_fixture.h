// What the CirnTV70 and CirnTV60 clone page tests share: the model's trimmed
// transmitter on the line with the clock stopped, the clone page, a read
// saved to a file, and the record compared without what no step writes.
#pragma once

#include <algorithm>
#include <string>
#include <utility>

#include "clone_e2e_fixture.h"
#include "models.h"

namespace pagee2e {

// Where a CirnTV clone record keeps what a write does not give back.
struct CirnRecordLayout {
    size_t record, deviceId, auxFlags, factors, constructionExtra;
};

// Without the save time, the device id, the second flag byte (the table
// writes set their direction bits), the temperature factors and the two
// construction bytes no step writes.
inline std::string CirnComparable(std::string f, const CirnRecordLayout& at) {
    std::fill_n(f.begin(), 7, '\0');
    std::fill_n(f.begin() + at.deviceId, 4, '\0');
    f.at(at.auxFlags) = 0;
    std::fill_n(f.begin() + at.factors, 8, '\0');
    f.at(at.constructionExtra) = f.at(at.constructionExtra + 1) = 0;
    return f.substr(0, at.record);
}

template <class CirnDevice>
class CirnCloneFixture : public CloneFixture {
protected:
    explicit CirnCloneFixture(std::string model) : CloneFixture(model), model_(std::move(model)) {}
    void SetUp() override {
        CloneFixture::SetUp();
        if (HasFatalFailure()) return;
        sim.SetTimeRunning(false);
        Exchange(model_ + "Trimmed");
    }
    void Exchange(const std::string& model) { CloneFixture::Exchange(sim::ModelRegistry::Instance().Create(model)); }
    template <class F>
    auto Cirn(F&& f) {
        return DeviceAs<CirnDevice>(std::forward<F>(f));
    }
    plat::HWND ClonePage() {
        const plat::HWND page = Open(6, 1);
        if (page) WaitFor(Settled);
        return page;
    }
    std::string ReadAndSave(plat::HWND page, const char* name) {
        ClickAnswering(page, 19046, {}, name);  // read and save
        EXPECT_TRUE(Boxes().empty());
        return ReadBytes(CloneFile(std::string(name) + ".cf7"));
    }

private:
    std::string model_;
};

}  // namespace pagee2e
