// Every page of every plug-in with Russian texts, in Russian, on each of its
// tabs: the units of the numbers it shows are written in Russian
// ("3.800 мА", not "3.800 mA"), in its labels, buttons, lists, fields and
// the texts it paints, as are the unit labels beside its fields and the
// units in parentheses after a heading ("Снятое (мм)"). The names of the
// device's own unit codes keep their tables' texts: the units the device
// reports for its variables, its range and its sensor limits are not
// looked for (a page text in the same unit is not told apart from them).
// The device reports its temperatures in degF: a degC the page still shows
// is a unit of the program's own (a correction always in degC), which is
// named in Russian.
// And each read-only field (a trim state, a count) shows the whole of its
// text.
#include <map>
#include <regex>

#include "level_device.h"
#include "plugin_screens_fixture.h"

namespace {

using namespace screens;

// The Latin unit names a Russian page must not show, and the HART unit
// codes whose table names they are.
const std::string kLatinUnits = "mA|uA|ohm|Ohm|mV|V|mm|kPa|MPa|degC|kg/m3|g/cm3|Kelvin|K|S|s|pF";
const std::map<uint8_t, std::string> kUnitCodeNames = {
    {12, "kPa"}, {237, "MPa"}, {49, "mm"}, {32, "degC"}, {35, "Kelvin"}, {36, "mV"}, {37, "ohm"},
    {39, "mA"},  {51, "s"},    {58, "V"},  {91, "g/cm3"}, {92, "kg/m3"}, {153, "pF"}};

struct ShownText {
    std::string cls;
    std::string text;
};

// An entry of VisibleTexts or PaintedTexts ("id class: text").
ShownText Parse(const std::string& entry) {
    const size_t space = entry.find(' '), colon = entry.find(": ");
    if (space == std::string::npos || colon == std::string::npos || colon < space) return {"", entry};
    return {entry.substr(space + 1, colon - space - 1), entry.substr(colon + 2)};
}

std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == ':')) s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
}

class RussianPageTexts : public PluginScreens {
protected:
    // Temperatures in degF, so that a degC on a page is not taken for the
    // device's unit (a HART device's; the Modbus one has no unit codes).
    void PrepareDevice() override {
        if (ModbusSection(GetParam().model).empty())
            sim_.With<sim::HartDevice>(0, [](sim::HartDevice& d) { d.state.temperatureUnit = sim::unit::kDegF; });
    }

    // Whether the plug-in has Russian texts: a Modbus plug-in whose Russian
    // dictionary is its English one has none.
    bool HasRussianTexts() const {
        const std::string section = ModbusSection(GetParam().model);
        if (section.empty()) return true;
        const std::string link = (fs::path(MARBOLT_APP_DIR) / "Driver/00000002/device.link").string();
        return plat::IniReadString(link, section, "RU-DICT") != plat::IniReadString(link, section, "EN-DICT");
    }

    // The names of the unit codes the simulated device reports: its dynamic
    // and device variables' (3, 9, 33, the maker's 233), its sensor limits'
    // (14), its range's (15), its temperature's and a level device's
    // parameters' (144).
    void ReadDeviceUnits() {
        std::set<uint8_t> codes;
        sim_.With<sim::HartDevice>(0, [&codes](sim::HartDevice& d) {
            codes.insert({d.state.rangeUnit, d.state.sensorLimitsUnit, d.state.temperatureUnit});
            const auto reply = [&d](uint8_t command, const sim::Bytes& request) {
                const sim::HartReply r = d.Implements(command) ? d.Handle(command, request) : sim::HartReply{};
                // Carried out, or with a warning (8, 14).
                const bool done = r.responseCode == 0 || r.responseCode == 8 || r.responseCode == 14;
                return done && !r.silent ? r.data : sim::Bytes{};
            };
            const sim::Bytes dynamic = reply(3, {});
            for (size_t i = 4; i < dynamic.size(); i += 5) codes.insert(dynamic[i]);
            if (const sim::Bytes limits = reply(14, {}); !limits.empty()) codes.insert(limits[0]);
            if (const sim::Bytes range = reply(15, {}); range.size() > 2) codes.insert(range[2]);
            // The maker's read of device variables (233) answers as 33 does.
            for (uint8_t v = 0; v < 32; ++v) {
                for (uint8_t command : {33, 233})
                    if (!d.IsWriteCommand(command))
                        if (const sim::Bytes r = reply(command, {v, v, v, v}); r.size() >= 2) codes.insert(r[1]);
                if (const sim::Bytes r = reply(9, {v}); r.size() >= 4) codes.insert(r[3]);
            }
            // A level device's parameters (144: the code, then a unit and a
            // float for each value); a setting's byte in a unit's place is
            // a small number, no unit code of the table.
            if (const auto* level = dynamic_cast<const sim::LevelHartDevice*>(&d)) {
                std::set<uint8_t> parameters;
                for (const auto& p : level->level.parameters) parameters.insert(p.first);
                for (const auto& p : level->level.pointParameters) parameters.insert(p.first);
                for (uint8_t code : parameters) {
                    const sim::Bytes r = reply(144, {code});
                    for (size_t i = 1; i < r.size(); i += 5) codes.insert(r[i]);
                }
            }
        });
        for (uint8_t c : codes)
            if (kUnitCodeNames.count(c)) deviceUnits_.insert(kUnitCodeNames.at(c));
    }
    std::set<std::string> deviceUnits_;

