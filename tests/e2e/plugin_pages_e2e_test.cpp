// Every tree item of every plug-in opens a page headed with the item's own
// title, in each language; its controls carry their own numbers; and the
// README names each plug-in's family, languages and simulated models.
#include <map>
#include <sstream>

#include "models.h"
#include "plugin_screens_fixture.h"

namespace {

using namespace screens;

// The page's heading: its title text 3006.
constexpr int kPageTitle = 3006;

// {group, item} of the tree data.
std::pair<int, int> Address(int32_t data) { return {data / 65536, data & 0xFF}; }

// A heading and a tree title name the same page when they agree but for
// the colon, blanks and case that either may carry.
std::string Bare(const std::string& s) {
    std::u16string out;
    for (const char16_t c : plat::Utf8ToUtf16(s))
        if (c != u':' && c != u'\uFF1A' && c != u' ' && c != u'\u3000' && c != u'.') out += c;
    return Lower(plat::Utf16ToUtf8(out));
}

class PluginTreePages : public PluginScreens {};

TEST_P(PluginTreePages, EveryItemShowsAPageHeadedWithItsOwnTitle) {
    const std::vector<plat::HTREEITEM> items = PageItems();
    ASSERT_FALSE(items.empty());
    // Every heading shown, with the item that showed it.
    std::vector<std::pair<std::string, std::string>> headings;
    for (plat::HTREEITEM item : items) {
        const std::string name = PageName(item);
        const auto [group, index] = Address(plat::TreeGetItemData(Tree(), item));
        const plat::HWND page = OpenPage(item);
        if (!page) {
            ADD_FAILURE() << GetParam().model << " " << GetParam().language << ": tree item {" << group << ","
                          << index << "} \"" << name << "\" shows no page";
            continue;
        }
        const plat::HWND title = plat::GetDlgItem(page, kPageTitle);
        const std::string heading = title && plat::IsWindowVisible(title) ? plat::GetWindowText(title) : "";
        if (!heading.empty()) headings.emplace_back(plat::TreeGetItemText(Tree(), item), heading);
        if (GetParam().language != "CN") Shot(frame->GetSafeHwnd(), "tree_" + ShotName(item));
    }
    // A heading names its own page: it is no other item's title.
    for (const auto& [title, heading] : headings) {
        const std::string own = Bare(title), head = Bare(heading);
        for (plat::HTREEITEM other : items) {
            const std::string theirs = Bare(plat::TreeGetItemText(Tree(), other));
            if (theirs == own || theirs.empty()) continue;
            if (head == theirs)
                ADD_FAILURE() << GetParam().model << " " << GetParam().language << ": the page of \"" << title
                              << "\" is headed \"" << heading << "\", the title of \""
                              << plat::TreeGetItemText(Tree(), other) << "\"";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPlugin, PluginTreePages, ::testing::ValuesIn(Cases({"CN", "EN", "RU"})), CaseName);

// ---------------------------------------------------------------------------
// Control numbers

// The controls a page carries under their own numbers (scripts, tests and
// the dictionaries' control texts name them so), and numbers it must not
// use for them.
struct PageControls {
    const char* model;
    int group, item;
    std::vector<int> present, absent;
};

const std::vector<PageControls> kPageControls = {
    // User calibration: Read and Write, the trim range's Read and Write.
    {"Soreb_UNICODE", 1, 0, {12069, 12068, 17057, 17056}, {12059, 12060}},
    // Information: the day, the inspector, the factory year.
    {"Soreb_UNICODE", 3, 1, {15006, 2015, 15009, 19007, 19009, 19010, 19011, 19012}, {30026, 19008, 15008}},
    // Range: serial number, unit, lower and upper range value, Read, Write.
    {"Tromek", 0, 0, {15004, 15010, 2015, 15009, 12059, 12060}, {15015}},
    // User calibration: Read and Write.
    {"Tromek", 1, 0, {17046, 17047}, {12059, 12060}},
    // Clone: read the transmitter, write the new one.
    {"Tromek", 7, 1, {2016, 3001}, {3030}},
    // Linearisation: Read and Write.
    {"Tavik_UNICODE", 1, 0, {12071, 12070}, {12059, 12060}},
    // Clone: the five group boxes.
    {"ZomilV50", 6, 1, {19073, 13003, 13002, 13008, 13007}, {13004, 13005}},
    // User trim: the first row's collect button.
    {"PraxoWD", 1, 0, {2016, 3001}, {3030}},
};

std::vector<ScreenCase> ControlCases() {
    std::vector<ScreenCase> cases;
    for (const PageControls& p : kPageControls)
        for (const char* language : {"EN", "RU"})
            if (std::none_of(cases.begin(), cases.end(),
                             [&](const ScreenCase& c) { return c.model == p.model && c.language == language; }))
                cases.push_back({p.model, language});
    return cases;
}

class PluginControlIds : public PluginScreens {};

TEST_P(PluginControlIds, PagesCarryTheirControlsUnderTheirOwnNumbers) {
    for (const PageControls& p : kPageControls) {
        if (GetParam().model != p.model) continue;
        plat::HTREEITEM item = nullptr;
        for (plat::HTREEITEM i : PageItems())
            if (plat::TreeGetItemData(Tree(), i) == p.group * 65536 + p.item) item = i;
        ASSERT_TRUE(item) << p.model << " {" << p.group << "," << p.item << "}";
        const plat::HWND page = OpenPage(item);
        ASSERT_TRUE(page) << p.model << " " << PageName(item);
        for (int id : p.present) EXPECT_TRUE(plat::GetDlgItem(page, id)) << p.model << " " << PageName(item) << ": " << id;
        for (int id : p.absent) EXPECT_FALSE(plat::GetDlgItem(page, id)) << p.model << " " << PageName(item) << ": " << id;
        Shot(frame->GetSafeHwnd(), "ids_" + ShotName(item));
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, PluginControlIds, ::testing::ValuesIn(ControlCases()), CaseName);

// ---------------------------------------------------------------------------
// The README's table of the transmitters served

// The cells of the README's table rows that name a plug-in of the link
// files, by plug-in.
std::map<std::string, std::vector<std::string>> ReadmeRows() {
    std::istringstream in(ReadAll(fs::path(MARBOLT_TEST_DATA_DIR) / ".." / ".." / "README.md"));
    const std::vector<std::string> linked = LinkedModels();
    std::map<std::string, std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("| ", 0) != 0) continue;
        std::vector<std::string> cells;
        std::istringstream cut(line.substr(1));
        for (std::string cell; std::getline(cut, cell, '|');) cells.push_back(plat::Trim(cell));
        if (cells.size() == 4 && std::find(linked.begin(), linked.end(), cells[0]) != linked.end())
            rows[cells[0]] = cells;
    }
    return rows;
}

// The names in backticks of a cell.
std::vector<std::string> Quoted(const std::string& cell) {
    std::vector<std::string> names;
    for (size_t at = cell.find('`'); at != std::string::npos; at = cell.find('`', at + 1)) {
        const size_t end = cell.find('`', at + 1);
        if (end == std::string::npos) break;
        names.push_back(cell.substr(at + 1, end - at - 1));
        at = end;
    }
    return names;
}

// Every plug-in of the link files has its row: its device family, its
// languages and simulated models that fieldsim has, of the plug-in's
// protocol (scripts/run.sh takes fieldsim's Darvex models for Modbus).
TEST(ReadmeTransmitters, EveryPluginHasARowWithItsFamilyLanguagesAndSimulatedModels) {
    const auto rows = ReadmeRows();
    const sim::ModelRegistry& registry = sim::ModelRegistry::Instance();
    for (const std::string& plugin : LinkedModels()) {
        const auto row = rows.find(plugin);
        if (row == rows.end()) {
            ADD_FAILURE() << plugin << " has no row";
            continue;
        }
        const std::vector<std::string>& cells = row->second;
        EXPECT_FALSE(cells[1].empty()) << plugin;
        for (const char* language : {"CN", "EN", "RU"})
            EXPECT_NE(cells[2].find(language), std::string::npos) << plugin << " " << language;
        const std::vector<std::string> models = Quoted(cells[3]);
        EXPECT_FALSE(models.empty()) << plugin;
        const bool modbus = !ModbusSection(plugin).empty();
        for (const std::string& m : models) {
            const std::unique_ptr<sim::SimDevice> device = registry.Create(m);
            if (!device) {
                ADD_FAILURE() << plugin << ": fieldsim has no model " << m;
                continue;
            }
            EXPECT_EQ(device->protocol() == sim::Protocol::Modbus, modbus) << m;
            EXPECT_EQ(m.rfind("Darvex", 0) == 0, modbus) << m;
        }
    }
}

}  // namespace
