// The write the level basic settings pages share.
#include "plugincore2/level_basic_settings_page.h"

#include "plugincore/page_reads.h"

namespace pcore2 {

// Sends the flagged parts in the order range, damping, fault code and returns 0 at the first
// failure, by which time the earlier parts may already have been written.
int32_t SendRangeOutputWrite(const RangeOutputWrite& w, plat::HWND owner, const pcore::DampingNoteKeys& notes) {
    if (w.range && pcore::RunPageStep(35, pcore::HartRequest().Byte(w.unit).Float(w.upper).Float(w.lower)) != 1)
        return 0;
    if (w.damping && pcore::WriteDamping(w.dampingValue, owner, notes) != 1) return 0;
    if (w.fault && pcore::RunPageStep(163, pcore::HartRequest().Byte(w.faultCode)) != 1) return 0;
    return 1;
}

}  // namespace pcore2
