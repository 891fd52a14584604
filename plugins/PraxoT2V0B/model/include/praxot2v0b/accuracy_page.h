// The inspection page of this model and of the plug-ins that carry it: an
// older revision of the shared report page whose page, tab and message
// texts are literal Chinese texts of its own (no dictionary look-up), whose
// word templates have one name in every language (Template\T1.dotx,
// TemplateV1, V2, V3) and whose V1 and V2 tabs compute without refusing.
// The tabs are the shared report-template tabs with the forms below.
#pragma once

#include "platform/ui_dialog.h"
#include "plugincore/page_base.h"
#include "plugincore/report/accuracy_page.h"
#include "plugincore/report/template_tab.h"
#include "praxot2v0b/pages.h"

namespace praxot2v0b {

// The forms of the four tabs: Normal (12109), V1 (12111), V2 (12113) and
// V3 (12131).
const pcore::TemplateTabForm& InspectionNormalForm();
const pcore::TemplateTabForm& InspectionV1Form();
const pcore::TemplateTabForm& InspectionV2Form();
const pcore::TemplateTabForm& InspectionV3Form();

// The page: dialog 12130 (kInspectionDialog) with the four tabs, whose
// dialogs are the shared tabs' (CMainDialog::AddTabTemplates). A model that
// carries the page on the shared page's dialog number (12107) takes the
// same page and layout there.
const pcore::InspectionPageForm& InspectionPage(int dialogId = kInspectionDialog);
pcore::PageBase* NewInspectionPage(int dialogId);
plat::DialogTemplate InspectionPageTemplate();
plat::DialogTemplate SharedDialogInspectionPageTemplate();

}  // namespace praxot2v0b
