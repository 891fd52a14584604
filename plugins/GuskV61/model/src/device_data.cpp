/*
 * Ties this model's own variables to the commands that carry them and gives its choice variables
 * their lists. The constructor sets up the reply tables; BindChoiceLists later fills the shared
 * static lists and attaches them, so the device data has to exist as a GuskDeviceData by then.
 */
#include "guskv61/device_data.h"

#include "platform/text.h"
#include "plugincore2/level_lists.h"

namespace guskv61 {

namespace {

// Text too long for the entry is cut, leaving the last unit free; as the entry is cleared first, a
// terminating zero always remains.
void SetEntry(pcore::EnumEntry& e, int32_t code, const std::string& utf8) {
    e = {};
    e.code = code;
    const std::u16string text = plat::Utf8ToUtf16(utf8);
    const size_t n = std::min(text.size(), std::size(e.text) - 1);
    std::copy_n(text.begin(), n, e.text);
}

}  // namespace

GuskDeviceData::GuskDeviceData() {
    // The float fault output is a setting in the unit byte of its code.
    parameterFields[38] = {{1, &FloatFaultOutput}};
    // The write reply of 201 fills the pairs of 202's other sub-command.
    makerWriteFields = makerFields;
    // These two entries replace copied ones, so they have to come after the copy of makerFields.
    makerWriteFields[0x06] = {{3, &MakerPairB0}, {8, &MakerPairB1}};
    makerWriteFields[0x07] = {{3, &MakerPairA0}, {8, &MakerPairA1}};
    staleExempt.push_back(&FloatFaultOutput);
    // The long tag.
    commandFields[20] = {{0, &LongTag}};
    commandFields[22] = {{0, &LongTag}};
}

GuskDeviceData& Data() { return pcore::DeviceDataAs<GuskDeviceData>(); }

GuskLists& Lists() {
    static GuskLists lists;
    return lists;
}

void BindChoiceLists() {
    GuskDeviceData& d = Data();
    pcore2::BindEnumTables(d);
    GuskLists& l = Lists();
    SetEntry(l.currentAlarmModes[0], 0, "MAX(22.0mA)");
    SetEntry(l.currentAlarmModes[1], 1, "MIN(3.80mA)");
    SetEntry(l.currentAlarmModes[2], 2, "Hold");
    SetEntry(l.currentAlarmModes[3], 3, "Failsafe Value");
    d.CurrentAlarmMode.Attach(l.currentAlarmModes);
    SetEntry(l.responseSpeeds[0], 192, "Fast");
    SetEntry(l.responseSpeeds[1], 193, "Slow");
    d.WorkMode.Attach(l.responseSpeeds);
    const pcore2::LevelLists& level = pcore2::Lists();
    d.FloatFaultOutput.Attach(level.faultOutputs);
    d.MakerParam35.Attach(level.onFirst);
    d.MakerParam37.Attach(level.onFirst);
}

}  // namespace guskv61
