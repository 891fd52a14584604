// The configuration clone page: reads the ten option groups of a transmitter
// into one clone record, saves it to a clone file and opens it again, and
// writes the checked groups into a replacement transmitter of the same
// identity. Each group shows its read and write status as a picture, and a
// progress bar in its place while its step runs.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "marbolt/maker_values.h"
#include "platform/ui_dialog.h"
#include "plugincore/clone/clone_record.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_base.h"

namespace pcore {

// The option groups of a model's page in group order: each row's controls,
// its config.ini key, the message of a group not read, the label of the
// template and the label's dictionary key (null: the page's own labels).
// Rows beyond the model's groupCount are unused.
struct CloneGroupTable {
    std::array<int, kCloneGroupMax> checkIds, labelIds, readPictureIds, writePictureIds, progressIds;
    std::array<const char*, kCloneGroupMax> iniKeys, notReadKeys, labelTexts, labelKeys;
    // The read-the-transmitter button.
    int readButton = 3030;
};
// The family's ten groups.
extern const CloneGroupTable kCloneGroups;

// The transaction counts of a model whose group steps send fixed lists of
// commands: per group those of the read and of the write, and the range of
// the group's bar while it writes (empty: the write's count).
struct FixedCloneSteps {
    std::span<const int> read, write, writeBars;
};

// What differs between the models that carry this page.
struct CloneModel {
    const char* configSection;     // config.ini section of the group choice (null: none kept, all checked)
    const char* saveNamePattern;   // initial name of a saved file, with the device id
    const CloneRecordLayout* layout;
    int lineTrimReadMaxPoints = 15;   // read: a count outside 2..max reads max points
    int lineTrimWriteMaxPoints = 15;  // write: a count outside 1..max writes max points
    int userTrimMaxPoints = 15;       // read and write: outside 2..max gives max
    int rangeWriteSteps = 4;          // the range group's share of the write total
    // The sensor group reads and writes the temperature source (0x0F).
    bool sensorTempSource = true;
    // The record holds the sensor limits in kPa, converted when it was
    // built; otherwise in the range unit, converted when written.
    bool sensorLimitsInKpa = false;
    // The range write sends the sensor serial number (49) before the
    // limits (132).
    bool serialBeforeLimits = false;
    // The guard prefix of the limits' write (132).
    std::array<uint8_t, 2> sensorLimitGuard = marbolt::maker::kGuard240;
    // False: the range write leaves the sensor limits alone (no 132).
    bool rangeWritesLimits = true;
    // The order of the information write's commands (18, 19, 17, 22, 129;
    // 0 sends nothing).
    std::array<uint8_t, 5> informationOrder = {18, 19, 17, 22, 129};
    // The page entry's read: the write protection, the identity and the
    // maker version before the trim state and the counts; or the identity
    // first and no version (the write reads the version itself).
    bool entryReadsVersion = true;
    // The entry's identity read (HART 0) runs only for a stale device id,
    // not for a stale manufacturer or device type.
    bool entryIdentityByDeviceId = false;
    // The option groups of the page: the first groupCount of the ten (a
    // model without the additional functions has nine; its record keeps
    // as many selection bytes).
    int groupCount = kCloneGroupCount;
    // The read starts with the medium density (the model's read, else 166).
    bool readsDensity = true;
    // The information group's read ends with the long tag (20).
    bool readsLongTag = true;
    // The page's group rows (the first groupCount of them).
    const CloneGroupTable* groups = &kCloneGroups;
    // The page shows one status picture per group, the write's (its table's
    // read and write pictures are the same): a read or an opened file marks
    // no group and leaves the choice as it is, and a write needs only a
    // whole record.
    bool oneStatusColumn = false;
    // The read asks the device's table counts (linearisation, compensation,
    // user trim) before the groups.
    bool readsTableCounts = true;
    // A write leaves every device record stale: the target's replies to
    // the writes are no reading of it.
    bool staleAfterWrite = false;
    // The read ends when the trim state or the maker version read before
    // the groups fails (otherwise only the identity's failure ends it).
    bool sessionReadsMustPass = false;
    // The page entry reads only the write protection and, for a stale
    // device id, the identity.
    bool entryReadsIdentityOnly = false;
    // Fixed transaction counts in place of the family's (null: the
    // family's, from the device's table counts and the record).
    const FixedCloneSteps* fixedSteps = nullptr;
};

extern const CloneModel kPraxoPCloneModel;

// Pause after each group's step, so the operator sees its bar full.
extern uint32_t g_CloneStepPauseMs;

// Operation of the read-and-save button.
inline constexpr int32_t kOpCloneReadAndSave = 42;

class CCloneDlg : public PageBase {
public:
    // A write of the clone record is not read back into it: the record is
    // the file's (or the source device's), and the tree's pages read the
    // device again on entry.
    std::vector<WriteOperation> WriteOperations() const override { return {{kOpWrite, 0}, {kOpWritePvUnit, 0}}; }
    static constexpr int kDialogId = 12047;
    static constexpr int kIdRead = 3030;
    static constexpr int kIdWrite = 3001;
    static constexpr int kIdReadAndSave = 19046;
    static constexpr int kIdOpenFile = 19047;
    static constexpr int kIdSelectAll = 19044;
    static constexpr int kIdFilePath = 15004;
    static constexpr int kIdReadHeading = 15023;
    static constexpr int kIdWriteHeading = 17079;
    static constexpr int kBitmapBlank = 12048;
    static constexpr int kBitmapFailed = 12049;
    static constexpr int kBitmapDone = 12051;
    static constexpr int kProgressWidth = 170;  // pixels

