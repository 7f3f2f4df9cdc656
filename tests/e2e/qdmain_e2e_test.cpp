// The real qdmain and quilldex programs driven by scripts: the ends before graphics, a new
// Database created and erased again, records added and saved, a second start refused while the
// first holds the Database, the DOS shell and record Program hand-offs through the launcher
// with the run state taken back byte for byte, and the caption.
#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

// Byte helpers for hand-made hand-off files: a text is its length byte and its characters,
// here (as QDMain writes its own texts) followed by blanks up to its capacity.
void PutText(std::string& bytes, std::size_t offset, std::string_view text,
             std::size_t capacity = 0) {
  bytes[offset] = static_cast<char>(text.size());
  bytes.replace(offset + 1, text.size(), text);
  if (capacity > text.size())
    bytes.replace(offset + 1 + text.size(), capacity - text.size(),
                  std::string(capacity - text.size(), ' '));
}
void Put16(std::string& bytes, std::size_t offset, int value) {
  bytes[offset] = static_cast<char>(value & 0xFF);
  bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// Ends before anything is drawn: without the launcher's mark, and with a DBasName that names
// no reachable directory or no valid name.
TEST_F(E2eTest, QdMainEndsBeforeGraphicsWithItsLines) {
  struct {
    std::vector<std::string> args;
    std::string out;
  } const cases[] = {
      {{"C:\\DATA\\MYDB"}, "\nQDMain cannot be run directly - run QuillDex instead.\n"},
      {{"D:\\NOSUCH\\TEST", kLaunch},
       "\nInvalid drive, path, or filename - Cannot open database\nD:\\NOSUCH\\TEST\n"},
      {{"D:\\BAD+NAME.X", kLaunch},
       "\nInvalid drive, path, or filename - Cannot open database\nD:\\BAD+NAME\n"},
  };
  for (const auto& c : cases) {
    const ProcessRun run = Run("qdmain", c.args, "snap never\n");
    EXPECT_EQ(run.exit_code, 0) << c.args[0];
    EXPECT_EQ(run.out, c.out) << c.args[0];
    EXPECT_FALSE(Exists("snaps/never.png")) << c.args[0];
  }
  EXPECT_NE(Read("trace").find("EXIT 0"), std::string::npos);
  EXPECT_EQ(Read("trace").find("EXIT 86"), std::string::npos);
}

TEST_F(E2eTest, WithoutGraphicsQdMainEndsWithExitCode1) {
  unset_ = {"QUILLDEX_VIDEO", "DISPLAY", "WAYLAND_DISPLAY"};
  env_["SDL_VIDEODRIVER"] = "no-such-driver";
  const ProcessRun run = Run("qdmain", {"D:\\TEST", kLaunch}, "");
  EXPECT_EQ(run.exit_code, 1);
  // The graphics error text, then the abort line.
  ASSERT_GT(run.out.size(), std::string("Program Aborted\n").size());
  EXPECT_TRUE(run.out.ends_with("\nProgram Aborted\n")) << run.out;
  EXPECT_FALSE(Exists("d/TEST.QDL"));
}

TEST_F(E2eTest, NewDatabaseIsCreatedEmptyAndErasedAtExit) {
  // Left while it waits (the script ends): the new Database is there, empty and claimed.
  EXPECT_EQ(Run("qdmain", {"D:\\NEW", kLaunch}, "snap start\n").exit_code, 86);
  const store::LoadedDatabase created = LoadDatabase("D:\\NEW");
  ASSERT_TRUE(created.readable) << created.error;
  EXPECT_EQ(created.image.lookup_bytes, 2048u);
  EXPECT_EQ(created.image.index_bytes, 0u);
  EXPECT_EQ(created.image.data_bytes, 0u);
  EXPECT_EQ(InUse("d/NEW.QDL"), 32766);
  const Snapshot start = Snap("start");
  ASSERT_TRUE(start.ok);
  EXPECT_TRUE(
      ShowsText(start, kCaptionX, kCaptionY, "D:\\ [NEW-    0]", kMessageColour, kBackground));
  EXPECT_TRUE(
      ShowsText(start, kCaptionRightX, kCaptionY, "21-12-1995/ ", kMessageColour, kBackground));
  EXPECT_EQ(start.At(1, 1), 8);  // the screen frame's middle line

  // Ended with eXit and nothing added: the files are erased again.
  EXPECT_EQ(Run("qdmain", {"D:\\TEST", kLaunch}, "key X\n").exit_code, 0);
  for (const char* ext : {".QDL", ".QDI", ".QDD"}) {
    EXPECT_FALSE(Exists(std::string("d/TEST") + ext)) << ext;
  }
  EXPECT_NE(Read("trace").find("EXIT 0"), std::string::npos);
}

TEST_F(E2eTest, AddedRecordsAreSavedWithF2) {
  // A record typed in with Mod (Topic, Key, date; F2 stores it), a blank one added, then F2
  // saves. The script ends while QDMain waits: it stops as if switched off, after the save.
  const ProcessRun run = Run("qdmain", {"D:\\TEST", kLaunch},
                             "key A\nkey M\ntype Hello topic\nkey Tab\ntype my key\nkey Tab\n"
                             "type 25\nkey Tab\ntype 12\nkey Tab\ntype 1994\nkey F2\n"
                             "key A\nkey F2\nsnap saved\n");
  EXPECT_EQ(run.exit_code, 86);
  EXPECT_EQ(InUse("d/TEST.QDL"), 32766);  // saved and claimed again
  const store::LoadedDatabase saved = LoadDatabase("D:\\TEST");
  ASSERT_TRUE(saved.readable) << saved.error;
  // The LookupFile on disk agrees with the files: chains, free list and counters.
  const store::CheckReport report = store::CheckImage(saved.image, {.expect_closed = false});
  EXPECT_TRUE(report.sound()) << Problems(report);
  ASSERT_EQ(saved.image.index.size(), 2u);
  ASSERT_EQ(saved.image.data.size(), 2u);
  EXPECT_EQ(saved.image.lookup->add_counter, 2);
  EXPECT_EQ(saved.image.data[0].topic.Get(), "Hello topic");
  EXPECT_EQ(saved.image.index[0].key.Get(), "my key");
  EXPECT_EQ(saved.image.index[0].day, 25);
  EXPECT_EQ(saved.image.index[0].month, 12);
  EXPECT_EQ(saved.image.index[0].year, 1994);
  EXPECT_EQ(saved.image.index[1].status, 'E');
  EXPECT_EQ(saved.image.index[1].key.Get(), "");

  const Snapshot shot = Snap("saved");
  ASSERT_TRUE(shot.ok);
  EXPECT_TRUE(
      ShowsText(shot, kCaptionX, kCaptionY, "D:\\ [TEST-    2]", kMessageColour, kBackground));
  EXPECT_TRUE(
      ShowsText(shot, kCaptionRightX, kCaptionY, "21-12-1995/     2", kMessageColour, kBackground));
  EXPECT_TRUE(ShowsText(shot, 347, 31, "    2", kTextColour, kBackground));
  EXPECT_TRUE(ShowsText(shot, 403, 31, "    2", kTextColour, kBackground));
}

// A second start while the first holds the Database: the open-failure question. No, Cancel
// and Esc end at once without touching it; Yes falls back to QUILLDEX beside it. (This test
// process stands for the first program: a run that ended without closing holds nothing.)
TEST_F(E2eTest, SecondStartIsRefusedWhileTheFirstHoldsTheDatabase) {
  EXPECT_EQ(Run("qdmain", {"D:\\TEST", kLaunch}, "key A\n").exit_code, 86);
  ASSERT_EQ(InUse("d/TEST.QDL"), 32766);
  const std::unique_ptr<dos::Machine> machine = Machine();
  dos::FileLock first;
  ASSERT_EQ(first.TryLockFile(*machine, "D:\\TEST.QDL"), dos::kOk);
  const std::string lines[] = {
      "Database already in use, or a component", "(file DBasName.QDL/.QDI/.QDD) missing. ",
      "Cannot open --- Attempting to revert to", "previous database (or default QUILLDEX)",
      "Click Yes to continue / Cancel to halt."};
  for (const char* answer : {"C", "N", "Esc"}) {
    fs::remove(root_ / "snaps/dialog.png");
    const ProcessRun second =
        Run("qdmain", {"D:\\TEST", kLaunch}, std::string("snap dialog\nkey ") + answer + "\n");
    EXPECT_EQ(second.exit_code, 0) << answer;
    const Snapshot dialog = Snap("dialog");
    ASSERT_TRUE(dialog.ok) << answer;
    for (int i = 0; i < 5; ++i) {
      EXPECT_TRUE(ShowsText(dialog, 124, 152 + 12 * i, lines[i], 0, kBoxFace)) << lines[i];
    }
    EXPECT_EQ(InUse("d/TEST.QDL"), 32766) << answer;  // ended without closing
    EXPECT_FALSE(Exists("d/QUILLDEX.QDL")) << answer;
  }
  EXPECT_NE(Read("trace").find("BEEP"), std::string::npos);

  const ProcessRun yes = Run("qdmain", {"D:\\TEST", kLaunch}, "key Y\nsnap fallback\nkey X\n");
  EXPECT_EQ(yes.exit_code, 0);
  const Snapshot fallback = Snap("fallback");
  ASSERT_TRUE(fallback.ok);
  EXPECT_TRUE(ShowsText(fallback, kCaptionX, kCaptionY, "D:\\ [QUILLDEX-    0]", kMessageColour,
                        kBackground));
  EXPECT_EQ(InUse("d/TEST.QDL"), 32766);
  EXPECT_FALSE(Exists("d/QUILLDEX.QDL"));  // empty, erased at exit
}

TEST_F(E2eTest, DosShellRoundTripThroughTheLauncher) {
  WriteStub("d/COMSTUB.COM", "echo \"COMSPEC [$*]\" >> \"$STUB_LOG\"\n");
  env_["COMSPEC"] = "D:\\COMSTUB.COM";
  env_["STUB_LOG"] = (root_ / "stub.log").string();
  // Two records (the second current), the DOS shell, then back in QDMain: exit.
  const ProcessRun run =
      Run("quilldex", {"D:\\TEST"},
          "key A\nkey A\nsnap before\nkey O\nkey O\nsnap after\nkey Esc\nkey X\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.out.find("Type EXIT to return to QuillDex .....\n"), std::string::npos);
  EXPECT_EQ(Read("stub.log"), "COMSPEC []\n");
  const std::string trace = Read("trace");
  EXPECT_NE(trace.find("EXIT 69"), std::string::npos);
  EXPECT_NE(trace.find("EXEC D:\\COMSTUB.COM"), std::string::npos);

  ExpectSameListAroundTheShell();  // the restart shows the same list at the same position
  EXPECT_FALSE(Exists("d/TEST.TMP"));
  EXPECT_FALSE(Exists("d/TEST.THL"));
  EXPECT_FALSE(Exists("home/drive_c/QUILLDEX.$$$"));
  EXPECT_EQ(InUse("d/TEST.QDL"), 32767);
}

// A run state left by a hand-off (written here byte by byte) is taken back at start: the
// ItemList at its position, the retrace stack, the PasteBuffer with its marks, the clipboard,
// the searches and the rest. The next hand-off writes it out again unchanged but for what the
// session changed; the command interpreter stand-in keeps copies of the two files while they
// exist, and both are gone once QDMain has started again.
TEST_F(E2eTest, RestartTakesTheRunStateBackByteForByte) {
  MakeDatabase("D:\\TEST", {{"ALPHA", "A", 1, 1, 1990, "", ""},
                            {"BETA", "B", 2, 1, 1990, "", ""},
                            {"GAMMA", "C", 3, 1, 1990, "", ""}});
  std::string thl(65032, '\0');
  for (int k = 0; k < 3; ++k) Put16(thl, 2 * k, k);  // slots 0, 1, 2
  Put16(thl, 2 * 3, 0x0102);                         // beyond the count: no meaning, kept
  Put16(thl, 64000, 2);                              // current: slot 1
  Put16(thl, 64002, 3);                              // count
  Put16(thl, 64004, 0);                              // PasteBuffer filled from slot 0
  Put16(thl, 64006, 2);                              // retrace depth
  Put16(thl, 64008, 0);                              // retrace: slot 0, then slot 2
  Put16(thl, 64010, 2);
  Put16(thl, 64012, 1);  // beyond the depth: kept
  store::Record paste = store::BlankRecord();
  paste.index.status = paste.data.status = 'E';
  paste.index.key.Set("PASTE KEY");
  paste.data.topic.Set("PASTED TOPIC");
  std::vector<uint8_t> entry(58), data(454);
  store::EncodeIndexEntry(paste.index, std::span<uint8_t, 58>(entry.data(), 58));
  store::EncodeDataRecord(paste.data, std::span<uint8_t, 454>(data.data(), 454));
  thl.replace(64520, 58, std::string(entry.begin(), entry.end()));
  thl.replace(64578, 454, std::string(data.begin(), data.end()));

  std::string tmp(2897, '\0');
  tmp[0] = 1;
  PutText(tmp, 1, "", 50);
  PutText(tmp, 52, "", 75);
  PutText(tmp, 128, "D:\\", 79);
  PutText(tmp, 208, "TEST", 8);
  PutText(tmp, 217, "D:\\OTHER", 44);
  PutText(tmp, 262, "CLIP TEXT", 62);
  PutText(tmp, 325, "D:\\BACKUP\\", 50);
  tmp[376] = 0;  // autoget off: the list stays
  tmp[379] = 1;  // PasteBuffer loaded
  tmp[380] = 1;  // insert mode
  tmp[382] = 1;  // one stored search
  tmp[383] = 1, tmp[384] = 3, tmp[385] = 1;
  PutText(tmp, 386, "NEEDLE");  // stored searches are kept as they are, blanks or not
  PutText(tmp, 383 + 15 * 156 + 3 + 8 * 17, "LAST");  // beyond the number in use: kept
  tmp[2879] = 1;                                      // paste the Topic only
  for (int i : {1, 2, 4}) tmp[2892 + i] = 1;
  Write("d/TEST.TMP", tmp);
  Write("d/TEST.THL", thl);

  WriteStub("d/COMSTUB.COM",
            "cp \"$STUB_DIR/TEST.TMP\" \"$STUB_DIR/../saved.TMP\"\n"
            "cp \"$STUB_DIR/TEST.THL\" \"$STUB_DIR/../saved.THL\"\n"
            "echo \"COMSPEC [$*]\" >> \"$STUB_LOG\"\n");
  env_["COMSPEC"] = "D:\\COMSTUB.COM";
  env_["STUB_LOG"] = (root_ / "stub.log").string();
  env_["STUB_DIR"] = (root_ / "d").string();
  // Taken back: item 2 of 3. Ctrl-U goes back to slot 2 (item 3), Paste writes the Topic over
  // it, the DOS shell hands off; after the restart Ctrl-U goes back to slot 0 (item 1).
  const ProcessRun run = Run("quilldex", {"D:\\TEST"},
                             "snap restored\nkey Esc\nkey Ctrl-U\nsnap retraced\nkey P\nkey P\n"
                             "key O\nkey O\nsnap back\nkey Esc\nkey Ctrl-U\nsnap back2\nkey X\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(Read("stub.log"), "COMSPEC []\n");

  struct {
    const char* snap;
    const char* item;
  } const shots[] = {{"restored", "2"}, {"retraced", "3"}, {"back", "3"}, {"back2", "1"}};
  for (const auto& s : shots) {
    const Snapshot shot = Snap(s.snap);
    ASSERT_TRUE(shot.ok) << s.snap;
    EXPECT_TRUE(ShowsText(shot, 347, 31, std::string("    ") + s.item, kTextColour, kBackground))
        << s.snap;
    EXPECT_TRUE(ShowsText(shot, 403, 31, "    3", kTextColour, kBackground)) << s.snap;
    EXPECT_TRUE(ShowsText(shot, kCaptionRightX, kCaptionY, std::string("21-12-1995/     ") + s.item,
                          kMessageColour, kBackground))
        << s.snap;
  }

  // What the hand-off wrote: the same run state, now at item 3 with one slot left on the
  // retrace stack, and the Database modified by the paste.
  std::string expected_thl = thl;
  Put16(expected_thl, 64000, 3);
  Put16(expected_thl, 64006, 1);
  const std::string saved_thl = Read("saved.THL");
  ASSERT_EQ(saved_thl.size(), 65032u);
  for (std::size_t i = 0; i < expected_thl.size(); ++i) {
    ASSERT_EQ(saved_thl[i], expected_thl[i]) << "list file byte " << i;
  }
  std::string expected_tmp = tmp;
  expected_tmp[378] = 1;  // Modified
  const std::string saved_tmp = Read("saved.TMP");
  ASSERT_EQ(saved_tmp.size(), 2897u);
  for (std::size_t i = 0; i < expected_tmp.size(); ++i) {
    ASSERT_EQ(saved_tmp[i], expected_tmp[i]) << "state file byte " << i;
  }

  EXPECT_FALSE(Exists("d/TEST.TMP"));
  EXPECT_FALSE(Exists("d/TEST.THL"));
  EXPECT_FALSE(Exists("home/drive_c/QUILLDEX.$$$"));
  const store::DatabaseCheck check = store::CheckDatabase(*Machine(), "D:\\TEST");
  ASSERT_TRUE(check.readable) << check.error;
  EXPECT_TRUE(check.report.sound()) << Problems(check.report);
  const store::LoadedDatabase after = LoadDatabase("D:\\TEST");
  ASSERT_EQ(after.image.data.size(), 3u);
  EXPECT_EQ(after.image.data[0].topic.Get(), "ALPHA");
  EXPECT_EQ(after.image.data[1].topic.Get(), "BETA");
  EXPECT_EQ(after.image.data[2].topic.Get(), "PASTED TOPIC");
  EXPECT_EQ(after.image.index[2].key.Get(), "C");  // not ticked: kept
}

// F4 runs the current record's Program: an ".EXE" as itself in its own directory (kind 2), a
// ".BAT" through the command interpreter with "/C" (kind 3); any other name only beeps.
TEST_F(E2eTest, RecordProgramsAreHandedToTheLauncherByKind) {
  struct {
    const char* program;
    std::string parameters;
    int kind;  // 0: nothing handed over
    std::string handed;
    const char* log;
  } const cases[] = {
      {"d:\\bin\\prog.exe", "Hello World", 2, "D:\\BIN\\PROG.EXE", "PROG [Hello World] BIN\n"},
      {"d:\\setup.bat", "X y", 3, "D:\\SETUP.BAT", "COMSPEC [/C SETUP.BAT X y]\n"},
      {"notes.txt", "", 0, "", ""},
  };
  for (const auto& c : cases) {
    fs::remove_all(root_ / "d");
    fs::create_directories(root_ / "d/BIN");
    fs::remove(root_ / "stub.log");
    fs::remove(root_ / "saved.TMP");
    fs::remove(root_ / "trace");
    const std::string save = "cp \"$STUB_DIR/TEST.TMP\" \"$STUB_DIR/../saved.TMP\"\n";
    WriteStub("d/BIN/PROG.EXE",
              save + "echo \"PROG [$*] $(basename \"$(pwd)\")\" >> \"$STUB_LOG\"\n");
    WriteStub("d/COMSTUB.COM", save + "echo \"COMSPEC [$*]\" >> \"$STUB_LOG\"\n");
    Write("d/SETUP.BAT", "@ECHO OFF\r\n");
    env_["COMSPEC"] = "D:\\COMSTUB.COM";
    env_["STUB_LOG"] = (root_ / "stub.log").string();
    env_["STUB_DIR"] = (root_ / "d").string();
    MakeDatabase("D:\\TEST", {{"RUNS", "K", 1, 1, 1990, c.program, c.parameters}});
    // F4, the launcher's "Hit any key" after the program, then exit in the restarted QDMain.
    const ProcessRun run =
        Run("quilldex", {"D:\\TEST"}, "key Esc\nkey F4\nkey Space\nkey Esc\nkey X\n");
    EXPECT_EQ(run.exit_code, 0) << c.program;
    const std::string trace = Read("trace");
    if (c.kind == 0) {
      EXPECT_EQ(trace.find("EXIT 69"), std::string::npos) << c.program;
      EXPECT_NE(trace.find("BEEP"), std::string::npos) << c.program;
      EXPECT_FALSE(Exists("stub.log")) << c.program;
      EXPECT_FALSE(Exists("d/TEST.TMP")) << c.program;
      continue;
    }
    EXPECT_NE(trace.find("EXIT 69"), std::string::npos) << c.program;
    EXPECT_EQ(Read("stub.log"), c.log) << c.program;
    EXPECT_EQ(run.out.find("Type EXIT"), std::string::npos) << c.program;
    const std::string tmp = Read("saved.TMP");
    ASSERT_EQ(tmp.size(), 2897u) << c.program;
    EXPECT_EQ(tmp[0], c.kind) << c.program;
    EXPECT_EQ(tmp.substr(1, 1 + c.handed.size()),
              std::string(1, static_cast<char>(c.handed.size())) + c.handed);
    EXPECT_EQ(tmp.substr(52, 1 + c.parameters.size()),
              std::string(1, static_cast<char>(c.parameters.size())) + c.parameters);
    EXPECT_FALSE(Exists("d/TEST.TMP")) << c.program;
    EXPECT_FALSE(Exists("d/TEST.THL")) << c.program;
    EXPECT_EQ(InUse("d/TEST.QDL"), 32767) << c.program;
  }
}

// The status line caption: the Database with its live count on the left (a name in a root
// keeps its "\", a long text is cut to 52 characters and ".."), today's date and the
// RecordNumber of the current item on the right, in the date style of the run.
TEST_F(E2eTest, CaptionNamesTheDatabaseTheDateAndTheRecord) {
  const std::string deep = "D:\\SOMEWHAT\\DEEPER\\DIRECTORY\\TREE\\FOR\\TESTING";
  struct {
    std::string dbas_name;
    const char* option;
    std::string left, right;
  } const cases[] = {
      {"D:\\EMPTY", "", "D:\\ [EMPTY-    0]", "21-12-1995/ "},
      {"D:\\DATA\\MYDB", "", "D:\\DATA [MYDB-    3]", "21-12-1995/     1"},
      {"D:\\DATA\\MYDB", "/A:3", "D:\\DATA [MYDB-    3]", "21-12-1995/     3"},
      {"D:\\DATA\\MYDB", "/D", "D:\\DATA [MYDB-    3]", "12-21-1995/     1"},
      {deep + "\\LONGNAME", "", (deep + " [LONGNAME-    1]").substr(0, 52) + "..",
       "21-12-1995/     1"},
  };
  fs::create_directories(root_ / "d/DATA");
  fs::create_directories(root_ / "d/SOMEWHAT/DEEPER/DIRECTORY/TREE/FOR/TESTING");
  const NewRecord record{"T", "K", 1, 1, 1990, "", ""};
  MakeDatabase("D:\\DATA\\MYDB", {record, record, record});
  MakeDatabase(deep + "\\LONGNAME", {record});
  for (const auto& c : cases) {
    std::vector<std::string> args = {c.dbas_name, kLaunch};
    if (*c.option != '\0') args.insert(args.begin() + 1, c.option);
    fs::remove(root_ / "snaps/caption.png");
    // Exit closes the Database again for the next case.
    EXPECT_EQ(Run("qdmain", args, "key Esc\nsnap caption\nkey X\n").exit_code, 0)
        << c.left << c.option;
    const Snapshot shot = Snap("caption");
    ASSERT_TRUE(shot.ok);
    EXPECT_TRUE(ShowsText(shot, kCaptionX, kCaptionY, c.left, kMessageColour, kBackground))
        << c.left << " " << c.option;
    EXPECT_TRUE(ShowsText(shot, kCaptionRightX, kCaptionY, c.right, kMessageColour, kBackground))
        << c.right << " " << c.option;
  }
}

// Each way of following a join brings the joined record's RecordNumber into the caption: a
// second click on the highlighted row, Enter and U.
TEST_F(E2eTest, FollowingAJoinShowsTheNewRecordNumberInTheCaption) {
  MakeDatabase("D:\\TEST",
               {{"ALPHA", "A", 1, 1, 1990, "", "", {1}}, {"BETA", "B", 2, 1, 1990, "", "", {0}}});
  // Row 1 of the joins panel is highlighted from the start, so one click on it follows it.
  EXPECT_EQ(Run("qdmain", {"D:\\TEST", kLaunch},
                "key Esc\nsnap start\nclick 100 312\nsnap clicked\nkey Enter\nsnap entered\nkey U\n"
                "snap followed\nkey X\n")
                .exit_code,
            0);
  struct {
    const char* snap;
    const char* record_number;
  } const shots[] = {{"start", "1"}, {"clicked", "2"}, {"entered", "1"}, {"followed", "2"}};
  for (const auto& s : shots) {
    const Snapshot shot = Snap(s.snap);
    ASSERT_TRUE(shot.ok) << s.snap;
    EXPECT_TRUE(ShowsText(shot, 347, 31, std::string("    ") + s.record_number, kTextColour,
                          kBackground))
        << s.snap;  // the item counter: the join was followed
    EXPECT_TRUE(ShowsText(shot, kCaptionRightX, kCaptionY,
                          std::string("21-12-1995/     ") + s.record_number, kMessageColour,
                          kBackground))
        << s.snap;
  }
}

}  // namespace
}  // namespace e2e
