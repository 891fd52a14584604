// What the CirnTV70 and CirnTV60 clone page tests share: the model's trimmed
// transmitter on the line, the clone page, and the record compared without
// what no step writes.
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
    f = RecordWithoutTimeAndId(std::move(f), at.record, at.deviceId);
    f.at(at.auxFlags) = 0;
    std::fill_n(f.begin() + static_cast<long>(at.factors), 8, '\0');
    f.at(at.constructionExtra) = f.at(at.constructionExtra + 1) = 0;
    return f;
}

template <class CirnDevice>
class CirnCloneFixture : public UnitCloneFixture<CirnDevice, TrimmedCloneFixture> {
protected:
    explicit CirnCloneFixture(const std::string& model) : UnitCloneFixture<CirnDevice, TrimmedCloneFixture>(model, 6, 1) {}
};

}  // namespace pagee2e