    // Per group, in group order.
    static constexpr std::array<int, kCloneGroupCount> kCheckIds = {19073, 13003, 13002, 13004, 13005,
                                                                    13006, 19074, 13008, 13007, 13009};
    static constexpr std::array<int, kCloneGroupCount> kLabelIds = {17080, 17081, 17082, 17083, 17084,
                                                                    18221, 18222, 17085, 17086, 18220};
    static constexpr std::array<int, kCloneGroupCount> kReadPictureIds = {13045, 13046, 13047, 13048, 13049,
                                                                          13064, 13074, 13050, 13051, 13052};
    static constexpr std::array<int, kCloneGroupCount> kWritePictureIds = {13053, 13054, 13055, 13056, 13057,
                                                                           13073, 13075, 13058, 13059, 13060};
    static constexpr std::array<int, kCloneGroupCount> kProgressIds = {13061, 13062, 13063, 13072, 13065,
                                                                       13069, 13076, 13066, 13067, 13068};
    static constexpr std::array<const char*, kCloneGroupCount> kIniKeys = {
        "RANGE", "SENSOR", "LINETRIM", "TEMPTRIM", "USERTRIM", "HIGHLOWTRIM", "ZEROTRIM", "BASIC", "INFORMATION",
        "SELFFUNC"};
    static constexpr std::array<const char*, kCloneGroupCount> kNotReadKeys = {
        "CLONE_DLG_MSG_S1", "CLONE_DLG_MSG_S2", "CLONE_DLG_MSG_S3", "CLONE_DLG_MSG_S4", "CLONE_DLG_MSG_S5",
        "CLONE_DLG_MSG_S6", "CLONE_DLG_MSG_S6", "CLONE_DLG_MSG_S7", "CLONE_DLG_MSG_S8", "CLONE_DLG_MSG_S9"};

    explicit CCloneDlg(const CloneModel& model = kPraxoPCloneModel);
    static plat::DialogTemplate Template() { return Template(kCloneGroupCount); }
    // The page with the first groups rows of options; what is below them
    // moves up by the rows left out.
    static plat::DialogTemplate Template(int groups) { return Template(kCloneGroups, groups); }
    static plat::DialogTemplate Template(const CloneGroupTable& table, int groups);
    // The three status bitmaps of the module's resources.
    static void AddResources(plat::ModuleResources& resources);

    // Page protocol.
    OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    int ReadButtonId() const override { return Groups().readButton; }
    int WriteButtonId() const override { return kIdWrite; }
    bool UsesSharedCursor() const override { return true; }

    // Worker operations.
    virtual int32_t ReadSettings();  // 7: what the read's progress total needs
    int32_t ReadTransmitter();    // 2
    int32_t WriteTransmitter();   // 3
    int32_t ReadAndSaveFile();    // 42
    // Interface thread: the open button.
    void OpenFile();

    // The read and write sequences (worker thread). A model that reads
    // its device otherwise replaces the read as a whole.
    virtual int32_t ReadDevice();
    int32_t WriteDevice();
    void BuildCloneRecord();

    // The clone file of the record, with the page's messages (owner m_hWnd).
    int32_t SaveCloneFile(const std::string& path);
    int32_t OpenCloneFile(const std::string& path);

    const CloneRecord& Record() const { return record_; }
    const CloneModel& Model() const { return model_; }
    std::string ConfigPath() const { return configPath_; }

