// Test hooks and the end-to-end script driver, in one place.
//
// Hooks answer the next message box, modal dialog or file dialog from a
// test or script (and record what was shown), act like a user on controls
// found by number, wait for conditions and save windows as PNG. They may be
// called from any thread. A hooked box or dialog is answered without being
// shown; when nothing is queued it opens normally and a later Answer* call
// closes the one that is open.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui_window.h"

namespace plat::test {

// ---------------------------------------------------------------------------
// Message boxes
// ---------------------------------------------------------------------------

struct ShownMessageBox {
    HWND owner = nullptr;
    std::string text;
    std::string caption;
    UINT type = 0;    // MB_* buttons | icon
    int result = 0;   // what it returned
    // A box with MB_USERICON: its module and icon resource.
    ModuleId iconModule = kNoModule;
    int iconId = 0;
};

// Queues the answer for the next message box, or answers the open one.
void AnswerMessageBox(int result);
// Every box shown (or answered) since the last ClearRecords, oldest first.
std::vector<ShownMessageBox> MessageBoxes();
std::optional<ShownMessageBox> LastMessageBox();
// Waits until a message box is open (unanswered) and returns it.
std::optional<ShownMessageBox> WaitForOpenMessageBox(uint32_t timeoutMs);

// ---------------------------------------------------------------------------
// Modal dialogs (Dialog::DoModal)
// ---------------------------------------------------------------------------

struct ShownDialog {
    ModuleId module = kNoModule;
    int templateId = 0;
    std::string caption;
    int result = 0;
};

// Queues a handler for the next modal dialog: it runs on the UI thread right
// after OnInitDialog with the dialog's handle, may act on its controls and
// ends it with plat::EndDialog; when it does not, the dialog runs normally.
void HandleNextModal(std::function<void(HWND dialog)> handler);
// Queues a plain answer: the next modal dialog ends with this code at once
// (after its OnInitDialog).
void AnswerNextModal(int code);
std::vector<ShownDialog> ModalDialogs();
// The innermost open modal dialog (message boxes excluded), or null.
HWND OpenModal();

// ---------------------------------------------------------------------------
// File dialogs
// ---------------------------------------------------------------------------

struct ShownFileDialog {
    bool open = true;
    std::string defaultExt;
    std::string initialName;
    std::string initialFolder;
    std::string filter;
    std::string title;
    uint32_t flags = 0;
    std::string result;  // chosen path, "" when cancelled
};

// Queues the path the next file dialog returns (relative paths are taken
// relative to the dialog's initial folder); an empty path cancels.
void AnswerFileDialog(const std::string& path);
void CancelFileDialog();
std::vector<ShownFileDialog> FileDialogs();

void ClearRecords();  // forgets records and queued answers
// How many times MessageBeep sounded since the program started.
int BeepCount();

// Headless runs (the offscreen platform) have nobody to answer a message box
// or file dialog that no test queued an answer for. One left open for
// $MARBOLT_UNANSWERED_MS (default 20000 ms) is closed with the answer that
// commits to nothing (Cancel, else No, else Abort, else its lone OK; a file
// dialog is cancelled), so that a question a test forgot never lets a write
// go out; it is reported on stderr as "closed unanswered after ... with
// <answer>: ..." and listed here, so that the test fails instead of hanging.
// A script run fails at the step during which it happened. An answer a box
// has no button for is taken as the same answer.
std::vector<std::string> UnansweredWindows();

// ---------------------------------------------------------------------------
// Acting like a user
// ---------------------------------------------------------------------------

// Finds a control by number below scope (its children, then their
// children, ...), preferring a visible one. scope null: the open modal
// dialog, else every top-level window.
HWND FindControl(HWND scope, int id);
// Finds a top-level or child window by caption text (exact).
HWND FindWindowByText(HWND scope, const std::string& text);

// Whether the control takes input as a user's would: it and the windows it
// lies in are shown and enabled. The actions below refuse one that does not.
bool TakesInput(HWND control);

// These run on the UI thread. Called off the UI thread they queue the
// action and return once it has started (so a click that opens a modal
// dialog does not block the caller).
bool Click(HWND control);                             // buttons, checks, radios, statics with SS_NOTIFY
bool TypeText(HWND edit, const std::string& text);    // replaces the text as typed
bool SelectIndex(HWND comboOrList, int index);        // CBN_SELCHANGE / LBN_SELCHANGE
bool SelectText(HWND comboOrList, const std::string& text);
// Clicks the first item with this text: on its label, or at the right end
// of its row (rowEnd).
bool SelectTreeItem(HWND tree, const std::string& text, bool rowEnd = false);
// The text of the tree's selected item ("" when none is selected).
std::string SelectedTreeText(HWND tree);
bool SelectTab(HWND tab, int index);
bool PressKey(HWND target, WPARAM virtualKey);        // through the pre-translation chain
bool PressKey(HWND target, WPARAM virtualKey, bool shift);  // with Shift held (Shift+Tab)

// Lets the UI thread finish what is queued (posted messages included).
void Settle(uint32_t maxMs = 2000);
// Whether posted messages or tasks still wait for the UI thread: what a
// thread posted just before it ended has not been handled while this holds.
bool PostsPending();
// Calls handled (on the UI thread) after each posted message has been
// handled, so that a test sees the state every message leaves, however
// briefly it lasts. An empty function stops the observation.
void ObservePostedMessages(std::function<void(HWND, UINT, WPARAM, LPARAM)> handled);
// Polls pred on the UI thread until it holds or the time-out passes.
bool WaitFor(const std::function<bool()>& pred, uint32_t timeoutMs);

// Saves the window (with its children) as PNG; false on failure.
bool SaveScreenshot(HWND hwnd, const std::string& path);
// Saves the message box that is open (unanswered) as PNG; false when none
// is open or saving fails.
bool SaveMessageBoxScreenshot(const std::string& path);
// The visible texts of the window's controls that would be cut off, each as
// "id \"text\" width in WxH": a button or group caption wider than the room
// its control leaves it (inside a push button's bevel, beside a check box's
// box), a static text that, wrapped at its width, needs more lines than its
// height holds whole or whose single line's letters are taller than it,
// a closed (drop-down) combo box whose widest list entry is wider than the
// edit field beside its arrow (reported with that entry), and (with edits)
// a single-line edit's text wider than its inside.
std::vector<std::string> CutTexts(HWND window, bool edits = false);
// The visible controls of the window whose texts run into another's text
// or into the box of an edit, list or button beside them, each as
// "id \"text\" runs into id \"text\"", and the texts and boxes that end
// less than 6 pixels before a caption (a text ending in a colon) on their
// line, so that the two read as one: "id \"text\" ends N px before id
// \"text\"".
std::vector<std::string> CrossingTexts(HWND window);
// The visible controls of the window (a text by its own extent) that lie
// across a line parting them: the frame of a group box or etched frame
// they are partly inside ("id \"text\" crosses the frame of id \"title\""),
// an etched divider ("id \"text\" crosses divider id"), and the end of a
// divider across, for a control of the part it closes (above or below it
// up to the next such line, in the same frame): "id \"text\" runs N px
// past divider id".
std::vector<std::string> CrossedLines(HWND window);
// Every text the window and its visible descendants show, each as
// "id class: text": window texts (captions, labels, edits), the entries of
// combo and list boxes, tab captions and tree items.
std::vector<std::string> VisibleTexts(HWND window);
// From here on (on: true) the window layer notes every text windows draw
// themselves: the text drawing of their paint handlers, including texts
// drawn into pictures they copy or show, chart titles and the texts of
// segment displays.
void RecordPaintedTexts(bool on);
// The texts the window and its visible descendants drew, each as
// "id class: text", after painting them afresh; empty unless recording.
std::vector<std::string> PaintedTexts(HWND window);
// Scrolls the scroll view the control lies in (a frame's view) as little
// as needed to bring the control (or that part of it, in its client
// coordinates) into sight, as far as the scroll range allows; false when
// it lies in no scroll view.
bool ScrollIntoView(HWND control, const RECT* part = nullptr);
// The part of the control (its client coordinates) that is not cut off by
// its parents, the viewport of a scroll view included; empty when hidden.
RECT VisiblePart(HWND control);
// Resizes the top-level window around a frame's view so that the view's
// viewport has this size (pixels); false when it cannot.
bool SetViewportSize(HWND view, int width, int height);
// The folder for test artefacts: $MARBOLT_TEST_OUTPUT, else the system's
// temporary folder; created when missing. Ends with '/'.
std::string OutputDir();

// ---------------------------------------------------------------------------
// Script driver
// ---------------------------------------------------------------------------

// A script is a text file of steps, one a line; blank lines and lines
// starting with '#' are skipped; arguments are separated by blanks and a
// text argument may be quoted ("...", with \" and \\ inside). Controls are
// found with FindControl in the current scope.
//
//   scope <id>|main|modal|top "<caption>"  choose where controls are looked for
//   click <id>                 click a button / check box / notify static
//   type <id> "<text>"         replace an edit's text as typed
//   select <id> <index>        choose an entry of a combo or list box
//   select-text <id> "<text>"  choose the entry with this text
//   tree <id> "<text>"         click the tree item with this text
//   tab <id> <index>           choose a tab
//   key <VK> [<id>]            press a key (Enter, Escape, Tab or a number)
//   answer-box <result>        answer the next message box (1 OK, 2 Cancel, 6 Yes, 7 No)
//   answer-modal <code>        end the next modal dialog with the code
//   answer-file "<path>"       the next file dialog returns the path ("" cancels)
//   expect-text <id> "<text>"  the control's text must be this
//   expect-box "<text>"        the last message box's text must be this
//   expect-enabled <id> 0|1    the control's enabled state
//   wait-enabled <id> 0|1 [ms]       wait until the enabled state is this (default 10000 ms)
//   expect-visible <id> 0|1    the control's visibility
//   expect-checked <id> 0|1|2
//   wait-text <id> "<text>" [ms]     wait until the text is this (default 10000 ms)
//   wait-visible <id> [ms]           wait until the control is visible
//   wait-box [ms]                    wait until a message box is open
//   wait-modal [ms]                  wait until a modal dialog is open
//   wait-file "<path>" [ms]          wait until the file exists (a test driving
//                                    the run from outside says it is ready)
//   sleep <ms>
//   screenshot <name>          save the scope's top window as <output>/<name>.png
//   close                      post WM_CLOSE to the main window
//   stamp <name>               append "<name> <microseconds>" (monotonic clock)
//                              to <output>/stamps.txt, for timing runs from outside
//
// A step that acts on a control (click, type, select, select-text, tree,
// tab, key with a control) first waits, up to 10 s, until the control is
// there and takes input (TakesInput), as an operator waits for a button to
// come on: a page is disabled while its entry read runs, and its push
// buttons while its worker runs another operation. One that never does
// fails the step as a refused action.
//
// A failed step stops the script; its line and reason are reported.

struct ScriptStep {
    int line = 0;
    std::string command;
    std::vector<std::string> args;
};

struct ScriptResult {
    bool ok = true;
    int failedLine = 0;
    std::string message;         // what failed
    std::vector<std::string> log;  // one line per step run
};

// Parses a script; a syntax error gives an empty list and the message.
std::vector<ScriptStep> ParseScript(const std::string& text, std::string* error = nullptr);

class ScriptRunner {
public:
    // outputDir: where screenshots go (default OutputDir()).
    explicit ScriptRunner(std::string outputDir = "");
    ~ScriptRunner();
    // Runs the steps on the calling thread, which must not be the UI
    // thread; UI actions are carried out on the UI thread.
    ScriptResult Run(const std::vector<ScriptStep>& steps);
    ScriptResult RunFile(const std::string& path);
    // How long a step that acts on a control waits for it to take input
    // (default 10000 ms).
    void SetInputWait(uint32_t ms);

    // Starts the script of "--script FILE" (if given in argv) on its own
    // thread once the message loop runs; when it ends it writes the log
    // ("--script-log FILE", default stdout) and ends the program with exit
    // code 0 (passed) or 3 (failed) unless "--script-keep-open" is given.
    // Returns false when argv has no script.
    static bool StartFromArguments(int argc, char** argv);

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace plat::test
