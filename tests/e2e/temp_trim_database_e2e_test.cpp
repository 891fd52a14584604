// The compensation database beside the program, on every model whose
// compensation page keeps its grid there: the program's own windows, the
// model's plug-in loaded with dlopen, its simulated transmitter over a
// pseudo-terminal. A database that cannot take the grid (a folder in the
// file's place, a read-only file, a file another program holds locked) is
// reported and nothing goes to the device, which would otherwise hold a
// compensation the program has no record of. A table with a row taken out
// keeps its rows and takes the grid in a row of its own. A row with text or
// a blob where a number belongs is refused when the calibration is
// continued: the grid and the file stay as they were. A table read from
// the device and written back untouched goes out as the device's own bytes,
// whatever unit the grid shows it in.
#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

#include "bytes.h"
#include "maker_device.h"
#include "platform/sqlite.h"
#include "plugin_screens_fixture.h"

namespace {

using namespace screens;

constexpr int kRead = 12059, kWrite = 12060, kContinue = 17046, kState = 30034, kCollectOk = 3030;
constexpr int kCollected[2] = {19023, 19024};
// The window thread's longest wait for a lock, with room for a busy machine.
constexpr uint32_t kLockGivenUpWithinMs = plat::SqliteDb::kUiThreadBusyWaitMs + 3000;
constexpr int kCells[2][2] = {{2019, 2020}, {18392, 18393}};

// The models whose dictionary carries the compensation page's texts.
std::vector<ScreenCase> CompensationModels() {
    std::vector<ScreenCase> cases;
    for (const std::string& m : LinkedModels()) {
        const std::string dict = (fs::path(MARBOLT_APP_DIR) / ("Dict/" + m + ".dct")).string();
        if (fs::exists(dict) && !plat::IniReadString(dict, "TEMPTRIM_DLG_TITLE", "EN").empty())
            cases.push_back({m, "EN"});
    }
    return cases;
}

class CompensationDatabase : public PluginScreens {
protected:
    void TearDown() override {
        plat::test::LimitBusyTimeout(-1);
        PluginScreens::TearDown();
    }
    std::string DbPath() const { return folder.Dir() + "DataBase/TempTrimV1.db"; }
    std::string Dict(const std::string& key) {
        return plat::IniReadString(folder.Dir() + "Dict/" + GetParam().model + ".dct", key, "EN");
    }
    // The first page of the tree with the compensation grid.
    plat::HWND OpenCompensationPage() {
        const std::vector<plat::HTREEITEM> items = PageItems();
        for (size_t i = 0; i < items.size(); ++i) {
            const plat::HWND page = OpenPage(items[i]);
            if (page && PlanLoadButton(page)) {
                compensationItem_ = i;
                return page;
            }
        }
        return nullptr;
    }
    // The compensation page's place among the tree's pages.
    size_t compensationItem_ = 0;
    static std::string Text(plat::HWND page, int id) { return plat::GetDlgItemText(page, id); }
    // Two temperatures by two pressures: the plan's references.
    void LoadPlan(plat::HWND page) {
        plat::test::ClearRecords();
        plat::test::AnswerFileDialog(PlanFile());
        plat::test::Click(PlanLoadButton(page));
        AwaitSettled();
    }
    // The plan's references, collected values typed in rising order.
    void FillGrid(plat::HWND page) {
        LoadPlan(page);
        const char* temperatures[2] = {"-19.5", "60.5"};
        const char* cells[2][2] = {{"0.1", "50.1"}, {"4.1", "54.1"}};
        for (int r = 0; r < 2; ++r) {
            plat::test::TypeText(plat::GetDlgItem(page, kCollected[r]), temperatures[r]);
            for (int c = 0; c < 2; ++c) plat::test::TypeText(plat::GetDlgItem(page, kCells[r][c]), cells[r][c]);
        }
    }
    // Collects the chosen cell: OK in its popup once the popup has a sample.
    void CollectChosenCell(plat::HWND page) {
        std::atomic<bool> sampled{false};
        std::thread ok([&] {
            plat::HWND popup = nullptr;
            plat::test::WaitFor([&] { return (popup = plat::test::OpenModal()) != nullptr; }, 20000);
            sampled = plat::test::WaitFor([&] { return plat::IsWindowEnabled(plat::GetDlgItem(popup, kCollectOk)); }, 20000);
            plat::test::Click(plat::GetDlgItem(popup, kCollectOk));
        });
        plat::test::Click(plat::GetDlgItem(page, kCollectChosenCell));
        ok.join();
        EXPECT_TRUE(sampled);
    }
    std::vector<std::string> Grid(plat::HWND page) {
        std::vector<std::string> texts;
        for (int r = 0; r < 2; ++r) {
            texts.push_back(Text(page, kCollected[r]));
            for (int c = 0; c < 2; ++c) texts.push_back(Text(page, kCells[r][c]));
        }
        return texts;
    }
    // Presses id, answering the boxes it shows in turn; returns the
    // commands sent meanwhile.
    std::vector<int> Press(plat::HWND page, int id, std::initializer_list<int> answers) {
        plat::test::ClearRecords();
        const size_t before = sim_.Requests().size();
        for (int a : answers) plat::test::AnswerMessageBox(a);
        plat::test::Click(plat::GetDlgItem(page, id));
        AwaitSettled(60000);
        std::vector<int> sent;
        const auto log = sim_.Requests();
        for (size_t i = before; i < log.size(); ++i) sent.push_back(log[i].command);
        return sent;
    }
    std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (const auto& box : plat::test::MessageBoxes()) texts.push_back(box.text);
        return texts;
    }
    // The box of a failed database operation carrying reason.
    std::string DatabaseFailed(const std::string& reason) {
        return plat::SafeFormat(Dict("TEMPTRIM_DB_FAILED"), reason);
    }
    // The box of a database another program holds, the same on every path.
    std::string InUse() { return plat::SafeFormat(Dict("format_db_in_use"), DbPath()); }
    void Exec(const std::string& sql) {
        plat::SqliteDb db;
        db.Open(DbPath());
        db.Exec(sql);
    }
    // The database as the page made it at its start, with rows.
    void FreshDatabase(const std::string& fresh) {
        fs::remove_all(DbPath());
        fs::copy_file(fresh, DbPath());
        fs::permissions(DbPath(), fs::perms::owner_read | fs::perms::owner_write);
    }
};

