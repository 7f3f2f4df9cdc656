// QDMain run in-process on a headless screen: start-up paths, the hand-off files and their
// damage, the error reports, the open-failure dialog and the command loop's guards.
#include <gtest/gtest.h>

#include <random>

#include "shell/caption.h"
#include "shell/hand_off.h"
#include "shell/reports.h"
#include "store/chains.h"
#include "store/check.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/numbered.h"
#include "ui/graphics.h"
#include "ui/status.h"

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

struct Dated {
  int day, month, year;
  const char* key;
};

class RunTest : public ShellTest {
 protected:
  // Builds D:\WORK\TEST with the records given, closed.
  void MakeDatabase(const std::vector<Dated>& records) {
    NoReports reports;
    NoDialog dialog;
    store::Database db;
    db.dos = machine_.get();
    db.reporter = &reports;
    store::SetDatabaseName(db, "D:\\WORK\\", "TEST");
    ASSERT_TRUE(store::OpenDatabase(db, dialog));
    auto list = std::make_unique<session::ItemList>();
    for (const Dated& r : records) {
      db.current = store::BlankRecord();
      db.current.index.day = static_cast<uint8_t>(r.day);
      db.current.index.month = static_cast<uint8_t>(r.month);
      db.current.index.year = static_cast<int16_t>(r.year);
      db.current.index.key.Set(r.key);
      db.current.data.topic.Set(std::string("T") + r.key);
      ASSERT_TRUE(store::AddRecord(db, db.current, *list).has_value());
    }
    ASSERT_TRUE(store::CloseDatabase(db));
  }
  std::vector<int16_t> Items() const {
    std::vector<int16_t> slots;
    for (int k = 1; k <= app_->list->count; ++k) slots.push_back(app_->list->Entry(k));
    return slots;
  }
  int16_t InUse() { return test_support::InUseOf(ReadHost("d/WORK/TEST.QDL")); }
};

TEST_F(RunTest, WithoutLaunchMarkNothingIsDrawn) {
  EXPECT_EQ(Run({"C:\\DATA\\MYDB"}), 0);
  EXPECT_EQ(app_->device, nullptr);
}

TEST_F(RunTest, UnreachableDirectoryOrBadNameEndsBeforeGraphics) {
  for (const char* name : {"D:\\NOSUCH\\DB", "D:\\WORK\\BAD+NAME", "Q:\\DB"}) {
    EXPECT_EQ(Run({name, kLaunch}), 0) << name;
    EXPECT_EQ(app_->device, nullptr) << name;
  }
  const std::string deep = "D:\\" + std::string(80, 'X') + "\\DB";
  EXPECT_EQ(Run({deep, kLaunch}), 0);
  EXPECT_EQ(app_->device, nullptr);
}

TEST_F(RunTest, EmptyDatabaseIsCreatedAndErasedAgainAtExit) {
  device_->Char('X');
  EXPECT_EQ(Run({"TEST", kLaunch}), 0);
  EXPECT_EQ(app_->db.directory, "D:\\WORK\\");
  EXPECT_EQ(device_->title(), "QuillDex - D:\\WORK [TEST]");  // the window names the Database
  EXPECT_FALSE(fs::exists(Host("d/WORK/TEST.QDL")));
  EXPECT_FALSE(fs::exists(Host("d/WORK/TEST.QDI")));
  EXPECT_FALSE(fs::exists(Host("d/WORK/TEST.QDD")));
}

TEST_F(RunTest, AddThenSaveWritesTheLookupFileAndKeepsTheClaim) {
  device_->Char('a');
  device_->Scan(input::scan::kF2);
  EXPECT_EQ(Run({"TEST", kLaunch}), kInputUsedUp);
  EXPECT_EQ(fs::file_size(Host("d/WORK/TEST.QDI")), 58u);
  EXPECT_EQ(fs::file_size(Host("d/WORK/TEST.QDD")), 454u);
  EXPECT_EQ(InUse(), store::kInUse);
  EXPECT_EQ(Items(), std::vector<int16_t>{0});
  // The caption names the Database with one live record.
  EXPECT_EQ(shell::CaptionLeftText("D:\\WORK\\TEST", store::LiveCount(app_->db)),
            "D:\\WORK [TEST-    1]");
}

TEST_F(RunTest, DeleteNeedsTheSameKeyOrButtonAgain) {
  MakeDatabase({{1, 1, 1990, "ONE"}, {2, 2, 1990, "TWO"}});
  // "D" then "X": nothing is deleted and "X" is not run either.
  device_->Char('D');
  device_->Char('X');
  EXPECT_EQ(Run({"TEST", "/ALL", kLaunch}), kInputUsedUp);
  EXPECT_EQ(Items().size(), 2u);
  EXPECT_TRUE(app_->db.open);
}

