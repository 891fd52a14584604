// The checks of typed dates, final assembly numbers and texts before a write.
#include "plugincore/field_checks.h"

#include <algorithm>

#include "marbolt/packed_ascii.h"
#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"

namespace pcore {

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

DateFault CheckTypedDate(std::string_view year, std::string_view month, std::string_view day, int firstYear,
                         int lastYear) {
    const auto y = plat::ParseTypedInteger(year, firstYear, lastYear);
    if (!y) return DateFault::kYear;
    const auto m = plat::ParseTypedInteger(month, 1, 12);
    if (!m) return DateFault::kMonth;
    if (!plat::ParseTypedInteger(day, 1, DaysInMonth(static_cast<int>(*y), static_cast<int>(*m))))
        return DateFault::kDay;
    return DateFault::kNone;
}

const char* TypedDateRefusal(std::string_view year, std::string_view month, std::string_view day,
                             const DateFaultKeys& keys, int firstYear, int lastYear) {
    switch (CheckTypedDate(year, month, day, firstYear, lastYear)) {
    case DateFault::kYear: return keys.year;
    case DateFault::kMonth: return keys.month;
    case DateFault::kDay: return keys.day;
    case DateFault::kNone: break;
    }
    return nullptr;
}

std::optional<HartDate> ParseTypedDate(std::string_view year, std::string_view month, std::string_view day,
                                       int firstYear, int lastYear) {
    if (CheckTypedDate(year, month, day, firstYear, lastYear) != DateFault::kNone) return std::nullopt;
    return HartDate{static_cast<uint16_t>(plat::ParseInt(plat::Trim(year))),
                    static_cast<uint8_t>(plat::ParseInt(plat::Trim(month))),
                    static_cast<uint8_t>(plat::ParseInt(plat::Trim(day)))};
}

std::optional<uint32_t> ParseFinalAssemblyNumber(std::string_view text) {
    const auto n = plat::ParseTypedInteger(text, 0, kMaxFinalAssemblyNumber);
    if (!n) return std::nullopt;
    return static_cast<uint32_t>(*n);
}

bool IsPackedAsciiText(std::string_view utf8) {
    return std::all_of(utf8.begin(), utf8.end(), [](char c) {
        const auto u = static_cast<unsigned char>(marbolt::UpperPackedAsciiChar(c));
        return u >= 0x20 && u <= 0x5F;
    });
}

bool IsWritableText(std::string_view utf8, TextCoding coding) {
    return coding == TextCoding::kPackedAscii ? IsPackedAsciiText(utf8) : plat::FitsLegacyCodePage(utf8);
}

std::string FieldCaption(plat::HWND page, int labelId) {
    std::string caption = plat::Trim(plat::GetWindowText(plat::GetDlgItem(page, labelId)));
    for (std::string_view colon : {":", "\xEF\xBC\x9A"})  // and the full-width one
        if (caption.size() >= colon.size() && caption.compare(caption.size() - colon.size(), colon.size(), colon) == 0)
            caption = plat::Trim(caption.substr(0, caption.size() - colon.size()));
    return caption;
}

WrittenText TypedText(plat::HWND page, int editId, int labelId, TextCoding coding) {
    return {plat::GetWindowText(plat::GetDlgItem(page, editId)), coding, FieldCaption(page, labelId)};
}

const WrittenText* FirstUnwritableText(std::span<const WrittenText> texts) {
    for (const WrittenText& t : texts)
        if (!IsWritableText(t.text, t.coding)) return &t;
    return nullptr;
}

bool CheckWrittenTexts(std::span<const WrittenText> texts, plat::HWND owner) {
    const WrittenText* refused = FirstUnwritableText(texts);
    if (!refused) return true;
    plat::MessageBox(owner, plat::SafeFormat(GetDictText("text_not_writable"), refused->caption), GetDictText("error"),
                     plat::MB_OK | plat::MB_ICONERROR);
    return false;
}

}  // namespace pcore
