// The float transmitter's review page (12046) and its information report
// (".inf"). The page shows the identity and main settings after a read of
// at most ten requests; the report is a line table: each line's literal,
// how its format is made (a dictionary text, a label's text with a suffix,
// or the literal), when it is written, and the reads standing between the
// lines. Once a read fails only the lines written always follow, so each
// section ends where its read failed; a later model fills a table of its
// own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "plugincore/ddl_controls.h"
#include "plugincore/host_link.h"
#include "plugincore/page_base.h"

namespace soreb {

enum class FormatSource { Dictionary, Label, Literal };
enum class LineWhen {
    Always,            // whatever failed before
    Ok,                // while every read so far succeeded
    OkAtSectionStart,  // when the reads had succeeded at the section's first line
};

// One step of a report: a read (command set) or a line.
struct ReportStep {
    uint8_t command = 0;
    pcore::HartRequest request;
    bool stepsProgress = true;
    const char* text = nullptr;
    FormatSource source = FormatSource::Dictionary;
    const char* suffix = "";
    LineWhen when = LineWhen::Ok;
    bool startsSection = false;
    // Written or sent only when this holds (null: always).
    std::function<bool()> condition;
    // The line from its format (null: the format as it stands, through the
    // safe formatter).
    std::function<std::string(const std::string& format)> values;
};
using ReportTable = std::vector<ReportStep>;

struct ReportOutcome {
    std::string text;  // UTF-8, "\n" line ends
    bool complete = true;
};
// Runs the table's reads and writes its lines; ok: the pre-reads
// succeeded.
ReportOutcome RunReportTable(const ReportTable& table, bool ok);

// This model's report table (built after the pre-reads: the table rows
// follow the point count) and its progress steps.
ReportTable SorebReportTable(int year, int month, int day, int hour, int minute);
int32_t SorebReportSteps();

// The model name of config.ini [DEVICE]: the first key, "0.000" falling
// back to the second, then the text of "未知".
std::string ModelName(const std::string& configPath);

class CReviewDialog : public pcore::PageBase {
public:
    static constexpr int kDialogId = 12046;
    static constexpr int kIdSave = 3001;
    CReviewDialog() : PageBase(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    pcore::OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    void ShowDeviceInfo();

private:
    int32_t ReadSettings(int mode);
    int32_t SaveReport();

    pcore::CDDLStatic message_, tag_, descriptor_;
};

}  // namespace soreb
