// The word processor of the tests (LibreOffice, headless) opening a report:
// whether its tools are installed, and the report's text after converting
// it to PDF, with its first page kept as a picture.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "page_e2e_fixture.h"

namespace pagee2e {

// Runs a command line of the test's own; its exit status.
inline int Shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
inline bool HaveTool(const char* name) { return Shell(std::string("command -v ") + name + " >/dev/null 2>&1") == 0; }
inline bool HavePdfTools() { return HaveTool("soffice") && HaveTool("pdftotext") && HaveTool("pdftoppm"); }

// The report converted by the word processor of the tests: the text of the
// PDF, page 1 kept as the picture <png>.png. Empty when a step fails; then
// `why` names the cause of each try: how the tool ended and what it wrote.
// The word processor is started again (three times in all) where it made
// no PDF.
inline std::string ReportPdfText(const std::string& dir, const std::string& report, const std::string& png,
                                 std::string* why = nullptr) {
    namespace fs = std::filesystem;
    const std::string pdf = fs::path(report).replace_extension(".pdf").string();
    const std::string text = dir + fs::path(report).stem().string() + ".txt";
    const std::string log = dir + "office-tool.log";
    std::string causes;
    fs::remove(pdf);
    for (int attempt = 1; attempt <= 3 && !fs::exists(pdf); ++attempt) {
        const int status = Shell("cd '" + dir + "' && timeout 180 soffice -env:UserInstallation=file://" + dir +
                                 "office-profile --headless --convert-to pdf --outdir '" + dir + "' '" + report +
                                 "' >'" + log + "' 2>&1");
        if (fs::exists(pdf)) break;
        std::string out = ReadBytes(log);
        if (out.size() > 1500) out = "..." + out.substr(out.size() - 1500);
        causes += "try " + std::to_string(attempt) + ": soffice made no PDF and exited with status " +
                  std::to_string(status) + "; its output: " + (out.empty() ? "(none)" : out) + "\n";
    }
    // A try that failed before one that worked is seen in the test's output.
    if (!causes.empty() && fs::exists(pdf)) std::fprintf(stderr, "soffice converted on a later try:\n%s", causes.c_str());
    std::string failed;
    if (!fs::exists(pdf)) {
        failed = causes;
    } else if (Shell("pdftotext -layout '" + pdf + "' '" + text + "' >'" + log + "' 2>&1") != 0) {
        failed = "pdftotext failed: " + ReadBytes(log);
    } else if (Shell("pdftoppm -png -r 80 -f 1 -l 1 -singlefile '" + pdf + "' '" + png + "' >'" + log + "' 2>&1") !=
               0) {
        failed = "pdftoppm failed: " + ReadBytes(log);
    }
    if (why) *why = failed;
    return failed.empty() ? ReadBytes(text) : "";
}

}  // namespace pagee2e
