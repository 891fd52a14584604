// The checks every page makes before it writes what was typed: a date the
// device's bytes can hold, a final assembly number within its three bytes,
// and texts whose every character the field's coding carries. A value that
// fails is refused before anything is sent, never written altered.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/ui_types.h"
#include "plugincore/hart_variables.h"  // HartDate

namespace pcore {

// The years HART 18 carries (year - 1900 in one byte), and the maker's
// production and installation dates (year - 2000).
inline constexpr int kFirstHartYear = 1900, kLastHartYear = 1900 + 255;
inline constexpr int kFirstMakerYear = 2000, kLastMakerYear = 2000 + 255;
// The largest final assembly number: three bytes.
inline constexpr uint32_t kMaxFinalAssemblyNumber = 0xFFFFFF;

// The days of the month in the Gregorian calendar (0 for no month).
int DaysInMonth(int year, int month);

// The first part of a typed date that is wrong: the year outside
// [firstYear, lastYear], the month outside 1 to 12, the day outside 1 to
// the last day of that month. Each a whole number as typed.
enum class DateFault { kNone, kYear, kMonth, kDay };
DateFault CheckTypedDate(std::string_view year, std::string_view month, std::string_view day,
                         int firstYear = kFirstHartYear, int lastYear = kLastHartYear);
// The message keys a page names a date's faults with.
struct DateFaultKeys {
    const char* year;
    const char* month;
    const char* day;
};
// The key of the first fault of a typed date, or null when it has none.
const char* TypedDateRefusal(std::string_view year, std::string_view month, std::string_view day,
                             const DateFaultKeys& keys, int firstYear = kFirstHartYear,
                             int lastYear = kLastHartYear);
// The date when it has no fault.
std::optional<HartDate> ParseTypedDate(std::string_view year, std::string_view month, std::string_view day,
                                       int firstYear = kFirstHartYear, int lastYear = kLastHartYear);

// A typed final assembly number that fits its three bytes.
std::optional<uint32_t> ParseFinalAssemblyNumber(std::string_view text);

// How a text field travels: Packed ASCII (tag, descriptor, message: lower
// case goes up, then only the 64 characters 0x20 to 0x5F), or the bytes of
// the legacy code page (long tag and the maker's texts).
enum class TextCoding { kPackedAscii, kCodePage };
bool IsPackedAsciiText(std::string_view utf8);
bool IsWritableText(std::string_view utf8, TextCoding coding);

// A text a write is about to send, with the caption of its field as the
// page shows it.
struct WrittenText {
    std::string text;
    TextCoding coding;
    std::string caption;
};
// The field's caption: the text of its label on the page, without the
// colon after it.
std::string FieldCaption(plat::HWND page, int labelId);
// The text of an edit with its label's caption.
WrittenText TypedText(plat::HWND page, int editId, int labelId, TextCoding coding);
// The first text that cannot be written, or null.
const WrittenText* FirstUnwritableText(std::span<const WrittenText> texts);
// Shows the error box that names the field of the first text that cannot
// be written and returns false; true when every text can be.
bool CheckWrittenTexts(std::span<const WrittenText> texts, plat::HWND owner);

}  // namespace pcore
