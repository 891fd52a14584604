// The installed word templates of the report tabs: each language's template
// holds every keyword of its tab, the unit keyword and, where the tab draws
// a curve, the bookmark the curve goes to.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/ui_gdi.h"
#include "platform/word_document.h"
#include "plugincore/report/template_normal.h"
#include "plugincore/report/template_tab.h"
#include "plugincore/report/template_v.h"
#include "plugincore/report/template_v3.h"

namespace {

// Checks the installed Word templates against the keyword tables of the report tabs, the rules for
// template, page file and report names, and the tables themselves. The first test opens a document
// from each tab's template in each language and looks up the tab's keywords in its text. The last
// one pins sample records by index, because the order of a table matters: a keyword may not start
// with one that stands earlier. That check also fails on a repeated keyword. The templates are
// found below the application directory set by the build.
const std::string kApp = std::string(MARBOLT_APP_DIR) + "/";

TEST(ReportTemplates, EveryKeywordOfTheTabInEveryLanguage) {
    const std::string picture = (std::filesystem::temp_directory_path() / "report_templates_test.bmp").string();
    // The curve check inserts a real picture, so a bitmap file has to exist before the first
    // template is opened.
    ASSERT_TRUE(plat::Bitmap(690, 210).SaveBmp(picture));
    for (const pcore::TemplateTabForm* form : {&pcore::NormalTabForm(), &pcore::VariantTabForm(pcore::TemplateVariant::V1),
                                               &pcore::VariantTabForm(pcore::TemplateVariant::V2), &pcore::V3TabForm()}) {
        for (const char* language : {"CN", "EN", "RU"}) {
            const std::string path = pcore::WordTemplatePath(kApp, form->wordTemplate, language);
            SCOPED_TRACE(path);
            plat::WordDocument doc;
            // A template that cannot be opened ends the test here, since the lookups below would
            // have no text to search.
            ASSERT_EQ(doc.CreateFromTemplate(path), plat::WordError::None) << doc.ErrorDetail();
            const std::string text = doc.MainText();
            EXPECT_NE(text.find("PVUNIT"), std::string::npos);
            // A missing keyword is reported by name and the loop goes on, so one run lists all the
            // gaps of a template.
            for (const pcore::KeywordRecord& k : form->keywords)
                EXPECT_NE(text.find(k.keyword), std::string::npos) << k.keyword;
            // The picture goes into the document made from the template, which is not saved here,
            // so the installed file stays as it was.
            if (form->hasCurve) { EXPECT_EQ(doc.AddPictureAtBookmark("POS_CURVE", picture), plat::WordError::None); }
        }
    }
    std::filesystem::remove(picture);
}

TEST(ReportTemplates, NamesOfTemplatesPageFilesAndReports) {
    // CN takes the bare template name, while the other languages add their code in capitals, so
    // "en" also finds the EN file.
    EXPECT_EQ(pcore::WordTemplatePath("/app/", "TemplateNormal", "CN"), "/app/Template/TemplateNormal.dotx");
    EXPECT_EQ(pcore::WordTemplatePath("/app/", "TemplateNormal", "en"), "/app/Template/TemplateNormalEN.dotx");
    EXPECT_EQ(pcore::WordTemplatePath("/app/", "TemplateV3", "RU"), "/app/Template/TemplateV3RU.dotx");
    EXPECT_EQ(pcore::PageFilePath("/t/Batch7", ".tpl"), "/t/Batch7.tpl");
    // The extension is recognised whatever its case and the name is kept as typed; otherwise this
    // would become Batch7.TPL.tpl.
    EXPECT_EQ(pcore::PageFilePath("/t/Batch7.TPL", ".tpl"), "/t/Batch7.TPL");
    // An extension in the middle of the file name counts as well, so nothing is added after .bak.
    EXPECT_EQ(pcore::PageFilePath("/t/a.tpl.bak", ".tpl"), "/t/a.tpl.bak");
    // Only the file name counts: a folder named like a page file does not.
    EXPECT_EQ(pcore::PageFilePath("/t/old.tpl/Batch7", ".tpl"), "/t/old.tpl/Batch7.tpl");
    EXPECT_EQ(pcore::PageFilePath("/t/My.TPL files/a.tpl", ".tpl"), "/t/My.TPL files/a.tpl");
    EXPECT_EQ(pcore::PageFilePath("Batch7", ".tpl"), "Batch7.tpl");
    // The number is written as six hex digits with leading zeros, 0x0012AB as 0012AB. With an
    // empty first part the name starts with Report.
    EXPECT_EQ(pcore::DefaultReportName("A1234", 0x0012AB), "A1234_0012AB");
    EXPECT_EQ(pcore::DefaultReportName("", 0x0012AB), "Report_0012AB");
}

}  // namespace

// The V tabs' keyword tables: their sizes, their order, and V3's
// information keywords ahead of the grid keywords they begin with.
TEST(ReportTemplates, KeywordTablesOfTheVTabs) {
    using pcore::KeywordRecord;
    // Holds the expected table size and a few records at chosen places, enough to notice an
    // inserted, dropped or moved entry without repeating the whole table.
    struct Case {
        const pcore::TemplateTabForm& form;
        size_t size;
        std::vector<std::pair<size_t, KeywordRecord>> records;  // index, record
    };
    const Case cases[] = {
        {pcore::VariantTabForm(pcore::TemplateVariant::V1), 78,
         {{0, {15006, "T003"}}, {14, {17019, "T019"}}, {17, {30093, "T059"}}, {18, {30133, "T099"}},
          {63, {30142, "T108"}}, {77, {30173, "T135"}}}},
        {pcore::VariantTabForm(pcore::TemplateVariant::V2), 90,
         {{14, {17019, "T019"}}, {17, {18387, "T049"}}, {19, {30143, "T109"}}, {73, {30152, "T118"}},
          {82, {30157, "T124"}}, {84, {30158, "T125"}}}},
        {pcore::V3TabForm(), 122,
         {{0, {15004, "T1001"}}, {18, {19011, "T1019"}}, {19, {17019, "T019"}}, {21, {30097, "T041"}},
          {106, {15017, "T106"}}, {107, {30155, "T2001"}}, {118, {30154, "T2016"}}, {121, {30167, "T2014"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form.wordTemplate);
        // The size is asserted first because the records below are fetched by index, up to 121 in
        // the last table; a shorter table must not be indexed there.
        ASSERT_EQ(c.form.keywords.size(), c.size);
        for (const auto& [i, record] : c.records) {
            EXPECT_EQ(c.form.keywords[i].controlId, record.controlId) << i;
            EXPECT_EQ(c.form.keywords[i].keyword, record.keyword) << i;
        }
        // A keyword that begins another is replaced after it.
        for (size_t i = 0; i < c.form.keywords.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                EXPECT_NE(c.form.keywords[i].keyword.rfind(c.form.keywords[j].keyword, 0), 0u)
                    << c.form.keywords[i].keyword << " after " << c.form.keywords[j].keyword;
    }
}
