/*
 * Narrows the ZomilV50 data model to this firmware's choices: a shorter list of alarm current
 * modes, and a table of cut-off modes whose entries are set again from the dictionary at set-up.
 */
#include "zomilv30/device_data.h"

#include "plugincore/enum_tables.h"
#include "plugincore/language.h"

namespace zomilv30 {

using pcore::EnumEntry;

std::array<EnumEntry, 3> g_CutoffModes = {{{1, u"零压力切除"}, {6, u"4mA和20mA切除"}, {7, u"零压力&4mA&20mA切除"}}};

pcore::HartDeviceData& ModelDeviceData() { return pcore::OwnDeviceData<ZomilV30DeviceData>(); }

std::span<const EnumEntry> AlarmCurrentModes() { return std::span(zomilv50::g_AlarmCurrentModes).first(2); }

void InitialiseModel() {
    // Goes first, so that the two-entry list attached at the end is the one that stays on the
    // record.
    zomilv50::InitialiseModel();
    const pcore::DictLookup lookup = [](const std::string& key) { return pcore::FindDictText(key); };
    pcore::SetEnumEntry(g_CutoffModes[0], 1, "LIST5_0", lookup);
    pcore::SetEnumEntry(g_CutoffModes[1], 6, "LIST5_1", lookup);
    pcore::SetEnumEntry(g_CutoffModes[2], 7, "LIST5_2", lookup);
    zomilv50::Data().AlarmCurrentMode.Attach(AlarmCurrentModes());
}

}  // namespace zomilv30
