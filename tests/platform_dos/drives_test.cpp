// The drive table of a Machine: drives mounted by tests beside the host directories, and what
// a drive that is no host directory cannot do.
#include <unistd.h>

#include "platform/dos/dos.h"
#include "platform/dos/memory_drive.h"
#include "tests/platform_dos/fixture.h"

namespace dos::testing {
namespace {

// Gives an empty string when the host can't tell the directory.
std::string HostCwd() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

using DrivesTest = DosFixture;

TEST_F(DrivesTest, MountedMemoryDriveIsALetterOfItsOwn) {
  // The test keeps its own pointer to the drive, so it can look at the contents without going
  // through a Machine.
  auto memory = std::make_shared<MemoryDrive>();
  dos_.Mount('m', memory);
  EXPECT_TRUE(dos_.DriveExists('M'));
  EXPECT_EQ(dos_.DriveOn('M'), memory);
  EXPECT_EQ(dos_.DriveRoot('M'), std::nullopt);
  EXPECT_EQ(dos_.CurrentDirectory('M').value, "M:\\");
  TextFile t;
  ASSERT_EQ(t.Create(dos_, "M:\\NOTE.TXT"), kOk);
  ASSERT_EQ(t.WriteLine("in memory"), kOk);
  ASSERT_EQ(t.Close(), kOk);
  EXPECT_EQ(memory->FileContents("NOTE.TXT"), "in memory\r\n");
  // A rename across drives is refused, not turned into a copy, so nothing may appear on D:.
  EXPECT_EQ(dos_.Rename("M:\\NOTE.TXT", "D:\\NOTE.TXT"), kNotSameDevice);
  EXPECT_FALSE(HostExists("d/NOTE.TXT"));
  // Host paths never map onto it.
  EXPECT_EQ(dos_.DosPathOfHost(HostFile("d/X")).value, "D:\\X");

  // Two machines over one memory drive see the same files.
  Machine other(Host());
  // The files belong to the drive and not to the Machine. The lower-case name also shows that
  // lookup ignores case.
  other.Mount('M', memory);
  EXPECT_TRUE(other.Exists("M:\\note.txt"));

  dos_.Unmount('M');
  EXPECT_FALSE(dos_.DriveExists('M'));
  EXPECT_EQ(dos_.CurrentDirectory('M').error, kInvalidDrive);
  EXPECT_FALSE(dos_.Exists("M:\\NOTE.TXT"));
}

TEST_F(DrivesTest, NothingRunsFromOrWhileOnADriveThatIsNoHostDirectory) {
  auto memory = std::make_shared<MemoryDrive>();
  memory->PutFile("BIN/PROG.EXE", "#!/bin/sh\n");
  dos_.Mount('M', memory);
  // The file is there but has no host path to start it from. A missing one is still told apart, as
  // kFileNotFound.
  EXPECT_EQ(dos_.Run("M:\\BIN\\PROG.EXE", "").error, kAccessDenied);
  EXPECT_EQ(dos_.Run("M:\\BIN\\NONE.EXE", "").error, kFileNotFound);

  const std::string cwd = HostCwd();
  ASSERT_EQ(dos_.ChangeDirectory("M:\\BIN"), kOk);
  ASSERT_EQ(dos_.SetCurrentDrive('M'), kOk);
  EXPECT_EQ(HostCwd(), cwd);  // the host keeps its working directory
  EXPECT_EQ(dos_.CurrentDirectory().value, "M:\\BIN");
  EXPECT_TRUE(dos_.Exists("PROG.EXE"));
  // The program itself is on a host drive and could run, but a child needs a host working
  // directory and M: has none. The same command succeeds below once Z: is current.
  EXPECT_EQ(dos_.Run("Z:\\BIN\\SH", "-c true").error, kPathNotFound);  // no place to start in
  EXPECT_EQ(dos_.RunHostWithInput({"/bin/sh", "-c", "true"}, "").error, kPathNotFound);
  ASSERT_EQ(dos_.SetCurrentDrive('Z'), kOk);
  EXPECT_EQ(dos_.Run("Z:\\BIN\\SH", "-c true").exit_code, 0);

  dos_.Mount('C', memory);
  // The prefix consists of host links on C:, which a memory drive can't hold. The refusal must
  // come before anything is made there.
  EXPECT_EQ(dos_.SetUpPrefix(tmp_ + "/bin", tmp_ + "/data"), kAccessDenied);
  EXPECT_FALSE(memory->Contains("QUILLDEX"));
}

TEST_F(DrivesTest, MachineOfGivenDrivesOnly) {
  auto memory = std::make_shared<MemoryDrive>();
  // A given list replaces the usual drives, so there is no C: or Z:. The letter is taken in either
  // case, and "\\DATA" below resolves on M:, the current drive.
  Machine machine(Host(), {{'m', memory}});
  EXPECT_EQ(machine.CurrentDrive(), 'M');
  EXPECT_FALSE(machine.DriveExists('C'));
  EXPECT_FALSE(machine.DriveExists('Z'));
  EXPECT_EQ(machine.MakeDirectory("\\DATA"), kOk);
  EXPECT_TRUE(memory->Contains("DATA"));
  EXPECT_EQ(machine.FreeSpace().value, MemoryDrive::kDefaultCapacityBytes);
}

TEST_F(DrivesTest, MountingOverADriveKeepsItsDirectoryWhereTheNewDriveHasIt) {
  MakeHostDir("d/Sub");
  ASSERT_EQ(dos_.ChangeDirectory("D:\\SUB"), kOk);
  // SUB exists on the drive being mounted, so the current directory survives. The empty memory
  // drive mounted next has no SUB, so D: falls back to its root.
  dos_.Mount('D', dos_.DriveOn('D'));  // a layer over it would do the same
  EXPECT_EQ(dos_.CurrentDirectory('D').value, "D:\\SUB");
  dos_.Mount('D', std::make_shared<MemoryDrive>());
  EXPECT_EQ(dos_.CurrentDirectory('D').value, "D:\\");
}

// Of 6 bytes the first write takes 4. The second finds room for 2 of its 4, stores them and
// reports kDiskWrite, leaving 0 free. Truncating at position 0 gives all 6 back.
TEST(MemoryDriveCapacity, AWriteThatDoesNotFitTakesWhatFits) {
  auto memory = std::make_shared<MemoryDrive>(6);
  Machine machine(HostEnvironment{{}, "/"}, {{'M', memory}});
  File f;
  ASSERT_EQ(f.Create(machine, "M:\\X.BIN", 4), kOk);
  EXPECT_EQ(f.Write(std::vector<uint8_t>(4, 1)), kOk);
  EXPECT_EQ(f.Write(std::vector<uint8_t>(4, 2)), kDiskWrite);
  EXPECT_EQ(machine.FreeSpace('M').value, 0u);
  ASSERT_EQ(f.Seek(0), kOk);
  ASSERT_EQ(f.Truncate(), kOk);
  EXPECT_EQ(machine.FreeSpace('M').value, 6u);
  EXPECT_EQ(memory->FileContents("X.BIN"), "");
}

}  // namespace
}  // namespace dos::testing
