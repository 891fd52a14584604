// Every number field of every page of every plug-in, in every language:
// a text that is no number in the field's range ("abc", "nan", "inf",
// 1e30) typed into it and one of the page's write buttons pressed, the page
// shows its input message and the transmitter gets nothing; an empty or
// blank field the same with the page's message for a missing value (unless
// the page leaves that value alone when its field is empty).
#include <map>

#include "marbolt/plugin_abi.h"
#include "plugin_screens_fixture.h"

namespace {

using namespace screens;

bool IsNumberField(plat::HWND h) {
    return Lower(plat::GetClassName(h)) == "edit" && plat::SendMessage(h, marbolt::WM_NUMBER_FIELD) == 1;
}

// Fields the operator can type into.
bool Typeable(plat::HWND h) {
    return plat::IsWindowVisible(h) && plat::IsWindowEnabled(h) && !(plat::GetWindowStyle(h) & plat::ES_READONLY);
}

class TypedNumbers : public PluginScreens {
protected:
    // The page's input message for a bad text in the field: the dictionary
    // text of the key the page names for the button and the field (0 for
    // the field: the page's own; empty: the button takes no typed numbers
    // there).
    std::string InputMessage(plat::HWND page, plat::HWND button, plat::HWND field = nullptr,
                             uint32_t question = marbolt::WM_TAKES_NUMBERS) {
        const auto key = reinterpret_cast<const char*>(plat::SendMessage(
            page, question, static_cast<plat::WPARAM>(plat::GetDlgCtrlID(button)), reinterpret_cast<plat::LPARAM>(field)));
        if (!key) return {};
        const std::string& language = GetParam().language;
        if (!modbus_) return plat::IniReadString(folder.Dir() + "Dict/" + GetParam().model + ".dct", key, language);
        // A Modbus plug-in's dictionary of the language: its texts under
        // the key with the file's language appended.
        const std::string dict = folder.Dir() + "Dict/" +
                                 plat::IniReadString(folder.Dir() + "Driver/00000002/device.link",
                                                     ModbusSection(GetParam().model), language + "-DICT");
        const std::string suffix = plat::IniReadString(dict, "TYPE", "LANGUAGE") == "EN" ? "_EN" : "_CH";
        return plat::IniReadString(dict, "LANGUAGE", std::string(key) + suffix);
    }

    // Whether a box shows the message: its text, a "%d" in it filled with
    // a number (the point a table's message names).
    static bool Shows(const std::string& shown, const std::string& message) {
        const size_t at = message.find("%d");
        if (at == std::string::npos) return shown == message;
        const std::string before = message.substr(0, at), after = message.substr(at + 2);
        if (shown.size() <= before.size() + after.size() || shown.rfind(before, 0) != 0 ||
            shown.compare(shown.size() - after.size(), after.size(), after) != 0)
            return false;
        const std::string number = shown.substr(before.size(), shown.size() - before.size() - after.size());
        return std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); });
    }

    // Types the text into the field and presses the button, the records and
    // the device's requests cleared before, a box answered with OK; false
    // when the text could not be typed.
    bool TypeAndPress(plat::HWND field, const std::string& text, plat::HWND button) {
        if (!plat::test::TypeText(field, text)) return false;
        plat::test::ClearRecords();
        sim_.ClearRequests();
        plat::test::AnswerMessageBox(plat::IDOK);
        plat::test::Click(button);
        return true;
    }

    // Each bad text in each typeable number field, with each button of the
    // page whose operation takes the field; the field gets its text back
    // after.
    void CheckFields(const std::string& where, plat::HWND page) {
        std::vector<plat::HWND> buttons;
        for (plat::HWND b : Descendants(page))
            if (IsPushButton(b) && plat::IsWindowVisible(b) && plat::IsWindowEnabled(b) && !InputMessage(page, b).empty())
                buttons.push_back(b);
        if (buttons.empty()) return;
        for (plat::HWND field : Descendants(page)) {
            if (!IsNumberField(field) || !Typeable(field)) continue;
            const std::string kept = plat::GetWindowText(field);
            for (plat::HWND button : buttons) {
                const std::string message = InputMessage(page, button, field);
                if (message.empty()) continue;
                const std::string missing = InputMessage(page, button, field, marbolt::WM_EMPTY_NUMBER);
                for (const char* bad : {"abc", "nan", "inf", "1e30", "", " "}) {
                    // An empty text where the field was empty already empties
                    // nothing: what the page asks for first is its own order.
                    const bool blank = std::string_view(bad).find_first_not_of(' ') == std::string_view::npos;
                    if (blank && (missing.empty() || (kept.empty() && !*bad))) continue;
                    const std::string what = where + ": \"" + bad + "\" in field " +
                                             std::to_string(plat::GetDlgCtrlID(field)) + ", button \"" +
                                             plat::GetWindowText(button) + "\"";
                    ASSERT_TRUE(TypeAndPress(field, bad, button)) << what;
                    EXPECT_TRUE(AwaitSettled()) << what;
                    const auto boxes = plat::test::MessageBoxes();
                    ASSERT_EQ(boxes.size(), 1u) << what;
                    EXPECT_TRUE(Shows(boxes[0].text, blank ? missing : message))
                        << what << ": \"" << boxes[0].text << "\"";
                    EXPECT_TRUE(sim_.Requests().empty()) << what << ": " << sim_.Requests().size() << " requests";
                    ++checked_;
                }
            }
            plat::test::TypeText(field, kept);
        }
    }

    int checked_ = 0;
};

