// A walk over every HART plug-in's transfers of many maker requests: a
// clone read and write, a table's or trim's read, write and cancel on the
// calibration pages, against the model's device with every trim applied
// where the simulator has one. Each transfer is pressed after a fresh entry
// of its page, first on a clean line, then with a fault on from the press;
// a walk says which faults it puts on and what it holds the faulted run to.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "models.h"
#include "short_reply_walk.h"

namespace screens {

// A transfer: the buttons pressed first on a clean line, then the one
// whose transfer meets the fault, each by the texts it may carry (lower
// case).
struct Transfer {
    std::vector<std::vector<std::string>> before;
    std::vector<std::string> press;
};

inline const std::vector<std::string>& CloneReadButton() {
    static const std::vector<std::string> texts = {"read transmitter"};
    return texts;
}

inline const std::vector<Transfer>& ClonePageTransfers() {
    static const std::vector<Transfer> transfers = {{{}, CloneReadButton()}, {{CloneReadButton()}, {"write"}}};
    return transfers;
}

inline const std::vector<Transfer>& CalibrationPageTransfers() {
    static const std::vector<Transfer> transfers = {
        {{}, {"read"}},
        {{}, {"write"}},
        {{},
         {"cancel trims", "cancel trim", "cancel the user trim", "cancel zero", "cancel zero trim", "cancel offset",
          "cancel correction", "cancel calibration", "cancel shift"}},
    };
    return transfers;
}

// The maker's own commands.
inline constexpr uint8_t kFirstMakerCommand = 128;

class TransferWalk : public ShortReplyWalk {
protected:
    // The questions of a write are agreed to, so that it runs.
    void SetUp() override {
        ShortReplyWalk::SetUp();
        if (!HasFatalFailure()) AgreeToBoxes();
    }
    std::string SimModel() const override {
        const std::string trimmed = GetParam().model + "Trimmed";
        return sim::ModelRegistry::Instance().Create(trimmed) ? trimmed : GetParam().model;
    }

    // The press of a transfer after a fresh entry of its page, the fault
    // on from the press: what it sent and what it showed (boxes, and the
    // texts of the popups, which a level plug-in's failure box is).
    struct Run {
        bool found = false;
        Seen seen;
        std::vector<std::string> popupTexts;
    };
    Run RunTransfer(int32_t address, const Transfer& t, const sim::Fault* fault) {
        plat::HWND page = nullptr;
        if (!Prepare(address, t, &page)) return {};
        return Press(page, t, fault);
    }
    // A fresh entry of the page and the presses before the transfer's.
    bool Prepare(int32_t address, const Transfer& t, plat::HWND* page) {
        if (Enter(address, page).polling) return false;
        for (const auto& texts : t.before) {
            const plat::HWND b = FindButton(*page, texts);
            if (!b) return false;
            Do([&] { plat::test::Click(b); }, [&] { return *page; });
        }
        return true;
    }
    // The transfer's press on the page as it is, the fault on from there.
    Run Press(plat::HWND page, const Transfer& t, const sim::Fault* fault) {
        Run run;
        const plat::HWND button = FindButton(page, t.press);
        if (!button) return run;
        closer_->TakePopups();
        if (fault) sim_.InjectFault(*fault);
        run.found = true;
        run.seen = Do([&] { plat::test::Click(button); }, [&] { return page; });
        sim_.ClearFaults();
        for (const SeenPopup& p : closer_->TakePopups())
            run.popupTexts.insert(run.popupTexts.end(), p.texts.begin(), p.texts.end());
        if (run.seen.polling) LeaveForHome();
        return run;
    }

    // The model's device as the simulator makes it, in place of the one on
    // the line: a run that a fault ended half-way leaves nothing behind for
    // the next.
    void FreshDevice() {
        std::unique_ptr<sim::SimDevice> device = sim::ModelRegistry::Instance().Create(SimModel());
        if (auto* hart = dynamic_cast<sim::HartDevice*>(device.get())) {
            hart->state.pollAddress = 0;
            hart->state.loopCurrentMode = 1;
        }
        sim_.ReplaceDevice(0, std::move(device));
    }

    // One transfer of the page at address; returns whether it was walked.
    virtual bool Walk(int32_t address, const std::string& name, const Transfer& t) = 0;
    // What the walk prints its lines with.
    virtual const char* Tag() const = 0;

    // Every transfer of every clone and calibration page of the plug-in, or
    // of those of one kind; only: the one transfer of the kind's list, -1
    // every one.
    enum class Pages { All, Clone, Calibration };
    void WalkEveryTransfer(Pages pages = Pages::All, int only = -1) {
        int walked = 0;
        for (const int32_t address : PageAddresses()) {
            const std::string name = PageName(ItemAt(address));
            plat::HWND page = nullptr;
            const Seen entry = Enter(address, &page);
            if (entry.polling) {
                LeaveForHome();
                continue;
            }
            const bool clone = FindButton(page, CloneReadButton()) != nullptr;
            if (!clone && !IsCalibrationPage(name)) continue;
            if ((pages == Pages::Clone && !clone) || (pages == Pages::Calibration && clone)) continue;
            const std::vector<Transfer>& transfers = clone ? ClonePageTransfers() : CalibrationPageTransfers();
            for (size_t i = 0; i < transfers.size(); ++i)
                if (only < 0 || static_cast<size_t>(only) == i) walked += Walk(address, name, transfers[i]);
        }
        std::printf("%s %-14s | %d transfers walked\n", Tag(), GetParam().model.c_str(), walked);
    }
};

}  // namespace screens