TEST_F(RunTest, DeleteConfirmedByAClickOnDel) {
  MakeDatabase({{1, 1, 1990, "ONE"}, {2, 2, 1990, "TWO"}});
  device_->Scan(input::scan::kDel);
  device_->Click(500, 310);  // "Del"
  device_->Char('X');
  EXPECT_EQ(Run({"TEST", "/ALL", kLaunch}), 0);
  EXPECT_EQ(Items().size(), 1u);
  EXPECT_EQ(InUse(), store::kNone);
}

TEST_F(RunTest, RefusedCommandsBeepOnAnEmptyList) {
  // List, Mod, Exec, Left, Right beep; Del beeps once and asks nothing.
  for (char c : {'L', 'M', 'E'}) device_->Char(c);
  device_->Scan(input::scan::kLeft);
  device_->Scan(input::scan::kRight);
  device_->Char('D');
  device_->Char('Z');  // outside the key map: ignored, no beep
  EXPECT_EQ(Run({"TEST", kLaunch}), kInputUsedUp);
  EXPECT_EQ(device_->beeps, 6);
}

// The guards the command table keeps for the record panel: a step needs two items, following
// a join needs joins, and a join needs a free eighth place in the record shown. Each refusal
// beeps and never reaches the screen.
TEST_F(RunTest, RecordCommandsTheTableRefusesNeverReachTheScreen) {
  MakeDatabase({{1, 1, 1990, "A"}});
  int reached = 0;
  hooks_.step_item = [&reached](session::Session&, bool) { ++reached; };
  hooks_.follow_join = hooks_.start_join = [&reached](session::Session&) { ++reached; };
  hooks_.show_record = [](session::Session& a) {  // the record shown has eight joins
    a.db.current = store::BlankRecord();
    a.db.current.data.joins.fill(0);
  };
  device_->Scan(input::scan::kRight);
  device_->Key(input::Key{13, 28});  // Enter: no joins shown
  device_->Char('J');
  EXPECT_EQ(Run({"TEST", "/ALL", kLaunch}), kInputUsedUp);
  EXPECT_EQ(reached, 0);
  EXPECT_EQ(device_->beeps, 3);
  EXPECT_FALSE(app_->modes.join_mode);
}

// Which commands JoinMode and SelectMode refuse (a beep and nothing else) and which still run.
TEST_F(RunTest, ModesRefuseTheirCommands) {
  using input::scan::kF2;
  using input::scan::kLeft;
  using input::scan::kRight;
  using input::scan::kTab;
  struct Mode {
    const char* name;
    bool join;
    std::vector<input::Key> refused;
    std::vector<input::Key> allowed;  // each reaches its (counting) hook
  };
  const auto ch = [](char c) { return input::KeyFromChar(static_cast<uint8_t>(c)); };
  const auto sc = [](uint8_t s) { return input::Key{0, s}; };
  const input::Key ctrl_r{18, 19}, ctrl_u{21, 22}, enter{13, 28};
  const Mode modes[] = {
      {"JoinMode",
       true,
       {ch('A'), ch('D'), ch('M'), ch('B'), ch('P'), ch('E'), ch('F'), ch('O'), sc(kF2), sc(kLeft),
        sc(kRight)},
       {ch('G'), ch('S'), ctrl_r, sc(kTab)}},
      {"SelectMode",
       false,
       {ch('A'), ch('D'), ch('M'), ch('G'), ch('S'), ch('J'), sc(kTab), enter, ctrl_u, ch('B'),
        ch('P'), ch('F'), ch('O'), sc(kF2)},
       {ch('L'), ch('E'), sc(kRight)}},
  };
  for (const Mode& mode : modes) {
    Reset();
    MakeDatabase({{1, 1, 1990, "A"}, {2, 1, 1990, "B"}});
    int calls = 0;
    TestHooks& h = hooks_;
    const bool join = mode.join;
    h.help = [join](session::Session& a) {
      if (join) {
        a.modes.StartJoin(0);
      } else {
        a.modes.select_mode = true;
      }
    };
    h.get = h.search = [&calls](session::Session&) {
      ++calls;
      return session::GetOutcome{false, true};  // cancelled: back to the MAIN screen
    };
    h.redate_to_today = h.list_screen = [&calls](session::Session&) { ++calls; };
    h.move_join_highlight = [&calls](session::Session&, session::JoinsMove, int) { ++calls; };
    h.program_box = [&calls](session::Session&, bool) { ++calls; };
    h.step_item = [&calls](session::Session&, bool) { ++calls; };
    h.joins_view = [](const session::Session&) { return session::JoinsView{2, 1, 32767}; };
    device_->Char('H');
    for (const input::Key& k : mode.refused) device_->Key(k);
    for (const input::Key& k : mode.allowed) device_->Key(k);
    EXPECT_EQ(Run({"TEST", "/ALL", kLaunch}), kInputUsedUp) << mode.name;
    EXPECT_EQ(device_->beeps, static_cast<int>(mode.refused.size())) << mode.name;
    // The first screen, the LIST screen, also counts once.
    EXPECT_EQ(calls, static_cast<int>(mode.allowed.size()) + 1) << mode.name;
    EXPECT_EQ(Items().size(), 2u) << mode.name;
  }
}

