// The review page: the connected transmitter's identity and main settings
// on one screen, and the review report saved to a file of the engineer's
// choice.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/ui_dialog.h"
#include "platform/ui_types.h"
#include "plugincore/ddl_controls.h"
#include "plugincore/page_base.h"
#include "plugincore/review_report.h"

#include "plugincore/host_link.h"

namespace pcore {

// Worker routines of the page (worker thread). owner receives the messages.
// The page's read: mode kReadStale or kReadAll; "send_failed" when a request
// fails with result 0. Returns the last request's result.
// makerReads false: the universal commands alone (0, 12 to 16).
int32_t ReviewReadSettings(int mode, plat::HWND owner, bool makerReads = true);
struct ReviewReads;
// The progress total of the report read; reads the table sizes it needs.
int32_t ReviewReportProgressTotal(const ReviewReads& reads);
int32_t ReviewReportProgressTotal();
// One request of the report read: its command and data, whether a success
// moves the progress, and whether a failure ends the read.
struct ReviewReadStep {
    uint8_t command;
    HartRequest request;
    bool progress = true;
    bool checked = true;
};
// What a model reads for the report before and after its trim tables.
struct ReviewReads {
    std::vector<ReviewReadStep> before, after;
    // The compensation table's share of the progress for its counts in use;
    // null: the shared t + (t + 1) x ceil(p / 3) + 3.
    int32_t (*tempCompSteps)(int temperatures, int pressures) = nullptr;
    // The steps of the total that do not depend on the trims.
    int32_t fixedSteps = 22;
    // A model's own read of everything the report prints, in place of the
    // lists above; a failure (result 0) shows the text of readFailedKey
    // under "error" when one is given.
    int32_t (*readAll)() = nullptr;
    const char* readFailedKey = nullptr;
};
// HART 1, 0, the versions, 2, 12 to 16, 20, the sensor front end with 0x0F
// and 166/0x21; after the tables 162, 164, 166 (0x0C, 0x00, 0x0A), 189, 128.
const ReviewReads& SharedReviewReads();
// Everything the report needs, trim tables included. No message.
int32_t ReviewReadAllSettings(const ReviewReads& reads = SharedReviewReads());
// Writes the report to path; a file that cannot be written gets the
// REVIEW_DLG_MSG_S0 message. 1 when written.
int32_t ReviewWriteReportFile(const std::string& path, plat::HWND owner, const ReportTime& time = ReportTime::Now(),
                              const ReviewReportForm& form = SharedReviewReportForm());

// Texts of the value fields (UTF-8), as ShowDeviceInfo shows them.
std::string ReviewIdentityText();
std::string ReviewModelName();

class CReviewDialog : public PageBase {
public:
    static constexpr int kDialogId = 12046;
    static constexpr int kIdSave = 3001;

    // A model's report: what it reads and how it writes it.
    explicit CReviewDialog(const ReviewReads& reads = SharedReviewReads(),
                           const ReviewReportForm& form = SharedReviewReportForm())
        : PageBase(kDialogId), reads_(reads), form_(form) {}
    static plat::DialogTemplate Template() { return Template({}); }
    // A model's form of the page: rows left out (by value field) and
    // whether it has the save button.
    struct Layout {
        std::span<const int> withoutRows = {};
        bool saveButton = true;
    };
    static plat::DialogTemplate Template(const Layout& layout);

    plat::BOOL OnInitDialog() override;
    OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    plat::LRESULT OnEnterKey() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;

    // Fills the value fields from the device variables (UI thread): the
    // identity rows, the settings rows and the trim row.
    void ShowDeviceInfo();

protected:
    // The identity key, the model, the embedded software version.
    virtual void ShowIdentityRows();
    // The user trim's point count, or "not_trimed".
    virtual void ShowTrimRow();

private:
    void InitDictTexts();
    // Operation 26 on the worker: file dialog, report read, file.
    int32_t SaveReport();

    const ReviewReads& reads_;
    const ReviewReportForm& form_;
    CDDLStatic message_, tag_, descriptor_;
    CMyButton save_;
};

}  // namespace pcore
