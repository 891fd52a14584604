// Device variable records: setters, texts and stale marking.
#include <gtest/gtest.h>

#include <memory>

#include "plugincore/enum_tables.h"
#include "plugincore/hart_variables.h"
#include "reply_builder.h"

using namespace pcore;
using pcore_test::Hex;

// Feeds raw reply bytes into device variable records and checks what the typed readers give back,
// with neither host nor device involved. A record is built with a kind and a size, a setter fills
// it, and the readers then interpret the bytes by that size. The last two tests take the whole set
// of device records at once and look at the stale status they share.
TEST(HartVariable, NumbersAreBigEndianOfTheFixedSize) {
    const auto bytes = Hex("12 34 56 78");
    struct {
        int32_t size;
        uint32_t expected;
    } cases[] = {{1, 0x12u}, {2, 0x1234u}, {3, 0x123456u}, {4, 0x12345678u}, {5, 0u}};
    // The same four bytes are read at different widths: size 2 gives 0x12 * 256 + 0x34 = 0x1234.
    // Size 5 is wider than a number can be and reads as 0, yet the record still counts as valid.
    for (const auto& c : cases) {
        HartVariable v(nullptr, KindUnsigned, c.size);
        v.SetFromBytes(bytes.data());
        EXPECT_EQ(v.UInt(), c.expected) << "size " << c.size;
        EXPECT_TRUE(v.IsValid());
    }
    HartVariable wide(nullptr, KindUnsigned, 3);
    const auto max = Hex("FF FF FF FF");
    wide.SetFromBytes(max.data());
    EXPECT_EQ(wide.UInt(), 16777215u);
}

TEST(HartVariable, FloatAndDateFromWireBytes) {
    HartVariable f(nullptr, KindFloat, 4);
    const auto ten = Hex("41 20 00 00");
    f.SetFloat(ten.data());
    EXPECT_FLOAT_EQ(f.Float(), 10.0f);
    EXPECT_EQ(f.raw[0], 0x41);

    HartVariable d(nullptr, KindDate, 3);
    // The order is day, month, year less 1900: 0x1F = 31, 0x0C = 12 and 0x7C = 124, so the year is
    // 1900 + 124 = 2024.
    const auto date = Hex("1F 0C 7C");
    d.SetDate(date.data());
    EXPECT_EQ(d.Date().year, 2024);
    EXPECT_EQ(d.Date().month, 12);
    EXPECT_EQ(d.Date().day, 31);
}

TEST(HartVariable, ResetGivesAStaleFloatRecord) {
    HartVariable v(nullptr, KindUnsigned, 2);
    const auto b = Hex("01 02");
    v.SetFromBytes(b.data());
    // Reset drops the record's layout as well as its value: the two-byte unsigned record becomes a
    // four-byte float, so code that resets a record can't count on its former kind and size.
    v.Reset();
    EXPECT_EQ(v.status, kVariableStale);
    EXPECT_EQ(v.marker, 0xFF);
    EXPECT_EQ(v.kind, KindFloat);
    EXPECT_EQ(v.size, 4);
    EXPECT_EQ(v.UInt(), 0u);
    EXPECT_EQ(v.raw[0], 0);
}

TEST(HartChoiceVariable, FormatTextWithAndWithoutTable) {
    const auto bytes = Hex("00 0C 00 00");
    struct {
        int32_t size;
        const char* text;
    } hex[] = {{1, "0x00"}, {2, "0x000C"}, {3, "0x000C00"}, {4, "0x000C0000"}};
    for (const auto& c : hex) {
        HartChoiceVariable v(nullptr, KindEnumerated, c.size);
        v.SetFromBytes(bytes.data());
        EXPECT_EQ(v.FormatText(), c.text);
    }
    HartChoiceVariable unit(nullptr, KindEnumerated, 1);
    unit.Attach(g_RangeUnits);
    const auto kpa = Hex("0C");
    unit.SetFromBytes(kpa.data());
    EXPECT_EQ(unit.FormatText(), "kPa");
    // With a table attached, a code without a text gives an empty string, not the hexadecimal form
    // used without a table.
    const auto unknown = Hex("63");
    unit.SetFromBytes(unknown.data());
    EXPECT_EQ(unit.FormatText(), "");
}

TEST(HartTextVariable, AnsiTextKeepsTheFieldUpTo62Characters) {
    HartTextVariable tag(nullptr, KindAscii, 32);
    std::vector<uint8_t> text(64, 'A');
    tag.SetText(text.data());
    EXPECT_EQ(tag.GetAnsiText(), std::string(32, 'A'));

    // All 64 bytes of this field are filled, but the text stops at 62 characters.
    HartTextVariable longer(nullptr, KindAscii, 64);
    longer.SetText(text.data());
    EXPECT_EQ(longer.GetAnsiText(), std::string(62, 'A'));

    HartTextVariable legacy(nullptr, KindAscii, 6);
    const auto gbk = Hex("C4 E3 BA C3 00 00");  // two characters in the legacy code page
    legacy.SetText(gbk.data());
    EXPECT_EQ(legacy.GetAnsiText(), "你好");
}

TEST(HartDeviceData, MarkAllStaleKeepsTheValues) {
    auto d = std::make_unique<HartDeviceData>();
    pcore_test::SetFloatValue(d->PvValue, 12.5f);
    pcore_test::SetFloatValue(d->TempCompCells[164], 3.0f);
    pcore_test::SetFloatValue(d->LineTrimReference[20], 4.0f);
    d->MarkAllStale();
    for (const HartVariable* v : d->AllVariables()) EXPECT_TRUE(v->IsStale());
    EXPECT_FLOAT_EQ(d->PvValue.Float(), 12.5f);
    EXPECT_FLOAT_EQ(d->TempCompCells[164].Float(), 3.0f);
    EXPECT_FLOAT_EQ(d->LineTrimReference[20].Float(), 4.0f);
}

TEST(HartDeviceData, StartsStaleWithTheTableSizes) {
    auto d = std::make_unique<HartDeviceData>();
    // 113 records plus the arrays of the trim tables.
    const size_t arrays = 2 * kMaxLineTrimPoints + 2 * kMaxUserTrimPoints + 2 * kMaxTempCompTemperatures +
                          kMaxTempCompPressures + kMaxTempCompTemperatures * kMaxTempCompPressures;
    // The stale checks walk this list, so a record left out of it would escape them. A new record
    // changes the 113, a new table the sum of the arrays.
    EXPECT_EQ(d->AllVariables().size(), 113 + arrays);
    for (const HartVariable* v : d->AllVariables()) {
        EXPECT_EQ(v->status, kVariableStale);
        EXPECT_EQ(v->marker, 0xFF);
    }
    EXPECT_EQ(d->ManufacturerId.size, 2);
    EXPECT_EQ(d->DeviceId.size, 3);
    EXPECT_EQ(d->Message.size, 24);
    EXPECT_EQ(d->LongTag.size, 32);
    EXPECT_EQ(d->AuthTextA.size, 14);
    EXPECT_EQ(d->TempCompCells[0].kind, KindFloat);
}
