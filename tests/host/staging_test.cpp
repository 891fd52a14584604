// The build's staging of the shipped data into a program folder: what the
// program or its user changed there stays over the next build; a shipped
// change reaches a copy nobody changed; where both changed, the folder's
// copy stays and the build names it.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host_config.h"
#include "host_dict.h"
#include "host_fixture.h"
#include "windows/serial_dialogs.h"

namespace fs = std::filesystem;
using host::Global;

namespace {

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

void Replace(const fs::path& p, const std::string& from, const std::string& to) {
    std::string text = Read(p);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << p;
    text.replace(at, from.size(), to);
    Write(p, text);
}

// A copy of the shipped data to change, the program folder it is staged
// into, and the build's own work folder.
class Staging : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("MARBOLT_TEST_OUTPUT");
        root_ = fs::path(base && *base ? base : fs::temp_directory_path().string()) / "staging" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root_);
        fs::create_directories(root_);
        fs::copy(marbolt_test::ShippedDataDir(), Shipped(), fs::copy_options::recursive);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(root_);
    }

    fs::path Shipped() const { return root_ / "data"; }
    fs::path Folder() const { return root_ / "app"; }

    // Runs the staging as the build does; its output, or "FAILED" with it.
    std::string Stage() const {
        const std::string command = std::string("'") + marbolt_test::CMakeCommand() + "' -DSOURCE='" +
                                    Shipped().string() + "' -DDESTINATION='" + Folder().string() + "' -DWORK='" +
                                    (root_ / "work").string() + "' -P '" + marbolt_test::StageScript() + "' 2>&1";
        std::string out;
        FILE* f = popen(command.c_str(), "r");
        if (!f) return "FAILED: no cmake";
        std::array<char, 4096> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), f)) > 0) out.append(buf.data(), n);
        if (pclose(f) != 0) return "FAILED: " + out;
        return out;
    }

    fs::path root_;
};

TEST_F(Staging, WhatTheProgramAndItsUserSetStaysOverTheNextBuild) {
    ASSERT_EQ(Stage(), "");
    EXPECT_EQ(Read(Folder() / "config.ini"), Read(Shipped() / "config.ini"));
    EXPECT_EQ(Read(Folder() / "Dict/ZomilV30.dct"),
              Read(Shipped() / "Dict/ZomilV50.dct") + "\n" + Read(Shipped() / "Dict/ZomilV30.own.dct"));
    EXPECT_FALSE(fs::exists(Folder() / "Dict/ZomilV30.own.dct"));

    // The serial setting dialog saves its port; the user chooses Russian by
    // hand; the program makes a database and a clone file.
    hosttest::RecordingUi ui;
    host::SetUi(&ui);
    ASSERT_TRUE(Global().Init(Folder().string() + "/"));
    host::WriteComSettings(7, 19200, 8, 1, 0);
    const std::string comIni = Read(Folder() / "com.ini");
    ASSERT_NE(comIni.find("PORT=7"), std::string::npos) << comIni;
    Replace(Folder() / "config.ini", "KEY=EN", "KEY=RU");
    const std::string configIni = Read(Folder() / "config.ini");
    Write(Folder() / "DataBase/made.db", "the program's own");
    Write(Folder() / "CloneFiles/made.cln", "the program's own");
    // The saves and edits come a while after the build, as a user's do
    // (within the same second a copy by file times would not see them).
    for (const char* f : {"com.ini", "config.ini"})
        fs::last_write_time(Folder() / f, fs::last_write_time(Folder() / f) + std::chrono::seconds(10));

    ASSERT_EQ(Stage(), "");
    EXPECT_EQ(Read(Folder() / "com.ini"), comIni);
    EXPECT_EQ(Read(Folder() / "config.ini"), configIni);
    EXPECT_EQ(Read(Folder() / "DataBase/made.db"), "the program's own");
    EXPECT_EQ(Read(Folder() / "CloneFiles/made.cln"), "the program's own");
    ASSERT_TRUE(Global().Init(Folder().string() + "/"));
    EXPECT_EQ(host::Dictionary().LanguageCode(), "RU");
    host::SetUi(nullptr);

    // A shipped file the folder lost is put back.
    fs::remove(Folder() / "Dict/PraxoP.dct");
    ASSERT_EQ(Stage(), "");
    EXPECT_EQ(Read(Folder() / "Dict/PraxoP.dct"), Read(Shipped() / "Dict/PraxoP.dct"));
}

TEST_F(Staging, AShippedChangeReachesAnUnchangedCopyAndAFileBothChangedStaysNamed) {
    ASSERT_EQ(Stage(), "");
    Replace(Folder() / "config.ini", "KEY=EN", "KEY=CN");
    const std::string userConfig = Read(Folder() / "config.ini");

    // A new release changes the host dictionary (nobody changed the folder's
    // copy), the ZomilV30 keys (a derived file) and config.ini (the user
    // changed it too).
    Write(Shipped() / "Dict/hart.dct", Read(Shipped() / "Dict/hart.dct") + "\n[added_key]\nEN=Added\n");
    Write(Shipped() / "Dict/ZomilV30.own.dct", Read(Shipped() / "Dict/ZomilV30.own.dct") + "\n[own_key]\nEN=Own\n");
    Write(Shipped() / "config.ini", Read(Shipped() / "config.ini") + "\n[NEW]\nX=1\n");
    const std::string out = Stage();
    EXPECT_EQ(Read(Folder() / "Dict/hart.dct"), Read(Shipped() / "Dict/hart.dct"));
    EXPECT_NE(Read(Folder() / "Dict/ZomilV30.dct").find("[own_key]"), std::string::npos);
    EXPECT_EQ(Read(Folder() / "config.ini"), userConfig);
    // One line, naming the file kept and where the new shipped one is.
    EXPECT_EQ(out, "-- Kept " + (Folder() / "config.ini").string() +
                       ": changed in the program folder, and the shipped one changed too (now " +
                       (root_ / "work/shipped/config.ini").string() + ")\n");
    EXPECT_EQ(Read(root_ / "work/shipped/config.ini"), Read(Shipped() / "config.ini"));

    // Said once: the next build keeps the user's copy quietly.
    EXPECT_EQ(Stage(), "");
    EXPECT_EQ(Read(Folder() / "config.ini"), userConfig);

    // A copy the user brought back to the shipped text follows the next
    // shipped change again.
    Write(Folder() / "config.ini", Read(Shipped() / "config.ini"));
    ASSERT_EQ(Stage(), "");
    Write(Shipped() / "config.ini", Read(Shipped() / "config.ini") + "X=2\n");
    ASSERT_EQ(Stage(), "");
    EXPECT_EQ(Read(Folder() / "config.ini"), Read(Shipped() / "config.ini"));
}

}  // namespace