TEST_P(TypedNumbers, EveryNumberFieldRefusesTextThatIsNoNumberAndSendsNothing) {
    ForEachPage([&](plat::HTREEITEM, const std::string& name, plat::HWND page) {
        CheckFields(name, page);
        for (plat::HWND tab : VisibleTabControls(page)) {
            for (int i = 0; i < plat::TabGetItemCount(tab); ++i) {
                plat::test::SelectTab(tab, i);
                if (!AwaitSettled()) break;
                CheckFields(name + " tab " + std::to_string(i), page);
            }
        }
    });
    std::printf("%d bad texts refused\n", checked_);
    // Every plug-in has number fields its write buttons take.
    EXPECT_GT(checked_, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryPlugin, TypedNumbers, ::testing::ValuesIn(Cases({"CN", "EN", "RU"})), CaseName);

// The damping of the basic settings pages: no bad text becomes a 34 (NaN
// went out as 0, 1e30 as it stands), and a typed zero goes out as +0
// whatever its sign (a "-0" went out as 80 00 00 00).
using TypedDamping = TypedNumbers;

TEST_P(TypedDamping, NoTextThatIsNoDampingGoesOut) {
    constexpr int kDamping = 15006, kWrite = 12060;
    // The basic settings page of each model.
    const int32_t basic = GetParam().model == "FluvoT3V20" ? marbolt::TreeItemData(5, 1) : marbolt::TreeItemData(3, 0);
    int pages = 0;
    ForEachPage([&](plat::HTREEITEM item, const std::string& name, plat::HWND page) {
        if (plat::TreeGetItemData(Tree(), item) != basic) return;
        const plat::HWND damping = plat::GetDlgItem(page, kDamping), write = plat::GetDlgItem(page, kWrite);
        if (!damping || !write || !Typeable(damping) || !IsPushButton(write)) return;
        ++pages;
        const auto press = [&](const char* text) {
            TypeAndPress(damping, text, write);
            AwaitSettled();
        };
        for (const char* bad : {"nan", "1e30", "inf", "abc"}) {
            SCOPED_TRACE(name + ": \"" + bad + "\"");
            press(bad);
            for (const auto& r : sim_.Requests()) EXPECT_NE(r.command, 34) << "damping sent";
            ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
            EXPECT_EQ(plat::test::MessageBoxes()[0].text, InputMessage(page, write, damping));
        }
        // A number still goes out; a negative zero as +0.
        const std::pair<const char*, sim::Bytes> typed[] = {{"2.5", {0x40, 0x20, 0x00, 0x00}},
                                                            {"-0", {0x00, 0x00, 0x00, 0x00}},
                                                            {"-0.0", {0x00, 0x00, 0x00, 0x00}},
                                                            {"-0e5", {0x00, 0x00, 0x00, 0x00}}};
        for (const auto& [text, bytes] : typed) {
            // From a value other than zero, so that the field is changed.
            if (std::string(text) != "2.5") press("2.5");
            press(text);
            std::vector<sim::Bytes> sent;
            for (const auto& r : sim_.Requests())
                if (r.command == 34) sent.push_back(r.data);
            EXPECT_EQ(sent, std::vector<sim::Bytes>{bytes}) << name << ": " << text;
        }
    });
    EXPECT_EQ(pages, 1);
}

INSTANTIATE_TEST_SUITE_P(Models, TypedDamping,
                         ::testing::Values(ScreenCase{"FluvoT3V20", "CN"}, ScreenCase{"PraxoWD", "EN"}), CaseName);

// Fields an operator empties on the settings pages: Write sends nothing and
// shows the page's message (none of these pages has an empty-field message
// of its own: its input message). Each went out as 0.
struct EmptiedField {
    int group, item;  // the page in the tree
    int field, button;
};

const std::map<std::string, std::vector<EmptiedField>> kEmptiedFields = {
    // Basic settings: upper range value, damping, saturation and alarm
    // limits; the range page's upper sensor limit.
    {"PraxoP", {{3, 0, 15005, 12060}, {3, 0, 15006, 12060}}},
    {"FluvoT3V20", {{0, 0, 2013, 12060}, {5, 1, 15006, 12060}}},
    {"PraxoWD", {{3, 0, 2019, 12060}, {3, 0, 15006, 12060}}},
    {"Yvrel_UNICODE", {{3, 0, 15005, 12060}, {3, 0, 15006, 12060}}},
    {"Soreb_UNICODE", {{3, 0, 15009, 12068}, {3, 0, 15006, 12068}}},
};

using EmptiedFields = TypedNumbers;

TEST_P(EmptiedFields, WriteRefusesAnEmptiedFieldAndSendsNothing) {
    int checked = 0;
    ForEachPage([&](plat::HTREEITEM item, const std::string& name, plat::HWND page) {
        for (const EmptiedField& f : kEmptiedFields.at(GetParam().model)) {
            if (plat::TreeGetItemData(Tree(), item) != marbolt::TreeItemData(f.group, f.item)) continue;
            const plat::HWND field = plat::GetDlgItem(page, f.field), button = plat::GetDlgItem(page, f.button);
            ASSERT_TRUE(field && button && Typeable(field) && IsPushButton(button)) << name << " " << f.field;
            const std::string kept = plat::GetWindowText(field);
            ASSERT_FALSE(kept.empty()) << name << " " << f.field << ": the device value is shown";
            for (const char* empty : {"", "   "}) {
                SCOPED_TRACE(name + ": field " + std::to_string(f.field) + " \"" + empty + "\"");
                TypeAndPress(field, empty, button);
                AwaitSettled();
                const auto requests = sim_.Requests();
                EXPECT_TRUE(requests.empty()) << requests.size() << " requests, the first command "
                                              << (requests.empty() ? 0 : int(requests[0].command));
                ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
                EXPECT_EQ(plat::test::MessageBoxes()[0].text, InputMessage(page, button, field));
                ++checked;
            }
            plat::test::TypeText(field, kept);
        }
    });
    EXPECT_EQ(checked, 2 * static_cast<int>(kEmptiedFields.at(GetParam().model).size()));
}

INSTANTIATE_TEST_SUITE_P(Models, EmptiedFields,
                         ::testing::Values(ScreenCase{"PraxoP", "EN"}, ScreenCase{"FluvoT3V20", "CN"},
                                           ScreenCase{"PraxoWD", "RU"}, ScreenCase{"Yvrel_UNICODE", "EN"},
                                           ScreenCase{"Soreb_UNICODE", "EN"}),
                         CaseName);

}  // namespace
