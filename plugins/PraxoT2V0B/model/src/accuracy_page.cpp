// The inspection page of this model: the shared page and tabs with the
// literal texts, template names and checks of this revision.
#include "praxot2v0b/accuracy_page.h"

#include <algorithm>
#include <memory>

#include "plugincore/report/template_normal.h"
#include "plugincore/report/template_v.h"
#include "plugincore/report/template_v3.h"

namespace praxot2v0b {

namespace {

using pcore::TabCaption;
using pcore::TabText;
using pcore::TemplateTabForm;

TabText Chinese(const char* text) { return TabText::Literal(text); }

// The verdicts and messages, all of them Chinese, for the tab whose word
// template is templateName.
pcore::TemplateTabTexts LiteralTexts(const std::string& templateName) {
    pcore::TemplateTabTexts t;
    t.pass = Chinese("合格");
    t.fail = Chinese("不合格");
    t.errorCaption = Chinese("错误");
    t.inputMissing = Chinese("错误: 请首先选择检定点数!");
    t.pageFileMissing = Chinese("错误: 未找到界面数据文件%s.");
    t.noPointCount = Chinese("错误: 请首先选择检定点数!");
    t.readFailed = Chinese("错误: 读取当前电流值失败!");
    // The message names the template file; it has no other argument.
    t.templateMissing = TabText::Literal("错误: 未找到模板文件" + templateName + ".dotx");
    t.templateDamaged = Chinese("错误: 模板文件%s已损坏, 无法打开!");
    t.bookmarkMissing = Chinese("错误: 模板文件%s中未找到书签POS_CURVE!");
    t.pictureUnreadable = Chinese("错误: 无法读取误差曲线图片%s!");
    t.saveFailed = Chinese("错误: 报告单%s保存失败!");
    t.pageSaveFailed = Chinese("错误: 界面数据文件%s保存失败!");
    t.saveTitle = Chinese("保存");
    return t;
}

// The shared tab in this revision: its own texts in place of the
// dictionary captions, the conclusion in SimSun, one template name for
// every language, looked for before the report's name is asked; no
// refusal to compute.
TemplateTabForm LiteralRevision(const TemplateTabForm& shared, const std::string& templateName,
                                std::vector<TabCaption> captions) {
    TemplateTabForm f = shared;
    // Outside Chinese (where a model shows this page in every language) the
    // dialog's own captions give way to the shared dictionary texts.
    f.otherLanguageCaptions = shared.captions;
    f.captions = std::move(captions);
    f.captions.push_back({Chinese("平均分配 \"压力值\""), pcore::kIdDistribute});
    f.texts = LiteralTexts(templateName);
    f.verdictFace = "宋体";
    f.wordTemplate = templateName;
    f.templatePerLanguage = false;
    f.checksTemplateFirst = true;
    f.checksInput = false;
    return f;
}

// The V3 labels that this revision words otherwise than the shared dialog.
std::vector<TabCaption> V3Captions() {
    return {
        {Chinese("级"), 30175},          {Chinese("制造商:"), 17080},      {Chinese("精度等级:"), 17083},
        {Chinese("精度等级:"), 17085},   {Chinese("测量范围:"), 15026},    {Chinese("测量范围:"), 18240},
        {Chinese("检验依据:"), 18224},   {Chinese("1.示值误差:"), 17087}, {Chinese("2.回  差:"), 3031},
        {Chinese("3.绝缘电阻:"), 17089}, {Chinese("4.绝缘强度:"), 18257}, {Chinese("5.密封性:"), 17090},
        {Chinese("6.外观:"), 30171},     {Chinese("零位变化实际值:"), 18234}, {Chinese("时间:"), 30193},
        {Chinese("复核员:"), 3020},
    };
}

template <const TemplateTabForm& (*Form)()>
std::unique_ptr<pcore::CTemplateTab> MakeTab() {
    return std::make_unique<pcore::CTemplateTab>(Form());
}

// The help column of the shared page with this revision's wording of the
// accuracy head and of the verdict items (the verdict first, then the two
// notes on the measured values).
std::vector<pcore::InspectionHelpLine> Help() {
    std::vector<pcore::InspectionHelpLine> help = pcore::StandardInspectionPage().help;
    struct Wording {
        int id;
        const char* text;  // null: the shared text
        int lines;         // the narrower column wraps more of them
    };
    const Wording wording[] = {
        {30045, nullptr, 2},
        {30046, nullptr, 2},
        {30066, "4, 准确度等级, 计算值(只做参考, 不写入模板文件):", 1},
        {30076, "5.1, 合格: \"示值误差\"和\"回差\"的实测值误差小于最大允许值.", 1},
        {30078, "5.2, 不合格: \"示值误差\"和\"回差\"的实测值误差大于最大允许值.", 2},
        {30079, "注1: \"示值误差\"的\"实测值\"是示值误差各检定点的最大误差值.", 1},
        {30080, "注2: \"回差\"的\"实测值\"是回差各检定点的最大误差值.", 1},
        {30050, nullptr, 2},
        {30051, nullptr, 2},
    };
    for (auto& line : help)
        for (const Wording& w : wording)
            if (line.id == w.id) {
                if (w.text) line.text = w.text;
                line.lines = w.lines;
            }
    const auto at = [&](int id) {
        return std::find_if(help.begin(), help.end(), [id](const pcore::InspectionHelpLine& l) { return l.id == id; });
    };
    // The two notes follow the verdict items.
    std::rotate(at(30079), at(30076), std::next(at(30078)));
    return help;
}

}  // namespace

const TemplateTabForm& InspectionNormalForm() {
    static const TemplateTabForm f = LiteralRevision(pcore::NormalTabForm(), "T1", {});
    return f;
}

const TemplateTabForm& InspectionV1Form() {
    static const TemplateTabForm f =
        LiteralRevision(pcore::VariantTabForm(pcore::TemplateVariant::V1), "TemplateV1", {});
    return f;
}

const TemplateTabForm& InspectionV2Form() {
    static const TemplateTabForm f =
        LiteralRevision(pcore::VariantTabForm(pcore::TemplateVariant::V2), "TemplateV2", {});
    return f;
}

const TemplateTabForm& InspectionV3Form() {
    static const TemplateTabForm f = [] {
        TemplateTabForm v3 = LiteralRevision(pcore::V3TabForm(), "TemplateV3", V3Captions());
        v3.dateFormat = "%04d年%02d月%02d日";
        return v3;
    }();
    return f;
}

namespace {

// The page on a dialog number; on the shared page's number it shows in
// every language, its help column (the dialog's own Chinese texts) in
// Chinese only.
pcore::InspectionPageForm InspectionPageOn(int dialogId) {
    pcore::InspectionPageForm p;
    p.dialogId = dialogId;
    p.width = 863;
    p.title = Chinese("精度测试");
    p.tabs = {{Chinese("标准模板"), MakeTab<InspectionNormalForm>},
              {Chinese("模板1"), MakeTab<InspectionV1Form>},
              {Chinese("模板2"), MakeTab<InspectionV2Form>},
              {Chinese("模板3"), MakeTab<InspectionV3Form>}};
    p.help = Help();
    p.helpChineseOnly = dialogId == pcore::CMainDialog::kDialogId;
    return p;
}

}  // namespace

const pcore::InspectionPageForm& InspectionPage(int dialogId) {
    static const pcore::InspectionPageForm own = InspectionPageOn(kInspectionDialog);
    static const pcore::InspectionPageForm shared = InspectionPageOn(pcore::CMainDialog::kDialogId);
    return dialogId == pcore::CMainDialog::kDialogId ? shared : own;
}

pcore::PageBase* NewInspectionPage(int dialogId) { return new pcore::CMainDialog(InspectionPage(dialogId)); }

plat::DialogTemplate InspectionPageTemplate() { return pcore::CMainDialog::Template(InspectionPage()); }

plat::DialogTemplate SharedDialogInspectionPageTemplate() {
    return pcore::CMainDialog::Template(InspectionPage(pcore::CMainDialog::kDialogId));
}

}  // namespace praxot2v0b
