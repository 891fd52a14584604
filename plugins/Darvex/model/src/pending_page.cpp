/*
 * Builds the dialog template of a page that has a title and no controls of its own.
 */
#include "darvex/pending_page.h"

namespace darvex {

plat::DialogTemplate CPendingPage::Template(int dialogId, const char* title) {
    return DarvexPageTemplate(dialogId, 330, 120, title, {});
}

}  // namespace darvex
