/*
 * Builds the description of the loop current trim and test page: its behaviour flags, its control
 * ids, and the control lists that go with each state. MakeForm fills the form in one pass, and
 * SorebLoopForm keeps that one result for the life of the program and hands out a reference to it.
 */
#include "soreb/current_trim_page.h"

namespace soreb {

namespace {

std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> r;
    for (const auto& p : parts) r.insert(r.end(), p.begin(), p.end());
    return r;
}

pcore2::LoopChannelForm MakeForm() {
    pcore2::LoopChannelForm f;
    f.dialogId = CCurrentTrimDlg::kDialogId;
    f.resendPointBeforeTrim = false;
    f.settleMs = 0;
    f.ammeterAtEnter = false;
    f.testChoiceResets = false;
    f.detailOnEnterTrim = true;
    f.detailOnSendTrim = false;
    // A failed exit of the test is told like any other failure.
    f.detailOnExitTest = false;
    f.serviceSection = nullptr;
    f.serviceDefault = "0.5791";
    // The entry read is the access state alone.
    f.readsPollingAddress = f.readsWriteProtect = false;
    f.entrySteps = 1;
    f.referencesWhileIdle = true;
    f.messages.badResistance = "err_input_data";
    // Ids not set below keep the defaults of their type. The lists further down copy the numbers,
    // so an id has to be set before the lists are built.
    pcore2::LoopTrimIds& i = f.ids;
    i.reading = 15005;
    i.enterTrim = 12059;
    i.sendTrim = 12060;
    i.exitTrim = 12061;
    i.manualValue = 15006;
    i.enterTest = 12062;
    i.sendTest = 12063;
    i.exitTest = 12064;
    const std::vector<int> refs = {i.ammeter, i.resistor250, i.otherResistor};
    std::vector<int> radios;
    for (int id = i.firstTestPoint; id <= i.lastTestPoint; ++id) radios.push_back(id);
    radios.push_back(i.manual);
    const std::vector<int> trim = {i.sendTrim, i.exitTrim, i.point, i.reading, i.pointLabel, i.readingLabel};
    const std::vector<int> test = Join({{i.sendTest, i.exitTest, i.manualUnit}, radios});
    const std::vector<int> idle = Join({{i.enterTrim, i.enterTest, i.readingUnit, i.ohm}, refs});
    // In each pair the state's own controls come first and those of the other states second. A
    // control in neither list is not named for that change: trimming leaves out the references,
    // ohm and resistance.
    f.entered = {idle, Join({trim, test, {i.manualValue}})};
    f.trimming = {Join({trim, {i.readingUnit}}), Join({{i.enterTrim, i.enterTest, i.manualValue}, test})};
    f.trimLeft = {idle, Join({trim, {i.resistance}})};
    f.testing = {test, Join({{i.enterTrim, i.enterTest, i.resistance, i.ohm}, refs, trim})};
    f.testLeft = {idle, Join({test, {i.manualValue, i.resistance}})};
    return f;
}

}  // namespace

const pcore2::LoopChannelForm& SorebLoopForm() {
    static const pcore2::LoopChannelForm form = MakeForm();
    return form;
}

}  // namespace soreb
