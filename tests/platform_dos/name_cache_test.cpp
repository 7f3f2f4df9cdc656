// The case-insensitive lookup of a host drive reads a directory's names once per change of the
// directory, and never answers from names the directory no longer has.
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/dos/host_drive.h"
#include "tests/platform_dos/fixture.h"

namespace dos::testing {
namespace {

class NameCacheTest : public DosFixture {
 protected:
  // A change of a directory is stamped with the time of the change; dating it back, as a
  // directory last changed long ago is, lets its names be kept.
  void DateBack(const std::string& relative) const {
    const timespec times[2] = {{946684800, 0}, {946684800, 0}};  // 2000-01-01
    ASSERT_EQ(utimensat(AT_FDCWD, HostFile(relative).c_str(), times, 0), 0);
  }
  int Reads() const {
    return std::static_pointer_cast<HostDrive>(dos_.DriveOn('D'))->directory_reads();
  }
};

TEST_F(NameCacheTest, ADirectoryIsReadOncePerChangeAndEveryChangeIsSeen) {
  MakeHostDir("d/data");
  WriteHostFile("d/data/Mixed.txt", "m");
  DateBack("d");
  DateBack("d/data");
  const int start = Reads();
  // "DATA" and "MIXED.TXT" are not the host's names: each lookup needs the names.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(dos_.Exists("D:\\DATA\\MIXED.TXT"));
  EXPECT_FALSE(dos_.Exists("D:\\DATA\\OTHER.TXT"));
  EXPECT_EQ(Reads() - start, 2);  // the root and "data", once each

  // Changed behind the program's back: a file made, one removed, one renamed.
  WriteHostFile("d/data/other.txt", "o");
  EXPECT_TRUE(dos_.Exists("D:\\DATA\\OTHER.TXT"));
  std::filesystem::remove(HostFile("d/data/Mixed.txt"));
  EXPECT_FALSE(dos_.Exists("D:\\DATA\\MIXED.TXT"));
  std::filesystem::rename(HostFile("d/data/other.txt"), HostFile("d/data/Renamed.txt"));
  EXPECT_FALSE(dos_.Exists("D:\\DATA\\OTHER.TXT"));
  EXPECT_TRUE(dos_.Exists("D:\\DATA\\RENAMED.TXT"));

  // A directory replaced by another of the same name is read anew, even with the same times.
  std::filesystem::rename(HostFile("d/data"), HostFile("d/old"));
  MakeHostDir("d/data");
  WriteHostFile("d/data/Fresh.txt", "f");
  DateBack("d");
  DateBack("d/data");
  EXPECT_TRUE(dos_.Exists("D:\\DATA\\FRESH.TXT"));
  EXPECT_FALSE(dos_.Exists("D:\\DATA\\RENAMED.TXT"));

  // Once it is old again its names are kept.
  const int settled = Reads();
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(dos_.Exists("D:\\DATA\\FRESH.TXT"));
  EXPECT_EQ(Reads() - settled, 0);
}

}  // namespace
}  // namespace dos::testing
