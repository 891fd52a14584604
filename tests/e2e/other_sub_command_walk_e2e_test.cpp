// Every HART plug-in's transfers of many maker requests (transfer_walk.h),
// each distinct maker request of a transfer (its command and sub-command)
// in turn answered with another sub-command than asked, its first time: the
// operation ends with a box (or the level plug-ins' failure popup) that the
// clean run does not show, and sends no write after that reply. What each
// run did is printed as a table.
#include <algorithm>
#include <cstdio>
#include <set>

#include "marbolt/maker_values.h"
#include "transfer_walk.h"

namespace {

using namespace screens;

// A transfer of fewer maker requests is a single request or two.
constexpr int kLeastRequests = 3;

// The maker's commands of a sub-command after the guard prefix: the write
// and read of a setting (201, 202) and of a parameter block (203, 204).
bool IsMakerFrame(const sim::ReceivedRequest& r) {
    const auto& guard = marbolt::maker::kMakerGuard;
    return r.command >= 201 && r.command <= 204 && r.data.size() > guard.size() &&
           std::equal(guard.begin(), guard.end(), r.data.begin());
}

class OtherSubCommandInTransfer : public TransferWalk {
protected:
    const char* Tag() const override { return "OTHERSUB"; }

    bool IsWrite(uint8_t command) {
        return sim_.With<sim::HartDevice>(0, [&](sim::HartDevice& d) { return d.IsWriteCommand(command); });
    }

    // What a run showed: its boxes and popup texts.
    static std::set<std::string> Shown(const Run& run) {
        std::set<std::string> shown(run.seen.boxes.begin(), run.seen.boxes.end());
        shown.insert(run.popupTexts.begin(), run.popupTexts.end());
        return shown;
    }

    bool Walk(int32_t address, const std::string& name, const Transfer& t) override {
        // Each faulted run presses the transfer again on the page as the
        // run before left it (a clone write after the clean run's read),
        // each time against a fresh device.
        FreshDevice();
        plat::HWND page = nullptr;
        if (!Prepare(address, t, &page)) return false;
        const Run clean = Press(page, t, nullptr);
        if (!clean.found) return false;
        const std::string what = t.press[0];
        std::vector<std::pair<uint8_t, uint8_t>> requests;  // command, sub-command: each distinct one once
        std::set<std::pair<uint8_t, uint8_t>> seen;
        int makerRequests = 0;
        for (const sim::ReceivedRequest& r : clean.seen.requests) {
            if (!IsMakerFrame(r)) continue;
            ++makerRequests;
            if (seen.insert({r.command, r.data[2]}).second) requests.emplace_back(r.command, r.data[2]);
        }
        if (makerRequests < kLeastRequests || clean.seen.polling) {
            std::printf("OTHERSUB %-14s | %-40s | %-18s | %zu requests, not a maker transfer\n",
                        GetParam().model.c_str(), name.c_str(), what.c_str(), clean.seen.requests.size());
            return false;
        }
        const std::set<std::string> cleanShown = Shown(clean);
        const auto& guard = marbolt::maker::kMakerGuard;
        for (const auto& [command, sub] : requests) {
            const std::string request = plat::SafeFormat("%u/%02X", command, sub);
            SCOPED_TRACE(GetParam().model + " " + name + " " + what + ": " + request + " answered as another");
            const sim::Fault fault =
                sim::Fault::OnData(sim::FaultKind::OtherSubCommand, 1, command, {guard[0], guard[1], sub});
            FreshDevice();
            const Run faulted = Press(page, t, &fault);
            EXPECT_TRUE(faulted.found);
            const auto& sent = faulted.seen.requests;
            const auto hit = std::find_if(sent.begin(), sent.end(), [](const sim::ReceivedRequest& r) {
                return r.fault == sim::FaultKind::OtherSubCommand;
            });
            std::vector<std::string> writesAfter;
            if (hit != sent.end())
                for (auto r = hit + 1; r != sent.end(); ++r)
                    if (IsWrite(r->command))
                        writesAfter.push_back(plat::SafeFormat("%u [%s]", r->command, Hex(r->data).c_str()));
            std::vector<std::string> failure;
            for (const std::string& s : Shown(faulted))
                if (!cleanShown.count(s)) failure.push_back(s);
            EXPECT_NE(hit, sent.end()) << "the transfer sent no such request";
            EXPECT_TRUE(writesAfter.empty()) << "written after the reply: " << writesAfter.front();
            EXPECT_FALSE(failure.empty()) << "no failure shown";
            std::string boxes;
            for (const std::string& b : failure) boxes += (boxes.empty() ? "\"" : ", \"") + b + "\"";
            std::printf("OTHERSUB %-14s | %-40s | %-18s | %-7s | %3zu requests, %3zu clean | [%s] | %s\n",
                        GetParam().model.c_str(), name.c_str(), what.c_str(), request.c_str(), sent.size(),
                        clean.seen.requests.size(), boxes.c_str(),
                        hit == sent.end()        ? "NOT MET"
                        : !writesAfter.empty()   ? "WRITTEN AFTER IT"
                        : failure.empty()        ? "NO FAILURE SHOWN"
                                                 : "ok");
            std::fflush(stdout);
        }
        return true;
    }
};

// The clone read, the clone write and the calibration pages apart, so that
// the parts of a plug-in run side by side.
TEST_P(OtherSubCommandInTransfer, InTheCloneReadEndsWithAFailure) { WalkEveryTransfer(Pages::Clone, 0); }

TEST_P(OtherSubCommandInTransfer, InTheCloneWriteEndsWithAFailureAndWritesNothingAfterIt) {
    WalkEveryTransfer(Pages::Clone, 1);
}

TEST_P(OtherSubCommandInTransfer, OnTheCalibrationPagesEndsWithAFailureAndWritesNothingAfterIt) {
    WalkEveryTransfer(Pages::Calibration);
}

INSTANTIATE_TEST_SUITE_P(EveryPlugin, OtherSubCommandInTransfer, ::testing::ValuesIn(HartPluginCases()), CaseName);

}  // namespace
