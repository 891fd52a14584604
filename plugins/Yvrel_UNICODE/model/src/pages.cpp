#include "yvrel/pages.h"

#include <array>

#include "plugincore2/level_messages.h"
#include "plugincore2/level_model.h"

namespace yvrel {

namespace {

// In creation order; a page without a factory keeps its slot empty.
constexpr std::array<pcore::PageEntry, 14> kPages = {{
    {"CServicePinDlg", 12109, 0, 0, nullptr},
    {"CRerangeDlg", 12029, 0, 2, nullptr},
    {"CMagnetParametersDlg", 12056, 0, 1, nullptr},
    {"CHFloat2Dlg", 12079, 0, 3, nullptr},
    {"CUserTrimDlg", 12032, 1, 0, nullptr},
    {"CTempTrimDlg", 12106, 1, 1, nullptr},
    {"CHighLowTrimDlg", 12089, 2, 0, nullptr},
    {"CCurrentTrimDlg", 12057, 2, 1, nullptr},
    {"CCurrentTrimF2Dlg", 12093, 2, 2, nullptr},
    {"CBasicSetDlg", 12039, 3, 0, nullptr},
    {"CInforDlg", 12040, 3, 1, nullptr},
    {"CMonitorDlg", 12041, 4, 0, nullptr},
    {"CSelfTestDlg", 12043, 5, 0, nullptr},
    {"CReviewDialog", 12046, 6, 0, nullptr},
}};

constexpr std::array<uint16_t, 7> kTreeItemCounts = {4, 2, 3, 2, 1, 1, 1};
constexpr std::array<const char*, 1> kExtraTitles = {"TREE_MENU_6_1"};

}  // namespace

plat::ModuleResources Resources() {
    plat::ModuleResources resources;
    pcore2::AddLevelResources(resources);
    return resources;
}

std::span<const pcore::PageEntry> PageList() { return kPages; }
std::span<const uint16_t> TreeItemCounts() { return kTreeItemCounts; }
std::span<const char* const> ExtraTreeTitleKeys() { return kExtraTitles; }

const pcore::PluginModel& Model() {
    static const pcore::PluginModel model =
        pcore2::LevelPluginModel("Yvrel_UNICODE", PageList(), TreeItemCounts(), ExtraTreeTitleKeys(), Resources);
    return model;
}

}  // namespace yvrel
