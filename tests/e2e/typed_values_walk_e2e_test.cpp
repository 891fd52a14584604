// Every plug-in's information page (Normal: its basic settings), typed
// into as an engineer may: a date outside the years HART 18 carries or of
// no calendar, a final assembly number beyond three bytes, a tag, message
// or long tag with a character its field cannot carry. Each Write shows one
// box and sends nothing; the values the fields can carry (29 February
// 2000, 16777215, a lower-case tag) go out as typed.
#include "plugin_screens_fixture.h"

namespace {

using namespace screens;

enum Field { kTag, kAssembly, kDescriptor, kMessage, kYear, kMonth, kDay, kLongTag, kFieldCount };

// The page's tree address and its edits (0: none on the page; the day and
// the long tag are looked up among the forms the models have).
struct InfoPage {
    int32_t address = 3 * 65536 + 1;
    std::array<int, kFieldCount> ids = {15004, 15005, 2013, 2014, 15006, 2015, 0, 0};
};

InfoPage InfoPageOf(const std::string& model) {
    InfoPage p;
    if (model == "Normal") return {0 * 65536 + 1, {2014, 15007, 19009, 15008, 19008, 30166, 30167, 0}};
    if (model == "FluvoT3V20") p.address = 5 * 65536 + 2;
    if (model == "ZomilV50") p.address = 3 * 65536 + 2;
    if (model == "PraxoWD") p.ids[kLongTag] = 15007;
    return p;
}

// The models without such a page: their settings hold no tag nor date.
bool HasInfoPage(const std::string& model) { return model != "ZomilV30" && ModbusSection(model).empty(); }

struct Typed {
    Field field;
    std::string text;
};
struct Case {
    const char* what;
    std::vector<Typed> typed;
    // Empty: refused. Otherwise the command that carries the value and its
    // data bytes from the offset as they must go.
    uint8_t command = 0;
    size_t offset = 0;
    sim::Bytes bytes{};
};

const Case kCases[] = {
    {"year 2156", {{kYear, "2156"}}},
    {"year 0000", {{kYear, "0000"}}},
    {"year 1899", {{kYear, "1899"}}},
    {"29 February 1900", {{kYear, "1900"}, {kMonth, "02"}, {kDay, "29"}}},
    {"month 13, day 45", {{kMonth, "13"}, {kDay, "45"}}},
    {"31 April", {{kYear, "2023"}, {kMonth, "04"}, {kDay, "31"}}},
    {"final assembly number 16777217", {{kAssembly, "16777217"}}},
    {"tag ab_`{~|x", {{kTag, "ab_`{~|x"}}},
    {"descriptor A~B", {{kDescriptor, "A~B"}}},
    {"message Müller 测试 é", {{kMessage, "Müller 测试 é"}}},
    {"long tag Müller Ä°C", {{kLongTag, "Müller Ä°C"}}},
    {"29 February 2000", {{kYear, "2000"}, {kMonth, "02"}, {kDay, "29"}}, 18, 18, {29, 2, 100}},
    {"final assembly number 16777215", {{kAssembly, "16777215"}}, 19, 0, {0xFF, 0xFF, 0xFF}},
    // "ab-7" goes up: A B - 7 and four spaces, packed.
    {"tag ab-7", {{kTag, "ab-7"}}, 18, 0, {0x04, 0x2B, 0x77, 0x82, 0x08, 0x20}},
};

class TypedValuesWalk : public WalkedScreens {
protected:
    // The page's visible button with this caption.
    static plat::HWND Button(plat::HWND page, const std::string& caption) {
        for (plat::HWND b : Descendants(page))
            if (IsPushButton(b) && plat::IsWindowVisible(b) && plat::GetWindowText(b) == caption) return b;
        return nullptr;
    }
    static plat::HWND Edit(plat::HWND page, int id) {
        const plat::HWND e = id ? plat::GetDlgItem(page, id) : nullptr;
        return e && plat::IsWindowVisible(e) && Lower(plat::GetClassName(e)) == "edit" ? e : nullptr;
    }
    // What a click sent and which boxes it opened.
    std::pair<std::vector<sim::ReceivedRequest>, std::vector<std::string>> Click(plat::HWND button) {
        AwaitSettled();
        closer_->TakeAnsweredBoxes();
        const size_t before = sim_.Requests().size();
        plat::test::Click(button);
        AwaitSettled();
        const std::vector<sim::ReceivedRequest> all = sim_.Requests();
        std::vector<std::string> boxes;
        for (const auto& b : closer_->TakeAnsweredBoxes()) boxes.push_back(b.text);
        return {{all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end()}, boxes};
    }
};

TEST_P(TypedValuesWalk, ValuesTheDeviceCannotCarryAreRefusedAndNothingIsSent) {
    const std::string& model = GetParam().model;
    if (!HasInfoPage(model)) GTEST_SKIP() << model << " has no page with a tag and a date";
    InfoPage info = InfoPageOf(model);
    const plat::HTREEITEM item = ItemAt(info.address);
    ASSERT_TRUE(item) << model;
    const plat::HWND page = OpenPage(item);
    ASSERT_TRUE(page) << model;
    for (int day : {15015, 15009, 30026})
        if (!info.ids[kDay] && Edit(page, day)) info.ids[kDay] = day;
    for (int longTag : {12088, 12087, 12112})
        if (!info.ids[kLongTag] && Edit(page, longTag)) info.ids[kLongTag] = longTag;
    for (Field f : {kTag, kAssembly, kDescriptor, kMessage, kYear, kMonth, kDay})
        ASSERT_TRUE(Edit(page, info.ids[f])) << model << " " << PageName(item) << ": no edit " << info.ids[f];
    const plat::HWND read = Button(page, "Read"), write = Button(page, "Write");
    ASSERT_TRUE(read && write) << model;

    for (const Case& c : kCases) {
        bool typed = true;
        for (const Typed& t : c.typed) {
            const plat::HWND e = Edit(page, info.ids[t.field]);
            typed = typed && e && plat::IsWindowEnabled(e) && plat::test::TypeText(e, t.text);
        }
        if (!typed) {
            // A model without the field (no long tag) has nothing to type it in.
            std::printf("TYPED %-14s | %-32s | no such field\n", model.c_str(), c.what);
            continue;
        }
        const auto [sent, boxes] = Click(write);
        std::string commands;
        for (const sim::ReceivedRequest& r : sent) commands += (commands.empty() ? "" : " ") + std::to_string(r.command);
        std::printf("TYPED %-14s | %-32s | sent [%s] | boxes %zu%s\n", model.c_str(), c.what, commands.c_str(),
                    boxes.size(), boxes.empty() ? "" : (" \"" + boxes[0] + "\"").c_str());
        std::fflush(stdout);
        if (c.bytes.empty()) {
            EXPECT_TRUE(sent.empty()) << model << " " << c.what << ": sent [" << commands << "]";
            ASSERT_EQ(boxes.size(), 1u) << model << " " << c.what;
            ExpectShownTexts(c.what, {boxes[0]});
            EXPECT_EQ(boxes[0].find("%s"), std::string::npos) << model << " " << c.what << ": " << boxes[0];
        } else {
            EXPECT_TRUE(boxes.empty()) << model << " " << c.what << ": " << (boxes.empty() ? "" : boxes[0]);
            const auto carrier = std::find_if(sent.begin(), sent.end(),
                                              [&](const sim::ReceivedRequest& r) { return r.command == c.command; });
            ASSERT_NE(carrier, sent.end()) << model << " " << c.what << ": sent [" << commands << "]";
            ASSERT_GE(carrier->data.size(), c.offset + c.bytes.size()) << model << " " << c.what;
            EXPECT_EQ(Hex(sim::Bytes(carrier->data.begin() + static_cast<std::ptrdiff_t>(c.offset),
                                     carrier->data.begin() + static_cast<std::ptrdiff_t>(c.offset + c.bytes.size()))),
                      Hex(c.bytes))
                << model << " " << c.what;
        }
        // The device's values again for the next case.
        Click(read);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPlugin, TypedValuesWalk, ::testing::ValuesIn(Cases({"EN"})), CaseName);

}  // namespace