TEST_P(CompensationDatabase, AGridTheDatabaseCannotKeepIsNeverWrittenAndADamagedRowIsRefused) {
    const plat::HWND page = OpenCompensationPage();
    ASSERT_TRUE(page) << "no compensation page";
    ASSERT_TRUE(fs::exists(DbPath()));
    const std::string fresh = folder.Dir() + "fresh.db";
    fs::copy_file(DbPath(), fresh);
    FillGrid(page);
    const std::string state = Text(page, kState);
    const std::string written = plat::SafeFormat(Dict("TEMPTRIM_DLG_MSG_S0"), 2, 2);
    ASSERT_NE(state, written);

    struct Unusable {
        const char* what;
        std::function<void()> make;
        const char* reason;
    };
    std::optional<plat::SqliteDb> holder;
    const Unusable cases[] = {
        {"a folder in the file's place",
         [&] {
             fs::remove(DbPath());
             fs::create_directories(DbPath() + "/inside");
         },
         "unable to open database file"},
        // The file's header marks a format this SQLite may only read (the
        // file's permissions alone would not hold back a program run as root).
        {"a read-only file",
         [&] {
             FreshDatabase(fresh);
             std::string bytes = ReadAll(DbPath());
             bytes[18] = 3;
             folder.Write("DataBase/TempTrimV1.db", bytes);
             fs::permissions(DbPath(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         "attempt to write a readonly database"},
        {"a file another program holds locked",
         [&] {
             FreshDatabase(fresh);
             holder.emplace();
             holder->Open(DbPath());
             holder->Exec("BEGIN EXCLUSIVE");
         },
         "database is locked"},
    };
    for (const Unusable& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        const uint32_t start = plat::GetTickCount();
        const std::vector<int> sent = Press(page, kWrite, {plat::IDYES, plat::IDOK});
        // The worker gives up on the lock as soon as the window thread
        // would, not after a minute.
        if (holder) {
            EXPECT_LT(plat::GetTickCount() - start, kLockGivenUpWithinMs);
        }
        EXPECT_TRUE(sent.empty()) << sent.size() << " requests, the first " << (sent.empty() ? 0 : sent[0]);
        const std::vector<std::string> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0], Dict("note_trim_data_overwrite"));
        EXPECT_EQ(boxes[1].rfind(holder ? InUse() : DatabaseFailed(""), 0), 0u) << boxes[1];
        EXPECT_NE(boxes[1].find(c.reason), std::string::npos) << boxes[1];
        EXPECT_EQ(Text(page, kState), state);
        holder.reset();
        plat::test::LimitBusyTimeout(-1);
    }

    // Rows 1 and 3 of two other devices, row 2 taken out: the grid goes
    // into a row 4 of its own, the others stay, and then into the device.
    FreshDatabase(fresh);
    for (int n : {1, 3})
        Exec(plat::SafeFormat("insert into TempTrim001 (TTNumber, Time, ManufactureID, DeviceID, LongAddress, "
                              "TempPoints) values (%d, 't', 1, 1, %d, 9)",
                              n, n));
    const std::vector<int> sent = Press(page, kWrite, {plat::IDYES, plat::IDOK});
    EXPECT_EQ(Boxes(), std::vector<std::string>{Dict("note_trim_data_overwrite")});
    EXPECT_NE(std::count(sent.begin(), sent.end(), 201), 0);
    EXPECT_EQ(Text(page, kState), written);
    [&] {
        plat::SqliteDb db;
        db.Open(DbPath());
        const auto rows = db.Query("select TTNumber, TempPoints, PresPoints, PresCJZ1_1 from TempTrim001 "
                                   "order by TTNumber");
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].Int("TempPoints"), 9);
        EXPECT_EQ(rows[1].Int("TTNumber"), 3);
        EXPECT_EQ(rows[1].Int("TempPoints"), 9);
        EXPECT_EQ(rows[2].Int("TTNumber"), 4);
        EXPECT_EQ(rows[2].Int("TempPoints"), 2);
        EXPECT_EQ(rows[2].Int("PresPoints"), 2);
        EXPECT_NEAR(rows[2].Double("PresCJZ1_1"), 54.1, 1e-4);
    }();

    // The device's row (row 1 of a fresh table, written with the device)
    // damaged: continuing says so and changes nothing; a NULL cell is an
    // empty one.
    FreshDatabase(fresh);
    FillGrid(page);
    Press(page, kWrite, {plat::IDYES, plat::IDOK});
    ASSERT_EQ(Boxes(), std::vector<std::string>{Dict("note_trim_data_overwrite")});
    const std::vector<std::string> grid = Grid(page);
    for (const char* damage : {"TempPoints='many'", "PresPoints=x'02'", "PresCJZ0_1='fifty'", "TempCJZ1=x'00'"}) {
        SCOPED_TRACE(damage);
        Exec(std::string("update TempTrim001 set ") + damage + " where TTNumber=1");
        const std::string bytes = ReadAll(DbPath());
        Press(page, kContinue, {plat::IDOK});
        const std::vector<std::string> boxes = Boxes();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().rfind(DatabaseFailed(""), 0), 0u) << boxes.back();
        EXPECT_NE(boxes.back().find("not a number"), std::string::npos) << boxes.back();
        EXPECT_EQ(Grid(page), grid);
        EXPECT_EQ(ReadAll(DbPath()), bytes);
        Exec("update TempTrim001 set TempPoints=2, PresPoints=2, PresCJZ0_1=50.1, TempCJZ1=60.5 where TTNumber=1");
    }
    Exec("update TempTrim001 set PresCJZ0_1=NULL where TTNumber=1");
    Press(page, kContinue, {plat::IDOK});
    EXPECT_TRUE(Boxes().empty()) << Boxes().front();
    EXPECT_EQ(Text(page, kCells[0][1]), "");
    EXPECT_NEAR(plat::ParseDouble(Text(page, kCells[1][1])), 54.1, 1e-4);
}

