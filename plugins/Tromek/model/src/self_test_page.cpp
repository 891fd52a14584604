#include "tromek/self_test_page.h"

#include "soreb/self_test_page.h"

namespace tromek {

namespace {

constexpr pcore::DictLabel kLabels[] = {
    {pcore::kIdPageTitle, "SELFTST_DLG_TITLE", true},
    {3010, "SELFTST_DLG_STATIC_S2", true},
    {3012, "SELFTST_DLG_STATIC_S3", true},
    {3013, "SELFTST_DLG_STATIC_S4", true},
    {3014, "SELFTST_DLG_STATIC_S5", true},
    {15023, "SELFTST_DLG_STATIC_S6", true},
    {15024, "SELFTST_DLG_STATIC_S7", true},
    {3011, "SELFTST_DLG_STATIC_S8", true},
    {30011, "SELFTST_DLG_STATIC_S1", false},
    {30012, "SELFTST_DLG_STATIC_S1", false},
    {30013, "SELFTST_DLG_STATIC_S1", false},
    {pcore2::CSelfTestDlg::kIdStart, "start", false},
    {pcore2::CSelfTestDlg::kIdStop, "stop", false},
    {pcore2::CSelfTestDlg::kIdRead, "read", false},
    {pcore::kIdEntryFailedText, "enter_failed", false},
    {pcore::kIdReenterButton, "resend", false},
};

const pcore2::SelfTestTexts kTexts{kLabels, "SELFTST_DLG_STATIC_S0", "SELFTST_DLG_STATIC_S1"};

}  // namespace

CSelfTestDlg::CSelfTestDlg() : pcore2::CSelfTestDlg(false, soreb::kSorebKeyReleasedMasks, kTexts) {}

}  // namespace tromek
