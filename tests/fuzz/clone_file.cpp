// The clone files of every model on any bytes. Input: the model, whether
// the sum is to be made right (so that damaged records get past the check
// and into the record), then the file. A file loaded and saved again must
// load again.
#include <array>

#include "cirntv60/clone_page.h"
#include "cirntv70/clone_page.h"
#include "fluvot3v20/clone_page.h"
#include "fuzz_support.h"
#include "guskv61/clone_page.h"
#include "lurqv30/clone_page.h"
#include "plugincore/clone/clone_record.h"
#include "plugincore/plugin_interface.h"
#include "praxos3vb0/clone_page.h"
#include "praxot2pva5/clone_page.h"
#include "praxot2v0b/clone_page.h"
#include "praxot3/clone_page.h"
#include "praxot4/clone_page.h"
#include "tromek/clone_page.h"
#include "zomilv50/clone_page.h"

const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = {"FuzzClone", {}, {}, nullptr, nullptr, nullptr};
    return model;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::array<const pcore::CloneRecordLayout*, 13> kLayouts = {
        &pcore::kPraxoPCloneLayout, &praxot4::kCloneLayout, &praxos3vb0::kCloneLayout, &praxot2v0b::kCloneLayout,
        &praxot3::kCloneLayout, &praxot2pva5::kCloneLayout, &cirntv70::kCloneLayout,
        &cirntv60::kCloneLayout, &zomilv50::kCloneLayout, &guskv61::kCloneLayout, &fluvot3v20::kCloneLayout,
        &tromek::kCloneLayout, &lurqv30::kCloneLayout};
    fuzz::Input in(data, size);
    const pcore::CloneRecordLayout& layout = *kLayouts[in.U8() % kLayouts.size()];
    const bool fixSum = in.U8() & 1;
    std::string bytes = in.Rest();
    const size_t start = static_cast<size_t>(layout.HeaderSize());
    if (fixSum && bytes.size() >= static_cast<size_t>(layout.FileSize())) {
        uint32_t sum = 0;
        for (int i = 0; i < layout.size; ++i) sum += static_cast<uint8_t>(bytes[start + static_cast<size_t>(i)]);
        for (int i = 0; i < 4; ++i) bytes[start + static_cast<size_t>(layout.size + i)] = static_cast<char>(sum >> (8 * i));
    }
    pcore::CloneRecord record(layout);
    if (pcore::ParseCloneFile(bytes, record) != pcore::CloneFileStatus::Loaded) return 0;
    if (layout.exactFileLength && bytes.size() != static_cast<size_t>(layout.FileSize()))
        fuzz::Finding("a clone file of another length than its model's loads");
    // Every byte of the record through the field readers, as the page shows them.
    size_t sink = 0;
    for (int offset = -1; offset < layout.size + 4; ++offset) {
        sink += record.U8(offset) + record.U16(offset) + record.U32(offset);
        sink += static_cast<size_t>(record.F32(offset) == 0.0f);
        sink += record.BytesAt(offset, 11).size();
    }
    for (int group = 0; group < pcore::kCloneGroupCount; ++group) sink += record.GroupSelected(group);
    // The checks a record passes before it is written.
    if (&layout == &guskv61::kCloneLayout) {
        const guskv61::CloneCheck check = guskv61::CheckCloneRecord(record);
        if (!check.key) {
            const uint8_t count = record.U8(layout.userTrimCount);
            if ((record.U8(layout.trimFlags) & 0x04) && (count < 2 || count > 11))
                fuzz::Finding("a held user calibration of a count outside 2 to 11 passes the checks");
        }
        sink += check.value;
    }
    pcore::CloneSaveTime time;
    time.year = 2026;
    time.month = 12;
    time.day = 27;
    const std::string image = pcore::CloneFileImage(record, time);
    pcore::CloneRecord again(layout);
    if (pcore::ParseCloneFile(image, again) != pcore::CloneFileStatus::Loaded)
        fuzz::Finding("a loaded clone file saved again does not load");
    fuzz::Keep(static_cast<double>(sink));
    return 0;
}