// The status line at each refusal that explains itself, and at each "(Click again to
// confirm)" wait. A refusal stays while the next input is awaited and gives way to "Ready" at
// that input, even one outside the key map. "Help" stands in for whatever brought the state
// about.
TEST_F(RunTest, RefusalsAndConfirmationsShowTheirStatusMessages) {
  namespace st = ui::status;
  struct Case {
    const char* name;
    std::function<void(session::Session&)> state;
    input::Key key;
    std::vector<int> at_beeps;
    int at_next_wait;          // the status while the next input is awaited
    bool click_after = false;  // that input is a click on no button instead of "Z"
  };
  const auto ch = [](char c) { return input::KeyFromChar(static_cast<uint8_t>(c)); };
  const Case cases[] = {
      {"file full",
       [](session::Session& a) { a.db.slot_count = store::kMaxSlots; },
       ch('A'),
       {st::kFileFull},
       st::kFileFull},
      {"nothing got", {}, ch('G'), {st::kNoMatch}, st::kNoMatch},
      {"nothing got, then a click", {}, ch('G'), {st::kNoMatch}, st::kNoMatch, true},
      {"fully retraced", {}, input::Key{21, 22}, {st::kFullyRetraced}, st::kFullyRetraced},
      {"delete", {}, ch('D'), {st::kReady}, st::kDeleting},
      {"dos", {}, ch('O'), {st::kReady}, st::kDos},
      {"break", {}, ch('B'), {st::kReady}, st::kBreaking},
      {"paste", [](session::Session& a) { a.list->paste_source = 0; }, ch('P'), {}, st::kPasting},
  };
  for (const Case& c : cases) {
    Reset();
    MakeDatabase({{1, 1, 1990, "A"}, {2, 1, 1990, "B"}});
    hooks_.get = [](session::Session&) { return session::GetOutcome{false, false}; };
    hooks_.joins_view = [](const session::Session&) { return session::JoinsView{2, 1, 32767}; };
    std::vector<int> at_beeps, at_waits;
    bool counting = false;
    device_->on_beep = [&] {
      if (counting) at_beeps.push_back(app_->tk().status_shown);
    };
    device_->on_wait = [&] {
      if (counting) at_waits.push_back(app_->tk().status_shown);
    };
    hooks_.help = [&c, &counting](session::Session& a) {
      if (c.state) c.state(a);
      counting = true;
    };
    device_->Char('H');
    device_->Key(c.key);
    if (c.click_after) {
      device_->Click(200, 200);  // the record panel: no command
    } else {
      device_->Char('Z');  // no confirmation: the command does nothing more
    }
    EXPECT_EQ(Run({"TEST", "/ALL", kLaunch}), kInputUsedUp) << c.name;
    EXPECT_EQ(at_beeps, c.at_beeps) << c.name;
    // Waits after "Help": for the key, then for "Z" or the click (the confirmation, or the
    // next command, which neither is), then the end of the input.
    ASSERT_EQ(at_waits.size(), 3u) << c.name;
    EXPECT_EQ(at_waits[1], c.at_next_wait) << c.name;
    EXPECT_EQ(at_waits[2], st::kReady) << c.name;
    EXPECT_EQ(Items().size(), 2u) << c.name;
  }
}

TEST_F(RunTest, EscEndsJoinModeInsteadOfOpeningTheList) {
  MakeDatabase({{1, 1, 1990, "A"}});
  int lists = 0;
  hooks_.help = [](session::Session& a) { a.modes.StartJoin(0); };
  hooks_.list_screen = [&lists](session::Session&) { ++lists; };
  for (input::Key k : {input::KeyFromChar('H'), input::Key{27, 1}, input::Key{27, 1}}) {
    device_->Key(k);
  }
  EXPECT_EQ(Run({"TEST", "/ALL", kLaunch}), kInputUsedUp);
  EXPECT_FALSE(app_->modes.join_mode);
  EXPECT_EQ(lists, 2);  // the first screen and the second Esc
}