    // Step reports of the maker table routines: advance the bar of the
    // running group; a table the routine refused before sending marks the
    // group's data as not valid.
    uint32_t OnStepDone(uint32_t step, int32_t result, uint32_t, intptr_t);

protected:
    // What a model with a record of its own replaces: the commands of one
    // group's read and write step and their transaction counts, and the
    // record built from the device variables.
    virtual int32_t ReadGroup(int group);
    virtual int32_t WriteGroup(int group);
    virtual int ReadCount(int group) const;
    virtual int WriteCount(int group) const;
    // The range of a group's bar while it writes (its share of the write's
    // progress total unless a model counts the two apart).
    virtual int WriteBarRange(int group) const;
    virtual void FillRecord();
    // The read's progress total: the steps before the groups and each
    // group's share, from the device's trim state and table counts as they
    // stand.
    virtual int ReadTotal() const;
    int ReadPreambleSteps() const;
    // A group's share of the read's total: the range of its bar, none for a
    // trim group whose trim the device does not have (it sends nothing).
    int ReadShare(int group) const;
    // Whether the record may go to a transmitter (a model's checks show
    // their own box); asked before the write's question.
    virtual bool ValidateRecord() { return true; }
    const CloneGroupTable& Groups() const { return *model_.groups; }
    // A model's own request of the basic write step, sent right after the
    // square-root mode (counted in WriteCount); 1 when there is none.
    virtual int32_t WriteAfterSquareRootMode() { return 1; }

    enum class Side { Read, Write };
    enum class Status { Blank, Failed, Done };

    // One group's step: the bar in the picture's place, count transactions;
    // body's result decides the picture.
    int32_t RunGroupStep(int group, Side side, int count, bool pause, const std::function<int32_t()>& body);
    // A command of a step: on success the host's progress and the bar move.
    int32_t Send(uint8_t command, const HartRequest& request = {});
    // Commands in order; the first failure ends them (0), else 1.
    int32_t SendAll(std::initializer_list<std::pair<uint8_t, HartRequest>> steps);
    // The result of a maker routine that reports no steps of its own.
    int32_t Maker(int32_t result);
    // The step reports of a maker table routine for group.
    StepCallback Steps(int group);
    bool Checked(int group) const;
    // The record's table of the running group cannot be written as it
    // stands (nothing of it was sent): the write reports that in place of
    // a failed transfer.
    void RefuseRecordTable() { refusedTableGroup_ = currentGroup_; }

    // What a model's own read needs of the page.
    void SelectAll();
    void EnableOperationControls(bool enable);
    void SetPicture(int pictureId, Status status);
    void ShowHeading(int id);
    void SetRecordComplete(bool complete) { recordComplete_ = complete; }

    int32_t WriteRangeStep();
    int32_t WriteSensorStep();
    int32_t WriteLineTrimGroup();
    int32_t WriteTempTrimGroup();
    int32_t WriteUserTrimGroup();
    int32_t WriteHighLowTrimStep();
    int32_t WriteZeroTrimStep();
    int32_t WriteBasicStep();
    int32_t WriteInformationStep();
    int32_t WriteAdditionalStep();
    HartRequest RangeValuesRequest() const;
    int LineTrimReadPoints() const;
    // The points of the record's tables the write sends: a count outside
    // the table's bounds stands for the most the model writes.
    int LineTrimWriteMax() const;
    int UserTrimWriteMax() const;
    int LineTrimWritePoints() const;
    int UserTrimWritePoints() const;
    void TempTrimCounts(int& temperatures, int& pressures) const;

    const CloneModel& model_;
    CloneRecord record_;

private:
    void InitDictTexts();
    void SaveGroupSelection(int group);
    void ToggleGroup(int group);
    void ShowGroupProgress(int pictureId, int group);
    bool PictureShows(int pictureId, Status status) const;
    std::string SavePath(bool* chosen);
    void StepBar();
    // Each group's share of the write's total as the record and the trim
    // state stand (0 for a group not checked).
    std::vector<int> WriteShares() const;

    // Whether record_ came whole from a device read or a file: the done
    // pictures of a read that stopped half-way do not stand for its data.
    bool recordComplete_ = false;
    std::string configPath_;
    int currentGroup_ = 0;
    // Host progress steps the running group may still make (its share of
    // the total).
    int groupStepsLeft_ = 0;
    int refusedTableGroup_ = -1;  // -1: none
    bool readHeadingUsed_ = false;
    bool writeHeadingUsed_ = false;
    plat::HBITMAP bitmaps_[3] = {};
};

}  // namespace pcore
