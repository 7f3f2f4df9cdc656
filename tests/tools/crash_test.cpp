// The replacement of the files cut short by a power cut: after every write and every rename
// the condensing program makes, what is on the disk is the old Database, the new one, or a
// Database that the programs refuse and report (its LookupFile claimed beside a .TFL).
#include "platform/dos/dos.h"
#include "platform/dos/fault_drive.h"
#include "store/database.h"
#include "store/reporting.h"
#include "store/values.h"
#include "tests/support/lookup_fields.h"
#include "tests/support/temp_files.h"
#include "tools/trim.h"
#include "tools_fixture.h"

namespace tools_test {
namespace {

struct NoReports : store::FailureReporter {
  void FileError(int, dos::Error) override { ++failures; }
  void Corruption() override { ++failures; }
  int failures = 0;
};

class CrashTest : public ToolsTest {
 protected:
  dos::HostEnvironment Host() const {
    dos::HostEnvironment host;
    for (const auto& [name, value] : Environment()) host.variables[name] = value;
    host.working_directory = D().string();
    return host;
  }

  // Runs the trim in a child process whose D: loses its power after the k-th write, or after
  // the r-th rename. 1 when the cut came, 0 when the run ended first.
  int TrimWithPowerCut(int after_write, int after_rename) {
    return test_support::RunInChild(
               "",
               [&]() -> int {
                 dos::Machine machine(Host());
                 auto faults = std::make_shared<dos::FaultDrive>(machine.DriveOn('D'));
                 machine.Mount('D', faults);
                 bool gone = false;
                 if (after_write > 0) faults->CutAfterWrite(after_write);
                 int renames = 0;
                 if (after_rename > 0) {
                   faults->SetHook([&](dos::IoOp op, const std::string&) -> dos::Error {
                     if (gone) return dos::kNotReady;
                     if (op == dos::IoOp::Rename && ++renames == after_rename) gone = true;
                     return dos::kOk;
                   });
                 }
                 tools::RunTrim(machine, {"D:\\TEST"});
                 return faults->cut() || gone ? 1 : 0;
               })
        .exit_code;
  }

  // Whether the database program refuses the Database (it sees it in use).
  bool DatabaseProgramRefuses() {
    dos::Machine machine(Host());
    NoReports reports;
    store::Database db;
    db.dos = &machine;
    db.reporter = &reports;
    store::SetDatabaseName(db, "D:\\", "TEST");
    const bool claimed = store::ClaimDatabase(db);
    const bool refused = claimed && db.in_use_found;
    if (claimed && !refused) {  // give the claim back as it was
      db.claim_lock.Release();
    }
    return refused;
  }

  void PutBack(const Files& files) {
    for (const char* ext : {".TFL", ".TFI", ".TFD"})
      std::filesystem::remove(D() / (std::string("TEST") + ext));
    test_support::WriteFile(D() / "TEST.QDL", files.lookup);
    test_support::WriteFile(D() / "TEST.QDI", files.index);
    test_support::WriteFile(D() / "TEST.QDD", files.data);
  }
};

TEST_F(CrashTest, EveryCutLeavesTheOldOrTheNewDatabaseOrOneThatIsRefused) {
  const Image image = RandomImage(11, {.slots = 700, .deleted_percent = 30});
  WriteImage(D(), "TEST", image);
  const Files old_files = ReadFiles(D(), "TEST");
  ASSERT_EQ(TrimWithPowerCut(0, 0), 0);
  const Files new_files = ReadFiles(D(), "TEST");
  ASSERT_NE(new_files, old_files);

  int olds = 0, news = 0, refused = 0;
  const auto check_state = [&](const std::string& where) {
    SCOPED_TRACE(where);
    const Files now = ReadFiles(D(), "TEST");
    const bool temp_lookup = std::filesystem::exists(D() / "TEST.TFL");
    if (now == new_files && !temp_lookup) {
      ++news;
      EXPECT_TRUE(CheckProblems("TEST").empty());
    } else if (now.index == old_files.index && now.data == old_files.data &&
               test_support::WithoutInUse(now.lookup) ==
                   test_support::WithoutInUse(old_files.lookup)) {
      ++olds;
      if (temp_lookup) {
        EXPECT_TRUE(DatabaseProgramRefuses());
      }
    } else {
      ++refused;
      // A mix of old and new files: claimed, beside a .TFL, and refused by every program.
      EXPECT_TRUE(temp_lookup);
      EXPECT_EQ(InUse("TEST"), 32766);
      EXPECT_TRUE(DatabaseProgramRefuses());
      for (const char* program : {"qdtrim", "qdreset"}) {
        const auto run = Run(program, {"D:\\TEST"});
        EXPECT_EQ(run.exit_code, 1) << program;
        EXPECT_NE(run.out.find("Name conflict"), std::string::npos) << run.out;
      }
    }
  };
  for (int k = 1;; ++k) {
    PutBack(old_files);
    if (TrimWithPowerCut(k, 0) == 0) break;  // the run made fewer writes than k
    check_state(testing::PrintToString(k) + "th write");
    ASSERT_LT(k, 100);
  }
  for (int r = 1; r <= 3; ++r) {
    PutBack(old_files);
    ASSERT_EQ(TrimWithPowerCut(0, r), 1);
    check_state(testing::PrintToString(r) + "th rename");
  }
  EXPECT_GT(olds, 0);
  EXPECT_GT(news, 0);     // the cut after the last rename
  EXPECT_GT(refused, 0);  // the cuts between the renames
}

}  // namespace
}  // namespace tools_test
