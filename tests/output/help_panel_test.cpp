// The help panel run in-process with queued keys, on the help file the build makes.
#include "output/help_panel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "output/about_text.h"
#include "output/help_file.h"
#include "platform/video/framebuffer.h"
#include "tests/support/queued_keys.h"
#include "tests/support/session_fixture.h"
#include "tests/support/temp_files.h"

namespace {

// Runs the help panel on a temporary session whose D: drive holds a copy of the built help file,
// then checks the returned outcome, the pixels on the headless screen and the beeps. Each run
// queues its keys or clicks first and then calls the panel, which returns once it has closed.
// Expected subject text is decoded straight from the help file's bytes, so the tests follow the
// file's wording. The tests then damage or remove the help file and add a viewer and a manual to
// reach the failure paths.
std::string BuiltHelpFile() {
  return test_support::ReadFile(std::string(QUILLDEX_BUILD_BIN_DIR) + "/../data/QUILLDEX.HLP");
}

std::string SubjectLine(const std::string& help, int subject, int line) {
  const size_t at = static_cast<size_t>((10 * (subject - 1) + line) * 48);
  const std::string record = help.substr(at, 48);
  return output::DecodeHelpRecord({reinterpret_cast<const uint8_t*>(record.data()), record.size()});
}

class HelpPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::MakeTestToolkit(s(), device_);
    help_ = BuiltHelpFile();
    // 32 subjects of ten records make 15360 bytes; another size would put SubjectLine's offsets
    // out, so the test stops here.
    ASSERT_EQ(help_.size(), 32u * 10 * 48);
    PutHelpFile(help_);
  }
  session::Session& s() { return *ts_.session; }
  // Opening the stream truncates the old file, and the temporary closes at the end of the
  // statement, so the panel finds exactly these bytes.
  void PutHelpFile(const std::string& bytes) {
    std::ofstream(ts_.root / "d" / "QUILLDEX.HLP", std::ios::binary) << bytes;
    s().environment.HelpFile = {"D:\\", "QuillDex.Hlp"};
  }
  // The keys must include whatever closes the panel, since nothing can be queued once RunHelpPanel
  // has started.
  output::HelpOutcome Run(session::HelpCaller caller, const std::vector<std::string>& keys) {
    test_support::QueueKeys(device_, keys);
    return output::RunHelpPanel(s(), caller);
  }
  // Whether the screen shows text in dark grey over the box face at the start of line `row`.
  bool ShowsLine(int row, const std::string& text) const {
    // Draws the text afresh in a second framebuffer and compares only its own cells, 8 pixels a
    // character, so anything further right is not checked. Rows are 12 pixels apart: row 9 starts
    // at y 200. An empty text compares no pixels and gives true.
    video::Framebuffer expected;
    const int x = 208, y = 92 + 12 * row;
    const int width = 8 * static_cast<int>(text.size());
    expected.Bar(x, y, x + width, y + 8, ts_.session->toolkit->colours.ButtonColor);
    expected.Text(x, y, text, 8);
    for (int py = y; py < y + 8; ++py) {
      for (int px = x; px < x + width; ++px) {
        if (device_.screen().Pixel(px, py) != expected.Pixel(px, py)) return false;
      }
    }
    return true;
  }
  bool AnyDarkGrey(int x1, int y1, int x2, int y2) const {
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        if (device_.screen().Pixel(x, y) == 8) return true;
      }
    }
    return false;
  }

  test_support::TempSession ts_{"quilldex_help"};
  test_support::BeepCountingDevice device_;
  std::string help_;
};

struct SubjectKey {
  session::HelpCaller caller;
  std::string key;
  int subject;
};