// Another program holds the database: on the window's own thread a wait
// for it gives up after a moment, not the program's minute, with the box
// it ends in. The save of a collected cell reports the lock and keeps the
// cell on the page; the page's check as the program connects reports it
// and leaves continuing off. Nothing is written.
TEST_P(CompensationDatabase, ALockedDatabaseHoldsTheWindowOnlyAMoment) {
    constexpr uint32_t kLongestHoldMs = 5000;
    plat::HWND page = OpenCompensationPage();
    ASSERT_TRUE(page) << "no compensation page";
    LoadPlan(page);
    const std::string bytes = ReadAll(DbPath());
    plat::SqliteDb holder;
    holder.Open(DbPath());
    holder.Exec("BEGIN EXCLUSIVE");
    const auto locked = [&](const std::string& lead) {
        const std::vector<std::string> boxes = Boxes();
        EXPECT_FALSE(boxes.empty());
        for (const std::string& box : boxes) {
            EXPECT_EQ(box.rfind(lead, 0), 0u) << box;
            EXPECT_NE(box.find("database is locked"), std::string::npos) << box;
        }
    };
    {
        SCOPED_TRACE("a collected cell saved");
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        e2e::UiStallProbe probe;
        CollectChosenCell(page);
        EXPECT_LT(probe.Longest(), kLongestHoldMs);
        locked(InUse());
        EXPECT_FALSE(Text(page, kCells[0][0]).empty());
    }
    {
        SCOPED_TRACE("the check as the program connects");
        plat::test::ClearRecords();
        for (int i = 0; i < 3; ++i) plat::test::AnswerMessageBox(plat::IDOK);
        e2e::UiStallProbe probe;
        ASSERT_TRUE(Connect());
        EXPECT_LT(probe.Longest(), kLongestHoldMs);
        locked(InUse());
        plat::test::ClearRecords();
        page = OpenCompensationPage();
        ASSERT_TRUE(page);
        EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(page, kContinue)));
    }
    holder.Exec("ROLLBACK");
    EXPECT_EQ(ReadAll(DbPath()), bytes);
}

