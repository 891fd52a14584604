// What the clone page tests of every model share: transmitters exchanged on
// the line, the clone folder, and clicks whose operation asks or tells the
// operator.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "file_bytes.h"
#include "marbolt/maker_values.h"
#include "models.h"
#include "page_e2e_fixture.h"

namespace pagee2e {

class CloneFixture : public PluginPageTest {
protected:
    explicit CloneFixture(std::string model = "PraxoP") : PluginPageTest(std::move(model)) {}

    void Exchange(std::unique_ptr<sim::SimDevice> d) { sim.ReplaceDevice(0, std::move(d)); }
    void Exchange(const std::string& model) { Exchange(sim::ModelRegistry::Instance().Create(model)); }
    std::string CloneFile(const std::string& name) { return folder.Dir() + "CloneFiles/" + name; }
    // A file of the given bytes in the clone folder; its path.
    std::string PutCloneFile(const std::string& name, const std::string& bytes) {
        const std::string path = CloneFile(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // The clone page at (group, item) of the tree, its first reads done.
    plat::HWND OpenClonePage(int group, int item) {
        const plat::HWND page = Open(group, item);
        if (page) WaitFor(Settled);
        return page;
    }
    // Whether a group's read picture shows doneBitmap_ (the picture every
    // group shows after a full read, taken by the test).
    bool PictureDone(plat::HWND page, int picture) {
        return plat::StaticGetBitmap(plat::GetDlgItem(page, picture)) == doneBitmap_;
    }
    // Clicks a button whose operation asks or tells the operator, with the answers queued.
    void ClickAnswering(plat::HWND page, int id, std::initializer_list<int> answers, const char* file = nullptr) {
        AwaitSettled();
        plat::test::ClearRecords();
        if (file) plat::test::AnswerFileDialog(file);
        for (int a : answers) plat::test::AnswerMessageBox(a);
        before_ = sim.Requests().size();
        plat::test::Click(plat::GetDlgItem(page, id));
        plat::PumpMessages(200);
        AwaitSettled();
    }
    std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (const auto& b : plat::test::MessageBoxes()) texts.push_back(b.text);
        return texts;
    }
    // Read and save: the file the operator names, as written.
    std::string ReadAndSave(plat::HWND page, const char* name) {
        ClickAnswering(page, 19046, {}, name);
        EXPECT_TRUE(Boxes().empty());
        return ReadBytes(CloneFile(std::string(name) + ".cf7"));
    }
    std::vector<int> Sent() { return CommandsSince(before_); }
    // Opens a file the operator names: no box, its path in the path box.
    void OpenCloneFile(plat::HWND page, const std::string& name) {
        ClickAnswering(page, 19047, {}, name.c_str());
        EXPECT_TRUE(Boxes().empty());
        EXPECT_EQ(plat::GetDlgItemText(page, 15004), CloneFile(name));
    }
    // Clicks write, answer to its question: no box but the question.
    void WriteAnswering(plat::HWND page, int answer) {
        ClickAnswering(page, 3001, {answer});
        EXPECT_EQ(Boxes(), std::vector<std::string>{Dict("CLONE_DLG_MSG_S16")});
    }
    // Puts the unit of model on the line in place of the source and writes
    // the record into it.
    void WriteToSpare(plat::HWND page, const std::string& model) {
        Exchange(model);
        WriteAnswering(page, plat::IDYES);
    }
    // Opens each file of the clone folder in names: refused with its path
    // named, the path box still showing kept and nothing sent.
    void ExpectFilesRefused(plat::HWND page, std::initializer_list<const char*> names, const std::string& kept) {
        for (const char* name : names) {
            SCOPED_TRACE(name);
            ClickAnswering(page, 19047, {plat::IDOK}, name);
            EXPECT_EQ(Boxes(), std::vector<std::string>{plat::SafeFormat(Shown("CLONE_DLG_MSG_S11"), CloneFile(name))});
            EXPECT_EQ(plat::GetDlgItemText(page, 15004), kept);
            EXPECT_TRUE(Sent().empty());
        }
    }
    // Puts each file (name, bytes) in the clone folder and opens it by its
    // path: refused with the path named.
    void ExpectFilesRefused(plat::HWND page, std::initializer_list<std::pair<const char*, std::string>> files) {
        for (const auto& [name, bytes] : files) {
            const std::string path = PutCloneFile(name, bytes);
            ClickAnswering(page, 19047, {plat::IDOK}, path.c_str());
            EXPECT_EQ(Boxes(), std::vector<std::string>{plat::SafeFormat(Dict("CLONE_DLG_MSG_S11"), path)}) << name;
        }
    }
    // A write to a target of another identity (type and version as the
    // box names them) is refused after its question, having sent only 0
    // and 202.
    void ExpectOtherIdentityRefused(plat::HWND page, int type, int version, int ownType, int ownVersion) {
        ClickAnswering(page, 3001, {plat::IDYES, plat::IDOK});
        ASSERT_EQ(Boxes().size(), 2u);
        const int maker = marbolt::maker::kOwnManufacturer;
        EXPECT_EQ(Boxes()[1],
                  plat::SafeFormat(Shown("CLONE_DLG_MSG_S18"), maker, type, version, maker, ownType, ownVersion));
        EXPECT_EQ(Sent(), (std::vector<int>{0, 202}));
    }
    // The requests of command since the last click, those whose data byte 2
    // (a maker sub-command or parameter block) is sub when it is given.
    std::vector<sim::Bytes> RequestsSince(int command, int sub = -1) {
        std::vector<sim::Bytes> found;
        const auto log = sim.Requests();
        for (size_t i = before_; i < log.size(); ++i)
            if (log[i].command == command && (sub < 0 || (log[i].data.size() > 2 && log[i].data[2] == sub)))
                found.push_back(log[i].data);
        return found;
    }
    // A float of request data as the wire carries it (big-endian).
    static float WireFloat(const sim::Bytes& d, size_t at) {
        const uint32_t bits = uint32_t(d.at(at)) << 24 | uint32_t(d.at(at + 1)) << 16 | uint32_t(d.at(at + 2)) << 8 |
                              d.at(at + 3);
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    // A dictionary text as a box shows it: "\n" is a line break.
    std::string Shown(const std::string& key) { return plat::WithLineBreaks(Dict(key)); }
    size_t before_ = 0;
    plat::HBITMAP doneBitmap_ = nullptr;
};

// A clone file of the older, fixed-length form: the record (its save time in
// the first seven bytes) and the little-endian byte sum of the record after
// it. Without the save time and the device id: what a write does not carry
// to the target.
inline std::string RecordWithoutTimeAndId(std::string f, size_t record, size_t deviceId) {
    std::fill_n(f.begin(), 7, '\0');
    std::fill_n(f.begin() + static_cast<long>(deviceId), 4, '\0');
    return f.substr(0, record);
}

// Where a record with compensation tables keeps what a write does not give
// back.
struct TableRecordLayout {
    size_t record, deviceId, auxFlags, factors, constructionExtra;
};

// Without the save time, the device id, the second flag byte (the table
// writes set their direction bits), the temperature factors and the two
// construction bytes no step writes.
inline std::string TableRecordComparable(std::string f, const TableRecordLayout& at) {
    f = RecordWithoutTimeAndId(std::move(f), at.record, at.deviceId);
    f.at(at.auxFlags) = 0;
    std::fill_n(f.begin() + static_cast<long>(at.factors), 8, '\0');
    f.at(at.constructionExtra) = f.at(at.constructionExtra + 1) = 0;
    return f;
}

// The sum of a clone file of that form with a model's record length, and
// the file summed anew after a change. A fixture that derives from it
// reads its files with these names.
template <size_t Record>
struct RecordSum {
    static uint32_t Sum(const std::string& f) { return filebytes::ByteSum(f, 0, Record); }
    static std::string Resummed(std::string f) { return filebytes::WithByteSum(std::move(f), Record); }
};

// The same for a record whose copy in a spare differs from its source
// only in the save time and the device id at DeviceId.
template <size_t Record, size_t DeviceId>
struct TimedRecord : RecordSum<Record> {
    static std::string Comparable(std::string f) { return RecordWithoutTimeAndId(std::move(f), Record, DeviceId); }
    // The save time inside the record is today, the year low byte first.
    static void ExpectSavedToday(const std::string& f) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        EXPECT_EQ(filebytes::Byte(f, 0) | filebytes::Byte(f, 1) << 8, local.tm_year + 1900);
        EXPECT_EQ(filebytes::Byte(f, 2), local.tm_mon + 1);
        EXPECT_EQ(filebytes::Byte(f, 3), local.tm_mday);
    }
    // Two such files hold the same record, byte by byte.
    static void ExpectSameRecord(const std::string& a, const std::string& b) {
        const std::string x = Comparable(a), y = Comparable(b);
        for (size_t i = 0; i < Record; ++i) EXPECT_EQ(filebytes::Byte(x, i), filebytes::Byte(y, i)) << "record byte " << i;
    }
};

// Checks a saved clone file of that form byte by byte, but for the save
// time, against the golden file name of the test data (MARBOLT_UPDATE_GOLDEN
// writes it anew).
inline void ExpectGoldenRecordFile(const std::string& saved, size_t record, const std::string& name) {
    const std::string golden = std::string(MARBOLT_TEST_DATA_DIR) + "/" + name;
    std::string masked = saved;
    std::fill_n(masked.begin(), 7, '\0');
    masked = filebytes::WithByteSum(std::move(masked), record);
    if (std::getenv("MARBOLT_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << masked;
    EXPECT_EQ(masked, ReadBytes(golden)) << name;
}

// The clone page of a model whose simulated "<model>Trimmed" unit, every
// trim applied and its tables full, is on the line, the clock stopped.
class TrimmedCloneFixture : public CloneFixture {
protected:
    explicit TrimmedCloneFixture(const std::string& model) : CloneFixture(model) {}
    void SetUp() override {
        CloneFixture::SetUp();
        if (HasFatalFailure()) return;
        sim.SetTimeRunning(false);
        Exchange(model_ + "Trimmed");
    }
};

// The clone page at (group, item) of the tree of a model whose unit on the
// line is a SimUnit (Device reaches it), the clock stopped; PrepareSource
// sets what a test's source holds beyond the unit's own values.
template <class SimUnit, class Base = CloneFixture>
class UnitCloneFixture : public Base {
protected:
    UnitCloneFixture(const std::string& model, int group, int item) : Base(model), group_(group), item_(item) {}
    void SetUp() override {
        Base::SetUp();
        if (this->HasFatalFailure()) return;
        this->sim.SetTimeRunning(false);
        PrepareSource();
    }
    virtual void PrepareSource() {}
    template <class F>
    auto Device(F&& f) {
        return this->template DeviceAs<SimUnit>(std::forward<F>(f));
    }
    plat::HWND ClonePage() { return this->OpenClonePage(group_, item_); }

private:
    int group_, item_;
};

// A clone file of the newer form (UTF-16 title and save time ahead of the
// record, the sum after it), read by record offset. A fixture that derives
// from it reads its files with these names.
struct CloneFileV2 {
    static constexpr size_t kHeader = 86;

    static uint8_t Byte(const std::string& f, size_t at) { return filebytes::Byte(f, kHeader + at); }
    // Little-endian, at a file offset.
    static uint32_t Le32(const std::string& f, size_t at) { return filebytes::Le32(f, at); }
    // At a record offset.
    static float LeFloat(const std::string& f, size_t at) { return filebytes::LeFloat(f, kHeader + at); }
    static std::string Utf16(const std::string& ascii) {
        std::string s;
        for (char c : ascii) s += std::string{c, '\0'};
        return s;
    }
    // The file against the golden file name of the test data, the save
    // time masked (MARBOLT_UPDATE_GOLDEN writes it anew).
    static void ExpectGolden(const std::string& file, const std::string& name) {
        const std::string golden = std::string(MARBOLT_TEST_DATA_DIR) + "/" + name;
        std::string masked = file;
        std::fill_n(masked.begin() + 52, 34, '\0');
        if (std::getenv("MARBOLT_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << masked;
        EXPECT_EQ(masked, ReadBytes(golden)) << name;
    }
};

// The same with a model's record length.
struct CloneFileV2View : CloneFileV2 {
    size_t record;

    constexpr explicit CloneFileV2View(size_t length) : record(length) {}
    uint32_t Sum(const std::string& f) const { return filebytes::ByteSum(f, kHeader, record); }
    // The record with the fields at masked (offset, length) zeroed.
    std::string Masked(const std::string& f, std::initializer_list<std::pair<size_t, size_t>> masked) const {
        std::string r = f.substr(kHeader, record);
        for (auto [at, n] : masked) std::fill_n(r.begin() + static_cast<long>(at), n, '\0');
        return r;
    }
};

}  // namespace pagee2e
