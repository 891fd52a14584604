// The end-to-end script driver: parses a script of steps and runs it on its
// own thread against the running program, through the test hooks.

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "core.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace plat::test {

namespace {

// Cuts a line at spaces, tabs and carriage returns. A quoted token may hold blanks or be empty,
// and it ends at its closing quote even when no blank follows, so "a"b gives two tokens. A quote
// inside an unquoted token is an ordinary character. On failure out keeps the tokens read so far,
// so callers must look at the result first.
bool Tokenize(const std::string& line, std::vector<std::string>& out, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        std::string tok;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '\\' && i < line.size()) {
                    char n = line[i++];
                    tok += n == 'n' ? '\n' : n;
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    tok += c;
                }
            }
            if (!closed) {
                error = "unterminated quote";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') tok += line[i++];
        }
        out.push_back(tok);
    }
    return true;
}

// The bounds count the arguments after the command word, both ends included.
struct Arity {
    const char* command;
    int min;
    int max;
};

// A name added here also needs a branch in ScriptRunner::Run. The chain there has no final else,
// so a step that matches no branch would do nothing and be logged as ok.
const Arity kCommands[] = {
    {"scope", 1, 2},         {"click", 1, 1},          {"type", 2, 2},          {"select", 2, 2},
    {"select-text", 2, 2},   {"tree", 2, 3},           {"tab", 2, 2},           {"key", 1, 2},
    {"answer-box", 1, 1},    {"answer-modal", 1, 1},   {"answer-file", 1, 1},   {"expect-text", 2, 2},
    {"expect-box", 1, 1},    {"expect-enabled", 2, 2}, {"expect-visible", 2, 2}, {"expect-checked", 2, 2},
    {"wait-text", 2, 3},     {"wait-visible", 1, 2},   {"wait-box", 0, 1},      {"wait-modal", 0, 1},
    {"sleep", 1, 1},         {"screenshot", 1, 1},     {"close", 0, 0},         {"stamp", 1, 1},
    {"expect-tree", 2, 2},   {"wait-tree", 2, 3},      {"wait-file", 1, 2},       {"wait-enabled", 2, 3},
};

// The default ceiling of the wait- steps.
constexpr uint32_t kWaitStepMs = 10000;
// The longest a step that acts on a control waits for the control to take
// input: a page is held disabled while its entry read runs, a push button
// while the page's worker runs another operation.
constexpr uint32_t kTakesInputWaitMs = 10000;

// Accepts decimal digits with an optional leading minus; an empty string, a lone "-" and "+5" are
// refused. Run uses it to tell control numbers and numeric arguments from words before calling
// ParseInt.
bool IsNumber(const std::string& s) {
    if (s.empty()) return false;
    size_t i = s[0] == '-' ? 1 : 0;
    if (i >= s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Key names match in any letter case; otherwise a decimal number is taken as the virtual key code
// itself. 0 means no such key, and the key step fails on it.
WPARAM KeyOf(const std::string& k) {
    if (EqualsNoCase(k, "enter") || EqualsNoCase(k, "return")) return VK_RETURN;
    if (EqualsNoCase(k, "escape") || EqualsNoCase(k, "esc")) return VK_ESCAPE;
    if (EqualsNoCase(k, "tab")) return VK_TAB;
    if (EqualsNoCase(k, "space")) return VK_SPACE;
    if (EqualsNoCase(k, "up")) return VK_UP;
    if (EqualsNoCase(k, "down")) return VK_DOWN;
    if (EqualsNoCase(k, "left")) return VK_LEFT;
    if (EqualsNoCase(k, "right")) return VK_RIGHT;
    if (EqualsNoCase(k, "home")) return VK_HOME;
    if (EqualsNoCase(k, "end")) return VK_END;
    if (IsNumber(k)) return static_cast<WPARAM>(ParseInt(k));
    return 0;
}

}  // namespace

// All or nothing: the first bad line discards the steps gathered so far and returns an empty list
// with the reason. A script of blank lines and comments also gives an empty list, so only the
// error text tells the two apart.
std::vector<ScriptStep> ParseScript(const std::string& text, std::string* error) {
    std::vector<ScriptStep> steps;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    // Reads n by reference, so the message carries the line being parsed at the moment of the
    // failure.
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(n) + ": " + why;
        return std::vector<ScriptStep>{};
    };
    while (std::getline(in, line)) {
        ++n;
        std::string t = Trim(line);
        // Skipped lines have been counted already, which keeps the reported numbers equal to those
        // of the script file. A # further along a line is part of a token, not a comment.
        if (t.empty() || t[0] == '#') continue;
        std::vector<std::string> tok;
        std::string err;
        if (!Tokenize(t, tok, err)) return fail(err);
        const Arity* a = nullptr;
        for (auto& c : kCommands)
            if (tok[0] == c.command) a = &c;
        if (!a) return fail("unknown step '" + tok[0] + "'");
        int args = static_cast<int>(tok.size()) - 1;
        // Run relies on this check: it indexes the required arguments without looking at their
        // number and tests only the optional ones. For example, wait-text 5 abc 2000 has three
        // arguments, within its 2 to 3.
        if (args < a->min || args > a->max) return fail("wrong number of arguments for '" + tok[0] + "'");
        ScriptStep s;
        s.line = n;
        s.command = tok[0];
        s.args.assign(tok.begin() + 1, tok.end());
        steps.push_back(std::move(s));
    }
    if (error) error->clear();
    return steps;
}