// Another program holds the database while a Write's save waits for it:
// leaving the page, and closing every page (code 135, the library then
// unloaded), each end the wait at once. The save fails as it would at the
// end of its wait (its box while the page
// is still there, none after the close), the row stays as it was and the
// device is sent nothing. With the lock let go a save goes in.
TEST_P(CompensationDatabase, LeavingThePageOrClosingEndsTheWaitForALockedDatabase) {
    plat::HWND page = OpenCompensationPage();
    ASSERT_TRUE(page) << "no compensation page";
    const plat::HTREEITEM other = PageItems().at(compensationItem_ == 0 ? 1 : 0);
    constexpr uint32_t kEndsWithinMs = 3000;
    plat::SqliteDb holder;
    holder.Open(DbPath());
    const auto rows = [&] { return std::get<int64_t>(*holder.Scalar("select count(*) from TempTrim001")); };
    const auto cell11 = [&] { return holder.Scalar("select PresCJZ1_1 from TempTrim001"); };
    // Writes the grid with the last cell typed as given (Yes to the
    // question, then the answers); returns the requests so far once the
    // save waits for the lock when wait.
    const auto write = [&](const char* cell, std::initializer_list<int> answers, bool wait) {
        FillGrid(page);
        plat::test::TypeText(plat::GetDlgItem(page, kCells[1][1]), cell);
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDYES);
        for (int a : answers) plat::test::AnswerMessageBox(a);
        const size_t from = sim_.Requests().size();
        plat::test::Click(plat::GetDlgItem(page, kWrite));
        if (!wait) {
            AwaitSettled(60000);
            return from;
        }
        EXPECT_TRUE(e2e::WaitFor([] { return !plat::test::MessageBoxes().empty(); }, 10000));
        plat::PumpMessages(300);
        EXPECT_EQ(e2e::ThreadsNamed("page-worker"), 1) << "the save does not wait";
        return from;
    };
    const auto sentSince = [&](size_t from) {
        std::vector<int> sent;
        const auto log = sim_.Requests();
        for (size_t i = from; i < log.size(); ++i) sent.push_back(log[i].command);
        return sent;
    };
    const auto since = [](uint32_t start) { return plat::GetTickCount() - start; };

    holder.Exec("BEGIN EXCLUSIVE");
    {
        SCOPED_TRACE("the page left");
        const size_t from = write("54.1", {plat::IDOK}, true);
        const uint32_t left = plat::GetTickCount();
        ASSERT_TRUE(plat::TreeClickItem(Tree(), other));
        ASSERT_TRUE(e2e::WaitFor([] { return Settled(); }, 10000)) << "the save still waits";
        EXPECT_LT(since(left), kEndsWithinMs);
        const std::vector<std::string> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].rfind(InUse(), 0), 0u) << boxes[1];
        EXPECT_NE(boxes[1].find("database is locked"), std::string::npos) << boxes[1];
        EXPECT_TRUE(sentSince(from).empty());
        EXPECT_EQ(rows(), 0);
    }
    holder.Exec("ROLLBACK");
    page = OpenPage(PageItems().at(compensationItem_));
    ASSERT_TRUE(page && PlanLoadButton(page));
    {
        SCOPED_TRACE("the lock let go");
        const size_t from = write("54.1", {}, false);
        EXPECT_EQ(Boxes(), std::vector<std::string>{Dict("note_trim_data_overwrite")});
        const std::vector<int> sent = sentSince(from);
        EXPECT_NE(std::count(sent.begin(), sent.end(), 201), 0);
        ASSERT_EQ(rows(), 1);
        EXPECT_NEAR(plat::SqlDouble(*cell11(), "PresCJZ1_1"), 54.1, 1e-4);
    }
    holder.Exec("BEGIN EXCLUSIVE");
    {
        SCOPED_TRACE("every page closed");
        // No answer for the failed save's box: after the close it is not shown.
        const size_t from = write("54.6", {}, true);
        const uint32_t closed = plat::GetTickCount();
        host::UnloadDevicePlugin();
        EXPECT_LT(since(closed), kEndsWithinMs);
        EXPECT_FALSE(plat::test::WaitForOpenMessageBox(0));
        EXPECT_TRUE(sentSince(from).empty());
    }
    holder.Exec("ROLLBACK");
    ASSERT_EQ(rows(), 1);
    EXPECT_NEAR(plat::SqlDouble(*cell11(), "PresCJZ1_1"), 54.1, 1e-4);
}

