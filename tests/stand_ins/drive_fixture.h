// A private C: drive in a temporary directory for runs of the stand-in programs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_files.h"

namespace stand_ins_test {

// Gives each test its own temporary tree, whose home/drive_c stands for drive C:, and deletes it
// all afterwards. Tests lay out files with Write, start a program with Run, which passes the
// tree's home in QUILLDEX_HOME, and check the outcome with Read. A subclass with its own SetUp
// must call this one before using the paths, which are empty until then.
class DriveFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = test_support::MakeTempDir("stand_ins_test", info->name());
    drive_c_ = root_ / "home" / "drive_c";
    // Run starts programs here by default, so it must exist even when a test writes no file.
    std::filesystem::create_directories(drive_c_ / "WORK");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  void Write(const std::string& path, const std::string& bytes) {
    // Paths must be relative: joining one that starts with a slash would drop drive_c_.
    const std::filesystem::path host = drive_c_ / path;
    std::filesystem::create_directories(host.parent_path());
    // The unnamed stream closes at the end of this statement, so a program run next sees the
    // bytes.
    std::ofstream(host, std::ios::binary) << bytes;
  }
  std::optional<std::string> Read(const std::string& path) const {
    std::ifstream in(drive_c_ / path, std::ios::binary);
    // A missing file gives nullopt but an empty one "", so tests can tell them apart.
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string Host(const std::string& path) const { return (drive_c_ / path).string(); }

  // Runs a program of build/bin in C:\WORK (or the host directory cwd).
  test_support::ProcessRun Run(const std::string& program, const std::vector<std::string>& args,
                               std::map<std::string, std::string> env = {},
                               const std::string& cwd = "") {
    // emplace keeps an entry already present, so a test's own value wins over these defaults.
    env.emplace("QUILLDEX_HOME", (root_ / "home").string());
    env.emplace("QUILLDEX_CLOCK", "1994-03-05T10:20:30");
    return test_support::RunProgram(test_support::ProgramPath(program), args,
                                    {.cwd = cwd.empty() ? Host("WORK") : cwd, .env = env});
  }

  std::filesystem::path root_, drive_c_;
};

}  // namespace stand_ins_test
