// What the level plug-ins' spines differ in beside the first framework's
// model settings (pcore::PluginModel): the worker's stop pause, the key
// test loop of the self-test page and the HART-error message box. The
// Yvrel_UNICODE values are the defaults; a later level model sets its own
// form on its descriptor (PluginModel::levelForm).
#pragma once

#include <array>
#include <cstdint>

namespace pcore2 {

// The self-test key loop: one command-244 transaction a pass, as long as
// the worker is busy.
struct KeyTestForm {
    // The three key-state bytes of the last reply (its data bytes 0 to 2 as
    // the model's records hold them); null: the level records.
    std::array<uint8_t, 3> (*keyBytes)() = nullptr;
    // Each pass sends with one attempt and sets three again after it.
    bool singleAttempt = false;
    // A pass that got no reply waits this long before the next, so that a
    // lost port does not spin the worker; a pass that got one is followed
    // at once.
    uint32_t failedPassWaitMs = 250;
};

// The message box with the last HART error's text (its dialog template and
// control numbers, the icon resource it shows).
struct MessageBoxForm {
    int dialogId = 12127;
    int iconControl = 12112;
    int textControl = 12113;
    int detailControl = 12114;
    int okButton = 2016;
    int iconResource = 19104;
};

struct LevelForm {
    // The pause of StopWorkerOperation after the worker ended, for the
    // callers that ask for one (collect popups, the self-test Stop); 0:
    // none.
    uint32_t stopPauseMs = 300;
    KeyTestForm keyTest;
    MessageBoxForm messageBox;
    // IsWriteProtected also asks for an accepted service PIN (a model
    // that reads no PIN state has none to wait for).
    bool writesNeedServicePin = true;
    // The settings pages' reads begin with the access state (169 {0, 0});
    // a model whose 169 switches the write protection reads none.
    bool readsAccessState = true;
};

// The plug-in's form (its descriptor's levelForm, else the defaults above).
const LevelForm& Form();

}  // namespace pcore2
