// GuskV61's words of the magnetostrictive set-up: the automatic
// configuration's messages (this model's own texts, "note" and "error"
// captions), its log lines, the Times New Roman fonts of its dialog, the
// rod-length popup 12120, no service PIN; the top-signal check's fonts.
#include "guskv61/setup_forms.h"

namespace guskv61 {

namespace {

// Builds two constant forms that hand this model's texts and settings to the shared library: one
// for the automatic configuration, one for the magnet page. MakeSetUpForm starts from the
// library's default form and overwrites what differs here, so a field it does not assign keeps its
// default. SetUpForm holds the result in a static, and MagnetForm stores a pointer to that same
// object, so both routes lead to one set of texts.
pcore2::AutoConfigForm MakeSetUpForm() {
    pcore2::AutoConfigForm f = pcore2::DefaultAutoConfigForm();
    using M = pcore2::AutoConfigMessage;
    // The slot is the message's enum value, so the calls below may stand in any order, but a
    // second call for one message would replace the first. Keys may repeat: Status30 and
    // Status30AtRod both use AC_MSG_S14, so rewording that key changes both messages.
    const auto set = [&f](M m, const char* key, const char* caption) {
        f.messages[static_cast<size_t>(m)] = {{key, nullptr}, {caption, nullptr}};
    };
    set(M::ConfirmPolarityL8, "AC_MSG_S0", "note");
    set(M::ConfirmPolarityL20, "AC_MSG_S1", "note");
    set(M::NoSignal, "AC_MSG_S2", "error");
    set(M::NoSignalS, "AC_MSG_S3", "error");
    set(M::TooFarL8, "AC_MSG_S4", "error");
    set(M::TooFarL20, "AC_MSG_S5", "error");
    set(M::Weak, "AC_MSG_S6", "error");
    set(M::Undecided, "AC_MSG_S7", "error");
    set(M::Unstable, "AC_MSG_S25", "error");
    set(M::PolaritySet, "AC_MSG_S8", "note");
    set(M::PolarityUnknown, "AC_MSG_S9", "error");
    set(M::PolarityWriteFailed, "AC_MSG_S10", "error");
    set(M::ConfirmMeasure, "AC_MSG_S11", "note");
    set(M::ConfirmRodLength, "AC_MSG_S12", "note");
    set(M::Status80, "AC_MSG_S13", "error");
    set(M::Status30, "AC_MSG_S14", "error");
    set(M::ZeroSignal, "AC_MSG_S15", "error");
    set(M::Status80AtCheck, "AC_MSG_S16", "error");
    set(M::Status30AtCheck, "AC_MSG_S17", "error");
    set(M::Status80AtF1, "AC_MSG_S18", "error");
    set(M::Status80AtRodF1, "AC_MSG_S19", "error");
    set(M::Status30AtRod, "AC_MSG_S14", "error");
    set(M::CheckFailed, "AC_MSG_S20", "error");
    set(M::RodLengthWriteFailed, "AC_MSG_S21", "error");
    set(M::Interference, "AC_MSG_S22", "error");
    set(M::Moves, "AC_MSG_S23", "error");
    f.logsMoves = true;
    f.rodLengthDialog = kRodLengthDialog;
    f.pinCheck = false;
    f.dialogFontFace = "Times New Roman";
    f.dialogFontHeights = {18, 28};
    // Each pair holds the English line and its Chinese text, and this list replaces the default
    // one as a whole. Both formats of a pair keep the same placeholders in the same order, for
    // example %02X, %d, %d, %02X for polarity, threshold, dead zone and mode; reordering them in
    // one language would print wrong values. A prefix such as pass| or set| tells apart lines
    // whose English is equal: the two Set NSPolarity texts differ in Chinese by one space.
    f.logLines = {
        {"Set 1 Float;", "设置1个浮子;"},
        {"pass|Set NSPolarity: %02X, SignalThreshold=%d mV; DeadZone=%d mm; Mode=%02X;",
         "设置磁铁极性: %02X, 信号阈值=%d mV; 死区=%d mm; 模式=%02X;"},
        {"set|Set NSPolarity: %02X, SignalThreshold=%d mV; DeadZone=%d mm; Mode=%02X;",
         "设置 磁铁极性: %02X, 信号阈值=%d mV; 死区=%d mm; 模式=%02X;"},
        {"pass|Sleep 10s", "延时10s"},
        {"set|Sleep 10s", "延时10s"},
        {"check|Sleep 10s", "延时10s"},
        {"Error: SN5=E30 or signal VN5=0 error!", "错误: SN5=E30 or 信号VN5=0 错误!"},
        {"Error: SS5=E30 or signal VS5=0 error!", "错误: SS5=E30 or 信号VS5=0 错误!"},
        {"Read Float 1 Sensor N555: %.01f;", "读取浮子1的传感器值N555: %.01f;"},
        {"Read Float 1 Sensor N800: %.01f;", "读取浮子1的传感器N800: %.01f;"},
        {"Read Float 1 Sensor S800: %.01f;", "读取浮子1的传感器S800: %.01f;"},
        {"Error: Please move the float to a distance of 0.5 meters from the electronic board![LS5=%.0f]",
         "错误: Please move the float to a distance of 0.5 meters from the electronic board![LS5=%.0f]"},
        {"Error: Please move the float to a distance of 2.0 meters from the electronic board![LS5=%.0f]",
         "错误: Please move the float to a distance of 2.0 meters from the electronic board![LS5=%.0f]"},
        {"Err_1: Signal strength is low, unable to configure! It may be due to weak magnetic properties of the "
         "floating ball or low sensitivity of the waveguide wire!",
         "Err_1:信号强度小，无法配置！可能是浮球磁性弱，或者波导丝灵敏度低！!"},
        {"Err_2: Signal exception, unable to configure! It may be due to residual magnetism in the measuring rod or "
         "an unreasonable magnet structure!",
         "Err_2:信号异常，无法配置！可能是测量杆存在残留磁性，或者磁铁结构不合理！"},
        {"10, Write: tmpDeadZone=%d, Magnification=PGA_ENHANCE, NSPolarity=%02X(A0=N,A1=S), SignalThreshold=%d;",
         "10, 写入: 死区=%d, 模式=PGA_ENHANCE, 磁铁极性=%02X(A0=N,A1=S), 信号阈值=%d;"},
        {"check|10, Write: tmpDeadZone=%d, Magnification=PGA_ENHANCE, SignalThreshold=%d;",
         "10, 写入: 死区=%d, 模式=PGA_ENHANCE, 信号阈值=%d;"},
        {"Read: NSPolarity=%02X(A0=N,A1=S), MagnetNumber=%d, DeadZone=%d, FloatInterval=%d, SignalThreshold=%d, "
         "Magnification=0x%02X;",
         "读取: 磁铁极性=%02X(A0=N,A1=S), 浮子个数=%d, 死区=%d, 浮子间隔=%d, 信号阈值=%d, 模式=0x%02X;"},
        {"Original score = %.0f; (L4=%.1f, fL4=%.1f, V4=%.1f;)", "原始得分 = %.0f; (L4=%.1f, fL4=%.1f, V4=%.1f;)"},
        {"Score = %.0f;", "得分 = %.0f;"},
        {"Write SignalThreshold = 300mV", "写信号阈值 = 300mV"},
        {"Read: S3=0x%02X, V3=%.0f, L3=%.0f;", "读取: S3=0x%02X, V3=%.0f, L3=%.0f;"},
        {"check|Read F2: %.0f;", "读取 F2: %.0f;"},
        {"Rod Length Check.", "杆长检查."},
        {"rod|Write Float Number: 1", "写浮子个数: 1"},
    };
    return f;
}

}  // namespace

const pcore2::AutoConfigForm& SetUpForm() {
    // Built on the first call and kept until the statics are destroyed, which lets MagnetForm hold
    // its address.
    static const pcore2::AutoConfigForm form = MakeSetUpForm();
    return form;
}

const pcore2::MagnetPageForm& MagnetForm() {
    static const pcore2::MagnetPageForm form = [] {
        pcore2::MagnetPageForm f;
        // The call completes the set-up form inside this initialiser. Statics are destroyed in
        // reverse order of completion, so the magnet form goes first and its pointer never
        // outlives the target.
        f.autoConfig = &SetUpForm();
        // 11 points but in Russian (10), Chinese included.
        f.topSignal.fontPoints = {11, 11, 10};
        // This key belongs to the same AC_MSG series as the set-up messages; giving it to one of
        // them as well would tie two texts together.
        f.modeRequestFailedKey = "AC_MSG_S24";
        f.emptyOffsetKey = "DIALOG1_MSG_S3";
        f.hintFontPoints = {10, 9};
        return f;
    }();
    return form;
}

}  // namespace guskv61
