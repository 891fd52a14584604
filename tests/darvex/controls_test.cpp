// The plug-in's forms of the parameter controls on real windows: the edit
// keeps the device value behind a rounded text, refuses typed texts that
// are no number, the combo fills from a table and tells the chosen code.
#include <gtest/gtest.h>

#include <cmath>

#include "darvex/controls.h"
#include "darvex/dictionary.h"
#include "darvex/tables.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "platform/ui_test.h"

namespace {

using namespace darvex;

constexpr int kEditId = 1001;
constexpr int kComboId = 1021;

class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        plat::EnsureUiApp();
        plat::SetProgramDirForTesting(std::string(MARBOLT_APP_DIR) + "/");
        SetDictionaryName("Darvex_EN.dct");
        ASSERT_TRUE(page.Create("", "page", plat::WS_POPUP | plat::WS_VISIBLE, plat::RECT{0, 0, 320, 200}, nullptr, 0));
        plat::CreateWindowEx(0, "Edit", "", plat::WS_CHILD | plat::WS_VISIBLE | plat::ES_AUTOHSCROLL, 10, 10, 120, 22,
                             page, kEditId);
        plat::CreateWindowEx(0, "ComboBox", "", plat::WS_CHILD | plat::WS_VISIBLE | plat::CBS_DROPDOWNLIST, 10, 50,
                             160, 200, page, kComboId);
        ASSERT_TRUE(edit.SubclassDlgItem(kEditId, page));
        ASSERT_TRUE(combo.SubclassDlgItem(kComboId, page));
    }
    void TearDown() override { page.DestroyWindow(); }

    plat::Window page;
    CDDLEdit edit;
    CDDLComboBox combo;
};

TEST_F(Controls, AnEditKeepsTheDeviceValueBehindItsRoundedText) {
    edit.SetFloatText(1.23456, 3);
    EXPECT_EQ(edit.GetWindowText(), "1.235");
    EXPECT_FLOAT_EQ(edit.GetFloatValue(), 1.23456f);
    EXPECT_EQ(edit.TypedFloat(), 1.23456f);
    // A text shown from the device keeps the value too.
    edit.SetText("1.2");
    EXPECT_FLOAT_EQ(edit.GetFloatValue(), 1.23456f);
    EXPECT_FALSE(edit.IsModified());

    plat::test::TypeText(edit, "2.5");
    EXPECT_TRUE(edit.IsModified());
    EXPECT_FLOAT_EQ(edit.GetFloatValue(), 2.5f);
    EXPECT_EQ(edit.TypedFloat(), 2.5f);
}

TEST_F(Controls, TypedTextsThatAreNoFiniteNumberGiveNothingToSend) {
    edit.SetFloatText(4.0, 3);
    for (const char* text : {"abc", "", "  ", "nan", "inf", "1e40", "1.5x", "0x10", "--1"}) {
        plat::test::TypeText(edit, text);
        EXPECT_FALSE(edit.TypedFloat().has_value()) << '"' << text << '"';
    }
    for (const auto& [text, value] : {std::pair<const char*, float>{"0", 0.0f}, {" -12.5 ", -12.5f}, {"1e3", 1000.0f}}) {
        plat::test::TypeText(edit, text);
        EXPECT_EQ(edit.TypedFloat(), value) << '"' << text << '"';
    }
}

TEST_F(Controls, ACombofillsFromItsTableAndTellsTheChosenCode) {
    combo.FillFromTable(RtdWiringList);
    ASSERT_EQ(combo.GetCount(), 4);
    EXPECT_EQ(combo.GetSelectedCode(), 0);  // nothing chosen
    combo.SelectByCode(19);
    EXPECT_EQ(combo.GetCurSel(), 3);
    EXPECT_EQ(combo.GetSelectedCode(), 19);
    EXPECT_FALSE(combo.IsChanged());
    plat::test::SelectIndex(combo, 1);
    EXPECT_TRUE(combo.IsChanged());
    EXPECT_EQ(combo.GetSelectedCode(), 17);
    // An empty table leaves the list as it was.
    combo.FillFromTable(nullptr, 4);
    combo.FillFromTable(LengthUnitList.data(), 0);
    EXPECT_EQ(combo.GetCount(), 4);
    combo.FillFromTable(LengthUnitList);
    EXPECT_EQ(combo.GetLBText(3), "feet");
    // Names given in Chinese show in the dictionary's language.
    combo.FillFromTable(CutOffModeList);
    EXPECT_EQ(combo.GetLBText(3), "No cut-off");
}

}  // namespace