TEST_F(HelpPanelTest, EverySubjectKeyShowsItsSubject) {
  using session::HelpCaller;
  // The same letter can mean different subjects by caller: 'S is 10 on MAIN and 17 on LIST. Some
  // keys share a subject, as Left and Right do with 4.
  const std::vector<SubjectKey> cases = {
      {HelpCaller::kMain, "'A", 1},    {HelpCaller::kMain, "'m", 2},
      {HelpCaller::kMain, "'G", 3},    {HelpCaller::kMain, "Left", 4},
      {HelpCaller::kMain, "Right", 4}, {HelpCaller::kMain, "'J", 5},
      {HelpCaller::kMain, "'P", 6},    {HelpCaller::kMain, "'F", 7},
      {HelpCaller::kMain, "'D", 8},    {HelpCaller::kMain, "'L", 9},
      {HelpCaller::kMain, "'S", 10},   {HelpCaller::kMain, "'B", 11},
      {HelpCaller::kMain, "'E", 12},   {HelpCaller::kMain, "'X", 13},
      {HelpCaller::kMain, "'O", 14},   {HelpCaller::kMain, "'T", 15},
      {HelpCaller::kMain, "'I", 16},   {HelpCaller::kList, "'S", 17},
      {HelpCaller::kList, "'B", 18},   {HelpCaller::kList, "'U", 19},
      {HelpCaller::kList, "'K", 20},   {HelpCaller::kList, "'F", 21},
      {HelpCaller::kList, "'G", 22},   {HelpCaller::kList, "'J", 23},
      {HelpCaller::kList, "'L", 24},   {HelpCaller::kList, "'I", 25},
      {HelpCaller::kList, "'X", 25},   {HelpCaller::kList, "'R", 26},
      {HelpCaller::kList, "'D", 27},   {HelpCaller::kList, "'E", 28},
      {HelpCaller::kList, "'T", 29},   {HelpCaller::kList, "'P", 30},
      {HelpCaller::kList, "'O", 14},   {HelpCaller::kList, "'Q", 31},
      {HelpCaller::kList, "'?", 32},
  };
  for (const SubjectKey& c : cases) {
    SCOPED_TRACE(c.key + (c.caller == HelpCaller::kMain ? " on MAIN" : " on LIST"));
    const output::HelpOutcome out = Run(c.caller, {c.key, "Esc"});
    EXPECT_EQ(out.subject, c.subject);
    EXPECT_EQ(out.lines[0], SubjectLine(help_, c.subject, 0));
    EXPECT_TRUE(ShowsLine(0, out.lines[0]));
    EXPECT_FALSE(out.io_problem);
  }
  EXPECT_EQ(device_.beeps, 0);
}

TEST_F(HelpPanelTest, OpensOnTheAboutTextOrTheListGuideAndClicksChooseSubjects) {
  output::HelpOutcome out = Run(session::HelpCaller::kMain, {"C"});
  EXPECT_EQ(out.subject, 0);
  EXPECT_EQ(out.lines[1], "          QuillDex Personal Database");
  EXPECT_EQ(out.lines[8], "VERSION: 1.02      32,000 records per database");
  // 47 characters are what a 48-byte help record holds after its length byte.
  for (const std::string& line : out.lines) EXPECT_LE(line.size(), 47u);
  for (int row : {5, 6}) EXPECT_TRUE(out.lines[static_cast<size_t>(row)].starts_with("        "));
  EXPECT_TRUE(ShowsLine(1, out.lines[1]));

  out = Run(session::HelpCaller::kList, {"Esc"});
  EXPECT_EQ(out.lines[0], "QUILLDEX has two screens.  This is the second");
  EXPECT_TRUE(ShowsLine(9, "commands, work only when NOT in seLect mode."));

  // A click on "Delete" of the LIST column (the second column's fourth button).
  const ui::Button& del = s().tk().layout.dialogs.help.list_topics[10];
  // The click lands five pixels inside the button's corner and must give the same subject as the
  // 'D key on LIST.
  out = Run(session::HelpCaller::kList, {test_support::ClickToken(del.x1 + 5, del.y1 + 5), "Esc"});
  EXPECT_EQ(out.subject, 27);
}

TEST_F(HelpPanelTest, ScreenMapReplacesTheTextUntilASubjectIsChosen) {
  for (const session::HelpCaller caller :
       {session::HelpCaller::kMain, session::HelpCaller::kList}) {
    output::HelpOutcome out = Run(caller, {"'N", "Esc"});
    EXPECT_TRUE(out.map_shown);
    // The labels at the right and the schematic's rectangles at the left of the text area.
    EXPECT_TRUE(AnyDarkGrey(436, 88, 600, 100));   // "Dos/Help buttons"
    EXPECT_TRUE(AnyDarkGrey(436, 190, 600, 205));  // "File,Size,Date,RecNo"
    // This point lies 4 pixels left of and above the first character at (208, 92), so text does
    // not cover it and its colour tells the map from the text box.
    EXPECT_EQ(device_.screen().Pixel(204, 88), s().tk().colours.BasicBackGround);
    EXPECT_FALSE(ShowsLine(0, SubjectLine(help_, 14, 0)));

    out = Run(caller, {"'N", "'O", "Esc"});
    EXPECT_FALSE(out.map_shown);
    EXPECT_EQ(out.subject, 14);
    EXPECT_TRUE(ShowsLine(0, out.lines[0]));
    EXPECT_EQ(device_.screen().Pixel(204, 88), s().tk().colours.ButtonColor);  // the map is gone
  }
}

