// The OmbekVA5 clone page: PraxoT2PVA5's page with this model's 1280-byte
// record (the acquisition interval at 1220, the trims, texts and settings
// after it moved on by four bytes) in the newer clone file (1370 bytes),
// the default name "OmbekVA5_%d", the interval read with 202/0x32 and
// written with 201/0x32 in the additional-functions step, and an
// information step without the long tag (no HART 20).
#pragma once

#include "praxot2pva5/clone_page.h"

namespace ombekva5 {

// The record's field for the acquisition interval.
struct CloneIntervalField {
    int offset = 1220;
    int width = 2;  // bytes: 2 high byte first on the wire, 1 a one-byte interval
};

// Built on first use (PraxoT2PVA5's are other libraries' statics).
const pcore::CloneRecordLayout& CloneLayout();
const pcore::CloneModel& CloneModel();

class CloneDlg : public praxot2pva5::CloneDlg {
public:
    // model, interval: a later model's form of this page.
    explicit CloneDlg(const pcore::CloneModel& model = CloneModel(), CloneIntervalField interval = {})
        : praxot2pva5::CloneDlg(model), interval_(interval) {}

protected:
    int32_t ReadGroup(int group) override;
    int ReadCount(int group) const override;
    int32_t WriteGroup(int group) override;
    int WriteCount(int group) const override;
    void FillRecord() override;

private:
    const CloneIntervalField interval_;
};

pcore::PageBase* NewClonePage(int);

}  // namespace ombekva5
