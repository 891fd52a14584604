// A fresh folder per test under the test output folder (or /tmp), removed
// when the test passes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Gives a test its own folder: the constructor empties and recreates a path made from the running
// test's name, the helpers work on paths relative to it, and the destructor keeps the folder when
// the test has failed.
class TempDir {
public:
    TempDir() {
        const char* base = std::getenv("MARBOLT_TEST_OUTPUT");
        std::filesystem::path root = base && *base ? base : std::filesystem::temp_directory_path().string();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "tmp";
        path_ = root / "platform" / name;
        // A failed run leaves its folder behind under the same name, so old files are cleared
        // first; a second TempDir in one test would empty the first one's folder.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        if (!::testing::Test::HasFailure()) std::filesystem::remove_all(path_);
    }
    std::string Path(const std::string& rel = "") const { return (path_ / rel).string(); }

    void Write(const std::string& rel, const std::string& bytes) const {
        std::filesystem::create_directories((path_ / rel).parent_path());
        std::ofstream(path_ / rel, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& rel) const {
        std::ifstream in(path_ / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path path_;
};
