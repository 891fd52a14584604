/*
 * Sends device commands step by step and folds their outcomes into one result, where 1 means
 * success. RunProgressBracket frames a sequence with the host's busy state and progress bar, and
 * each successful page step inside it advances that bar. Read lists choose their steps by the
 * stale flags of the variables they name, while ReadAfresh sets those flags first and checks them
 * after the read.
 */
#include "plugincore/page_reads.h"

#include "marbolt/plugin_abi.h"
#include "plugincore/hart_decoder.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_routines.h"

namespace pcore {

int32_t RunProgressBracket(int32_t steps, const std::function<int32_t()>& body) {
    CallHost(marbolt::HostSetBusy);
    CallHost(marbolt::HostStartProgress, &steps, sizeof(steps));
    // An empty body counts as success.
    const int32_t result = body ? body() : 1;
    FinishProgressBar();
    CallHost(marbolt::HostSetIdle);
    return result;
}

int32_t RunPageStep(uint8_t command, const HartRequest& request) {
    HartReplyBuffer reply{};
    const int32_t r = RunCommandStep(command, request, reply);
    if (r != 1) return r;
    if (command == 0 && !IsLongFrameReply(reply)) DecodeReplyFrame(0, reply);
    CallHost(marbolt::HostStepProgress);
    return r;
}

int32_t RunDecodedPageStep(uint8_t command, const HartRequest& request) {
    HartReplyBuffer reply{};
    const int32_t r = RunCommandStep(command, request, reply);
    if (r != 1) return r;
    // The frame form is checked first, because the response code is looked up at its long frame
    // position.
    if (!IsLongFrameReply(reply) || IsHartErrorResponse(reply[kLongFrameResponseCode])) return 0;
    CallHost(marbolt::HostStepProgress);
    return 1;
}

int32_t ReadAfresh(std::initializer_list<HartVariable*> variables, const std::function<int32_t()>& read) {
    for (HartVariable* v : variables) v->status = kVariableStale;
    const int32_t r = read();
    if (r != 1) return r;
    for (const HartVariable* v : variables)
        if (v->IsStale()) return 0;
    return 1;
}

int32_t RunPageStepAfresh(uint8_t command, const HartRequest& request, std::initializer_list<HartVariable*> variables) {
    return ReadAfresh(variables, [&] { return RunDecodedPageStep(command, request); });
}

bool ReadStep::Needed(int mode) const {
    // A step without variables is never stale, so kReadStale skips it.
    if (mode != kReadStale && !staleOnly) return true;
    for (const HartVariable* v : variables)
        if (v->IsStale()) return true;
    return false;
}

// Stops at the first failure, leaving later steps unsent; an empty list succeeds.
int32_t RunReadList(int mode, const std::vector<ReadStep>& steps) {
    for (const ReadStep& s : steps) {
        if (!s.Needed(mode)) continue;
        const int32_t r = RunPageStep(s.command, s.request);
        if (r != 1) return r;
    }
    return 1;
}

ReadStep MakerReadStep(uint8_t sub, std::initializer_list<const HartVariable*> variables) {
    return {kCmdMakerRead, MakerRequestFrame::Read(sub), variables};
}

}  // namespace pcore
