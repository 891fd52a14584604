// Every HART plug-in's transfers of many maker requests (a clone read and
// write, a table's or trim's read, write and cancel on the calibration
// pages), against the model's device with every trim applied where the
// simulator has one: the device refuses the request in the middle of the
// transfer (response code 7, write-protect mode). The operation ends with
// a box that names the response code and its meaning, as a single refused
// request does (after the page's own text for any failure of its
// procedure, where it has one), and never with the communication failure, although the
// transfer may have sent further requests that the device took. What each
// transfer did is printed as a table.
#include <algorithm>
#include <cstdio>
#include <map>

#include "box_texts.h"
#include "transfer_walk.h"

namespace {

using namespace screens;

constexpr uint8_t kWriteProtected = 7;
// A transfer of fewer requests of one maker command has no middle.
constexpr int kLeastRequests = 3;

class RefusalInTransfer : public TransferWalk {
protected:
    const char* Tag() const override { return "REFUSE"; }

    std::string Dict(const std::string& key) const {
        return plat::WithLineBreaks(plat::IniReadString(std::string(MARBOLT_APP_DIR) + "/Dict/" + GetParam().model +
                                                            ".dct",
                                                        key, GetParam().language));
    }

    // One transfer: the clean run, then the same with the middle request of
    // its most sent maker command refused. Returns whether it was walked.
    bool Walk(int32_t address, const std::string& name, const Transfer& t) override {
        const Run clean = RunTransfer(address, t, nullptr);
        if (!clean.found) return false;
        std::map<uint8_t, int> counts;
        for (const sim::ReceivedRequest& r : clean.seen.requests)
            if (r.command >= kFirstMakerCommand) ++counts[r.command];
        const auto most = std::max_element(counts.begin(), counts.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        const std::string what = t.press[0];
        const std::string refusedMeaning = e2e::HartBoxText(std::string(MARBOLT_APP_DIR) + "/",
                                                            "in_write_protect_mode", GetParam().language);
        const auto refused = [&](const std::string& text) { return text.find(refusedMeaning) != std::string::npos; };
        if (most == counts.end() || most->second < kLeastRequests || clean.seen.polling ||
            std::any_of(clean.seen.boxes.begin(), clean.seen.boxes.end(), refused)) {
            std::printf("REFUSE %-14s | %-40s | %-18s | %zu requests, not a maker transfer\n",
                        GetParam().model.c_str(), name.c_str(), what.c_str(), clean.seen.requests.size());
            return false;
        }
        const uint8_t command = most->first;
        const int middle = most->second / 2;
        SCOPED_TRACE(GetParam().model + " " + name + " " + what + ": " + std::to_string(command) + " #" +
                     std::to_string(middle + 1) + " of " + std::to_string(most->second) + " refused");
        sim::Fault fault(sim::FaultKind::Refuse, 1, command, kWriteProtected);
        fault.skip = middle;
        const Run faulted = RunTransfer(address, t, &fault);
        EXPECT_TRUE(faulted.found);
        const std::string full = e2e::RefusedText(std::string(MARBOLT_APP_DIR) + "/", GetParam().language,
                                                  kWriteProtected, "in_write_protect_mode");
        const std::string lineFailure = Dict("send_failed");
        const bool named = std::any_of(faulted.seen.boxes.begin(), faulted.seen.boxes.end(), refused) ||
                           std::any_of(faulted.popupTexts.begin(), faulted.popupTexts.end(), refused);
        const bool asLineFailure =
            std::find(faulted.seen.boxes.begin(), faulted.seen.boxes.end(), lineFailure) != faulted.seen.boxes.end();
        // A page whose own text tells of any failure of its procedure (a
        // trim that could not be cancelled) keeps it, with the refusal
        // after it; what it never shows is the communication failure.
        EXPECT_FALSE(asLineFailure) << "the refusal is shown as a communication failure";
        EXPECT_TRUE(named) << "nothing names the refusal";
        // Where the plug-in shows the shared text, it is the whole of it.
        for (const std::string& box : faulted.seen.boxes) {
            if (refused(box) && box.find(full.substr(0, full.find('\n'))) != std::string::npos) {
                EXPECT_NE(box.find(full), std::string::npos) << box;
            }
        }
        std::string boxes;
        for (const std::string& b : faulted.seen.boxes) boxes += (boxes.empty() ? "\"" : ", \"") + b + "\"";
        std::printf("REFUSE %-14s | %-40s | %-18s | %3u #%d of %d refused | %zu requests, %zu clean | [%s]%s | %s\n",
                    GetParam().model.c_str(), name.c_str(), what.c_str(), command, middle + 1, most->second,
                    faulted.seen.requests.size(), clean.seen.requests.size(), boxes.c_str(),
                    named && faulted.seen.boxes.empty() ? " popup" : "",
                    asLineFailure ? "AS A LINE FAILURE" : named ? "ok" : "REFUSAL NOT NAMED");
        std::fflush(stdout);
        return true;
    }
};

TEST_P(RefusalInTransfer, EndsWithTheBoxThatNamesTheRefusal) { WalkEveryTransfer(); }

INSTANTIATE_TEST_SUITE_P(EveryPlugin, RefusalInTransfer, ::testing::ValuesIn(HartPluginCases()), CaseName);

}  // namespace
