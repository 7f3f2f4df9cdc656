// A private DOS machine in a temporary directory: C: under <tmp>/home, D: mapped to <tmp>/d,
// HOME <tmp>/user, working directory <tmp>/work. Never the real home or data directories.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/dos/dos.h"

namespace dos::testing {

class DosFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The environment the machine is built from; tests may change it before Rebuild().
  HostEnvironment Host() const;
  void Rebuild(HostEnvironment host);

  // Host helpers (host paths relative to tmp_).
  std::string HostFile(const std::string& relative) const { return tmp_ + "/" + relative; }
  void WriteHostFile(const std::string& relative, const std::string& bytes) const;
  std::string ReadHostFile(const std::string& relative) const;
  void MakeHostDir(const std::string& relative) const;
  bool HostExists(const std::string& relative) const;

  std::string tmp_;
  std::string start_dir_;
  Machine dos_{HostEnvironment{}};
};

}  // namespace dos::testing
