// The File menu run in-process on a headless screen: Next with its entries and fallbacks, Erase,
// the ItemList after another Database is opened, the backup directory checks, plain copies
// through a recording command interpreter, a copy that fails, and the compressed backup's
// hand-off.
#include "shell/file_menu.h"

#include <gtest/gtest.h>

#include <array>

#include "shell/backup.h"
#include "shell/hand_off.h"
#include "shell/state_file.h"
#include "store/chains.h"
#include "store/check.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/child_process.h"

namespace shelltest {
namespace {

constexpr char kLaunch[] = "L@1995122114302500";

struct NoDialog : store::OpenFailureDialog {
  store::OpenFailureAnswer AskOpenFailure() override { return store::OpenFailureAnswer::kCancel; }
};
struct NoReports : store::FailureReporter {
  void FileError(int, dos::Error) override { ADD_FAILURE() << "store failure"; }
  void Corruption() override { ADD_FAILURE() << "corruption"; }
};

class FileMenuTest : public ShellTest {
 protected:
  // Builds the closed Database directory + name with `count` undated records.
  void MakeDatabase(const std::string& directory, const std::string& name, int count) {
    NoReports reports;
    NoDialog dialog;
    store::Database db;
    db.dos = machine_.get();
    db.reporter = &reports;
    store::SetDatabaseName(db, directory, name);
    ASSERT_TRUE(store::OpenDatabase(db, dialog));
    auto list = std::make_unique<session::ItemList>();
    for (int i = 0; i < count; ++i) {
      db.current = store::BlankRecord();
      db.current.index.key.Set(std::string(1, static_cast<char>('A' + i)));
      ASSERT_TRUE(store::AddRecord(db, db.current, *list).has_value());
    }
    ASSERT_TRUE(store::CloseDatabase(db));
  }
  // Runs QDMain on D:\WORK\TEST with the real File menu plugged in.
  int RunMenu(std::vector<std::string> params) {
    app_->screens.file_menu = std::make_unique<shell::FileMenu>(*app_);
    params.push_back(kLaunch);
    return Run(params);
  }
  void Keys(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      const std::optional<input::Key> key = input::KeyFromName(name);
      ASSERT_TRUE(key.has_value()) << name;
      device_->Key(*key);
    }
  }
  void Type(const std::string& text) {
    for (char c : text) device_->Char(c);
  }
  std::string OpenDatabase() const { return app_->db.directory + app_->db.name; }
  std::vector<int16_t> Items() const {
    std::vector<int16_t> slots;
    for (int k = 1; k <= app_->list->count; ++k) slots.push_back(app_->list->Entry(k));
    return slots;
  }
  // The command interpreter: a script that logs its command tail and fails its COPY lines
  // with exit_code_of_copies.
  void RecordingCommandInterpreter(int exit_code_of_copies) {
    WriteHost("d/STUB.COM",
              "#!/bin/sh\necho \"[$*]\" >> \"$STUB_LOG\"\ncase \"$2\" in copy) exit " +
                  std::to_string(exit_code_of_copies) + ";; esac\nexit 0\n");
    fs::permissions(Host("d/STUB.COM"), fs::perms::owner_all);
    machine_->SetEnv("COMSPEC", "D:\\STUB.COM");
    machine_->SetEnv("STUB_LOG", Host("stub.log").string());
  }
  // An archiver the program finds along its PATH.
  void ArchiverOnPath() {
    fs::create_directories(Host("home/drive_c/QUILLDEX"));
    WriteHost("home/drive_c/QUILLDEX/PKZIP.EXE", "#!/bin/sh\nexit 0\n");
  }
  // The open Database's files agree with its look-up table.
  void ExpectConsistent(const char* what) {
    const store::DatabaseCheck check = store::CheckOpenDatabase(app_->db);
    EXPECT_TRUE(check.readable && check.report.sound()) << what;
  }
};

TEST_F(FileMenuTest, NextOpensTheEnteredDatabaseOrFallsBackToQuilldex) {
  const struct {
    const char* name;
    std::string entry;  // "" for Esc in the name field
    std::string opened;
    int beeps_more;  // the "CANNOT OPEN THAT FILE" beep
  } cases[] = {
      {"esc", "", "D:\\WORK\\QUILLDEX", 0},
      {"extension dropped", "mydata.txt", "D:\\WORK\\MYDATA", 0},
      {"another directory", "..\\OTHER\\DB", "D:\\OTHER\\DB", 0},
      {"name DOS does not allow", "BAD|NAME", "D:\\WORK\\QUILLDEX", 1},
      {"directory that does not exist", "D:\\NOWHERE\\X", "D:\\WORK\\QUILLDEX", 1},
  };
  for (const auto& c : cases) {
    Reset();
    fs::create_directories(Host("d/OTHER"));
    MakeDatabase("D:\\WORK\\", "TEST", 2);
    Keys({"F", "N"});
    if (c.entry.empty()) {
      Keys({"Esc"});
    } else {
      Type(c.entry);
      Keys({"Enter"});
      // Only Esc or Cancel leaves the message; other keys are passed over.
      if (c.beeps_more > 0) Keys({"x", "Enter", "Esc"});
    }
    int beeps_at_message = 0;
    device_->on_beep = [&] { ++beeps_at_message; };
    EXPECT_EQ(RunMenu({"TEST", "/A"}), kInputUsedUp) << c.name;
    EXPECT_EQ(OpenDatabase(), c.opened) << c.name;
    EXPECT_TRUE(app_->db.open) << c.name;
    EXPECT_EQ(beeps_at_message, c.beeps_more) << c.name;
    EXPECT_EQ(machine_->CurrentDirectory().value, "D:\\WORK") << c.name;
    // The Database left behind was closed properly.
    EXPECT_EQ(test_support::InUseOf(ReadHost("d/WORK/TEST.QDL")), store::kNone) << c.name;
    ExpectConsistent(c.name);
  }
}

TEST_F(FileMenuTest, AnotherDatabaseNeverKeepsTheOldList) {
  // Autoget off: the list of TEST's slots is emptied. Autoget on: with nothing dated today it
  // takes every record of the new Database, not the old list.
  const struct {
    const char* name;
    std::vector<std::string> params;
    std::vector<int16_t> after;
  } cases[] = {
      {"autoget off", {"TEST", "/ALL"}, {}},
      {"autoget on", {"TEST"}, {0, 1}},
  };
  for (const auto& c : cases) {
    Reset();
    MakeDatabase("D:\\WORK\\", "TEST", 3);
    MakeDatabase("D:\\WORK\\", "TWO", 2);
    Keys({"F", "N"});
    Type("TWO");
    Keys({"Enter"});
    EXPECT_EQ(RunMenu(c.params), kInputUsedUp) << c.name;
    EXPECT_EQ(OpenDatabase(), "D:\\WORK\\TWO") << c.name;
    EXPECT_EQ(Items(), c.after) << c.name;
    EXPECT_EQ(app_->list->current, c.after.empty() ? 0 : 1) << c.name;
    EXPECT_EQ(app_->list->retrace_depth, 0) << c.name;
    EXPECT_FALSE(app_->db.modified) << c.name;
  }
}

TEST_F(FileMenuTest, EraseRemovesTheDatabaseOnlyAfterYes) {
  for (const char* answer : {"Y", "N", "Esc"}) {
    Reset();
    MakeDatabase("D:\\WORK\\", "TEST", 2);
    Keys({"F", "E", answer});
    EXPECT_EQ(RunMenu({"TEST", "/ALL"}), kInputUsedUp) << answer;
    const bool erased = std::string(answer) == "Y";
    for (const char* file : {"d/WORK/TEST.QDL", "d/WORK/TEST.QDI", "d/WORK/TEST.QDD"}) {
      EXPECT_EQ(fs::exists(Host(file)), !erased) << answer << " " << file;
    }
    EXPECT_EQ(OpenDatabase(), erased ? "D:\\WORK\\QUILLDEX" : "D:\\WORK\\TEST") << answer;
    EXPECT_EQ(app_->list->count, erased ? 0 : 2) << answer;
  }
}

TEST_F(FileMenuTest, BackupDirectoryMustExistAndDifferFromTheDatabases) {
  MakeDatabase("D:\\WORK\\", "TEST", 1);
  RecordingCommandInterpreter(0);
  fs::create_directories(Host("d/BACK"));
  int beeps = 0;
  Keys({"F", "B", "Home", "Ctrl-Y"});
  Type("D:\\NOWHERE");
  Keys({"Enter", "Home", "Ctrl-Y"});
  Type("d:\\work\\");
  Keys({"Enter", "Home", "Ctrl-Y"});
  Type("..\\WORK\\.");
  Keys({"Enter", "Esc"});
  device_->on_beep = [&] { ++beeps; };
  EXPECT_EQ(RunMenu({"TEST", "/A"}), kInputUsedUp);
  EXPECT_EQ(beeps, 3);  // INVALID DIRECTORY, THE SAME DIRECTORY twice
  EXPECT_FALSE(fs::exists(Host("stub.log")));
  EXPECT_TRUE(app_->db.open);
  EXPECT_EQ(machine_->CurrentDirectory().value, "D:\\WORK");
}

TEST_F(FileMenuTest, EmptyDatabaseIsNotBackedUp) {
  MakeDatabase("D:\\WORK\\", "TEST", 0);
  RecordingCommandInterpreter(0);
  int beeps = 0;
  Keys({"F", "B"});
  device_->on_beep = [&] { ++beeps; };
  EXPECT_EQ(RunMenu({"TEST", "/A"}), kInputUsedUp);
  EXPECT_EQ(beeps, 1);
  EXPECT_FALSE(fs::exists(Host("stub.log")));
}

TEST_F(FileMenuTest, PlainBackupRunsFiveCommandLinesInOrderAndReopens) {
  MakeDatabase("D:\\WORK\\", "TEST", 2);
  RecordingCommandInterpreter(0);
  fs::create_directories(Host("d/BACK"));
  Keys({"F", "B", "Home", "Ctrl-Y"});
  Type("d:\\back\\");
  Keys({"Enter", "Y"});
  EXPECT_EQ(RunMenu({"TEST", "/A"}), kInputUsedUp);
  EXPECT_EQ(ReadHost("stub.log"),
            "[/C echo Copying to backup directory ..........]\n"
            "[/C copy D:\\WORK\\TEST.QDI D:\\BACK\\TEST.QDI]\n"
            "[/C copy D:\\WORK\\TEST.QDD D:\\BACK\\TEST.QDD]\n"
            "[/C copy D:\\WORK\\TEST.QDL D:\\BACK\\TEST.QDL]\n"
            "[/C pause]\n");
  // Kept for the run (and so for the state file of a hand-off).
  EXPECT_EQ(app_->carried.backup_path, "D:\\BACK\\");
  EXPECT_EQ(shell::CaptureState(*app_).backup_path.Get(), "D:\\BACK\\");
  EXPECT_TRUE(app_->db.open);
  EXPECT_FALSE(app_->db.modified);
  EXPECT_EQ(test_support::InUseOf(ReadHost("d/WORK/TEST.QDL")), store::kInUse);
  ExpectConsistent("reopened");
}

TEST_F(FileMenuTest, FailedCopyIsReportedAndTheDatabaseReopenedUntouched) {
  MakeDatabase("D:\\WORK\\", "TEST", 2);
  const std::string index = ReadHost("d/WORK/TEST.QDI"), data = ReadHost("d/WORK/TEST.QDD");
  RecordingCommandInterpreter(101);  // as the interpreter ends when its COPY finds the disk full
  fs::create_directories(Host("d/BACK"));
  Keys({"F", "B", "Home", "Ctrl-Y"});
  Type("D:\\BACK");
  Keys({"Enter", "Y", "Enter"});  // the last key answers the report
  int beeps = 0;
  device_->on_beep = [&] { ++beeps; };
  EXPECT_EQ(RunMenu({"TEST", "/A"}), kInputUsedUp);
  // The copies stop at the first that fails; the pause still shows why.
  EXPECT_EQ(ReadHost("stub.log"),
            "[/C echo Copying to backup directory ..........]\n"
            "[/C copy D:\\WORK\\TEST.QDI D:\\BACK\\TEST.QDI]\n"
            "[/C pause]\n");
  EXPECT_EQ(beeps, 1);  // the report
  EXPECT_TRUE(app_->db.open);
  EXPECT_EQ(ReadHost("d/WORK/TEST.QDI"), index);
  EXPECT_EQ(ReadHost("d/WORK/TEST.QDD"), data);
  EXPECT_EQ(test_support::InUseOf(ReadHost("d/WORK/TEST.QDL")), store::kInUse);
  ExpectConsistent("reopened");
}

TEST_F(FileMenuTest, CopyIntoADirectoryThatCannotBeWrittenIsReported) {
  // /proc/sys refuses new files even to root: a read-only directory on every machine.
  if (!fs::is_directory("/proc/sys")) GTEST_SKIP() << "no /proc/sys";
  MakeDatabase("D:\\WORK\\", "TEST", 2);
  const std::string index = ReadHost("d/WORK/TEST.QDI"), data = ReadHost("d/WORK/TEST.QDD");
  const dos::Result<std::string> command =
      machine_->DosPathOfHost(test_support::ProgramPath("command"));
  ASSERT_TRUE(command.ok());
  machine_->SetEnv("COMSPEC", command.value);
  Keys({"F", "B", "Home", "Ctrl-Y"});
  Type("Z:\\PROC\\SYS");
  Keys({"Enter", "Y", "Enter"});
  int beeps = 0;
  device_->on_beep = [&] { ++beeps; };
  EXPECT_EQ(RunMenu({"TEST", "/A"}), kInputUsedUp);
  EXPECT_EQ(beeps, 1);  // the report of the failed copy
  EXPECT_FALSE(fs::exists("/proc/sys/TEST.QDI"));
  EXPECT_TRUE(app_->db.open);
  EXPECT_EQ(ReadHost("d/WORK/TEST.QDI"), index);
  EXPECT_EQ(ReadHost("d/WORK/TEST.QDD"), data);
  ExpectConsistent("reopened");
}

TEST_F(FileMenuTest, CompressedBackupHandsTheBatchFileOver) {
  MakeDatabase("D:\\WORK\\", "TEST", 2);
  ArchiverOnPath();
  fs::create_directories(Host("d/BACK"));
  Keys({"F", "B", "Home", "Ctrl-Y"});
  Type("D:\\BACK");
  Keys({"Enter", "Y", "Y"});
  EXPECT_EQ(RunMenu({"TEST", "/A"}), shell::kHandOffExitCode);
  const std::string bytes = ReadHost("d/WORK/TEST.TMP");
  ASSERT_EQ(bytes.size(), shell::kStateFileBytes);
  const shell::StateRecord record =
      shell::DecodeStateRecord(std::span<const uint8_t, shell::kStateFileBytes>(
          reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  EXPECT_EQ(record.kind, shell::kKindBatch);
  EXPECT_EQ(record.program.Get(), "QDZIPBAK.BAT");
  EXPECT_EQ(record.parameters.Get(), "D:\\BACK\\TEST.ZBK D:\\WORK\\TEST");
  EXPECT_EQ(record.backup_path.Get(), "D:\\BACK\\");
  EXPECT_EQ(record.free_space_report, 1);
  // Closed before the hand-off, so the archive takes consistent files.
  EXPECT_EQ(test_support::InUseOf(ReadHost("d/WORK/TEST.QDL")), store::kNone);

  // The restart takes the backup directory back: the next backup offers it, and the free
  // space report looks at its drive.
  NewApp();
  EXPECT_EQ(RunMenu({"TEST"}), kInputUsedUp);
  EXPECT_EQ(app_->carried.backup_path, "D:\\BACK\\");
  EXPECT_EQ(app_->settings.DefaultBackupPath, "D:\\BACK\\");
  EXPECT_FALSE(app_->carried.free_space_report);
}

TEST_F(FileMenuTest, RefusedOverwriteLeavesTheOldArchive) {
  MakeDatabase("D:\\WORK\\", "TEST", 2);
  ArchiverOnPath();
  fs::create_directories(Host("d/BACK"));
  WriteHost("d/BACK/TEST.ZBK", "old archive");
  Keys({"F", "B", "Home", "Ctrl-Y"});
  Type("D:\\BACK");
  Keys({"Enter", "Y", "Y", "N"});
  EXPECT_EQ(RunMenu({"TEST", "/A"}), kInputUsedUp);
  EXPECT_EQ(ReadHost("d/BACK/TEST.ZBK"), "old archive");
  EXPECT_FALSE(fs::exists(Host("d/WORK/TEST.TMP")));
  EXPECT_TRUE(app_->db.open);
}

TEST(BackupTexts, BackingUpLineCutsLongPaths) {
  EXPECT_EQ(shell::BackingUpLine("C:\\BACK\\"), "BACKING UP (to C:\\BACK)");
  EXPECT_EQ(shell::BackingUpLine("A:\\"), "BACKING UP (to A:\\)");
  const std::string thirty = "C:\\ABCDEFGHIJ\\KLMNOPQRST\\UVWXY\\";  // 30 without its '\'
  ASSERT_EQ(thirty.size(), 31u);
  EXPECT_EQ(shell::BackingUpLine(thirty), "BACKING UP (to C:\\ABCDEFGHIJ\\KLMNOPQ...");
}

}  // namespace
}  // namespace shelltest
