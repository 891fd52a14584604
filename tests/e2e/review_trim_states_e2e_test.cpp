// The trim states on the review pages of the float and the capacitive
// transmitter (Soreb_UNICODE, Tavik_UNICODE) are screen texts in the chosen
// language: Chinese and English keep the page's own words ("Not trimed"),
// Russian shows its own.
#include "maker_device.h"
#include "yvrel_fixture.h"

namespace pagee2e {
namespace {

// The model's trim-state bits (linearisation, zero) and where its
// linearisation point count is kept.
struct ReviewModel {
    const char* model;
    uint8_t linearisedBit;
    uint8_t sim::MakerState::*pointCount;
};

constexpr ReviewModel kModels[] = {
    {"Soreb_UNICODE", 0x04, &sim::MakerState::userPointCount},
    {"Tavik_UNICODE", 0x01, &sim::MakerState::linePointCount},
};

// Parameter "language/model".
class ReviewTrimStates : public YvrelPageTest {
protected:
    ReviewTrimStates() : YvrelPageTest(Case(), "") {}
    static const ReviewModel& Model() {
        for (const ReviewModel& m : kModels)
            if (Case() == m.model) return m;
        throw std::logic_error("no model " + Case());
    }
    static bool Russian() { return Language() == "RU"; }
    // The review page after the device reports the trim flags.
    plat::HWND Review(uint8_t flags, uint8_t points) {
        DeviceAs<sim::MakerHartDevice>([&](sim::MakerHartDevice& d) {
            d.maker.trimFlags = flags;
            d.maker.*Model().pointCount = points;
        });
        return Open(6, 0);
    }
};

constexpr int kLinearisation = 17083, kZero = 17085;

TEST_P(ReviewTrimStates, NotTrimmed) {
    const plat::HWND page = Review(0, 0);
    ASSERT_TRUE(page);
    const std::string expected = Russian() ? "Не подстроено" : "Not trimed";
    EXPECT_EQ(Text(page, kLinearisation), expected);
    EXPECT_EQ(Text(page, kZero), expected);
}

TEST_P(ReviewTrimStates, Trimmed) {
    const plat::HWND page = Review(static_cast<uint8_t>(Model().linearisedBit | 0x20), 3);
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, kLinearisation), Russian() ? "Подстроено по 3 точкам" : "Trimed by 3 points");
    EXPECT_EQ(Text(page, kZero), Russian() ? "Подстроено" : "Trimed");
}

// The damping beside the trim states names its unit in the language.
TEST_P(ReviewTrimStates, DampingInTheLanguage) {
    const plat::HWND page = Review(0, 0);
    ASSERT_TRUE(page);
    const std::string damping = Text(page, 17079);
    const std::string unit = Russian() ? " с" : " s";
    ASSERT_GT(damping.size(), unit.size()) << damping;
    EXPECT_EQ(damping.substr(damping.size() - unit.size()), unit) << damping;
}

std::vector<std::string> Params() {
    std::vector<std::string> p;
    for (const ReviewModel& m : kModels)
        for (const char* language : {"CN", "EN", "RU"}) p.push_back(std::string(language) + "/" + m.model);
    return p;
}

INSTANTIATE_TEST_SUITE_P(Models, ReviewTrimStates, ::testing::ValuesIn(Params()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '/', '_');
                             return name;
                         });

}  // namespace
}  // namespace pagee2e
