// The real launcher with the real qdmain: the longest Database names across a DOS shell, a
// second launcher started from the first one's DOS shell, and parameters that are neither
// "/A" nor "/D".
#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

constexpr char kInvalidName[] = "\nInvalid drive, path, or filename - Cannot open database\n";

// Two records added, the DOS shell, and back in QDMain: the snapshots before and after it.
constexpr char kShellRoundTrip[] =
    "key A\nkey A\nsnap before\nkey O\nkey O\nsnap after\nkey Esc\nkey X\n";

// How many times the trace shows QDMain started with this DBasName.
int QdMainStarts(const std::string& trace, const std::string& dbas_name) {
  const std::string start = "QDMain.Exe " + dbas_name + " ";
  int count = 0;
  for (std::size_t at = trace.find(start); at != std::string::npos;
       at = trace.find(start, at + 1)) {
    ++count;
  }
  return count;
}

class LauncherE2e : public E2eTest {
 protected:
  // The Database closed with its two records, its hand-off files gone.
  void ExpectClosedWithTwoRecords(const std::string& dbas_name, const std::string& host_dir) {
    const store::LoadedDatabase db = LoadDatabase(dbas_name);
    ASSERT_TRUE(db.readable) << dbas_name << ": " << db.error;
    EXPECT_EQ(db.image.data.size(), 2u) << dbas_name;
    ASSERT_TRUE(db.image.lookup.has_value()) << dbas_name;
    EXPECT_EQ(db.image.lookup->in_use, 32767) << dbas_name;
    const std::string name = dbas_name.substr(dbas_name.rfind('\\') + 1);
    EXPECT_FALSE(Exists(host_dir + "/" + name + ".TMP")) << dbas_name;
    EXPECT_FALSE(Exists(host_dir + "/" + name + ".THL")) << dbas_name;
    EXPECT_FALSE(Exists("home/drive_c/QUILLDEX.$$$")) << dbas_name;
  }
};

// The longest names QDMain takes (a directory of 79 characters and a name of 8) come back
// whole from the TransientFile: cut to 79 they named the directory alone (a new QUILLDEX) or
// a shorter name.
TEST_F(LauncherE2e, LongestDbasNameComesBackAfterTheDosShell) {
  WriteStub("d/COMSTUB.COM", "echo \"COMSPEC [$*]\" >> \"$STUB_LOG\"\n");
  env_["COMSPEC"] = "D:\\COMSTUB.COM";
  env_["STUB_LOG"] = (root_ / "stub.log").string();
  std::string host_dir = "d";
  for (int level = 1; level <= 8; ++level) host_dir += "/LEVEL00" + std::to_string(level);
  fs::create_directories(root_ / host_dir / "ABC");
  const std::string dir75 =
      "D:\\LEVEL001\\LEVEL002\\LEVEL003\\LEVEL004\\LEVEL005\\LEVEL006\\"
      "LEVEL007\\LEVEL008\\";
  ASSERT_EQ(dir75.size(), 75u);
  const struct {
    std::string dbas_name, host_dir;
  } cases[] = {
      {dir75 + "ABC\\LONGNAME", host_dir + "/ABC"},  // 79 + 8
      {dir75 + "CUTSHORT", host_dir},                // 75 + 8
  };
  for (const auto& c : cases) {
    for (const char* file : {"stub.log", "trace", "snaps/before.png", "snaps/after.png"}) {
      fs::remove(root_ / file);
    }
    const ProcessRun run = Run("quilldex", {c.dbas_name}, kShellRoundTrip);
    EXPECT_EQ(run.exit_code, 0) << c.dbas_name;
    EXPECT_EQ(Read("stub.log"), "COMSPEC []\n") << c.dbas_name;
    EXPECT_EQ(QdMainStarts(Read("trace"), c.dbas_name), 2) << c.dbas_name;
    ExpectSameListAroundTheShell();
    ExpectClosedWithTwoRecords(c.dbas_name, c.host_dir);
    // No other Database was made beside it.
    for (const auto& entry : fs::directory_iterator(root_ / c.host_dir)) {
      if (entry.path().extension() == ".QDL") {
        EXPECT_EQ(c.dbas_name.substr(c.dbas_name.rfind('\\') + 1) + ".QDL",
                  entry.path().filename().string());
      }
    }
  }
}

// A second launcher started from the DOS shell of the first refuses at once, leaving the
// first one's state and list files where they are; the first comes back to its own Database
// and list.
TEST_F(LauncherE2e, SecondLauncherFromTheDosShellIsRefused) {
  WriteStub("d/COMSTUB.COM",
            "\"$SECOND\" 'D:\\TEST'\n"
            "echo \"second ended with $?\" >> \"$STUB_LOG\"\n"
            "for f in TEST.TMP TEST.THL; do [ -f \"$f\" ] && echo \"$f kept\" >> \"$STUB_LOG\"; "
            "done\n");
  env_["COMSPEC"] = "D:\\COMSTUB.COM";
  env_["STUB_LOG"] = (root_ / "stub.log").string();
  env_["SECOND"] = test_support::ProgramPath("quilldex");
  const ProcessRun run = Run("quilldex", {"D:\\TEST"}, kShellRoundTrip);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.out.find("Type EXIT to return to QuillDex .....\n"
                         "QuillDex is already running - type EXIT to return to it\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(Read("stub.log"), "second ended with 2\nTEST.TMP kept\nTEST.THL kept\n");
  const std::string trace = Read("trace");
  EXPECT_EQ(QdMainStarts(trace, "D:\\TEST"), 2);
  EXPECT_NE(trace.find("EXIT 2\n"), std::string::npos);
  ExpectSameListAroundTheShell();
  ExpectClosedWithTwoRecords("D:\\TEST", "d");
}

// "/A..." and "/D..." are options; anything else is a DBasName, made a full path, and "/X"
// is no DOS name: QDMain refuses it before it opens anything. A host path is still a host
// path.
TEST_F(LauncherE2e, ParametersOtherThanOptionsAreDatabaseNames) {
  fs::create_directories(root_ / "d/SUB");
  const struct {
    std::vector<std::string> args;
    std::string passed;  // QDMain's command line up to its launch stamp
    std::string out;
  } cases[] = {
      {{"/X"}, "D:\\/X   L@", kInvalidName + std::string("D:\\/X\n")},
      {{"/x", "/a:5-9", "/d"}, "D:\\/X /A:5-9 /D L@", kInvalidName + std::string("D:\\/X\n")},
      {{(root_ / "d/SUB/mydb").string(), "/D"}, "D:\\SUB\\MYDB  /D L@", ""},
  };
  for (const auto& c : cases) {
    const std::string what = ::testing::PrintToString(c.args);
    fs::remove(root_ / "trace");
    // No keys: a QDMain that opened a Database waits for one and ends with it still there.
    const ProcessRun run = Run("quilldex", c.args, "");
    EXPECT_EQ(run.exit_code, 0) << what;
    EXPECT_EQ(run.out, c.out) << what;
    EXPECT_NE(Read("trace").find("QDMain.Exe " + c.passed), std::string::npos) << what;
    EXPECT_FALSE(Exists("d/QUILLDEX.QDL")) << what;
  }
  EXPECT_TRUE(Exists("d/SUB/MYDB.QDL"));
}

}  // namespace
}  // namespace e2e
