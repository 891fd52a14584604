// The pages of the PraxoT2PVA5 family's tree but the monitor, in tree order,
// as the page tests of its models enter them.
#pragma once

#include <vector>

#include "page_e2e_fixture.h"

namespace pagee2e {

class Pva5TreePagesTest : public PluginPageTest {
protected:
    using PluginPageTest::PluginPageTest;
    // wireless: OmbekVA5's module page follows the additional functions.
    static std::vector<PageShot> TreePages(bool wireless = false) {
        std::vector<PageShot> pages = {{0, 0, "range"},          {0, 1, "sensor_auto"}, {0, 2, "sensor_manual"},
                                       {1, 0, "line_trim"},      {1, 1, "temp_trim"},   {1, 2, "user_trim"},
                                       {2, 0, "sensor_trim"},    {2, 1, "current_trim"}, {3, 0, "basic_settings"},
                                       {3, 1, "information"},    {5, 0, "self_test"},   {6, 0, "additional_functions"}};
        const int after = wireless ? 1 : 0;
        if (wireless) pages.push_back({6, 1, "zigbee"});
        pages.push_back({6, 1 + after, "review"});
        pages.push_back({6, 2 + after, "clone"});
        return pages;
    }
};

}  // namespace pagee2e