TEST_F(HelpPanelTest, AMissingOrShortHelpFileGivesTheProblemBox) {
  std::filesystem::remove(ts_.root / "d" / "QUILLDEX.HLP");
  output::HelpOutcome out = Run(session::HelpCaller::kMain, {"Enter"});
  EXPECT_TRUE(out.io_problem);
  EXPECT_EQ(device_.beeps, 1);

  // Seven whole subjects and half of the eighth: subject 7 reads, subject 8 does not.
  PutHelpFile(help_.substr(0, (70 + 5) * 48));
  out = Run(session::HelpCaller::kMain, {"'F", "'D", "Enter"});
  // The failed read of subject 8 leaves the outcome on the last subject that was read.
  EXPECT_EQ(out.subject, 7);
  EXPECT_TRUE(out.io_problem);
  // The device counts beeps across runs, so this is one more than after the missing file.
  EXPECT_EQ(device_.beeps, 2);
}

TEST_F(HelpPanelTest, LengthBytesBeyondTheCapacityAreCut) {
  std::string record(48, 'x');
  record[0] = static_cast<char>(200);
  EXPECT_EQ(output::DecodeHelpRecord({reinterpret_cast<const uint8_t*>(record.data()), 48}),
            std::string(47, 'x'));
  // The span may also be shorter than the length byte claims: five bytes give the four characters
  // after it.
  EXPECT_EQ(output::DecodeHelpRecord({reinterpret_cast<const uint8_t*>(record.data()), 5}), "xxxx");
  const auto encoded = output::EncodeHelpRecord(std::string(60, 'y'));
  EXPECT_EQ(encoded[0], 47);
}

TEST_F(HelpPanelTest, ViewManualRunsTheViewerOrExplainsWhatIsMissing) {
  // No viewer: the explanation box, a beep, and the panel stays.
  s().settings.ViewerProgram = {"D:\\", "QDVIEW.COM"};
  // Enter closes the explanation box; 'A then works only if the panel is still taking keys.
  output::HelpOutcome out = Run(session::HelpCaller::kMain, {"'V", "Enter", "'A", "Esc"});
  EXPECT_FALSE(out.manual_viewed);
  EXPECT_EQ(out.subject, 1);
  EXPECT_EQ(device_.beeps, 1);

  // A viewer that writes down what it was given, and a manual beside the help file.
  const std::filesystem::path viewer = ts_.root / "d" / "QDVIEW.COM";
  // The script stands in for the viewer and saves its first argument, which the last run compares
  // with the manual's DOS path. It needs the execute permission set below to run.
  std::ofstream(viewer) << "#!/bin/sh\necho \"$1\" > viewed.txt\n";
  std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
  s().environment.Comspec = "Z:\\BIN\\TRUE";
  out = Run(session::HelpCaller::kMain, {"'V", "Enter", "Esc"});
  EXPECT_FALSE(out.manual_viewed);  // the manual is still missing
  EXPECT_EQ(device_.beeps, 2);

  std::ofstream(ts_.root / "d" / "QUILLDEX.DOC") << "manual\r\n";
  // No Esc is queued: a successful view ends the panel by itself.
  out = Run(session::HelpCaller::kMain, {"'V"});
  EXPECT_TRUE(out.manual_viewed);
  EXPECT_EQ(test_support::ReadFile((ts_.root / "d" / "viewed.txt").string()), "D:\\QUILLDEX.DOC\n");
  // Graphics must be open again after the outside program, and the beep count below stays at 2
  // because nothing was missing this time.
  EXPECT_TRUE(s().tk().graphics_open);
  EXPECT_EQ(device_.beeps, 2);
}

}  // namespace
