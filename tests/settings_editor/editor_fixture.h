// A DOS machine for the settings editor's tests: D: is a temporary directory holding the
// settings file D:\QUILLDEX.INI, read and written on the host as bytes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/dos/dos.h"
#include "tests/support/temp_files.h"

namespace qdini_test {

inline constexpr char kIni[] = "D:\\QUILLDEX.INI";

class EditorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string leaf = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : leaf) {
      if (c == '/') c = '_';
    }
    root_ = test_support::MakeTempDir("qdini", leaf);
    std::filesystem::create_directories(root_ / "home");
    std::filesystem::create_directories(root_ / "d");
    dos::HostEnvironment host;
    host.variables["QUILLDEX_HOME"] = (root_ / "home").string();
    host.variables["QUILLDEX_DRIVE_D"] = (root_ / "d").string();
    host.working_directory = (root_ / "d").string();
    dos_ = std::make_unique<dos::Machine>(host);
  }
  void TearDown() override {
    dos_.reset();
    std::filesystem::remove_all(root_);
  }

  void WriteIni(const std::string& bytes) {
    test_support::WriteFile(root_ / "d" / "QUILLDEX.INI", bytes);
  }
  std::string ReadIni() const { return test_support::ReadFile(root_ / "d" / "QUILLDEX.INI"); }
  bool HasWorkFile() const { return std::filesystem::exists(root_ / "d" / "QUILLDEX.IN$"); }

  std::filesystem::path root_;
  std::unique_ptr<dos::Machine> dos_;
};

// The file as lines joined by CR LF, each ended by one.
inline std::string FileOf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
}

}  // namespace qdini_test