TEST_F(RunTest, JoinThatTheMainScreenRefusesBeeps) {
  MakeDatabase({{1, 1, 1990, "A"}});
  int starts = 0;
  hooks_.start_join = [&starts](session::Session&) { ++starts; };  // refuses: join mode stays off
  device_->Char('J');
  EXPECT_EQ(Run({"TEST", "/ALL", kLaunch}), kInputUsedUp);
  EXPECT_EQ(starts, 1);
  EXPECT_FALSE(app_->modes.join_mode);
  EXPECT_EQ(device_->beeps, 1);
}

TEST_F(RunTest, RecordRangeAndAllOptions) {
  MakeDatabase({{1, 1, 1990, "A"}, {2, 1, 1990, "B"}, {3, 1, 1990, "C"}, {4, 1, 1990, "D"}});
  struct {
    const char* option;
    std::vector<int16_t> items;
  } const cases[] = {
      {"/A:2-3", {1, 2}}, {"/a:3-2", {1, 2}},     {"/A:4", {3}}, {"/A:0-3", {}},
      {"/A:2-5", {}},     {"/ALL", {0, 1, 2, 3}}, {"/AL", {}},
  };
  for (const auto& c : cases) {
    NewApp();
    device_->Char('X');
    EXPECT_EQ(Run({"TEST", c.option, kLaunch}), 0) << c.option;
    EXPECT_EQ(Items(), c.items) << c.option;
  }
}

TEST_F(RunTest, AutogetTakesTodaysRecordsWithOrWithoutYear) {
  // Today is 21 December 1995.
  MakeDatabase({{21, 12, 1995, "TODAY"},
                {21, 12, 0, "NOYEAR"},
                {21, 12, 1994, "LASTYEAR"},
                {0, 0, 0, "UNDATED"},
                {20, 12, 1995, "YESTERDAY"}});
  EXPECT_EQ(Run({"TEST", kLaunch}), kInputUsedUp);
  EXPECT_EQ(Items(), (std::vector<int16_t>{0, 1}));
  EXPECT_EQ(app_->list->current, 1);
}

TEST_F(RunTest, AutogetWithoutTodaysRecordsGetsEveryRecord) {
  MakeDatabase({{1, 1, 1990, "A"}, {2, 1, 1990, "B"}});
  EXPECT_EQ(Run({"TEST", kLaunch}), kInputUsedUp);
  EXPECT_EQ(Items(), (std::vector<int16_t>{0, 1}));
}

TEST_F(RunTest, DatabaseInUseAsksAndCancelEndsWithoutClosing) {
  MakeDatabase({{1, 1, 1990, "A"}});
  const dos::FileLock other = ClaimAsAnotherProgram();
  device_->Char('C');
  EXPECT_EQ(Run({"TEST", kLaunch}), 0);
  EXPECT_EQ(device_->beeps, 1);
  EXPECT_EQ(InUse(), store::kInUse);
  // The question box was drawn: its face is ButtonColor.
  EXPECT_EQ(Pixel(110, 200), app_->tk().colours.ButtonColor);
  // While it waited, the pointer was kept to the box (104, 140)-(544, 270) grown by one pixel
  // at the top and left: x 103..534, y 139..255.
  ASSERT_FALSE(device_->limits_at_wait.empty());
  EXPECT_EQ(device_->limits_at_wait.front(), (std::array<int, 4>{103, 534, 139, 255}));
}

TEST_F(RunTest, DatabaseInUseYesFallsBackToQuilldex) {
  MakeDatabase({{1, 1, 1990, "A"}});
  const dos::FileLock other = ClaimAsAnotherProgram();
  device_->Char('Y');
  device_->Char('X');
  EXPECT_EQ(Run({"TEST", kLaunch}), 0);
  EXPECT_EQ(app_->db.name, "QUILLDEX");
  EXPECT_EQ(InUse(), store::kInUse);  // TEST was never touched
}

