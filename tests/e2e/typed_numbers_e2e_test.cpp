// Every number field of every page of every plug-in, in every language:
// a text that is no number in the field's range ("abc", "nan", "inf",
// 1e30) typed into it and one of the page's write buttons pressed, the page
// shows its input message and the transmitter gets nothing.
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
    std::string InputMessage(plat::HWND page, plat::HWND button, plat::HWND field = nullptr) {
        const auto key = reinterpret_cast<const char*>(
            plat::SendMessage(page, marbolt::WM_TAKES_NUMBERS, static_cast<plat::WPARAM>(plat::GetDlgCtrlID(button)),
                              reinterpret_cast<plat::LPARAM>(field)));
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
                for (const char* bad : {"abc", "nan", "inf", "1e30"}) {
                    const std::string what = where + ": \"" + bad + "\" in field " +
                                             std::to_string(plat::GetDlgCtrlID(field)) + ", button \"" +
                                             plat::GetWindowText(button) + "\"";
                    ASSERT_TRUE(plat::test::TypeText(field, bad)) << what;
                    plat::test::ClearRecords();
                    sim_.ClearRequests();
                    plat::test::AnswerMessageBox(plat::IDOK);
                    plat::test::Click(button);
                    EXPECT_TRUE(AwaitSettled()) << what;
                    const auto boxes = plat::test::MessageBoxes();
                    ASSERT_EQ(boxes.size(), 1u) << what;
                    EXPECT_EQ(boxes[0].text, message) << what;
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
// went out as 0, 1e30 as it stands).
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
        for (const char* bad : {"nan", "1e30", "inf", "abc"}) {
            SCOPED_TRACE(name + ": " + bad);
            plat::test::TypeText(damping, bad);
            plat::test::ClearRecords();
            sim_.ClearRequests();
            plat::test::AnswerMessageBox(plat::IDOK);
            plat::test::Click(write);
            AwaitSettled();
            for (const auto& r : sim_.Requests()) EXPECT_NE(r.command, 34) << "damping sent";
            ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
            EXPECT_EQ(plat::test::MessageBoxes()[0].text, InputMessage(page, write, damping));
        }
        // A number still goes out.
        plat::test::TypeText(damping, "2.5");
        sim_.ClearRequests();
        plat::test::Click(write);
        AwaitSettled();
        bool sent = false;
        for (const auto& r : sim_.Requests())
            sent |= r.command == 34 && r.data == sim::Bytes{0x40, 0x20, 0x00, 0x00};
        EXPECT_TRUE(sent) << name;
    });
    EXPECT_EQ(pages, 1);
}

INSTANTIATE_TEST_SUITE_P(Models, TypedDamping,
                         ::testing::Values(ScreenCase{"FluvoT3V20", "CN"}, ScreenCase{"PraxoWD", "EN"}), CaseName);

}  // namespace
