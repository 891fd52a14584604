// The PraxoT2V0B page set. In Chinese: sixteen pages in eight tree groups
// (3, 3, 2, 2, 1, 1, 1, 3 items), the inspection page (dialog 12130) at
// {5, 0}. In every other language: fifteen pages in seven groups (3, 3, 2, 2,
// 1, 1, 3) without the inspection page; the last two groups keep the title
// keys of groups 6 and 7. A slot whose page this model does not have yet
// stays empty. A later model of this line has the same sets with some pages
// in another form (ModelPageSets).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/ui_dialog.h"
#include "plugincore/page_forms.h"
#include "plugincore/plugin_interface.h"

namespace praxot2v0b {

inline constexpr int kInspectionDialog = 12130;
inline constexpr const char* kInspectionLanguage = "CN";
inline constexpr size_t kChinesePageCount = 16;

// Both page sets of this line, each page in this model's form but those
// given in place of it (matched by dialog number, at the same tree
// address). The object's sets point into it: it lives as long as the
// library (a function-local static) and is not copied.
class ModelPageSets {
public:
    explicit ModelPageSets(std::span<const pcore::PageForm> replacements = {});
    ModelPageSets(const ModelPageSets&) = delete;
    ModelPageSets& operator=(const ModelPageSets&) = delete;

    // The set without the inspection page (every language but Chinese).
    std::span<const pcore::PageEntry> PageList() const { return withoutInspection_; }
    std::span<const uint16_t> TreeItemCounts() const;
    std::span<const uint8_t> GroupKeys() const;
    // The Chinese set with the inspection page.
    std::span<const pcore::LanguagePageSet> LanguagePageSets() const { return languageSets_; }
    // The templates of every page of the Chinese set, the wiring pictures
    // and the inspection tabs.
    plat::ModuleResources Resources() const;
    // Every page of the Chinese set with its layout, in creation order at
    // its Chinese tree address (a later model that leaves pages out builds
    // its own set from them).
    std::span<const pcore::PageForm> Forms() const { return forms_; }

private:
    std::array<pcore::PageForm, kChinesePageCount> forms_;
    std::array<pcore::PageEntry, kChinesePageCount> withInspection_;
    std::array<pcore::PageEntry, kChinesePageCount - 1> withoutInspection_;
    std::array<pcore::LanguagePageSet, 1> languageSets_;
};

// This model's own sets.
const ModelPageSets& PageSets();

// The set without the inspection page (every language but Chinese).
std::span<const pcore::PageEntry> PageList();
std::span<const uint16_t> TreeItemCounts();
std::span<const uint8_t> GroupKeys();
// The Chinese set with the inspection page.
std::span<const pcore::LanguagePageSet> LanguagePageSets();
plat::ModuleResources Resources();

}  // namespace praxot2v0b