#if QUILLDEX_FAULT_LAYER
TEST_F(RunTest, FatalWriteFailureEndsWithTheDatabaseStillInUse) {
  MakeDatabase({{1, 1, 1990, "A"}});
  machine_->SetIoHook([](dos::IoOp op, const std::string& path) {
    return op == dos::IoOp::Write && path.ends_with(".QDI") ? dos::kDiskWrite : dos::kOk;
  });
  device_->Char('A');  // the add writes the IndexFile: operation 24, fatal
  device_->Char(' ');  // "Hit any key when ready"
  EXPECT_EQ(Run({"TEST", "/ALL", kLaunch}), 0);
  machine_->SetIoHook({});
  EXPECT_EQ(InUse(), store::kInUse);
  EXPECT_EQ(app_->last_activity, 'X');
  EXPECT_FALSE(app_->tk().graphics_open);
}
#endif

TEST_F(RunTest, ContinuingReportRaisesItsFlagsAndReturns) {
  EXPECT_EQ(Run({"TEST", kLaunch}), kInputUsedUp);
  device_->Char(' ');  // "Hit any key when ready"
  shell::ReportFileError(*app_, 9);
  EXPECT_TRUE(app_->output_failed);
  EXPECT_FALSE(app_->pick_list_failed);
  device_->Char(' ');
  shell::ReportFileError(*app_, 40);
  EXPECT_TRUE(app_->pick_list_failed);
  EXPECT_EQ(device_->beeps, 2);
  device_->Char(' ');
  try {
    shell::ReportFileError(*app_, 13);  // not in the table: "ERROR" and the end
    ADD_FAILURE() << "returned";
  } catch (const shell::Termination& end) {
    EXPECT_EQ(end.exit_code, 0);
  }
}

TEST_F(RunTest, CorruptionAsksUntilCancel) {
  MakeDatabase({{1, 1, 1990, "A"}});
  fs::resize_file(Host("d/WORK/TEST.QDL"), 2047);
  for (char c : {'Y', 'N', 'Q', 'C'}) device_->Char(c);
  EXPECT_EQ(Run({"TEST", kLaunch}), 0);
  EXPECT_EQ(device_->beeps, 1);
  EXPECT_FALSE(app_->db.open);
  ASSERT_EQ(device_->limits_at_wait.size(), 4u);
  for (const auto& limits : device_->limits_at_wait) {
    EXPECT_EQ(limits, (std::array<int, 4>{103, 534, 139, 255}));
  }
}

// A request to end (a signal, the window's close button) at any wait ends the program as eXit
// would from there: a confirmation or a question is cancelled, and the MAIN-screen loop closes
// the Database. A Database held by another run is left as it was.
TEST_F(RunTest, AQuitRequestCancelsWhatWaitsAndEndsAsExitDoes) {
  struct {
    const char* name;
    const char* keys;  // typed before the request
    bool held_elsewhere;
    int16_t in_use_after;
  } const cases[] = {
      {"waiting for a command", "", false, store::kNone},
      {"in Del's confirmation", "D", false, store::kNone},
      {"in the DOS shell's confirmation", "O", false, store::kNone},
      {"in the open-failure question", "", true, store::kInUse},
  };
  for (const auto& c : cases) {
    Reset();
    MakeDatabase({{1, 1, 1990, "ONE"}, {2, 2, 1990, "TWO"}});
    dos::FileLock other;
    if (c.held_elsewhere) other = ClaimAsAnotherProgram();
    for (const char* k = c.keys; *k != '\0'; ++k) device_->Char(*k);
    device_->Quit();
    EXPECT_EQ(Run({"TEST", "/ALL", kLaunch}), 0) << c.name;
    EXPECT_EQ(InUse(), c.in_use_after) << c.name;
    EXPECT_FALSE(fs::exists(Host("d/WORK/TEST.TMP"))) << c.name;  // nothing handed over
    const store::LoadedDatabase db = store::LoadDatabase(*machine_, "D:\\WORK\\TEST");
    ASSERT_TRUE(db.readable) << c.name;
    ASSERT_EQ(db.image.index.size(), 2u) << c.name;
    for (const store::IndexEntry& entry : db.image.index) EXPECT_EQ(entry.status, 'E') << c.name;
  }
}

TEST_F(RunTest, CommandErrorReopensGraphicsAndEnds) {
  EXPECT_EQ(Run({"TEST", kLaunch}), kInputUsedUp);
  ui::CloseGraphics(app_->tk());  // as while DOS ran a command
  device_->Char(' ');
  try {
    shell::ReportCommandError(*app_, 104);
    ADD_FAILURE() << "returned";
  } catch (const shell::Termination& end) {
    EXPECT_EQ(end.exit_code, 0);
  }
  EXPECT_EQ(device_->beeps, 1);
  EXPECT_EQ(Pixel(30, 100), app_->tk().colours.ButtonColor);  // the error box
  EXPECT_EQ(Pixel(5, 300), 0);                                // the screen around it cleared

  // When the screen cannot come back, the program ends as a start without graphics does.
  ui::CloseGraphics(app_->tk());
  device_->graphics_fails = true;
  try {
    shell::ReportCommandError(*app_, 2);
    ADD_FAILURE() << "returned";
  } catch (const shell::Termination& end) {
    EXPECT_EQ(end.exit_code, ui::kGraphicsUnavailableExitCode);
  }
}

