// The collect popups against a simulated transmitter: the popups' dialogs
// in a module of their own, short poll periods, the model's dictionary in
// English, and a modal run driven from another thread as an operator would.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "page_sim_fixture.h"
#include "platform/ui_dialog.h"
#include "plugincore/calibration/collect_popup.h"
#include "plugincore/page_base.h"

namespace pagetest {

class CollectPopupTest : public SimPageTest {
protected:
    // model: the simulated transmitter and the installed dictionary to use.
    CollectPopupTest(std::string model, std::vector<plat::DialogTemplate> dialogs)
        : SimPageTest(model), dialogs_(std::move(dialogs)) {}

    void SetUp() override {
        SimPageTest::SetUp();
        if (HasFatalFailure()) return;
        saved_ = pcore::g_PluginModule;
        plat::ModuleResources r;
        r.dialogs = dialogs_;
        module_ = plat::RegisterModule("collect-popup-test", "", std::move(r));
        pcore::g_PluginModule = module_;
        pcore::g_CollectTiming = {100, 10};
        UseDictionary("EN", DictionaryFile());
        Device([](sim::MakerHartDevice& d) {
            d.state.pressureWobbleKpa = 0;
            return 0;
        });
    }
    void TearDown() override {
        pcore::g_CollectTiming = {};
        plat::UnregisterModule(module_);
        pcore::g_PluginModule = saved_;
        SimPageTest::TearDown();
    }
    std::string DictionaryFile() const { return std::string(MARBOLT_APP_DIR) + "/Dict/" + model_ + ".dct"; }

    // Runs the popup modally while driver acts on it from another thread;
    // returns the popup's result.
    static int RunWith(pcore::CCollectPopup& popup, const std::function<void(plat::HWND)>& driver) {
        std::thread t([&] {
            plat::HWND dialog = nullptr;
            plat::test::WaitFor([&] { return (dialog = plat::test::OpenModal()) != nullptr; }, 10000);
            driver(dialog);
        });
        const int r = popup.DoModal();
        t.join();
        return r;
    }
    static bool OkEnabled(plat::HWND dialog) {
        return plat::IsWindowEnabled(plat::GetDlgItem(dialog, pcore::kIdCollectOk));
    }
    static std::string Value(plat::HWND dialog) { return plat::GetDlgItemText(dialog, pcore::kIdCollectValue); }

    // A user-trim popup that notes each sample it takes in: when it arrived
    // and what the popup showed once it had taken it. A state that lasts one
    // cycle (100 ms) is read here, not by polling the popup from outside.
    class RecordingPopup : public pcore::CUTColPresSnsrDlg {
    public:
        struct Sample {
            int32_t result = 0;
            std::chrono::steady_clock::time_point at;
            bool ok = false;
            std::string value;
        };
        std::vector<Sample> Samples() {
            std::lock_guard<std::mutex> l(m_);
            return samples_;
        }

    protected:
        void OnSample(int32_t result) override {
            Sample s;
            s.result = result;
            s.at = std::chrono::steady_clock::now();
            pcore::CUTColPresSnsrDlg::OnSample(result);
            s.ok = CollectPopupTest::OkEnabled(GetSafeHwnd());
            s.value = CollectPopupTest::Value(GetSafeHwnd());
            std::lock_guard<std::mutex> l(m_);
            samples_.push_back(std::move(s));
        }

    private:
        std::mutex m_;
        std::vector<Sample> samples_;
    };
    // The first sample from index from on with this outcome, or -1.
    static int FindSample(const std::vector<RecordingPopup::Sample>& samples, bool good, size_t from = 0) {
        for (size_t i = from; i < samples.size(); ++i)
            if ((samples[i].result == 1) == good) return static_cast<int>(i);
        return -1;
    }

private:
    std::vector<plat::DialogTemplate> dialogs_;
    plat::ModuleId module_ = plat::kNoModule, saved_ = plat::kNoModule;
};

}  // namespace pagetest