    // The Latin units of the window's texts, but those of the device's
    // unit codes it shows.
    void ExpectRussianUnits(const std::string& where, plat::HWND window) {
        // A number of its own (not the end of a name, "JIS10K").
        static const std::regex afterNumber("(?:^|[^A-Za-z0-9_.])[0-9.]*[0-9] ?(" + kLatinUnits + ")(?![A-Za-z0-9])");
        static const std::regex inParentheses("\\((" + kLatinUnits + ")\\)");
        static const std::regex whole("^(" + kLatinUnits + ")$");
        std::vector<ShownText> texts;
        for (const std::string& e : plat::test::VisibleTexts(window)) texts.push_back(Parse(e));
        std::vector<ShownText> painted;
        for (const std::string& e : plat::test::PaintedTexts(window)) painted.push_back(Parse(e));
        const auto expect = [&](const ShownText& t, bool label) {
            std::set<std::string> units;
            for (const std::regex* r : {&afterNumber, &inParentheses})
                for (std::sregex_iterator m(t.text.begin(), t.text.end(), *r), end; m != end; ++m)
                    units.insert((*m)[1]);
            if (label && std::regex_match(Trim(t.text), whole)) units.insert(Trim(t.text));
            for (const std::string& u : units)
                if (!deviceUnits_.count(u))
                    ADD_FAILURE() << GetParam().model << " " << where << ": \"" << u << "\" in " << t.cls << " \""
                                  << t.text << "\"";
        };
        for (const ShownText& t : texts) expect(t, t.cls == "static" || t.cls == "button");
        for (const ShownText& t : painted) expect(t, true);
    }

    // The read-only fields of the window that do not show all of their text.
    void ExpectWholeFields(const std::string& where, plat::HWND window) {
        std::vector<plat::HWND> windows = {window};
        for (plat::HWND d : Descendants(window))
            if (plat::IsWindowVisible(d) && !plat::GetChildren(d).empty()) windows.push_back(d);
        for (plat::HWND w : windows)
            for (const std::string& cut : plat::test::CutTexts(w, true)) {
                const plat::HWND c = plat::GetDlgItem(w, std::atoi(cut.c_str()));
                if (c && Lower(plat::GetClassName(c)) == "edit" && (plat::GetWindowStyle(c) & plat::ES_READONLY))
                    ADD_FAILURE() << GetParam().model << " " << where << ": read-only field " << cut;
            }
    }

    void ExpectShown(const std::string& where, plat::HWND page) {
        ExpectRussianUnits(where, page);
        ExpectWholeFields(where, page);
    }
};

TEST_P(RussianPageTexts, EveryPageNamesTheUnitsOfItsNumbersInRussianAndShowsItsFieldsWhole) {
    if (!HasRussianTexts()) GTEST_SKIP() << GetParam().model << " shows its English texts in Russian";
    ReadDeviceUnits();
    std::printf("the device's units:");
    for (const std::string& u : deviceUnits_) std::printf(" %s", u.c_str());
    std::printf("\n");
    PopupCloser closer;
    ForEachPage([&](plat::HTREEITEM, const std::string& name, plat::HWND page) {
        ExpectShown(name, page);
        for (plat::HWND tab : VisibleTabControls(page)) {
            for (int i = 1; i < plat::TabGetItemCount(tab); ++i) {
                plat::test::SelectTab(tab, i);
                AwaitSettled();
                ExpectShown(name + " tab " + std::to_string(i), page);
            }
        }
    });
    closer.TakePopups();
}

INSTANTIATE_TEST_SUITE_P(EveryPlugin, RussianPageTexts, ::testing::ValuesIn(Cases({"RU"})), CaseName);

}  // namespace