TEST_F(RunTest, DosShellHandsOffAndTheRestartTakesEverythingBack) {
  MakeDatabase({{1, 1, 1990, "A"}, {2, 1, 1990, "B"}, {3, 1, 1990, "C"}});
  // "Help" stands in for the commands that fill the PasteBuffer, the clipboard and the rest.
  hooks_.help = [](session::Session& a) {
    a.list->paste_source = 2;
    a.list->paste_data.topic.Set("PASTED");
    a.carried.paste_marks[0] = 1;
    a.carried.stored_search_count = 1;
    a.carried.searches[0].options = {1, 3, 0};  // entire Database, Key only
    a.carried.searches[0].words[0].Set("WORD");
    a.carried.transfer_destination = "D:\\OTHER";
    a.tk().clipboard.text = "CLIP";
  };
  device_->Char('H');
  device_->Scan(input::scan::kRight);  // item 2, slot 0 on the retrace stack
  device_->Char('O');
  device_->Char('O');
  EXPECT_EQ(Run({"TEST", "/ALL", kLaunch}), shell::kHandOffExitCode);
  EXPECT_EQ(fs::file_size(Host("d/WORK/TEST.TMP")), 2897u);
  EXPECT_EQ(fs::file_size(Host("d/WORK/TEST.THL")), 65032u);
  EXPECT_EQ(ReadHost("home/drive_c/QUILLDEX.$$$"), "D:\\WORK\\TEST");
  const std::string tmp = ReadHost("d/WORK/TEST.TMP");
  EXPECT_EQ(tmp[0], shell::kKindDosShell);
  // Search and replace has not been used: its marks are its defaults, whole Database and ask.
  EXPECT_EQ(tmp.substr(2892), std::string("\1\0\0\0\1", 5));
  EXPECT_EQ(InUse(), store::kNone);

  // The restart (the launcher passes no "/A" again): autoget stays off, as the first start
  // had it, and the list, position and retrace stack come back.
  NewApp();
  EXPECT_EQ(Run({"D:\\WORK\\TEST", kLaunch}), kInputUsedUp);
  EXPECT_EQ(Items(), (std::vector<int16_t>{0, 1, 2}));
  EXPECT_EQ(app_->list->current, 2);
  ASSERT_EQ(app_->list->retrace_depth, 1);
  EXPECT_EQ(app_->list->retrace[0], 0);
  EXPECT_TRUE(app_->list->paste_filled());
  EXPECT_EQ(app_->list->paste_source, 2);
  EXPECT_EQ(app_->list->paste_data.topic.Get(), "PASTED");
  EXPECT_EQ(app_->carried.paste_marks[0], 1);
  EXPECT_EQ(app_->carried.stored_search_count, 1);
  EXPECT_EQ(app_->carried.searches[0].words[0].Get(), "WORD");
  EXPECT_EQ(app_->carried.transfer_destination, "D:\\OTHER");
  EXPECT_EQ(app_->tk().clipboard.text, "CLIP");
  EXPECT_FALSE(fs::exists(Host("d/WORK/TEST.TMP")));
  EXPECT_FALSE(fs::exists(Host("d/WORK/TEST.THL")));
}

// Autoget runs at a restart too: today's records replace the list taken back; without any,
// the list taken back stays.
TEST_F(RunTest, AutogetAtARestartKeepsTheListUnlessTodayHasRecords) {
  struct {
    int day;
    std::vector<int16_t> items;
  } const cases[] = {{21, {2}}, {20, {0, 1}}};
  for (const auto& c : cases) {
    Reset();
    MakeDatabase({{1, 1, 1990, "A"}, {2, 1, 1990, "B"}, {c.day, 12, 1995, "C"}});
    auto list = std::make_unique<session::ItemList>();
    list->Append(0);
    list->Append(1);
    list->current = 2;
    std::vector<uint8_t> block(session::kItemListBlockBytes);
    session::EncodeItemListBlock(
        *list, std::span<uint8_t, session::kItemListBlockBytes>(block.data(), block.size()));
    WriteHost("d/WORK/TEST.THL", std::string(block.begin(), block.end()));
    EXPECT_EQ(Run({"TEST", kLaunch}), kInputUsedUp) << c.day;
    EXPECT_EQ(Items(), c.items) << c.day;
    EXPECT_EQ(app_->list->current, c.items.size() == 1 ? 1 : 2) << c.day;
    EXPECT_FALSE(fs::exists(Host("d/WORK/TEST.THL"))) << c.day;
  }
}

