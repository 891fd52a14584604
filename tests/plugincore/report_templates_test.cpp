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

namespace {

const std::string kApp = std::string(MARBOLT_APP_DIR) + "/";

TEST(ReportTemplates, EveryKeywordOfTheTabInEveryLanguage) {
    const std::string picture = (std::filesystem::temp_directory_path() / "report_templates_test.bmp").string();
    ASSERT_TRUE(plat::Bitmap(690, 210).SaveBmp(picture));
    for (const pcore::TemplateTabSpec* spec : {&pcore::NormalTabSpec()}) {
        for (const char* language : {"CN", "EN", "RU"}) {
            const std::string path = pcore::WordTemplatePath(kApp, spec->wordTemplate, language);
            SCOPED_TRACE(path);
            plat::WordDocument doc;
            ASSERT_EQ(doc.CreateFromTemplate(path), plat::WordError::None) << doc.ErrorDetail();
            const std::string text = doc.MainText();
            EXPECT_NE(text.find("PVUNIT"), std::string::npos);
            for (const pcore::KeywordRecord& k : spec->keywords)
                EXPECT_NE(text.find(k.keyword), std::string::npos) << k.keyword;
            if (spec->hasCurve) EXPECT_EQ(doc.AddPictureAtBookmark("POS_CURVE", picture), plat::WordError::None);
        }
    }
    std::filesystem::remove(picture);
}

TEST(ReportTemplates, NamesOfTemplatesPageFilesAndReports) {
    EXPECT_EQ(pcore::WordTemplatePath("/app/", "TemplateNormal", "CN"), "/app/Template/TemplateNormal.dotx");
    EXPECT_EQ(pcore::WordTemplatePath("/app/", "TemplateNormal", "en"), "/app/Template/TemplateNormalEN.dotx");
    EXPECT_EQ(pcore::WordTemplatePath("/app/", "TemplateV3", "RU"), "/app/Template/TemplateV3RU.dotx");
    EXPECT_EQ(pcore::PageFilePath("/t/Batch7", ".tpl"), "/t/Batch7.tpl");
    EXPECT_EQ(pcore::PageFilePath("/t/Batch7.TPL", ".tpl"), "/t/Batch7.TPL");
    EXPECT_EQ(pcore::PageFilePath("/t/a.tpl.bak", ".tpl"), "/t/a.tpl.bak");
    EXPECT_EQ(pcore::DefaultReportName("A1234", 0x0012AB), "A1234_0012AB");
    EXPECT_EQ(pcore::DefaultReportName("", 0x0012AB), "Report_0012AB");
}

}  // namespace
