// Device variable records and the device-data object.
#include "plugincore/hart_variables.h"

#include <algorithm>
#include <cstring>

#include "platform/text.h"
#include "plugincore/page_routines.h"

namespace pcore {

std::string EnumEntry::Text() const { return plat::Utf16ToUtf8(text, std::size(text)); }

HartVariable::HartVariable() { Reset(); }

HartVariable::HartVariable(HartVariableList* list, HartVariableKind k, int32_t s) : kind(k), size(s) {
    if (list) list->push_back(this);
}

namespace {

size_t NumberBytes(int32_t size) { return static_cast<size_t>(std::clamp<int32_t>(size, 0, 4)); }

}  // namespace

void HartVariable::SetFromBytes(const uint8_t* bytes) {
    const size_t n = NumberBytes(size);
    std::copy_n(bytes, n, raw.begin());
    uint32_t v = 0;
    if (size >= 1 && size <= 4) {
        for (size_t i = 0; i < n; ++i) v = (v << 8) | raw[i];
    }
    std::memcpy(value_.data(), &v, 4);
    status = kVariableValid;
}

void HartVariable::SetFloat(const uint8_t* bytes) {
    const size_t n = NumberBytes(size);
    std::copy_n(bytes, n, raw.begin());
    // The wire carries the single most significant byte first.
    const uint32_t v = (uint32_t{raw[0]} << 24) | (uint32_t{raw[1]} << 16) | (uint32_t{raw[2]} << 8) | raw[3];
    std::memcpy(value_.data(), &v, 4);
    status = kVariableValid;
}

void HartVariable::SetDate(const uint8_t* bytes) {
    const size_t n = static_cast<size_t>(std::clamp<int32_t>(size, 0, 3));
    std::copy_n(bytes, n, raw.begin());
    const uint16_t year = static_cast<uint16_t>(raw[2] + 1900);
    std::memcpy(value_.data(), &year, 2);
    value_[2] = raw[1];
    value_[3] = raw[0];
    status = kVariableValid;
}

void HartVariable::SetValue(uint32_t v) {
    raw[0] = static_cast<uint8_t>(v >> 24);
    raw[1] = static_cast<uint8_t>(v >> 16);
    raw[2] = static_cast<uint8_t>(v >> 8);
    raw[3] = static_cast<uint8_t>(v);
    std::memcpy(value_.data(), &v, 4);
    status = kVariableValid;
}

void HartVariable::Reset() {
    status = kVariableStale;
    marker = 0xFF;
    raw.fill(0);
    value_.fill(0);
    size = 4;
    kind = KindFloat;
}

uint32_t HartVariable::UInt() const {
    uint32_t v;
    std::memcpy(&v, value_.data(), 4);
    return v;
}

float HartVariable::Float() const {
    float f;
    std::memcpy(&f, value_.data(), 4);
    return f;
}

HartDate HartVariable::Date() const {
    HartDate d{};
    std::memcpy(&d.year, value_.data(), 2);
    d.month = value_[2];
    d.day = value_[3];
    return d;
}

// Declared with the page routines, which the pages use it beside.
std::string GetEnumText(int32_t code, const EnumEntry* table, int32_t count) {
    if (!table) return {};
    for (int32_t i = 0; i < count; ++i)
        if (table[i].code == code) return table[i].Text();
    return {};
}

std::string HartChoiceVariable::FormatText() const {
    if (table_) return GetEnumText(Int(), table_, count_);
    const char* format = "0x%08X";
    switch (size) {
    case 1: format = "0x%02X"; break;
    case 2: format = "0x%04X"; break;
    case 3: format = "0x%06X"; break;
    default: break;
    }
    return plat::SafeFormat(format, UInt());
}

void HartTextVariable::SetText(const uint8_t* bytes) {
    const size_t n = static_cast<size_t>(std::clamp<int32_t>(size, 0, kVariableTextSize));
    std::fill_n(text_.begin(), n, 0);
    std::copy_n(bytes, n, raw.begin());
    std::copy_n(bytes, n, text_.begin());
    status = kVariableValid;
}

std::string HartTextVariable::GetAnsiText() const {
    const size_t n = static_cast<size_t>(std::clamp<int32_t>(size, 0, kVariableTextSize));
    const auto* begin = text_.data();
    const auto* end = std::find(begin, begin + n, uint8_t{0});
    const std::string utf8 = plat::LegacyToUtf8(std::string_view(reinterpret_cast<const char*>(begin), end - begin));
    return plat::CutChars(utf8, static_cast<size_t>(kVariableTextMaxChars));
}

HartDeviceData::HartDeviceData() {
    auto add = [this](auto& array) {
        for (HartVariable& v : array) all_.push_back(&v);
    };
    add(LineTrimReference);
    add(LineTrimCollected);
    add(TempCompTemperatureB);
    add(TempCompTemperatureA);
    add(TempCompPressureReference);
    add(TempCompCells);
    add(UserTrimValueB);
    add(UserTrimValueA);
}

void HartDeviceData::MarkAllStale() {
    for (HartVariable* v : all_) v->status = kVariableStale;
}

KeptStatus::KeptStatus(std::span<HartVariable* const> kept) : kept_(kept) {
    for (const HartVariable* v : kept_) status_.push_back(v->status);
}

KeptStatus::~KeptStatus() {
    for (size_t i = 0; i < kept_.size(); ++i) kept_[i]->status = status_[i];
}

void MarkAllVariablesStale() { g_DeviceData.MarkAllStale(); }

}  // namespace pcore
