// The device information page: polling address, tag, long tag, final
// assembly number, descriptor, date, message and the construction data.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/ui_types.h"
#include "platform/ui_dialog.h"
#include "plugincore/ddl_controls.h"
#include "plugincore/field_checks.h"
#include "plugincore/hart_variables.h"
#include "plugincore/page_base.h"

namespace pcore {

// What the engineer changed on the page, as the device takes it.
struct InforChanges {
    std::optional<uint8_t> pollingAddress;           // command 6
    // Command 18 goes when any of tag, descriptor, year, month or day changed.
    bool tagDescriptorDateChanged = false;
    bool dateChanged = false;                        // the date is checked first
    std::array<uint8_t, 6> packedTag{};
    std::array<uint8_t, 12> packedDescriptor{};
    std::string year, month, day;                    // the edits' texts
    std::optional<std::string> longTag;              // command 22: exactly 32 bytes
    std::optional<std::string> finalAssemblyNumber;  // command 19: the edit's text
    std::optional<std::array<uint8_t, 24>> packedMessage;  // command 17
    std::optional<std::array<uint8_t, 11>> construction;   // command 129
    // A model's own record, written after the message and before the
    // construction data.
    struct RecordWrite {
        uint8_t command;
        std::vector<uint8_t> data;
    };
    std::optional<RecordWrite> record;
    // The texts of the writes with their fields' captions: one the field
    // cannot carry refuses the write before anything is sent.
    std::vector<WrittenText> texts;
};

// The labels of the text fields on every information page.
inline constexpr int kIdTagLabel = 3011, kIdDescriptorLabel = 3014, kIdMessageLabel = 15023, kIdLongTagLabel = 3017;

// The progress steps a model announces for the page's read and write; the
// total announced is never below the requests the operation may send.
struct InforProgress {
    int32_t read = 7;
    int32_t write = 6;
};

// How a model's write treats what was typed and a failed transaction.
struct InforWriteRules {
    // The date is checked before every write, also when it was not changed.
    bool checkDateAlways = false;
    // A failed transaction ends the write with 0, so that the page keeps
    // what was typed instead of showing the device's values again.
    bool failureKeepsInput = false;
    // A final assembly number that does not fit its 3 bytes (or is no
    // number) is refused with this key before anything is sent, instead of
    // travelling cut to its low 24 bits: by default the page's own range
    // text.
    const char* finalAssemblyRangeKey = "INFOR_DLG_STATIC_S3";
};

// The long-tag edit: the shared page has it as 12088 after the buttons in
// the dialog's order, some models as 12087 before them.
struct InforLongTag {
    int id = 12088;
    bool beforeButtons = false;
    // False: a model without a long tag (no label, no edit, HART 20 and 22
    // never sent).
    bool present = true;
};
inline constexpr InforLongTag kNoLongTag{0, false, false};

// Worker routines; owner receives the messages.
// The page read (mode kReadStale or kReadAll): 1 when every request sent
// succeeded.
int32_t InforReadSettings(int mode, plat::HWND owner, const InforProgress& progress = {}, bool longTag = true);
// The message key of the first wrong part of the typed date (a year HART 18
// cannot carry, a month or a day no calendar has), or null.
const char* InforDateRefusal(const InforChanges& changes);
// Checks the typed date; shows the message of the first wrong part.
int32_t InforCheckDate(const InforChanges& changes, plat::HWND owner);
// Sends what changed, in the page's fixed order; 0 only when a typed value
// was refused (the date, the final assembly number, a text: nothing sent),
// else 1 so the page shows what the device echoed.
// rules: the model's form of the write (the shared one by default).
int32_t InforWriteSettings(const InforChanges& changes, plat::HWND owner, const InforProgress& progress = {},
                           const InforWriteRules& rules = {});

// The tag, descriptor and date group of the changes from the page's edits
// (the tag and descriptor texts among the texts when the group goes).
void CollectTagDescriptorDate(InforChanges& c, CDDLEdit& tag, CDDLEdit& descriptor, CDDLEdit& year, CDDLEdit& month,
                              CDDLEdit& day);

// The long tag (null: none on the page) and the message when modified,
// with their texts.
void CollectLongTagAndMessage(InforChanges& c, const CDDLEdit* longTag, const CDDLEdit& message);

// The text edits every information page has.
struct InforTextEdits {
    CDDLEdit& tag;
    CDDLEdit& descriptor;
    CDDLEdit& year;
    CDDLEdit& month;
    CDDLEdit& day;
    CDDLEdit& finalAssembly;
    CDDLEdit& message;
    CDDLEdit& longTag;
};
// The changes of those edits: the tag, descriptor and date group, and the
// final assembly number, message (packed) and long tag (32 bytes, padded)
// when modified.
void CollectInforTexts(InforChanges& c, const InforTextEdits& edits);

// The data of command 18: packed tag, packed descriptor, day, month, year - 1900.
std::array<uint8_t, 21> InforTagDescriptorDate(const InforChanges& changes);


class CInforDlg : public PageBase {
public:
    static constexpr int kDialogId = 12040;
    static constexpr int kConstructionCount = 11;

    // isolatorMaterials: the model's list of module isolating diaphragm
    // materials (combo 19095) where it has fewer than the shared one.
    explicit CInforDlg(InforProgress progress = {}, InforLongTag longTag = {}, DictLabelForm texts = {},
                       std::span<const EnumEntry> isolatorMaterials = {}, InforWriteRules writeRules = {})
        : PageBase(kDialogId),
          progress_(progress),
          longTagForm_(longTag),
          texts_(texts),
          isolatorMaterials_(isolatorMaterials),
          writeRules_(writeRules) {}
    static plat::DialogTemplate Template() { return Template(InforLongTag{}); }
    static plat::DialogTemplate Template(InforLongTag longTag);

    plat::BOOL OnInitDialog() override;
    OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    plat::LRESULT OnEnterKey() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    int ReadButtonId() const override { return 12059; }
    int WriteButtonId() const override { return 12060; }
    bool UsesSharedCursor() const override { return true; }

    // What the engineer changed since the values were shown.
    InforChanges CollectChanges();
    void ShowDeviceValues();

private:
    void InitDictTexts();

    const InforProgress progress_;
    const InforLongTag longTagForm_;
    const DictLabelForm texts_;
    const std::span<const EnumEntry> isolatorMaterials_;
    const InforWriteRules writeRules_;
    CDDLComboBox pollingAddress_;
    std::array<CDDLComboBox, kConstructionCount> construction_;
    CDDLEdit tag_, longTag_, finalAssembly_, descriptor_, year_, month_, day_, message_;
    CMyButton write_;
};

}  // namespace pcore