// The settings file beside the "I@" path names the TransientFile's drive and the backup path
// the state file carries (upper-cased).
TEST_F(RunTest, SettingsBesideTheProgramPathNameTheTransientDrive) {
  MakeDatabase({{1, 1, 1990, "A"}});
  WriteHost("d/WORK/QUILLDEX.INI",
            "[QuillDex]\r\n[General]\r\nTransientFileOnDrive=D\r\nDefaultBackupPath=d:\\bak\\\r\n");
  device_->Char('O');
  device_->Char('O');
  EXPECT_EQ(Run({"TEST", kLaunch, "I@D:\\WORK\\QDMAIN.EXE"}), shell::kHandOffExitCode);
  EXPECT_EQ(ReadHost("d/QUILLDEX.$$$"), "D:\\WORK\\TEST");
  EXPECT_FALSE(fs::exists(Host("home/drive_c/QUILLDEX.$$$")));
  EXPECT_EQ(ReadHost("d/WORK/TEST.TMP").substr(325, 8), std::string("\x07") + "D:\\BAK\\");
}

// Damaged hand-off files take their failure path: a report that lets the program go on, or
// nothing taken back; never a crash.
TEST_F(RunTest, DamagedHandOffFilesAreReportedOrIgnored) {
  std::mt19937 random(11);
  auto random_bytes = [&](std::size_t n) {
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(random());
    return s;
  };
  struct Damage {
    const char* what;
    std::string tmp, thl;
    int reports;  // "Hit any key" waits
  };
  const Damage cases[] = {
      {"short state file", std::string(100, '\1'), "", 1},
      {"short list file", "", std::string(65031, '\0'), 1},
      {"zero state file", std::string(2897, '\0'), "", 0},
      {"zero list file", "", std::string(65032, '\0'), 0},
      {"long list file", "", std::string(70000, '\0'), 0},
      {"random state file", random_bytes(2897), "", 0},
      {"random list file", "", random_bytes(65032), 0},
      {"random both", random_bytes(3000), random_bytes(65032), 0},
  };
  for (const Damage& d : cases) {
    Reset();
    MakeDatabase({{1, 1, 1990, "A"}, {2, 1, 1990, "B"}});
    if (!d.tmp.empty()) WriteHost("d/WORK/TEST.TMP", d.tmp);
    if (!d.thl.empty()) WriteHost("d/WORK/TEST.THL", d.thl);
    for (int i = 0; i < d.reports; ++i) device_->Char(' ');
    device_->Char('X');
    EXPECT_EQ(Run({"TEST", "/AL", kLaunch}), 0) << d.what;
    for (int16_t slot : Items()) {
      EXPECT_TRUE(slot >= 0 && slot < 2) << d.what;
    }
    EXPECT_LE(app_->list->retrace_depth, 256) << d.what;
    EXPECT_EQ(app_->db.name, "TEST") << d.what;
  }
}