// The scope lives here and not in Run, so it carries over from one Run to the next on the same
// runner. The scope handle counts only while mode is Window.
struct ScriptRunner::Impl {
    std::string outputDir;
    HWND scope = nullptr;        // a chosen window, or null for the default
    enum class Mode { Default, Main, Modal, Window } mode = Mode::Default;
    uint32_t inputWaitMs = kTakesInputWaitMs;
};

ScriptRunner::ScriptRunner(std::string outputDir) : impl_(new Impl) {
    impl_->outputDir = outputDir.empty() ? OutputDir() : outputDir;
    // Screenshot and stamp paths are made by plain joining, so the folder must end in a slash.
    if (impl_->outputDir.back() != '/') impl_->outputDir += '/';
}

ScriptRunner::~ScriptRunner() { delete impl_; }

void ScriptRunner::SetInputWait(uint32_t ms) { impl_->inputWaitMs = ms; }

// Runs the steps in order on the calling thread and stops at the first failure; later steps
// neither run nor appear in the log. The sleep step blocks its caller, so this belongs on a thread
// other than the one serving the windows, and direct window queries are handed over through
// ui::OnUi.
ScriptResult ScriptRunner::Run(const std::vector<ScriptStep>& steps) {
    ScriptResult res;
    HWND lastControl = nullptr;
    // Worked out anew at each use: a modal scope follows whichever dialog is open now, and a
    // chosen window that has since been destroyed yields null, as the default scope does.
    auto scope = [&]() -> HWND {
        switch (impl_->mode) {
        case Impl::Mode::Main: return ui::OnUi([] { return ui::MainWindow(); });
        case Impl::Mode::Modal: return OpenModal();
        case Impl::Mode::Window: return IsWindow(impl_->scope) ? impl_->scope : nullptr;
        default: return nullptr;
        }
    };
    // Looks once, without waiting. On failure it leaves the reason in why, which the steps below
    // keep; on success it remembers the control for a later screenshot.
    auto control = [&](const std::string& id, std::string& why) -> HWND {
        if (!IsNumber(id)) {
            why = "'" + id + "' is not a control number";
            return nullptr;
        }
        HWND h = FindControl(scope(), ParseInt(id));
        if (!h) why = "no control " + id;
        else lastControl = h;
        return h;
    };
    // The control a step acts on, once it is there and takes input, as an
    // operator waits for a button to come on; it is looked for afresh
    // meanwhile (a page shown later brings its own). After the ceiling the
    // one found, if any, so that the step fails with its own reason.
    auto inputControl = [&](const std::string& id, std::string& why) -> HWND {
        // An id that is no number can never be found, so the wait is skipped and control() reports
        // it at once.
        if (IsNumber(id)) {
            WaitFor(
                [&] {
                    HWND h = FindControl(scope(), ParseInt(id));
                    return h && TakesInput(h);
                },
                impl_->inputWaitMs);
        }
        return control(id, why);
    };
    // A missing or non-numeric argument falls back to the default, so each wait step can leave its
    // ceiling out.
    auto ms = [](const std::vector<std::string>& a, size_t i, uint32_t def) {
        return i < a.size() && IsNumber(a[i]) ? static_cast<uint32_t>(ParseInt(a[i])) : def;
    };
    // Windows left unanswered before this run must not be charged to its first step.
    size_t unansweredBefore = UnansweredWindows().size();
    for (const ScriptStep& s : steps) {
        std::string why;
        bool ok = true;
        const auto& a = s.args;
        const std::string& c = s.command;
        if (c == "scope") {
            if (a[0] == "main") impl_->mode = Impl::Mode::Main;
            else if (a[0] == "modal") impl_->mode = Impl::Mode::Modal;
            else if (a[0] == "default") impl_->mode = Impl::Mode::Default;
            else if (a[0] == "top" && a.size() == 2) {
                impl_->scope = FindWindowByText(nullptr, a[1]);
                impl_->mode = Impl::Mode::Window;
                ok = impl_->scope != nullptr;
                if (!ok) why = "no window \"" + a[1] + "\"";
            } else {
                // The control is looked up in the scope still in force, so scopes nest: scope 100
                // and then scope 200 finds 200 inside 100. Without its title, "scope top" also
                // lands here and fails as not a control number.
                HWND h = control(a[0], why);
                ok = h != nullptr;
                impl_->scope = h;
                impl_->mode = Impl::Mode::Window;
            }
        } else if (c == "click") {
            HWND h = inputControl(a[0], why);
            ok = h && Click(h);
            // When no control was found, why already holds the reason, and this wording must not
            // replace it.
            if (h && !ok) why = "control " + a[0] + " cannot be clicked (hidden, disabled or not clickable)";
        } else if (c == "type") {
            HWND h = inputControl(a[0], why);
            ok = h && TypeText(h, a[1]);
            if (h && !ok) why = "cannot type into control " + a[0];
        } else if (c == "select" || c == "select-text" || c == "tree" || c == "tab") {
            HWND h = inputControl(a[0], why);
            if (h) {
                if (c == "select") ok = IsNumber(a[1]) && SelectIndex(h, ParseInt(a[1]));
                else if (c == "select-text") ok = SelectText(h, a[1]);
                else if (c == "tree" && a.size() > 2 && a[2] != "row-end") why = "unknown place '" + a[2] + "'";
                else if (c == "tree") ok = SelectTreeItem(h, a[1], a.size() > 2);
                else ok = IsNumber(a[1]) && SelectTab(h, ParseInt(a[1]));
                if (!ok && why.empty()) why = "cannot choose \"" + a[1] + "\" in control " + a[0];
            } else {
                ok = false;
            }
        } else if (c == "key") {
            WPARAM vk = KeyOf(a[0]);
            // Without a control argument the key goes to the window with the focus, or to the
            // scope when nothing has the focus. With neither, the step fails.
            HWND h = a.size() > 1 ? inputControl(a[1], why) : ui::OnUi([] { return GetFocus(); });
            if (!h) h = scope();
            ok = vk && h && PressKey(h, vk);
            if (!ok && why.empty()) why = "cannot press " + a[0];
        } else if (c == "answer-box") {
            ok = IsNumber(a[0]);
            if (ok) AnswerMessageBox(ParseInt(a[0]));
            else why = "answer must be a number";
        } else if (c == "answer-modal") {
            ok = IsNumber(a[0]);
            if (ok) AnswerNextModal(ParseInt(a[0]));
            else why = "code must be a number";
        } else if (c == "answer-file") {
            AnswerFileDialog(a[0]);
        } else if (c == "expect-text" || c == "wait-text" || c == "expect-tree" || c == "wait-tree") {
            // A control's text, or the text of a tree's selected item.
            HWND h = control(a[0], why);
            // The control must exist already: it is looked up once, and only its text is polled. A
            // script that waits for a control to appear needs wait-visible or wait-enabled first,
            // which search again at each poll.
            ok = h != nullptr;
            if (ok) {
                const bool tree = c.ends_with("-tree");
                const auto shown = [&] { return tree ? SelectedTreeText(h) : GetWindowText(h); };
                // The expect- steps are the same comparison with a ceiling of 0. The text has to
                // match whole and exactly.
                uint32_t t = c.starts_with("wait-") ? ms(a, 2, kWaitStepMs) : 0;
                ok = WaitFor([&] { return shown() == a[1]; }, t);
                if (!ok)
                    why = "control " + a[0] + (tree ? " has \"" : " shows \"") + shown() + "\"" +
                          (tree ? " selected" : "") + ", expected \"" + a[1] + "\"";
            }
        } else if (c == "expect-box") {
            auto last = LastMessageBox();
            ok = last && last->text == a[0];
            if (!ok) why = last ? "last message box said \"" + last->text + "\"" : "no message box was shown";
        } else if (c == "expect-enabled" || c == "expect-visible" || c == "expect-checked") {
            HWND h = control(a[0], why);
            ok = h != nullptr;
            if (ok) {
                int want = ParseInt(a[1]);
                int is = c == "expect-enabled"   ? (IsWindowEnabled(h) ? 1 : 0)
                         : c == "expect-visible" ? (IsWindowVisible(h) ? 1 : 0)
                                                 : static_cast<int>(ButtonGetCheck(h));
                ok = is == want;
                // Dropping the seven characters of "expect-" leaves the property name, so
                // expect-enabled reports "enabled of control 5 is 0".
                if (!ok) why = c.substr(7) + " of control " + a[0] + " is " + std::to_string(is);
            }
        } else if (c == "wait-enabled") {
            const int want = ParseInt(a[1]);
            // -1 stands for a control not found at the last poll. It keeps a missing control from
            // passing as disabled when 0 is wanted, and selects the message below.
            int is = -1;
            ok = WaitFor(
                [&] {
                    HWND h = IsNumber(a[0]) ? FindControl(scope(), ParseInt(a[0])) : nullptr;
                    is = h ? (IsWindowEnabled(h) ? 1 : 0) : -1;
                    return is == want;
                },
                ms(a, 2, kWaitStepMs));
            if (!ok) why = is < 0 ? "no control " + a[0] : "enabled of control " + a[0] + " is " + std::to_string(is);
        } else if (c == "wait-visible") {
            uint32_t t = ms(a, 1, kWaitStepMs);
            ok = WaitFor(
                [&] {
                    // Searched again at each poll, so a control created during the wait is found.
                    HWND h = IsNumber(a[0]) ? FindControl(scope(), ParseInt(a[0])) : nullptr;
                    return h && IsWindowVisible(h);
                },
                t);
            if (!ok) why = "control " + a[0] + " did not become visible";
        } else if (c == "wait-box") {
            ok = WaitForOpenMessageBox(ms(a, 0, kWaitStepMs)).has_value();
            if (!ok) why = "no message box opened";
        } else if (c == "wait-modal") {
            ok = WaitFor([] { return OpenModal() != nullptr; }, ms(a, 0, kWaitStepMs));
            if (!ok) why = "no modal dialog opened";
        } else if (c == "wait-file") {
            // A run driven from outside waits here until the driver says it
            // has done its part (changed a file of the program folder).
            ok = WaitFor([&] { return FileExists(a[0]); }, ms(a, 1, kWaitStepMs));
            if (!ok) why = "no file " + a[0];
        } else if (c == "sleep") {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms(a, 0, 0)));
        } else if (c == "screenshot") {
            // The chosen scope, else the open modal dialog, else the window
            // of the control acted on last, else the main window.
            HWND h = scope();
            if (!h) h = OpenModal();
            // The control may have been destroyed since it was used, hence the test of its handle.
            if (!h && IsWindow(lastControl)) h = lastControl;
            if (!h) h = ui::OnUi([] { return ui::MainWindow(); });
            if (!h) h = ui::OnUi([] { return GetActiveWindow(); });
            std::string name = a[0];
            // The name has to be a bare file name, so that the picture lands directly in the
            // output folder: "page1" becomes page1.png there.
            ok = h && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
            if (ok) ok = SaveScreenshot(GetTopLevel(h), impl_->outputDir + name + ".png");
            if (!ok) why = "cannot save screenshot \"" + name + "\"";
        } else if (c == "stamp") {
            // For timing a run from outside: the monotonic clock is the one
            // every process of the machine reads alike.
            const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count();
            // Opened for appending, so stamps from several steps, and from earlier runs with the
            // same folder, gather in one file, each as a label and microseconds.
            std::ofstream f(impl_->outputDir + "stamps.txt", std::ios::binary | std::ios::app);
            f << a[0] << ' ' << us << '\n';
            // The stream buffers its output, so only the flush brings a failed write to light; a
            // failed open shows here too.
            ok = static_cast<bool>(f.flush());
            if (!ok) why = "cannot write " + impl_->outputDir + "stamps.txt";
        } else if (c == "close") {
            HWND m = ui::OnUi([] { return ui::MainWindow(); });
            // Posted, not sent: the step succeeds once the message is queued and does not wait for
            // the window to close. Later steps may therefore run while the program is ending.
            ok = m && PostMessage(m, WM_CLOSE, 0, 0);
            if (!ok) why = "no main window";
        }
        Settle();
        const auto unanswered = UnansweredWindows();
        // Checked only after a step that went well, so that a failing step keeps its own reason.
        // Growth is what counts: going from 1 unanswered window to 2 fails the step, while staying
        // at 1 does not.
        if (ok && unanswered.size() > unansweredBefore) {
            ok = false;
            why = "nobody answered the " + unanswered.back();
        }
        unansweredBefore = unanswered.size();
        res.log.push_back(std::to_string(s.line) + ": " + c + (ok ? " ok" : " FAILED: " + why));
        if (!ok) {
            res.ok = false;
            res.failedLine = s.line;
            res.message = why;
            return res;
        }
    }
    return res;
}

