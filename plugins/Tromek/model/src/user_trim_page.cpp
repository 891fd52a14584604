/*
 * Adapts the shared soreb calibration page and its collect popup to the Tromek device, and puts a
 * check of the G value in front of the table write. UserTrimParams and UserCollectParams each
 * start from the soreb defaults and override ids, texts and messages. The constructor and Template
 * both build from UserTrimParams, so the layout and the behaviour use the same control ids. When a
 * table is to be written, WriteCheckedTable reads G from the device, refuses a value outside the
 * limits and otherwise sends it back as the calibrated G before the table itself follows.
 */
#include "tromek/user_trim_page.h"

#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/pages/settings_routines.h"
#include "plugincore2/level_collect.h"
#include "tromek/device_data.h"

namespace tromek {

namespace {

constexpr int kRows = static_cast<int>(kUserTrimPoints);
constexpr int kIdReadTable = 17046, kIdWriteTable = 17047;
constexpr const char* kCountMissing = "错误: 请选择校准点数!";
constexpr const char* kGOutside = "当前校准G值不合理；当前值%.3f，合理范围为：0.2 ~ 2.0。";

const soreb::UserTrimForm kForm{false, "已校准", "未校准", "", "", true};

}  // namespace

pcore::PointTrimParams UserTrimParams() {
    pcore::PointTrimParams p = soreb::SorebUserTrimParams();
    p.rows = kRows;
    // Each of the three id lists has 11 entries, one per calibration point. They have to change
    // together with kRows and kCollectKeys, because the loop at the end indexes collectIds and
    // kCollectKeys up to kRows.
    p.collectedIds = {15004, 15005, 15006, 2013, 2014, 2015, 15009, 15007, 19008, 19009, 15008};
    p.referenceIds = {19083, 17017, 17018, 17019, 17020, 17021, 19021, 19022, 19023, 19024, 19025};
    p.collectIds = {2016, 3001, 19044, 19045, 19046, 19047, 19048, 19049, 19050, 19051, 19052};
    p.readButton = kIdReadTable;
    p.writeButton = kIdWriteTable;
    p.collectedHeaderKey = "LINETRIM_DLG_S4";
    p.referenceHeaderKey = "LINETRIM_DLG_S5";
    p.file = {"UTRIM_DATA", "utf", 2, kRows, kCountMissing, true};
    // No range read and no special unit before the write.
    p.readsUnitBeforeWrite = false;
    p.collectedMissingKey = "错误: 采集值不能为空!";
    p.collectNeedsReferenceKey = "错误: 请输入\"标定值\"!";
    pcore::PointTrimMessages& m = p.messages;
    m.countMissing = m.countMissingForList = kCountMissing;
    m.referenceMissing = "错误: 标定值不能为空!";
    m.referenceOrder = "错误：标定值升降序错误！";
    m.collectedOrder = "错误：原始采集值升降序错误！";
    m.overwrite = "提示: 将把新的标定数据下载到仪表中!\\n原有的标定数据将清空!请确认是否需要继续?";
    m.checkIcon = plat::MB_ICONERROR;
    p.texts = {{3006, "LINETRIM_DLG_TITLE"}, {3010, "LINETRIM_DLG_S0"}, {15024, "LINETRIM_DLG_S0"},
               {3011, "LINETRIM_DLG_S1"},    {3012, "LINETRIM_DLG_S2"}, {3013, "LINETRIM_DLG_S3"},
               {19085, "LINETRIM_DLG_S4"},   {19086, "LINETRIM_DLG_S5"}, {15023, "LINETRIM_DLG_S6"},
               {3014, "LINETRIM_DLG_S7"},    {3002, "LINETRIM_DLG_S8"}, {15026, "LINETRIM_DLG_S9"},
               {3008, "LINETRIM_DLG_S10"},   {17053, "LINETRIM_DLG_B11"}, {17054, "LINETRIM_DLG_B12"},
               {17055, "LINETRIM_DLG_B13"},  {p.readButton, "read"},        {p.writeButton, "write"},
               {pcore::kIdEntryFailedText, "enter_failed"}, {pcore::kIdReenterButton, "resend"}};
    static const char* const kCollectKeys[kRows] = {
        "LINETRIM_DLG_B0", "LINETRIM_DLG_B1", "LINETRIM_DLG_B2", "LINETRIM_DLG_B3", "LINETRIM_DLG_B4", "LINETRIM_DLG_B5",
        "LINETRIM_DLG_B6", "LINETRIM_DLG_B7", "LINETRIM_DLG_B8", "LINETRIM_DLG_B9", "LINETRIM_DLG_B10"};
    // The collect buttons take their captions by position: the button of row 0 gets
    // LINETRIM_DLG_B0, that of row 10 gets LINETRIM_DLG_B10.
    for (int i = 0; i < kRows; ++i) p.texts.push_back({p.collectIds[static_cast<size_t>(i)], kCollectKeys[i]});
    return p;
}

pcore::CollectPopupParams UserCollectParams() {
    pcore::CollectPopupParams p = soreb::SorebUserCollectParams();
    p.titleKey = "用户校准";
    p.labelKeys = {{3011, "当前采集值"}, {3010, "采集值"}};
    p.fields = {{pcore::kIdCollectValue, [] { return Data().DeviceVariable4Value.Float(); }, 3}};
    // The address of the record is handed over, so it has to point into the lasting device data.
    // Data() returns a reference, not a copy, which makes this work.
    p.sampleRecords = {&Data().DeviceVariable4Value};
    p.pollPeriodMs = 100;
    return p;
}

CUserTrimDlg::CUserTrimDlg() : soreb::CUserTrimDlg(UserTrimParams(), kForm) {}

plat::DialogTemplate CUserTrimDlg::Template() {
    const pcore::PointTrimParams p = UserTrimParams();
    return pcore::PointTrimTemplate(p, pcore::PointTrimSide(p, {3002, 3010, 3011, 3012, 3013, 3008, 3014, 15023, 15024, 15026}));
}

plat::DialogTemplate CUserTrimDlg::CollectTemplate() {
    // The ids 3011, 3010 and kIdCollectValue are the ones UserCollectParams gives labels and a
    // value to, so a change here needs the same change there.
    return pcore2::LevelCollectTemplate({soreb::CUTColPresSnsrDlg::kDialogId, "用户校准", 3011, 3010,
                                         pcore::kIdCollectValue, false});
}

std::unique_ptr<pcore::CCollectPopup> CUserTrimDlg::NewCollectPopup() const {
    return std::make_unique<pcore::CCollectPopup>(UserCollectParams());
}

int32_t CUserTrimDlg::WriteCheckedTable(int, const std::vector<float>&, const std::vector<float>&) {
    // The working G value (device variable 8), fresh from the device and
    // checked before anything is written.
    TromekDeviceData& d = Data();
    // Both are set inside the routine and read after it, so that the warning box opens only once
    // the routine has ended.
    float g = 0.0f;
    bool outside = false;
    const int32_t r = pcore::RunReportedRoutine(2, m_hWnd, [&]() -> int32_t {
        // Marked stale so that IsValid below depends on this reply and not on a value left by an
        // earlier one.
        d.DeviceVariable8Value.status = pcore::kVariableStale;
        // HART command 33 has four variable slots, and all four ask for variable 8.
        int32_t step = pcore::RunDecodedPageStep(33, pcore::HartRequest().Byte(8).Byte(8).Byte(8).Byte(8));
        if (step != 1) return step;
        if (!d.DeviceVariable8Value.IsValid()) return 0;
        g = d.DeviceVariable8Value.Float();
        // The negated test also catches NaN, for which both comparisons are false. The limits
        // themselves are accepted.
        if (!(g >= kLowestG && g <= kHighestG)) {
            outside = true;
            // Returning 1 keeps this from counting as a failed routine; the flag carries the
            // reason, and G is not sent.
            return 1;
        }
        return pcore::RunDecodedPageStep(
            201, pcore::MakerRequestFrame::WriteFloats(makersub::kCalibratedG, 0, 0, 0, {g, 0.0f, 0.0f}, 1));
    });
    // A failed read, an invalid G or a failed send ends here with 0, without the range warning.
    if (r != 1) return 0;
    if (outside) {
        plat::MessageBox(m_hWnd, plat::SafeFormat(pcore::GetDictText(kGOutside), static_cast<double>(g)),
                         pcore::GetDictText("警告"), plat::MB_OK | plat::MB_ICONWARNING);
        return 0;
    }
    // The table as the float transmitter writes it.
    return -1;
}

}  // namespace tromek
