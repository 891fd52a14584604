// What the capacitive transmitter's settings pages (range, basic settings,
// information) share: the float transmitter's settings page (the unit
// change with 44, 14, 15 and 128, Enter on an edit writes) with this
// model's Read and Write buttons.
#pragma once

#include "soreb/characteristics_pages.h"

namespace tavik {

inline constexpr int kIdRead = 12071;
inline constexpr int kIdWrite = 12070;

class TavikSettingsPage : public soreb::SorebSettingsPage {
public:
    using SorebSettingsPage::SorebSettingsPage;
    int ReadButtonId() const override { return kIdRead; }
    int WriteButtonId() const override { return kIdWrite; }

protected:
    bool UnitChangeReadsInstallation() const override { return true; }
};

}  // namespace tavik