#if QUILLDEX_FAULT_LAYER
// Every file operation of the hand-off and of taking it back reports its own number and lets
// the program go on.
TEST_F(RunTest, HandOffFileFailuresAreReportedWithTheirNumbers) {
  struct Fault {
    dos::IoOp op;
    const char* extension;
    int nth;  // the n-th such operation on that file fails
    bool on_restart;
    int reported;
  };
  using Op = dos::IoOp;
  const Fault faults[] = {
      {Op::Create, ".TMP", 1, false, 26}, {Op::Write, ".TMP", 1, false, 29},
      {Op::Close, ".TMP", 1, false, 27},  {Op::Create, ".THL", 1, false, 31},
      {Op::Write, ".THL", 1, false, 34},  {Op::Close, ".THL", 1, false, 32},
      {Op::Open, ".TMP", 2, true, 26},    {Op::Read, ".TMP", 1, true, 28},
      {Op::Close, ".TMP", 1, true, 27},   {Op::Erase, ".TMP", 1, true, 30},
      {Op::Open, ".THL", 2, true, 31},    {Op::Read, ".THL", 1, true, 33},
      {Op::Close, ".THL", 1, true, 32},   {Op::Erase, ".THL", 1, true, 35},
  };
  for (const Fault& f : faults) {
    const std::string what = std::string(f.extension) + test_support::Numbered(" ", f.reported);
    Reset();
    MakeDatabase({{1, 1, 1990, "A"}, {2, 1, 1990, "B"}});
    int seen = 0;
    const auto inject = [&](dos::IoOp op, const std::string& path) {
      return op == f.op && path.ends_with(f.extension) && ++seen == f.nth ? dos::kAccessDenied
                                                                          : dos::kOk;
    };
    if (!f.on_restart) machine_->SetIoHook(inject);
    for (char c : {'O', 'O', ' '}) device_->Char(c);
    ASSERT_EQ(Run({"TEST", "/ALL", kLaunch}), shell::kHandOffExitCode) << what;
    if (!f.on_restart) {
      EXPECT_EQ(app_->last_reported_operation, f.reported) << what;
      if (f.reported == 34) {
        EXPECT_EQ(app_->list->count, 0) << what;
      }
      continue;
    }
    EXPECT_EQ(app_->last_reported_operation, 0) << what;
    NewApp();
    machine_->SetIoHook(inject);
    device_->Char(' ');
    EXPECT_EQ(Run({"TEST", kLaunch}), kInputUsedUp) << what;
    machine_->SetIoHook({});
    EXPECT_EQ(app_->last_reported_operation, f.reported) << what;
    EXPECT_TRUE(app_->db.open) << what;
  }
}
#endif

TEST_F(RunTest, StateFileOfAnotherDatabaseIsNotTakenBack) {
  MakeDatabase({{1, 1, 1990, "A"}, {2, 1, 1990, "B"}});
  shell::StateRecord other;
  other.directory.Set("D:\\ELSEWHERE\\");
  other.name.Set("OTHER");
  other.backup_path.Set("D:\\STOLEN\\");
  std::array<uint8_t, shell::kStateFileBytes> bytes{};
  shell::EncodeStateRecord(other, bytes);
  WriteHost("d/WORK/TEST.TMP", std::string(bytes.begin(), bytes.end()));
  auto list = std::make_unique<session::ItemList>();
  list->Append(1);
  list->current = 1;
  std::vector<uint8_t> block(session::kItemListBlockBytes);
  session::EncodeItemListBlock(
      *list, std::span<uint8_t, session::kItemListBlockBytes>(block.data(), block.size()));
  WriteHost("d/WORK/TEST.THL", std::string(block.begin(), block.end()));
  device_->Char('X');
  EXPECT_EQ(Run({"TEST", "/AL", kLaunch}), 0);
  EXPECT_EQ(app_->db.directory, "D:\\WORK\\");
  EXPECT_EQ(app_->carried.backup_path, "");
  EXPECT_EQ(app_->list->count, 0);
  EXPECT_FALSE(fs::exists(Host("d/WORK/TEST.TMP")));
  EXPECT_FALSE(fs::exists(Host("d/WORK/TEST.THL")));
}

TEST_F(RunTest, ListFileWithoutTheDatabaseIsErasedUnread) {
  WriteHost("d/WORK/TEST.THL", std::string(65032, '\0'));
  device_->Char('X');
  EXPECT_EQ(Run({"TEST", kLaunch}), 0);
  EXPECT_FALSE(fs::exists(Host("d/WORK/TEST.THL")));
}

TEST_F(RunTest, RecordProgramHandsOverKindAndName) {
  MakeDatabase({{1, 1, 1990, "A"}});
  EXPECT_EQ(Run({"TEST", "/ALL", kLaunch}), kInputUsedUp);
  app_->db.current.data.program.Set("notes.txt");
  shell::RunRecordProgram(*app_);  // beeps and returns
  EXPECT_FALSE(fs::exists(Host("d/WORK/TEST.TMP")));
  app_->db.current.data.program.Set("setup.bat");
  app_->db.current.data.parameters.Set("Readme.txt");
  try {
    shell::RunRecordProgram(*app_);
    ADD_FAILURE() << "returned";
  } catch (const shell::Termination& end) {
    EXPECT_EQ(end.exit_code, shell::kHandOffExitCode);
  }
  const std::string tmp = ReadHost("d/WORK/TEST.TMP");
  ASSERT_EQ(tmp.size(), 2897u);
  EXPECT_EQ(tmp[0], shell::kKindBatch);
  EXPECT_EQ(tmp.substr(1, 10), "\x09SETUP.BAT");
  EXPECT_EQ(tmp.substr(52, 11), "\x0aReadme.txt");
}

}  // namespace
}  // namespace shelltest
