// The automatic set-up's blocks, decision rules, log and words.
#include "plugincore2/auto_config.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "marbolt/maker_values.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "plugincore/language.h"
#include "plugincore2/level_pages.h"

namespace pcore2 {

namespace mk = marbolt::maker;

// Turns the device's values and the readings of the automatic set-up into bytes, decisions and
// texts, without touching a window or sending anything. Settings read from the level data can be
// altered and turned back into a block or a HartRequest, and what they do not cover is taken from
// the level data again. Further rules turn readings into a polarity, a score, an interference
// level or chart limits. The log functions share one file, which must be reset once before lines
// can be added. The default form and the operation tables supply texts and step counts.
MagnetSettings CurrentMagnetSettings(const LevelDeviceData& d) {
    MagnetSettings s;
    s.floatNumber = static_cast<uint8_t>(d.MagnetNumber.UInt());
    s.polarity = static_cast<uint8_t>(d.NsPolarity.UInt());
    s.threshold = static_cast<uint16_t>(d.SignalThreshold.UInt());
    s.deadZone = static_cast<uint16_t>(d.DeadZone.UInt());
    s.floatInterval = static_cast<uint16_t>(d.FloatInterval.UInt());
    s.workMode = static_cast<uint8_t>(d.WorkMode.UInt());
    s.gainMode = static_cast<uint8_t>(d.Magnification.UInt());
    s.rodLength = static_cast<uint16_t>(d.MagnetBlockWord18.UInt());
    return s;
}

std::array<uint8_t, kMagnetBlockSize> BuildMagnetBlock(const MagnetSettings& s, const LevelDeviceData& d) {
    std::array<uint8_t, kMagnetBlockSize> b{};
    const auto word = [&b](size_t at, uint32_t v) {
        b[at] = static_cast<uint8_t>(v >> 8);
        b[at + 1] = static_cast<uint8_t>(v);
    };
    b[0] = mk::kMakerGuard[0];
    b[1] = mk::kMakerGuard[1];
    // Bytes 2, 3, 12, 15 to 17, 20 and 21 have no field in MagnetSettings and go back as the level
    // data holds them; leaving one out would write zero, since the array starts cleared.
    b[2] = static_cast<uint8_t>(d.MagnetBlockByte2.UInt());
    b[3] = static_cast<uint8_t>(d.MagnetBlockByte3.UInt());
    b[4] = s.floatNumber;
    b[5] = s.polarity;
    word(6, s.threshold);
    word(8, s.deadZone);
    word(10, s.floatInterval);
    b[12] = static_cast<uint8_t>(d.MagnetBlockByte12.UInt());
    b[13] = s.workMode;
    b[14] = s.gainMode;
    b[15] = static_cast<uint8_t>(d.MagnetBlockByte15.UInt());
    word(16, d.MagnetBlockWord16.UInt());
    word(18, s.rodLength);
    word(20, d.MagnetBlockWord20.UInt());
    return b;
}

pcore::HartRequest MagnetBlockRequest(const MagnetSettings& s, const LevelDeviceData& d) {
    return pcore::HartRequest().Bytes(BuildMagnetBlock(s, d));
}

// Byte 10 is never set and stays zero between the two floats at 6 to 9 and 11 to 14.
// SignalResultRequest walks this same layout, so an offset moved here must move there too.
std::array<uint8_t, kSignalResultSize> BuildSignalResultBlock(const SignalResult& r) {
    std::array<uint8_t, kSignalResultSize> b{};
    const auto put = [&b](size_t at, float f) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, 4);
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(bits >> (24 - 8 * i));
    };
    b[0] = mk::kMakerGuard[0];
    b[1] = mk::kMakerGuard[1];
    b[2] = mk::kSignalResultSub;
    b[3] = r.polarity;
    b[4] = LowByteOf(r.strength);
    b[5] = LowByteOf(r.grade);
    put(6, r.halfDistance > 0 ? r.halfDistance : 0.0f);
    put(11, r.position);
    b[15] = r.gainMode;
    return b;
}

pcore::HartRequest SignalResultRequest(const SignalResult& r) {
    const auto b = BuildSignalResultBlock(r);
    pcore::HartRequest q;
    for (size_t i = 0; i < b.size();) {
        // The floats go as floats (the host orders their bytes).
        if (i == 6 || i == 11) {
            // Takes the value from the result again, with the same floor at 0 as in the block, and
            // skips its four bytes there.
            q.Float(i == 6 ? (r.halfDistance > 0 ? r.halfDistance : 0.0f) : r.position);
            i += 4;
        } else {
            q.Byte(b[i++]);
        }
    }
    return q;
}

pcore::HartRequest AutoConfigModeRequest(bool enter) {
    return SettingWrite(mk::kAutoConfigModeParameter, enter ? mk::kAutoConfigModeEnter : mk::kAutoConfigModeLeave);
}

