// The inspection report page: a tab control with the report-template tabs
// and, in Chinese, a column of help texts beside it. Entering the page reads
// the device's identity, sensor data and range; each tab then shows the
// range. The chosen tab is kept in config.ini [TAB_PAGE] VALUE.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui_dialog.h"
#include "plugincore/page_base.h"
#include "plugincore/report/template_tab.h"

namespace pcore {

// One tab of the page: its caption and how it is made.
struct InspectionTab {
    TabText caption;
    std::unique_ptr<CTemplateTab> (*create)();
};

// A line of the help column: a section head at the left or an item
// indented; the rows of the accuracy table hold two texts.
struct InspectionHelpLine {
    bool head;
    int id;
    const char* text;
    int lines = 1;  // the longest texts wrap
    int second = 0;
    const char* secondText = "";
};

// Everything that sets one revision of the page apart.
struct InspectionPageForm {
    int dialogId = 12107;
    int width = 912;                    // dialog units
    TabText title{"INSPECTION_TITLE"};  // literal: the dialog's own text, never set again
    std::vector<InspectionTab> tabs;
    std::vector<InspectionHelpLine> help;
    bool helpChineseOnly = true;  // else the help column shows as the dialog has it
};

// The page of the first-generation plug-ins and its tabs.
const InspectionPageForm& StandardInspectionPage();
std::vector<InspectionTab> StandardInspectionTabs();

// The device read of the page (worker thread): mode kReadStale or kReadAll;
// "send_failed" owned by owner when a request fails with result 0.
int32_t InspectionReadSettings(int mode, plat::HWND owner);

class CMainDialog : public PageBase {
public:
    static constexpr int kDialogId = 12107;
    static constexpr int kIdTabControl = 30087;
    static constexpr int kIdHelpSeparator = 30086;

    explicit CMainDialog(const InspectionPageForm& form = StandardInspectionPage());
    ~CMainDialog() override;

    static plat::DialogTemplate Template() { return Template(StandardInspectionPage()); }
    static plat::DialogTemplate Template(const InspectionPageForm& form);
    // The dialog templates of the standard tabs.
    static void AddTabTemplates(plat::ModuleResources& resources);

    plat::BOOL OnInitDialog() override;
    OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    bool OnNotify(const plat::NMHDR& hdr, plat::LRESULT& result) override;
    bool HasReenterButton() const override { return false; }
    bool LaysOutErrorView() const override { return false; }

    int TabCount() const { return static_cast<int>(tabs_.size()); }
    CTemplateTab& Tab(int index) { return *tabs_[static_cast<size_t>(index)]; }

private:
    void InitTemplateTabs();
    void ShowTab(int index);
    void ShowHelpTexts();

    const InspectionPageForm& form_;
    std::vector<std::unique_ptr<CTemplateTab>> tabs_;
};

}  // namespace pcore
