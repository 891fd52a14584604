/*
 * Supplies the forms, page factories and dialog templates of this model's current, limit,
 * temperature and user trim pages. Each builder takes a library form, either prepared or
 * default-constructed, and changes just the fields where this model differs. The finished forms
 * live in statics, except that UserTrimParams builds a new value per call. The factories hand them
 * to shared page classes and ignore their int argument.
 */
#include "guskv61/trim_pages.h"

#include "plugincore/pages/settings_routines.h"

namespace guskv61 {

namespace {

// What both channels share: plain boxes without the HART error, the
// service value's warning, an empty resistance named.
void SetCommon(pcore2::LoopChannelForm& f) {
    f.detailOnEnterTrim = false;
    f.detailOnSendTrim = false;
    f.detailOnExitTest = false;
    f.serviceSection = kServiceSection;
    f.serviceDefault = kServiceDefault;
    f.messages.serviceNoteCaption = "note";
    f.messages.serviceNoteIsWarning = true;
    f.messages.emptyResistance = "DIALOG7_MSG_S3";
}

pcore2::LoopChannelForm MakeChannel1() {
    pcore2::LoopChannelForm f = pcore2::Channel1LoopForm();
    // Works on the library's channel 1 form, so a field named neither in SetCommon nor on the next
    // line keeps that form's value.
    SetCommon(f);
    f.texts.manual = "DIALOG7_STATIC_S5";
    return f;
}

pcore2::LoopChannelForm MakeChannel2() {
    pcore2::LoopChannelForm f = pcore2::Channel2LoopForm();
    SetCommon(f);
    f.messages.addressNotZero = "DIALOG8_MSG_S2";
    return f;
}

pcore2::LimitTrimForm MakeLimitForm() {
    pcore2::LimitTrimForm f;
    f.upperTrimPauseMs = 0;
    f.lowerEmptyKey = "DIALOG6_MSG_S5";
    f.upperEmptyKey = "DIALOG6_MSG_S6";
    f.collectedEmptyKey = "DIALOG6_MSG_S7";
    f.targetEmptyKey = "DIALOG6_MSG_S8";
    f.nothingHeldKey = "DIALOG6_MSG_S9";
    f.cancelNameKeys = {"DIALOG6_CANCEL_S0", "DIALOG6_CANCEL_S1", "DIALOG6_CANCEL_S2"};
    f.cancelQuestionEndKey = "DIALOG6_MSG_S10";
    f.cancelCaption = "error";
    f.cancelBoxesByFlags = true;
    return f;
}

pcore2::TempTrimForm MakeTempForm() {
    pcore2::TempTrimForm f;
    f.valueDecimals = -1;
    f.popupUnitFromDevice = true;
    f.headersWithUnits = true;
    f.collectNeedsCalibrationKey = "DIALOG5_MSG_S0";
    return f;
}

}  // namespace

const pcore2::TempTrimForm& TempForm() {
    static const pcore2::TempTrimForm form = MakeTempForm();
    return form;
}

pcore::PointTrimParams UserTrimParams() {
    pcore::PointTrimParams p = pcore2::LevelUserTrimParams();
    // A reference into p, so the assignments below reach the returned value; a copy here would
    // lose them. MSG_S27 is set on p directly because its field lies outside this group.
    pcore::PointTrimMessages& m = p.messages;
    m.countMissingForList = "MSG_S25";
    m.unitReadFailed = "MSG_S26";
    m.referenceMissing = "MSG_S28";
    m.referenceOrder = "MSG_S29";
    m.collectedOrder = "MSG_S30";
    p.collectedMissingKey = "MSG_S27";
    return p;
}

const pcore2::LoopChannelForm& Channel1Form() {
    static const pcore2::LoopChannelForm form = MakeChannel1();
    return form;
}

const pcore2::LoopChannelForm& Channel2Form() {
    static const pcore2::LoopChannelForm form = MakeChannel2();
    return form;
}

const pcore2::LimitTrimForm& LimitForm() {
    static const pcore2::LimitTrimForm form = MakeLimitForm();
    return form;
}

pcore::PageBase* NewCurrentTrim(int) { return new pcore2::CLoopCurrentTrimPage(Channel1Form()); }
pcore::PageBase* NewCurrentTrimF2(int) { return new pcore2::CLoopCurrentTrimPage(Channel2Form()); }
pcore::PageBase* NewHighLowTrim(int) { return new pcore2::CHighLowTrimDlg(LimitForm()); }
pcore::PageBase* NewTempTrim(int) { return new pcore2::CTempTrimDlg(TempForm()); }
pcore::PageBase* NewUserTrim(int) { return new pcore2::CUserTrimDlg(UserTrimParams()); }
// Reads the same form object as NewCurrentTrim. Keep the two on one form, or the dialog layout and
// the page behind it would follow different channels.
plat::DialogTemplate CurrentTrimTemplate() { return pcore2::CLoopCurrentTrimPage::TemplateOf(Channel1Form()); }
plat::DialogTemplate CurrentTrimF2Template() { return pcore2::CLoopCurrentTrimPage::TemplateOf(Channel2Form()); }

}  // namespace guskv61
