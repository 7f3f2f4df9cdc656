// A temporary drive D: (and a QUILLDEX_HOME) for runs of the sorter and the maintenance
// programs, with the checks every test of them makes: the checker on the result, and the
// result compared with the old Database through an independently computed new order.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "random_database.h"
#include "tests/support/child_process.h"

namespace tools_test {

class ToolsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path D() const { return root_ / "d"; }
  // Runs a built program in D:\ with the given arguments, keys on standard input or a script.
  test_support::ProcessRun Run(const std::string& program, const std::vector<std::string>& args,
                               const std::string& stdin_bytes = "", const std::string& script = "");
  // The environment a program of the suite sees here.
  std::map<std::string, std::string> Environment() const;
  // The names in D: (sorted), to see that nothing else was written.
  std::vector<std::string> Listing() const;
  // Problems the checker finds in the closed Database D:\<name> (empty when sound).
  std::vector<std::string> CheckProblems(const std::string& name) const;
  uint16_t InUse(const std::string& name) const;

  std::filesystem::path root_;
};

// The slots of `old_image` that the new files should hold, in their new order, checked in
// full: every entry and record byte for byte apart from the references, every chain in its
// old order, every Join naming the same record, the free list empty, InUse 32767.
void ExpectRenumbered(const Image& old_image, const Files& now, const std::vector<int>& order);

// Output lines (without their line ends).
std::vector<std::string> Lines(const std::string& out);

}  // namespace tools_test
