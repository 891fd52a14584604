// The address search dialog: polls a range of HART short addresses on its
// own thread, lists the devices found and lets the operator pick one.
#pragma once

#include <platform/sync.h>
#include <platform/ui_dialog.h>

#include <atomic>

#include "address_poll.h"

namespace host {

class CPollDlg : public plat::Dialog, private PollObserver {
public:
    CPollDlg();
    ~CPollDlg() override;

    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    void OnCancel() override;

    // The dialog's result after IDOK.
    int chosenAddress = -1;

private:
    void InitDictTexts();
    void OnBnClickedPoll();
    void OnBnClickedConnect();
    void WaitForWorker();
    plat::HWND Item(int id) const { return GetDlgItem(id); }

    // The search, on the worker thread.
    void Begin(int total) override;
    void Step() override;
    void Found(int address, const std::string& line) override;
    void End() override;

    plat::Thread worker_;
    std::atomic<int> running_{0};
    std::atomic<int> polling_{0};
    int first_ = 0;
    int last_ = 63;
};

}  // namespace host
