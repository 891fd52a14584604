// Building blocks of the pages' device routines: the bracket every routine
// runs in (host busy, progress, end of progress, host idle) and read lists
// that send a command only when one of its variables is stale.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "plugincore/hart_variables.h"
#include "plugincore/host_link.h"

namespace pcore {

// Read modes of the page routines.
inline constexpr int kReadStale = 1;  // page entry: only what is stale
inline constexpr int kReadAll = 2;    // Read button: everything

// Host busy, a progress run of steps, body, the end of the progress run,
// host idle. Returns body's result.
int32_t RunProgressBracket(int32_t steps, const std::function<int32_t()>& body);

// One request of a read list and the variables it fills.
struct ReadStep {
    uint8_t command;
    HartRequest request;
    std::vector<const HartVariable*> variables;
    bool staleOnly = false;  // sent only when stale, in both modes

    bool Needed(int mode) const;
};

// One command step of a page read: a long-frame reply is decoded, a short
// reply to command 0 gives the identity from its data; the progress bar
// advances after success. Returns the host's result.
int32_t RunPageStep(uint8_t command, const HartRequest& request = {});
// The same for a step whose reply must have been decoded (its values feed
// a later write): a short frame or a reply with an error code counts as a
// failure (0).
int32_t RunDecodedPageStep(uint8_t command, const HartRequest& request = {});

// A read whose values a write of the same operation is built from (the
// trim and function flags of a read-modify-write): the variables are marked
// stale first, and a reply that leaves one of them unread (no data, too
// short) fails with 0 as a refusal does, so that nothing read earlier is
// ever written back. Returns read's result, or 0.
int32_t ReadAfresh(std::initializer_list<HartVariable*> variables, const std::function<int32_t()>& read);
// The same for a decoded page step (RunDecodedPageStep).
int32_t RunPageStepAfresh(uint8_t command, const HartRequest& request, std::initializer_list<HartVariable*> variables);

// Sends the needed requests in order, each a command step with a progress
// step after success; the first result other than 1 ends the list. Returns
// that result, or 1 when everything needed was sent (or nothing was).
int32_t RunReadList(int mode, const std::vector<ReadStep>& steps);

// The request of maker read command 202 for a sub-command.
ReadStep MakerReadStep(uint8_t sub, std::initializer_list<const HartVariable*> variables);

}  // namespace pcore