// An unreadable file or a parse error returns before a step has run. The message of a parse error
// carries its line number itself; failedLine is not set here.
ScriptResult ScriptRunner::RunFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    ScriptResult res;
    if (!f) {
        res.ok = false;
        res.message = "cannot read script " + path;
        return res;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    std::string err;
    auto steps = ParseScript(ss.str(), &err);
    if (!err.empty()) {
        res.ok = false;
        res.message = err;
        return res;
    }
    return Run(steps);
}

namespace {
// Global because the thread outlives the call and the task that start it. The script thread sets
// g_scriptFinished and the quit handler sets g_quitting; each side reads the other's flag, hence
// the atomics.
std::thread g_scriptThread;
std::atomic<bool> g_scriptFinished{false};
std::atomic<bool> g_quitting{false};
}  // namespace

// True means only that a script was named and its start queued; the outcome comes later, through
// the log and the exit code, 0 for passed and 3 for failed. Unknown arguments, and an option
// lacking its value, are passed over.
bool ScriptRunner::StartFromArguments(int argc, char** argv) {
    std::string script, log, out;
    bool keepOpen = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--script" && i + 1 < argc) script = argv[++i];
        else if (a == "--script-log" && i + 1 < argc) log = argv[++i];
        else if (a == "--script-output" && i + 1 < argc) out = argv[++i];
        else if (a == "--script-keep-open") keepOpen = true;
    }
    if (script.empty()) return false;
    // Starts once the message loop runs.
    ui::PostTask([script, log, out, keepOpen] {
        // A thread that has finished but was not joined is still joinable, so a second queued
        // start does nothing.
        if (g_scriptThread.joinable()) return;
        g_scriptThread = std::thread([script, log, out, keepOpen] {
            ScriptRunner runner(out);
            ScriptResult r = runner.RunFile(script);
            std::string text;
            for (auto& l : r.log) text += l + "\n";
            text += r.ok ? "script passed\n" : "script failed at line " + std::to_string(r.failedLine) + ": " +
                                                   r.message + "\n";
            if (log.empty()) {
                std::fputs(text.c_str(), stdout);
                std::fflush(stdout);
            } else {
                // The temporary stream closes at the end of this statement, so the log is written
                // out before the finished flag is set or the program is told to quit.
                std::ofstream(log, std::ios::binary | std::ios::trunc) << text;
            }
            if (!r.ok && g_quitting) {
                // The program is already ending (a "close" step): the failure
                // must still show in the exit code.
                std::fflush(nullptr);
                // _Exit runs no destructors or exit handlers and need not flush C streams, hence
                // the flush just before it.
                std::_Exit(3);
            }
            // Set after the log is written, because the quit handler stops waiting as soon as it
            // sees this.
            g_scriptFinished = true;
            if (!keepOpen) PostQuitMessage(r.ok ? 0 : 3);
        });
        // When the program ends first (a "close" step), the script gets a
        // moment to write its log; its calls are served meanwhile.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
            // Set before the wait, so that a script failing during it takes the direct exit above.
            g_quitting = true;
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!g_scriptFinished && std::chrono::steady_clock::now() < until) {
                // The message loop no longer serves the script's calls at this point. Without
                // this, a step waiting for an answer from this thread would hang until the ten
                // seconds were up.
                ui::DrainCalls();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            if (g_scriptThread.joinable()) {
                // Destroying a joinable std::thread ends the program through std::terminate, so it
                // must be joined or detached here. Joining is quick once the flag is set; a script
                // still running is detached, as joining could block the exit.
                if (g_scriptFinished) g_scriptThread.join();
                else g_scriptThread.detach();
            }
        });
    });
    return true;
}

}  // namespace plat::test
