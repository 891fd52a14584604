// What the basic settings pages (12039) of the float, capacitive and
// displacer models share, on each model's own settings page base: the ids
// of the range, damping, transfer function and fault current controls,
// those controls with the cut-off edit and Write, the range unit combo of
// the unit change, and the parts of the initialisation and of the display
// that are the same. A model adds its own controls, template, read and
// write.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

#include "platform/ui_dialog.h"
#include "plugincore/ddl_controls.h"
#include "plugincore/pages/basic_settings.h"
#include "plugincore/pages/settings_page.h"
#include "plugincore2/level_model.h"
#include "plugincore/enum_tables.h"

namespace pcore2 {

// What a model's basic settings page changes in the shared part.
struct LevelBasicSettingsForm {
    // The page's dictionary labels.
    std::span<const pcore::DictLabel> labels;
    // The cut-off edit.
    int cutoffId = 0;
    // The combos whose choice is a device setting, beside the fault current.
    std::span<const int> settingCombos;
};

// What the operator changed in the range, the damping and the fault
// current, taken before anything is sent.
struct RangeOutputWrite {
    bool range = false;
    uint8_t unit = 0;
    float lower = 0.0f, upper = 0.0f;
    bool damping = false;
    float dampingValue = 0.0f;
    bool fault = false;
    uint8_t faultCode = 0;
};

// Sends what changed of them in this order: the range (35 with the unit,
// upper and lower value), the damping (34, the notes of its service codes)
// and the fault current (163); the first failure ends them. Returns 1 or 0.
int32_t SendRangeOutputWrite(const RangeOutputWrite& w, plat::HWND owner, const pcore::DampingNoteKeys& notes);

template <class Base>
class LevelBasicSettingsPage : public Base {
public:
    static constexpr int kDialogId = 12039;
    static constexpr int kIdBackup = 19045, kIdRestore = 19044;
    static constexpr int kIdUnit = 15010, kIdLower = 15004, kIdUpper = 15005, kIdDamping = 15006;
    static constexpr int kIdTransfer = 2014, kIdFaultCurrent = 19100;

    explicit LevelBasicSettingsPage(const LevelBasicSettingsForm& form) : Base(kDialogId), form_(form) {}

    // The labels, the shared controls and Write, then the model's own
    // controls and lists (AttachModelControls).
    plat::BOOL OnInitDialog() override {
        Base::OnInitDialog();
        this->InitPage(form_.labels);
        unit_.SubclassDlgItem(kIdUnit, this->m_hWnd);
        faultCurrent_.SubclassDlgItem(kIdFaultCurrent, this->m_hWnd);
        const std::pair<pcore::CDDLEdit*, int> edits[] = {{&lower_, kIdLower},
                                                          {&upper_, kIdUpper},
                                                          {&damping_, kIdDamping},
                                                          {&transfer_, kIdTransfer},
                                                          {&cutoff_, form_.cutoffId}};
        for (auto [e, id] : edits) e->SubclassDlgItem(id, this->m_hWnd);
        write_.SubclassDlgItem(this->WriteButtonId(), this->m_hWnd);
        AttachModelControls();
        return plat::TRUE;
    }

    bool IsSettingCombo(int id) const override {
        return id == kIdFaultCurrent || std::ranges::find(form_.settingCombos, id) != form_.settingCombos.end();
    }

protected:
    // The model's own controls attached and every list filled.
    virtual void AttachModelControls() = 0;
    pcore::CDDLComboBox* UnitCombo() override { return &unit_; }

    // The range unit, the range, the damping, the fault current and the
    // cut-off as last read (the unit list already filled).
    void ShowRangeAndOutput() {
        const LevelDeviceData& d = LevelData();
        unit_.SelectDeviceCode(d.RangeUnit.Int(), pcore::g_HartUnits);
        pcore::ShowValue(lower_, d.LowerRangeValue.Float(), 3);
        pcore::ShowValue(upper_, d.UpperRangeValue.Float(), 3);
        pcore::ShowValue(damping_, d.Damping.Float(), 3);
        faultCurrent_.SelectByCode(d.FaultCurrentDirection.Int());
        pcore::ShowValue(cutoff_, d.SmallSignalCutoff.Float(), 3);
    }

    // What the operator changed in the range, the damping and the fault
    // current, with the unit and the fault current's code the model sends.
    RangeOutputWrite ChangedRangeOutput(uint8_t unit, bool faultChanged, uint8_t faultCode) {
        RangeOutputWrite w;
        w.range = lower_.IsModified() || upper_.IsModified();
        w.unit = unit;
        w.lower = lower_.GetFloatValue();
        w.upper = upper_.GetFloatValue();
        w.damping = damping_.IsModified();
        w.dampingValue = damping_.GetFloatValue();
        w.fault = faultChanged;
        w.faultCode = faultCode;
        return w;
    }

    pcore::CDDLComboBox unit_, faultCurrent_;
    pcore::CDDLEdit lower_, upper_, damping_, transfer_, cutoff_;
    pcore::CMyButton write_;

private:
    const LevelBasicSettingsForm form_;
};

}  // namespace pcore2