// The device holds a two by two table whose pressures a round trip
// through psi (inches for the level model) moves by a float step, with
// each model's factors; read in that unit and written back without a
// pressure touched, every pressure of the table write is the device's own.
TEST_P(CompensationDatabase, AnUntouchedTableGoesBackAsTheDeviceHoldsIt) {
    const float references[2] = {-59.0f, 118.0f};
    const float cells[2][2] = {{-57.8f, 115.6f}, {-28.9f, 124.3f}};
    const uint8_t unit = GetParam().model == "LurqV30" ? 47 : 6;
    sim_.With<sim::MakerHartDevice>(0, [&](sim::MakerHartDevice& d) {
        d.state.rangeUnit = unit;
        d.maker.trimFlags |= 0x02;
        d.maker.tempPointCount = d.maker.pressurePointCount = 2;
        d.maker.temperature[0] = {-19.5f, -20.0f};
        d.maker.temperature[1] = {60.5f, 60.0f};
        for (int c = 0; c < 2; ++c) {
            d.maker.pressureReference[c] = references[c];
            for (int r = 0; r < 2; ++r) d.maker.cells[r][c] = cells[r][c];
        }
    });
    const plat::HWND page = OpenCompensationPage();
    ASSERT_TRUE(page) << "no compensation page";
    Press(page, kRead, {});
    ASSERT_TRUE(Boxes().empty()) << Boxes().front();
    ASSERT_FALSE(Text(page, kCells[1][1]).empty());

    const size_t before = sim_.Requests().size();
    Press(page, kWrite, {plat::IDYES});
    EXPECT_EQ(Boxes(), std::vector<std::string>{Dict("note_trim_data_overwrite")});
    const auto bytes = [](float f) {
        sim::Bytes b;
        sim::PutFloat(b, f);
        return b;
    };
    // The pressures of a table write: sub-command 0x0C (references) or 0x0D
    // (a row's cells), each value after its unit byte.
    int writes = 0;
    const auto log = sim_.Requests();
    for (size_t i = before; i < log.size(); ++i) {
        const sim::Bytes& q = log[i].data;
        if (log[i].command != 201 || q.size() < 20 || (q[2] != 0x0C && q[2] != 0x0D)) continue;
        ++writes;
        const bool reference = q[2] == 0x0C;
        ASSERT_TRUE(reference || q[3] < 2) << "row " << int(q[3]);
        for (int c = 0; c < 2; ++c) {
            SCOPED_TRACE(reference ? plat::SafeFormat("reference %d", c) : plat::SafeFormat("row %d, cell %d", q[3], c));
            const float held = reference ? references[c] : cells[q[3]][c];
            EXPECT_EQ(sim::Bytes(q.begin() + 6 + 5 * c, q.begin() + 10 + 5 * c), bytes(held));
        }
    }
    EXPECT_EQ(writes, 3);
}

INSTANTIATE_TEST_SUITE_P(EveryModel, CompensationDatabase, ::testing::ValuesIn(CompensationModels()), CaseName);

}  // namespace
