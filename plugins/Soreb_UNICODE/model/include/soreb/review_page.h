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
#include <span>
#include <string>
#include <vector>

#include "plugincore/ddl_controls.h"
#include "plugincore/host_link.h"
#include "plugincore/page_base.h"
#include "plugincore/page_reads.h"
#include "plugincore/review_report.h"
#include "plugincore2/level_pages.h"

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

// The steps a table is made of: a read (its command, request, condition,
// whether it moves the progress), a line with a dictionary format, a
// literal line, a line whose format is a label's text and a suffix.
ReportStep Read(uint8_t command, pcore::HartRequest request = {}, std::function<bool()> condition = {},
                bool stepsProgress = true);
ReportStep Line(const char* text, std::function<std::string(const std::string&)> values = {},
                LineWhen when = LineWhen::Ok, std::function<bool()> condition = {});
ReportStep Literal(const char* text, LineWhen when, std::function<std::string(const std::string&)> values = {},
                   std::function<bool()> condition = {});
ReportStep Label(const char* label, const char* suffix, std::function<std::string(const std::string&)> values,
                 std::function<bool()> condition = {});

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
// The report's head the level models share: the title, the print time,
// the identity, message, tag, descriptor, date, sensor limits and range
// with their reads (202 0xFF, 12 without a progress step, 13, 14, 15), on
// the level records.
ReportTable ReportHead(int year, int month, int day, int hour, int minute);

// The page's reads of the identity and the universal settings (0, 12 to
// 16, 202 0xFF), before a model's own.
std::vector<pcore::ReadStep> ReviewIdentityReads();

// The model name of config.ini [DEVICE]: the first key, "0.000" falling
// back to the second, then the text of "未知".
std::string ModelName(const std::string& configPath);

// The save of an information report on the worker: the file dialog (the
// identity's default name), the pre-reads (false: failed), the table's
// reads and lines in the progress bracket of steps(), the file written
// through a temporary file in the legacy code page; a report a failed read
// cut short keeps what was written and tells "send_failed".
struct ReportForm {
    std::function<bool()> preReads;
    std::function<ReportTable(const pcore::ReportTime&)> table;
    std::function<int32_t()> steps;
};
int32_t SaveInformationReport(plat::HWND owner, const ReportForm& form);

// What a later model's review page shows otherwise: its rows and the save
// button's text.
struct ReviewPageForm {
    std::span<const pcore2::ReviewRow> rows;
    const char* saveKey;
};
const ReviewPageForm& SorebReviewForm();

class CReviewDialog : public pcore::PageBase {
public:
    static constexpr int kDialogId = 12046;
    static constexpr int kIdSave = 3001;
    explicit CReviewDialog(const ReviewPageForm& form = SorebReviewForm()) : PageBase(kDialogId), form_(form) {}
    static plat::DialogTemplate Template() { return Template(SorebReviewForm()); }
    static plat::DialogTemplate Template(const ReviewPageForm& form);

    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    pcore::OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    // The identity and settings rows, the model's own rows, the save button.
    void ShowDeviceInfo();

protected:
    virtual int32_t ReadSettings(int mode);
    virtual int32_t SaveReport();
    virtual void ShowModelRows();

private:
    const ReviewPageForm& form_;
    pcore::CDDLStatic message_, tag_, descriptor_;
};

}  // namespace soreb
