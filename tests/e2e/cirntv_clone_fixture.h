// What the CirnTV70 and CirnTV60 clone page tests share: the model's trimmed
// transmitter on the line and the clone page.
#pragma once

#include <algorithm>
#include <string>
#include <utility>

#include "clone_e2e_fixture.h"
#include "models.h"

namespace pagee2e {

template <class CirnDevice>
class CirnCloneFixture : public UnitCloneFixture<CirnDevice, TrimmedCloneFixture> {
protected:
    explicit CirnCloneFixture(const std::string& model) : UnitCloneFixture<CirnDevice, TrimmedCloneFixture>(model, 6, 1) {}
};

}  // namespace pagee2e
