// The word processor of the tests (LibreOffice, headless) opening a report:
// whether its tools are installed, and the report's text after converting
// it to PDF, with its first page kept as a picture.
#pragma once

#include <sys/wait.h>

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
// PDF, page 1 kept as the picture <png>.png. Empty when a step fails.
inline std::string ReportPdfText(const std::string& dir, const std::string& report, const std::string& png) {
    namespace fs = std::filesystem;
    if (Shell("cd '" + dir + "' && timeout 180 soffice -env:UserInstallation=file://" + dir +
              "office-profile --headless --convert-to pdf --outdir '" + dir + "' '" + report + "' >/dev/null 2>&1") != 0)
        return "";
    const std::string pdf = fs::path(report).replace_extension(".pdf").string();
    const std::string text = dir + fs::path(report).stem().string() + ".txt";
    if (!fs::exists(pdf) || Shell("pdftotext -layout '" + pdf + "' '" + text + "'") != 0) return "";
    if (Shell("pdftoppm -png -r 80 -f 1 -l 1 -singlefile '" + pdf + "' '" + png + "'") != 0) return "";
    return ReadBytes(text);
}

}  // namespace pagee2e
