// A small DOS machine in a temporary directory: C: is <tmp>/drive_c (current directory
// C:\QUILLDEX), D: is <tmp>/d, the clock is fixed, and nothing of the real home is touched.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "platform/dos/dos.h"

namespace config_test {

// Tests place files through host paths with C() and D() and then ask the machine about them by DOS
// path.
class DosFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "qdconfig-XXXXXX").string();
    // mkdtemp replaces the Xs in place, so pattern holds the real directory name afterwards. A
    // failure leaves SetUp here, before a machine is built.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ / "drive_c" / "QUILLDEX");
    std::filesystem::create_directories(root_ / "d");
    MakeMachine({});
  }
  void TearDown() override {
    // The machine goes first, while the directories it was built on still exist.
    machine_.reset();
    // With an error code, remove_all reports a failed cleanup there instead of throwing out of
    // TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // (Re)builds the machine with extra host variables (QUILLDEX_PATH, ...).
  void MakeMachine(std::map<std::string, std::string> extra) {
    dos::HostEnvironment host;
    host.variables = {{"QUILLDEX_HOME", root_.string()},
                      {"QUILLDEX_DRIVE_D", (root_ / "d").string()},
                      {"QUILLDEX_CLOCK", "2024-03-05T09:07:30"},
                      {"PATH", "/nonexistent-qd-bin"}};
    // Extras replace defaults of the same name, so a test can set another QUILLDEX_CLOCK.
    for (auto& [name, value] : extra) host.variables[name] = value;
    host.working_directory = (root_ / "drive_c" / "QUILLDEX").string();
    // Destroys the previous machine, so a reference taken from dos() earlier is no longer valid;
    // files under root_ stay.
    machine_ = std::make_unique<dos::Machine>(std::move(host));
  }

  dos::Machine& dos() { return *machine_; }
  // Takes a host path with forward slashes and no leading one, since an absolute operand would
  // replace the root.
  std::filesystem::path C(const std::string& relative) const {
    return root_ / "drive_c" / relative;
  }
  std::filesystem::path D(const std::string& relative) const { return root_ / "d" / relative; }

  static void WriteHostFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string ReadHostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  std::filesystem::path root_;
  std::unique_ptr<dos::Machine> machine_;
};

}  // namespace config_test
