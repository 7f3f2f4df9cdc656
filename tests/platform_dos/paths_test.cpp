// Drives, current directories and the resolution of DOS paths to host paths.
#include <unistd.h>

#include <string>

#include "platform/dos/dos.h"
#include "tests/platform_dos/fixture.h"

namespace dos::testing {
namespace {

std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// "Z:\TMP\QD_DOS_AB12CD\<relative>" as DOS shows the host path.
std::string ZForm(const std::string& host_path) {
  std::string out = "Z:";
  for (char c : host_path) out += c == '/' ? '\\' : c;
  return Upper(out);
}

std::string HostCwd() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

using PathsTest = DosFixture;
using LookupTest = DriveFixture;  // the name lookup rules, on every kind of drive
QUILLDEX_ON_EVERY_DRIVE(LookupTest);

TEST_F(PathsTest, DriveTableMapsCDAndZOnly) {
  EXPECT_EQ(dos_.DriveRoot('C'), HostFile("home/drive_c"));
  EXPECT_EQ(dos_.DriveRoot('d'), HostFile("d"));
  EXPECT_EQ(dos_.DriveRoot('Z'), "/");
  EXPECT_FALSE(dos_.DriveExists('E'));
  EXPECT_EQ(dos_.HostPath("E:\\X", true).error, kPathNotFound);
  EXPECT_EQ(dos_.SetCurrentDrive('E'), kInvalidDrive);
  EXPECT_EQ(dos_.ChangeDirectory("E:\\"), kInvalidDrive);
  EXPECT_EQ(dos_.CurrentDirectory('E').error, kInvalidDrive);
}

TEST_F(PathsTest, DataHomeDefaultsAndEmptyMappingRemovesDrive) {
  HostEnvironment host = Host();
  host.variables.erase("QUILLDEX_HOME");
  host.variables["XDG_DATA_HOME"] = tmp_ + "/xdg";
  host.variables["QUILLDEX_DRIVE_Z"] = "";
  Rebuild(host);
  EXPECT_EQ(dos_.DriveRoot('C'), HostFile("xdg/quilldex/drive_c"));
  EXPECT_FALSE(dos_.DriveExists('Z'));
  host.variables.erase("XDG_DATA_HOME");
  Rebuild(host);
  EXPECT_EQ(dos_.DriveRoot('C'), HostFile("user/.local/share/quilldex/drive_c"));
}

TEST_F(PathsTest, StartsInWorkingDirectoryOnLongestRoot) {
  EXPECT_EQ(dos_.CurrentDrive(), 'Z');
  EXPECT_EQ(dos_.CurrentDirectory().value, ZForm(HostFile("work")));
  EXPECT_EQ(dos_.CurrentDirectory('C').value, "C:\\");
  EXPECT_EQ(dos_.CurrentDirectory('D').value, "D:\\");

  MakeHostDir("home/drive_c/Sub/Deeper");
  HostEnvironment host = Host();
  host.working_directory = HostFile("home/drive_c/Sub/Deeper");
  Rebuild(host);
  EXPECT_EQ(dos_.CurrentDrive(), 'C');
  EXPECT_EQ(dos_.CurrentDirectory().value, "C:\\SUB\\DEEPER");
  EXPECT_EQ(dos_.CurrentDirectory('Z').value, "Z:\\");
  EXPECT_EQ(dos_.HostPath("x.txt", true).value, HostFile("home/drive_c/Sub/Deeper/x.txt"));
}

TEST_P(LookupTest, ResolvesCaseInsensitivelyExactNameFirst) {
  MakeDir("Notes");
  Put("Notes/MyDb.qdl", "x");
  Put("abc", "lower");
  Put("ABC", "upper");
  Put("aBc", "mixed");
  MakeDir("\xe4\xb8\xad\xe5\x9b\xbd");  // two characters the PC set lacks: "??" in DOS
  MakeDir("Caf\xc3\xa9");               // the PC set has the e acute
  MakeDir(
      "\xce\xb2"
      "eta");  // beta: DOS writes it with the sharp s, byte 0xE1
  MakeDir(
      "\xff"
      "x");  // not UTF-8 at all
  struct Case {
    const char* dos;
    const char* name;  // below D:'s root; nullptr: error expected
    Error error;
  };
  const Case cases[] = {
      {"D:\\NOTES\\MYDB.QDL", "Notes/MyDb.qdl", kOk},
      {"d:\\notes\\mydb.qdl", "Notes/MyDb.qdl", kOk},
      {"D:\\abc", "abc", kOk},  // exact
      {"D:\\aBc", "aBc", kOk},  // exact
      {"D:\\Abc", "ABC", kOk},  // first in byte order: 'A' < 'a'
      {"D:\\NOTES\\.\\..\\NOTES\\MYDB.QDL", "Notes/MyDb.qdl", kOk},
      {"D:\\..\\..\\NOTES\\MYDB.QDL", "Notes/MyDb.qdl", kOk},  // never above the root
      {"D:\\", "", kOk},
      {"D:\\NOTES\\NONE.QDL", nullptr, kFileNotFound},
      {"D:\\NONE\\MYDB.QDL", nullptr, kPathNotFound},
      {"D:\\ABC\\X", nullptr, kPathNotFound},  // a file used as a directory
      {"D:\\CAF\x82", "Caf\xc3\xa9", kOk},     // a name the PC set can write still matches
      {"D:\\??", nullptr, kFileNotFound},      // never some other directory's lossy name
      {"D:\\\xe1"
       "ETA",
       nullptr, kFileNotFound},            // nor a look-alike's
      {"D:\\?X", nullptr, kFileNotFound},  // nor a malformed name's
  };
  for (const Case& c : cases) {
    const Result<std::string> got = dos_.HostPath(c.dos);
    EXPECT_EQ(got.error, c.error) << c.dos;
    if (c.name) {
      EXPECT_EQ(got.value, Name(c.name)) << c.dos;
    }
  }
}

TEST_P(LookupTest, CreatingKeepsTheNameAsWritten) {
  MakeDir("Notes");
  EXPECT_EQ(dos_.HostPath("D:\\NOTES\\New.Txt", true).value, Name("Notes/New.Txt"));
  EXPECT_EQ(dos_.HostPath("D:\\MISSING\\New.Txt", true).error, kPathNotFound);
  // NUL and '/' cannot be in a host name: the path is refused, nothing is cut short.
  EXPECT_EQ(dos_.HostPath(std::string("D:\\A\0B", 6), true).error, kPathNotFound);
  EXPECT_EQ(dos_.HostPath("D:\\A/B", true).error, kPathNotFound);
  EXPECT_EQ(dos_.HostPath("", true).error, kFileNotFound);
  TextFile t;
  ASSERT_EQ(t.Create(dos_, "D:\\notes\\New.Txt"), kOk);
  ASSERT_EQ(t.Close(), kOk);
  EXPECT_TRUE(Has("Notes/New.Txt"));
}

TEST_F(PathsTest, DriveRelativeAndRootRelativePaths) {
  MakeHostDir("d/Sub");
  const std::string cwd_before = HostCwd();
  ASSERT_EQ(dos_.ChangeDirectory("D:\\SUB"), kOk);
  EXPECT_EQ(dos_.CurrentDrive(), 'Z');  // CHDIR never changes the drive
  EXPECT_EQ(HostCwd(), cwd_before);     // nor, for another drive, the host directory
  EXPECT_EQ(dos_.CurrentDirectory('D').value, "D:\\SUB");
  EXPECT_EQ(dos_.HostPath("D:FILE", true).value, HostFile("d/Sub/FILE"));
  EXPECT_EQ(dos_.HostPath("D:..\\FILE", true).value, HostFile("d/FILE"));
  EXPECT_EQ(dos_.FullPath("D:file").value, "D:\\SUB\\FILE");
  EXPECT_EQ(dos_.FullPath("D:\\A\\..\\..\\b").value, "D:\\B");
  EXPECT_EQ(dos_.FullPath("Q:file").value, "Q:\\FILE");  // a drive that is not there: as written

  ASSERT_EQ(dos_.SetCurrentDrive('D'), kOk);
  EXPECT_EQ(HostCwd(), HostFile("d/Sub"));
  EXPECT_EQ(dos_.HostPath("\\X", true).value, HostFile("d/X"));
  EXPECT_EQ(dos_.FullPath("\\x\\y").value, "D:\\X\\Y");
  EXPECT_EQ(dos_.FullPath("y").value, "D:\\SUB\\Y");
}

TEST_F(PathsTest, ChangeDirectoryOfCurrentDriveMovesHostDirectory) {
  MakeHostDir("work/Inner");
  WriteHostFile("work/file", "");
  ASSERT_EQ(dos_.ChangeDirectory("inner"), kOk);
  EXPECT_EQ(HostCwd(), HostFile("work/Inner"));
  EXPECT_EQ(dos_.CurrentDirectory().value, ZForm(HostFile("work/INNER")));
  ASSERT_EQ(dos_.ChangeDirectory(".."), kOk);
  EXPECT_EQ(HostCwd(), HostFile("work"));
  EXPECT_EQ(dos_.ChangeDirectory("missing"), kPathNotFound);
  EXPECT_EQ(dos_.ChangeDirectory("file"), kPathNotFound);
  EXPECT_EQ(dos_.ChangeDirectory("missing\\deeper"), kPathNotFound);
  EXPECT_EQ(HostCwd(), HostFile("work"));
}

TEST_F(PathsTest, DosFormOfHostPathsIsUpperCasedOnLongestRoot) {
  EXPECT_EQ(dos_.DosPathOfHost("/tmp/Notes").value, "Z:\\TMP\\NOTES");
  EXPECT_EQ(dos_.DosPathOfHost("/").value, "Z:\\");
  EXPECT_EQ(dos_.DosPathOfHost(HostFile("home/drive_c/Qd/x.qdl")).value, "C:\\QD\\X.QDL");
  EXPECT_EQ(dos_.DosPathOfHost(HostFile("d")).value, "D:\\");
  EXPECT_EQ(dos_.DosPathOfHost(HostFile("dd/x")).value, ZForm(HostFile("dd/x")));  // not D:
  EXPECT_EQ(dos_.DosPathOfHost("sub/../x").value, ZForm(HostFile("work/x")));
}

TEST_F(PathsTest, HostPathArgumentsBecomeDosPaths) {
  struct Case {
    std::string argument, expected;
  };
  const Case cases[] = {
      {"~/notes/mydb", ZForm(HostFile("user/notes/mydb"))},
      {"./mydb", ZForm(HostFile("work/mydb"))},
      {"../d/Mydb", "D:\\MYDB"},
      {"sub/mydb", ZForm(HostFile("work/sub/mydb"))},
      {"/tmp/", "Z:\\TMP\\"},
      {"/A:5-20", "/A:5-20"},
      {"/ALL", "/ALL"},
      {"/D", "/D"},
      {"MYDB", "MYDB"},
      {"C:\\QD\\MYDB", "C:\\QD\\MYDB"},
      {"~", "~"},
  };
  for (const Case& c : cases) EXPECT_EQ(dos_.ArgumentToDos(c.argument), c.expected) << c.argument;
}

TEST_F(PathsTest, DosArgumentsAreInThePcCharacterSet) {
  struct Case {
    std::string argument, expected;
  };
  const Case cases[] = {
      {"Caf\xc3\xa9", "Caf\x82"},                                       // plain text: converted
      {"~/caf\xc3\xa9/db", ZForm(HostFile("user")) + "\\CAF\x82\\DB"},  // a host path: DOS form
      {"/A:5-20", "/A:5-20"},
      {"\xe2\x82\xac", "?"},  // not in the PC set
  };
  for (const Case& c : cases) EXPECT_EQ(dos_.DosArgument(c.argument), c.expected) << c.argument;
  // ArgumentToDos gives a host path's DOS form in CP437 and everything else as it came.
  EXPECT_EQ(dos_.ArgumentToDos("~/caf\xc3\xa9"), ZForm(HostFile("user")) + "\\CAF\x82");
  EXPECT_EQ(dos_.ArgumentToDos("Caf\xc3\xa9"), "Caf\xc3\xa9");
}

}  // namespace
}  // namespace dos::testing
