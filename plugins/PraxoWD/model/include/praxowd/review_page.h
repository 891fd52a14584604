// The review page (dialog 12046): the transmitter's identity and main
// settings, and its review report (".inf"): 8-bit text in the legacy code
// page with CR LF line ends, no byte-order mark, written line by line with
// fresh reads between its groups. The report goes through a temporary file
// that replaces the chosen one only when complete: a failed request shows
// "send_failed" and leaves the old file as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "plugincore/ddl_controls.h"
#include "plugincore/host_link.h"
#include "plugincore/page_base.h"
#include "plugincore/review_report.h"

namespace praxowd {

inline constexpr int32_t kOpSaveReport = 26;

// A request of the report (1 when it answered).
using ReportRequest = std::function<int32_t(uint8_t command, const pcore::HartRequest& request)>;

// The report body (UTF-8, line feeds) with its requests in their places;
// false when a request failed (the text then stops where it stood).
bool BuildReportBody(const pcore::ReportTime& time, const ReportRequest& request, std::string& out);
// The file's bytes: the legacy code page, every line feed CR LF.
std::string EncodeReport(const std::string& utf8);
// The progress steps the report asks for: 14, a step per user-trim point
// when it is applied, one more with the PV offset.
int32_t ReportSteps();

// The page's read (12 steps) and the report (worker thread).
int32_t ReadReviewSettings(int mode, plat::HWND owner);
// The report to path: 1 when written; 0 after its message.
int32_t SaveReportTo(const std::string& path, const pcore::ReportTime& time, plat::HWND owner);

class CReviewDialog : public pcore::PageBase {
public:
    static constexpr int kDialogId = 12046;
    static constexpr int kIdSave = 3001;

    CReviewDialog() : PageBase(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    pcore::OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    plat::LRESULT OnEnterKey() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    void ShowDeviceInfo();

private:
    int32_t SaveReport();

    pcore::CDDLStatic message_, tag_, descriptor_;
    pcore::CMyButton save_;
};

}  // namespace praxowd