pcore::HartRequest FloatNumberRequest(uint8_t floats) { return SettingWrite(32, floats); }

// Cuts the fraction off before the range test, so 65535.9 gives 65535 and -0.5 gives 0, while
// 65536, -1 and non-finite values give none.
std::optional<uint16_t> ToUInt16(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double whole = std::trunc(value);
    if (whole < 0 || whole > 65535) return std::nullopt;
    return static_cast<uint16_t>(whole);
}

// Cuts the fraction and keeps the lowest eight bits: 300.7 gives 44 and -1 gives 255. The bound
// comes first because converting a double that does not fit the integer type is undefined.
uint8_t LowByteOf(double value) {
    if (!std::isfinite(value) || std::fabs(value) > 2e9) return 0;
    return static_cast<uint8_t>(static_cast<int64_t>(value) & 0xFF);
}

// The tests run in order and the first that applies decides. Steadiness comes first: n555 and n800
// may differ by 5 at most, and so may s555 and s800.
PolarityDecision DecidePolarity(const PolarityReadings& r) {
    const int32_t a = std::abs(r.n555 - r.n800), b = std::abs(r.s555 - r.s800);
    if (a > 5 && b > 5) return {PolarityOutcome::Unstable, 0};
    // Just one pair is steady here and its polarity is taken: n555 1200 and n800 1210 with s555
    // equal to s800 gives S.
    if (a > 5 || b > 5) return {PolarityOutcome::OneStable, a > 5 ? kPolarityS : kPolarityN};
    if (r.sensorType == kSensorGuskL8 ? r.ls5 > 2000 : (r.ls5 < 1000 || r.ls5 > 3000))
        return {PolarityOutcome::TooFar, 0};
    if (!(r.vn5 >= 50 && r.vs5 >= 50)) return {PolarityOutcome::Weak, 0};
    // With both pairs steady, the distance between ln5 and ls5 must lie strictly between 5 and 80,
    // and the smaller reading names the polarity: ln5 1500 and ls5 1530 give S, the reverse gives
    // N.
    const double d = std::fabs(static_cast<double>(r.ln5) - r.ls5);
    if (d >= 80 || d <= 5) return {PolarityOutcome::Indistinct, 0};
    return {PolarityOutcome::BothStable, r.ln5 <= r.ls5 ? kPolarityS : kPolarityN};
}

// In the device's single precision: a grade of 1.9 scores 59.
double UncappedScore(float grade) { return static_cast<float>(10.0f * grade + 40.0f); }

double InstallationScore(float grade) { return std::fmin(UncappedScore(grade), 100.0); }

const char* ScoreGradeKey(int32_t score) {
    if (score < 60) return "fail";
    if (score < 70) return "pass";
    if (score < 80) return "credit";
    if (score < 90) return "good";
    return "excellent";
}

plat::COLORREF ScoreColour(int32_t score) { return score < 60 ? 0x241CED : 0x4CB122; }

int32_t InterferenceLevel(double shift) {
    if (shift >= 80) return 2;
    if (shift >= 5) return 1;
    return 0;
}

// The rod length only decides whether the value counts as known, so another value can be shown
// under that condition. Exactly -1 still counts as known.
std::string RodLengthText(float rodLength, float value) {
    if (rodLength < -1) return pcore::GetDictText("unknown");
    return plat::SafeFormat("%.0f %s", static_cast<double>(value), pcore::GetDictText("unit_mm"));
}

const char* PolarityLetter(uint32_t polarity) { return polarity == kPolarityS ? "S" : "N"; }

// Both bits of 0x30 must be set, and they win over 0x80: 0xB0 gives E30, 0x90 gives E80 and 0x10
// gives the normal text.
std::string TopSignalStateText(uint32_t status) {
    if (status != 0 && (status & 0x30) == 0x30) return "E30";
    if (status != 0 && (status & 0x80) != 0) return "E80";
    return pcore::GetDictText("Normal");
}

std::optional<std::pair<double, double>> HistoryAxisFor(double value, double minimum, double maximum,
                                                        int32_t resolution, bool recentre) {
    if (!std::isfinite(value)) return std::nullopt;
    if (!recentre && value > minimum && value < maximum) return std::nullopt;
    const double half = resolution == 0 ? 25 : 250;
    const double high = value + half;
    // The lower end stops at 0, so value 10 at resolution 0 gives 0 to 35. Below zero that could
    // leave no range, so -30 takes the plain -55 to -5.
    double low = std::fmax(0.0, value - half);
    if (low >= high) low = value - half;
    return std::pair{low, high};
}

