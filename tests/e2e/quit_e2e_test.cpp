// The ends that come from outside: SIGTERM, SIGHUP and SIGINT, the window's close button and a
// lost display end QDMain as its eXit command does, from wherever it is (the record being
// edited stored as F2 stores it, the Database closed); the launcher ends with it instead of
// starting it again, and lets a command it runs finish first.
#include <signal.h>

#include <cctype>
#include <sstream>

#include "tests/e2e/e2e_fixture.h"
#include "tests/support/xvfb.h"

namespace e2e {
namespace {

constexpr char kEditing[] =
    "key A\nkey M\ntype Typed topic\nkey Tab\ntype typed key\nsnap waiting\n";

class QuitTest : public E2eTest {
 protected:
  void RemoveDatabase() {
    for (const char* ext : {".QDL", ".QDI", ".QDD", ".TMP", ".THL"}) {
      fs::remove(root_ / "d" / (std::string("TEST") + ext));
    }
    fs::remove(root_ / "snaps/waiting.png");
    fs::remove(root_ / "trace");
  }
  // D:\TEST closed, sound, and holding the one record typed by kEditing.
  void ExpectTypedRecordStored(const std::string& what) {
    EXPECT_EQ(InUse("d/TEST.QDL"), 32767) << what;
    const store::LoadedDatabase db = LoadDatabase("D:\\TEST");
    ASSERT_TRUE(db.readable) << what << ": " << db.error;
    const store::CheckReport report = store::CheckImage(db.image, {.expect_closed = true});
    EXPECT_TRUE(report.sound()) << what << ": " << Problems(report);
    ASSERT_EQ(db.image.data.size(), 1u) << what;
    EXPECT_EQ(db.image.data[0].topic.Get(), "Typed topic") << what;
    EXPECT_EQ(db.image.index[0].key.Get(), "typed key") << what;
  }
  // How often the launcher started QDMain.
  int QdMainStarts() const {
    int starts = 0;
    std::istringstream lines(Read("trace"));
    for (std::string line; std::getline(lines, line);) {
      for (char& ch : line) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      if (line.starts_with("EXEC ") && line.find("QDMAIN.EXE") != std::string::npos) ++starts;
    }
    return starts;
  }
};

// The signal comes while QDMain waits for the script's next line, which never comes.
TEST_F(QuitTest, QuitSignalsEndQdMainAsExitDoes) {
  struct {
    const char* name;
    int sig;
    const char* script;
  } const cases[] = {
      {"SIGTERM in the record editor", SIGTERM, kEditing},
      {"SIGHUP in the record editor", SIGHUP, kEditing},
      {"SIGINT in the record editor", SIGINT, kEditing},
      {"SIGTERM on the MAIN screen of a new Database", SIGTERM, "snap waiting\n"},
  };
  for (const auto& c : cases) {
    RemoveDatabase();
    test_support::RunningProgram qdmain = Start("qdmain", {"D:\\TEST", kLaunch}, c.script);
    ASSERT_TRUE(qdmain.WaitForFile("waiting.png")) << c.name;
    qdmain.Signal(c.sig);
    EXPECT_EQ(qdmain.Wait().exit_code, 0) << c.name;
    EXPECT_NE(Read("trace").find("EXIT 0"), std::string::npos) << c.name;
    if (c.script == kEditing) {
      ExpectTypedRecordStored(c.name);
    } else {  // nothing added: erased as at a normal exit
      EXPECT_FALSE(Exists("d/TEST.QDL")) << c.name;
      EXPECT_FALSE(Exists("d/TEST.QDI")) << c.name;
    }
  }
}

// A signal to the launcher alone (SIGTERM, SIGHUP) is passed on to QDMain; Ctrl-C at the
// terminal reaches the whole job. Either way QDMain ends cleanly and is not started again.
TEST_F(QuitTest, QuitSignalsToTheLauncherEndQdMainCleanlyAndNothingRestarts) {
  struct {
    const char* name;
    int sig;
    bool whole_job;
  } const cases[] = {
      {"SIGTERM to the launcher", SIGTERM, false},
      {"SIGHUP to the launcher", SIGHUP, false},
      {"SIGINT to the job", SIGINT, true},
  };
  for (const auto& c : cases) {
    RemoveDatabase();
    test_support::RunningProgram launcher = Start("quilldex", {"D:\\TEST"}, kEditing, c.whole_job);
    ASSERT_TRUE(launcher.WaitForFile("waiting.png")) << c.name;
    c.whole_job ? launcher.SignalGroup(c.sig) : launcher.Signal(c.sig);
    EXPECT_EQ(launcher.Wait().exit_code, 0) << c.name;
    EXPECT_EQ(QdMainStarts(), 1) << c.name;
    ExpectTypedRecordStored(c.name);
  }
}

// The handed-over command signals the launcher itself: it finishes undisturbed (the signal is
// not passed on to it), the pause after a program is not waited for, and QDMain is not started
// again. What follows in the script would be taken by a pause or by a restarted QDMain.
TEST_F(QuitTest, AQuitWhileAHandedOverCommandRunsEndsTheLauncherOnceItHasEnded) {
  const std::string stub =
      "trap 'echo TERM >> \"$STUB_LOG\"' TERM\n"
      "kill -TERM $PPID\n"
      "echo done >> \"$STUB_LOG\"\n";
  WriteStub("d/COMSTUB.COM", stub);
  WriteStub("d/PROG.EXE", stub);
  env_["COMSPEC"] = "D:\\COMSTUB.COM";
  env_["STUB_LOG"] = (root_ / "stub.log").string();
  struct {
    const char* name;
    const char* script;
  } const cases[] = {
      {"the DOS shell", "key Esc\nkey O\nkey O\nkey Space\nkey X\n"},
      {"a record's program", "key Esc\nkey F4\nkey Space\nkey X\n"},
  };
  for (const auto& c : cases) {
    RemoveDatabase();
    fs::remove(root_ / "stub.log");
    MakeDatabase("D:\\TEST", {{"RUNS", "K", 1, 1, 1990, "D:\\PROG.EXE", ""}});
    test_support::RunningProgram launcher = Start("quilldex", {"D:\\TEST"}, c.script);
    EXPECT_EQ(launcher.Wait().exit_code, 0) << c.name;
    EXPECT_EQ(Read("stub.log"), "done\n") << c.name;
    EXPECT_EQ(QdMainStarts(), 1) << c.name;
    EXPECT_EQ(InUse("d/TEST.QDL"), 32767) << c.name;  // closed by the hand-off
    EXPECT_FALSE(Exists("d/TEST.TMP")) << c.name;
    EXPECT_FALSE(Exists("d/TEST.THL")) << c.name;
  }
}

// QDMain in a real window on a private X server, driven by the script; the test stands in for
// the window manager.
class WindowQuitTest : public QuitTest {
 protected:
  void SetUp() override {
    QuitTest::SetUp();
    if (!server_.Start())
      GTEST_SKIP() << "Xvfb could not be started (is the xvfb package installed?)";
    for (const auto& [name, value] : server_.Environment()) env_[name] = value;
    env_.erase("QUILLDEX_VIDEO");
    for (const std::string& name : test_support::XvfbServer::Unset()) unset_.push_back(name);
    // What SDL keeps for the life of the process (xvfb.h): a leak-checking build of the
    // programs must not fail for it.
    Write("lsan.supp", test_support::kSdlLeakSuppressions);
    env_["LSAN_OPTIONS"] = "suppressions=" + (root_ / "lsan.supp").string();
  }
  test_support::XvfbServer server_;
};

TEST_F(WindowQuitTest, TheCloseButtonEndsQdMainAsExitDoes) {
  struct {
    const char* name;
    const char* script;
  } const cases[] = {
      {"close button in the record editor", kEditing},
      // The record stored with F2, then the LIST screen opened on it.
      {"close button on the LIST screen",
       "key A\nkey M\ntype Typed topic\nkey Tab\ntype typed key\nkey F2\nkey L\nsnap waiting\n"},
  };
  for (const auto& c : cases) {
    RemoveDatabase();
    test_support::RunningProgram qdmain = Start("qdmain", {"D:\\TEST", kLaunch}, c.script);
    ASSERT_TRUE(qdmain.WaitForFile("waiting.png")) << c.name;
    test_support::WindowManagerStandIn wm(server_.display());
    ASSERT_TRUE(wm.connected());
    const unsigned long window =
        wm.FindWindow("QuillDex - D:\\ [TEST]");  // the title names the Database
    ASSERT_NE(window, 0u) << c.name;
    wm.Close(window);
    // F6 changes nothing here; it only makes sure that QDMain looks at its window again. Once
    // it has answered the ping it has the close request, and the keys after it come too late.
    qdmain.Script("key F6\n");
    wm.Ping(window, qdmain.ended_fd());
    qdmain.Script("key Esc\nkey X\n");
    EXPECT_EQ(qdmain.Wait().exit_code, 0) << c.name;
    ExpectTypedRecordStored(c.name);
  }
}

// QDIni's close button with a setting changed: the program stays to ask its save question
// (drawn over the main screen), and a second press while the question is shown ends it
// without saving.
TEST_F(WindowQuitTest, TheCloseButtonAsksQdInisSaveQuestionAndASecondPressEndsUnsaved) {
  const std::string old = "[QuillDex]\r\nDateStyle=UK\r\n";
  Write("d/QUILLDEX.INI", old);
  test_support::RunningProgram qdini =
      Start("qdini", {"D:\\"}, "key G\nkey 1\nkey A\nsnap changed\n");
  ASSERT_TRUE(qdini.WaitForFile("changed.png"));
  test_support::WindowManagerStandIn wm(server_.display());
  ASSERT_TRUE(wm.connected());
  const unsigned long window = wm.FindWindow("QDIni");
  ASSERT_NE(window, 0u);
  wm.Close(window);
  // F6 answers no button; it only makes sure that QDIni looks at its window again. Once it has
  // answered the ping it has the close request, and the snapshot comes after it.
  qdini.Script("key F6\n");
  ASSERT_TRUE(wm.Ping(window, qdini.ended_fd()));
  qdini.Script("snap asked\n");
  ASSERT_TRUE(qdini.WaitForFile("asked.png"));
  const Snapshot changed = ReadSnapshot(root_ / "snaps/changed.png");
  const Snapshot asked = ReadSnapshot(root_ / "snaps/asked.png");
  ASSERT_TRUE(changed.ok && asked.ok);
  int changed_pixels = 0;  // where the question's box stands
  for (int y = 180; y <= 260; ++y) {
    for (int x = 140; x <= 500; ++x) changed_pixels += changed.At(x, y) != asked.At(x, y);
  }
  EXPECT_GT(changed_pixels, 1000);
  wm.Close(window);
  qdini.Script("key F6\n");
  // Answered (if it has not ended yet), the second press has been taken in: a Yes after it
  // comes too late.
  wm.Ping(window, qdini.ended_fd());
  qdini.Script("key Y\n");
  EXPECT_EQ(qdini.Wait().exit_code, 0);
  EXPECT_EQ(Read("d/QUILLDEX.INI"), old);
}

TEST_F(WindowQuitTest, ALostDisplayEndsQdMainAsExitDoes) {
  test_support::RunningProgram qdmain = Start("qdmain", {"D:\\TEST", kLaunch}, kEditing);
  ASSERT_TRUE(qdmain.WaitForFile("waiting.png"));
  server_.Stop();
  // Changes nothing here; QDMain looks at its window again after it at the latest.
  qdmain.Script("key F6\n");
  EXPECT_EQ(qdmain.Wait().exit_code, 0);
  ExpectTypedRecordStored("display lost");
}

}  // namespace
}  // namespace e2e
