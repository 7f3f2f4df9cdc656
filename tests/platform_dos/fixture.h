// A private DOS machine in a temporary directory: C: under <tmp>/home, D: mapped to <tmp>/d,
// HOME <tmp>/user, working directory <tmp>/work. Never the real home or data directories.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/memory_drive.h"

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

// The same cases on every kind of drive: D: is the host directory <tmp>/d, or a memory drive
// mounted over it. Files are named by paths below D:'s root with '/' between names, as stored.
enum class DriveKind { Host, Memory };
std::string DriveKindName(const ::testing::TestParamInfo<DriveKind>& info);
void PrintTo(DriveKind kind, std::ostream* out);

class DriveFixture : public DosFixture, public ::testing::WithParamInterface<DriveKind> {
 protected:
  void SetUp() override;

  void Put(const std::string& path, const std::string& bytes) const;
  void MakeDir(const std::string& path) const;
  std::optional<std::string> Get(const std::string& path) const;  // none: no such file
  bool Has(const std::string& path) const;                        // file or directory
  std::string Name(const std::string& path) const;                // D:'s name of it

  std::shared_ptr<MemoryDrive> memory_;  // when the kind is Memory
};

#define QUILLDEX_ON_EVERY_DRIVE(suite)                                                       \
  INSTANTIATE_TEST_SUITE_P(                                                                  \
      Drives, suite,                                                                         \
      ::testing::Values(::dos::testing::DriveKind::Host, ::dos::testing::DriveKind::Memory), \
      ::dos::testing::DriveKindName)

}  // namespace dos::testing