std::optional<double> SignalAxisMaximumFor(double value, double maximum) {
    if (!std::isfinite(value)) return std::nullopt;
    // Adds a fifth as headroom, then looks for the first round number above it: 433 with a maximum
    // of 500 gives 519 and then 600. While the present maximum is enough nothing is returned, so
    // the axis only grows.
    const double b = std::trunc(1.2 * value);
    if (!(b > maximum)) return std::nullopt;
    double power = 1;
    for (int i = 0; i <= 9; ++i, power *= 10)
        for (int m = 1; m <= 9; ++m)
            if (m * power > b) return m * power;
    return b;
}

std::string AutoConfigLogPath() { return plat::SafeFormat("%slog.txt", pcore::GetAppDirectory()); }

// Opening for writing empties the file or makes it; AppendAutoConfigLog relies on the file being
// there.
void ResetAutoConfigLog() {
    if (FILE* f = std::fopen(AutoConfigLogPath().c_str(), "wb")) std::fclose(f);
}

void AppendAutoConfigLog(const std::string& line) {
    const std::u16string text = plat::Utf8ToUtf16(line + "\r\n");
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    // Only an existing file: a log that could not be made loses its lines.
    FILE* f = std::fopen(AutoConfigLogPath().c_str(), "r+b");
    if (!f) return;
    if (std::fseek(f, 0, SEEK_END) == 0) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Looks for a wording of this site first, under "site|line", then for one of the line alone; a
// line with neither is logged unchanged.
std::string AutoConfigForm::LogText(const std::string& line, const char* site) const {
    if (site)
        if (const auto at = logLines.find(std::string(site) + "|" + line); at != logLines.end()) return at->second;
    const auto found = logLines.find(line);
    return found == logLines.end() ? line : found->second;
}

std::string FormText::Text() const {
    if (literal) return literal;
    return key ? pcore::GetDictText(key) : std::string();
}

const AutoConfigForm& DefaultAutoConfigForm() {
    static const AutoConfigForm form = [] {
        AutoConfigForm f;
        const auto set = [&f](AutoConfigMessage m, const char* key, const char* caption) {
            // Several messages share a key here but keep entries of their own, so another form can
            // word each one differently.
            f.messages[static_cast<size_t>(m)] = {{key, nullptr}, {caption, nullptr}};
        };
        using M = AutoConfigMessage;
        set(M::ConfirmPolarityL8, "MSG_S0", "note");
        set(M::ConfirmPolarityL20, "MSG_S1", "note");
        set(M::NoSignal, "MSG_S2", "error");
        set(M::TooFarL8, "MSG_S3", "error");
        set(M::TooFarL20, "MSG_S4", "error");
        set(M::Weak, "MSG_S5", "error");
        set(M::Undecided, "MSG_S6", "error");
        set(M::PolaritySet, "MSG_S7", "note");
        set(M::PolarityWriteFailed, "MSG_S8", "error");
        set(M::ConfirmMeasure, "MSG_S9", "note");
        set(M::Status80, "MSG_S10", "error");
        set(M::Status30, "MSG_S11", "error");
        set(M::CheckFailed, "MSG_S12", "error");
        set(M::RodLengthWriteFailed, "MSG_S13", "Error");
        set(M::Interference, "MSG_S15", "error");
        set(M::Moves, "MSG_S16", "error");
        set(M::NoSignalS, "MSG_S2", "error");
        set(M::ZeroSignal, "MSG_S2", "error");
        set(M::ConfirmRodLength, "MSG_S9", "note");
        // No text of its own: the polarity text with the "error" text.
        set(M::PolarityUnknown, nullptr, "error");
        set(M::Status80AtCheck, "MSG_S10", "error");
        set(M::Status30AtCheck, "MSG_S11", "error");
        set(M::Status80AtF1, "MSG_S10", "error");
        set(M::Status80AtRodF1, "MSG_S10", "error");
        set(M::Status30AtRod, "MSG_S2", "error");
        set(M::Unstable, "MSG_S6", "error");
        return f;
    }();
    return form;
}

// The check takes precedence over the rod length, so all three boxes give kAcPolarityCheck. This
// matters because the dialog ticks the rod length along with the check.
int32_t OperationOfBoxes(bool polarity, bool check, bool rodLength) {
    if (check) return polarity ? kAcPolarityCheck : kAcCheck;
    if (rodLength) return polarity ? kAcPolarityRodLength : kAcRodLength;
    return polarity ? kAcPolarity : kAcNone;
}

int32_t OperationSteps(int32_t operation) {
    switch (operation) {
    case kAcPolarity: return 17;
    case kAcCheck: return 23;
    case kAcPolarityCheck: return 59;
    case kAcRodLength: return 18;
    case kAcPolarityRodLength: return 25;
    default: return 0;
    }
}

}  // namespace pcore2
