// Scripted sessions of the settings editor: keys and clicks per panel in, the saved file's
// bytes out; and the Colors panel's places before and after a change.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config/settings.h"
#if QUILLDEX_FAULT_LAYER
#include "platform/dos/fault_drive.h"
#endif
#include "platform/quit/quit.h"
#include "platform/video/headless.h"
#include "settings_editor/colors_panel.h"
#include "settings_editor/editor_layout.h"
#include "settings_editor/qdini.h"
#include "tests/settings_editor/editor_fixture.h"
#include "tests/support/queued_keys.h"
#include "tests/support/temp_files.h"
#include "ui/graphics.h"

namespace qdini_test {
namespace {

// The headless device with the beeps counted where the test can still read them once the
// program has let go of its device.
class CountingDevice : public video::HeadlessDevice {
 public:
  // Holds a reference to the caller's counter, so that int must outlive the device. RunSession
  // meets this by keeping it in a Result declared before the editor runs.
  explicit CountingDevice(int& beeps) : HeadlessDevice(nullptr), beeps_(beeps) {}
  void Beep(int freq_hz, int duration_ms) override {
    // Counted first, then passed on, so the base device still handles the tone as it would without
    // the counter.
    ++beeps_;
    HeadlessDevice::Beep(freq_hz, duration_ms);
  }

 private:
  int& beeps_;
};

// Copies the lines into strings of its own, so a caller can replace some of them without touching
// the program's defaults.
std::vector<std::string> DefaultLines() {
  const auto& lines = config::DefaultSettingsLines();
  return {lines.begin(), lines.end()};
}

// The default lines with some replaced (index from 0).
std::string DefaultsWith(const std::map<int, std::string>& changed) {
  std::vector<std::string> lines = DefaultLines();
  // The index is not range checked, so a key must be an existing line. {3, "DateStyle=US"}
  // replaces the fourth line, and lines left out of the map stay at their defaults.
  for (const auto& [index, text] : changed) lines[static_cast<std::size_t>(index)] = text;
  return FileOf(lines);
}

// Text around the section name, a comment line, keys in mixed case and out of order, and values
// away from the defaults: a save rewrites all of this into the standard layout, so an untouched
// file is easy to tell from a saved one.
constexpr char kOddFile[] =
    "  [quilldex] and more\r\n; comment\r\nlistingmargin=75\r\nTextColor=Red\r\nDateStyle=US\r\n"
    "BasicBackGround=Green\r\nLine-Key=Title\r\nBeepLength=99\r\nReloadAlarmsEvery=60\r\n"
    "SetInsertModeTo=OFF\r\n";

using Tokens = std::vector<std::string>;

class SessionTest : public EditorFixture {
 protected:
  struct Result {
    int exit_code = -1;
    int beeps = 0;
  };
  Result RunSession(const Tokens& tokens) {
    Result result;
    // The editor asks for its device through the lambda, and the keys are queued before the device
    // is handed over, so the whole script is waiting when the first screen reads input. Nothing
    // can be typed later: a script has to end the editor itself.
    result.exit_code = qdini::RunQdIni(*dos_, {"D:\\"}, [&] {
      auto device = std::make_unique<CountingDevice>(result.beeps);
      test_support::QueueKeys(*device, tokens);
      return device;
    });
    return result;
  }
};

TEST_F(SessionTest, PanelSessionsSaveTheirChanges) {
  // X leaves the main screen and Y answers the save question. A session without these two must
  // leave the file as it found it.
  const Tokens save{"X", "Y"};
  // Empties a field before new text is typed. Without it the typed characters would join the value
  // already there.
  const Tokens clear{"Home", "Ctrl-Y"};
  // Joins the pieces in order, so the shared save and clear sequences can stand between keys
  // written out in place. A token that starts with an apostrophe is text to type, the others are
  // single keys or clicks.
  const auto keys = [&](std::initializer_list<Tokens> parts) {
    Tokens all;
    for (const Tokens& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  struct Case {
    const char* name;
    std::optional<std::string> file;  // nullopt: no file at the start
    Tokens tokens;
    std::string saved;
    int beeps = 0;
  };
  // The saved text is compared whole, so each case also proves that no other line changed. In the
  // case with bad entries an empty bounce delay, drive 5 and margin 61 each beep once and give the
  // default, hence 3 beeps, while margin 60 is taken in the first case. With kOddFile, "l" resets
  // the colours alone: Red and Green go, DateStyle=US stays, and the margin of 75 read from the
  // file is saved as 60.
  const std::vector<Case> cases = {
      {"General, every item", std::nullopt,
       keys({{"G", "1", "2"},
             clear,
             {"'d", "Enter", "3", "4"},
             clear,
             {"'0", "Enter", "5"},
             clear,
             {"'60", "Enter", "6", "7", "'C:\\BIN\\VIEW.COM", "Enter", "8", "'d:\\backup", "Enter",
              "A"},
             save}),
       DefaultsWith({{3, "DateStyle=US"},
                     {4, "ViewerProgram=C:\\BIN\\VIEW.COM"},
                     {5, "DefaultBackupPath=d:\\backup"},
                     {6, "ButtonBounceDelay=0"},
                     {7, "TransientFileOnDrive=D"},
                     {8, "Exclude=NO"},
                     {9, "ListingMargin=60"},
                     {10, "CompactListings=NO"}})},
      {"General, bad entries put defaults back with a beep",
       std::string(
           "[QuillDex]\r\nButtonBounceDelay=999\r\nTransientFileOnDrive=E\r\nListingMargin=9\r\n"),
       keys({{"G", "4"},
             clear,
             {"Enter", "2"},
             clear,
             {"'5", "Enter", "5"},
             clear,
             {"'61", "Enter", "Esc"},
             save}),
       DefaultsWith({}), 3},
      {"Sound, typed and clicked", std::nullopt,
       keys({{"S", "1"},
             clear,
             {"'880", "Enter", "@100,120"},
             clear,
             {"'35", "Enter", "T", "A"},
             save}),
       DefaultsWith({{13, "BeepFrequency=880"}, {14, "BeepLength=35"}}), 1},
      {"Colors by keys: Up wraps to Titles, a grid row down and one left", std::nullopt,
       keys({{"C", "Up", "Tab", "Down", "Left", "Enter", "A"}, save}),
       DefaultsWith({{25, "MessageColor=Red"}})},
      {"Colors cancelled after changes", std::nullopt,
       keys({{"C", "Tab", "Right", "Enter", "Tab", "Down", "Tab", "Right", "Enter", "Esc"}, save}),
       DefaultsWith({})},
      {"Field names", std::nullopt,
       keys({{"F", "1", "'Subject", "Enter", "2"},
             clear,
             {"'  Title  ", "Enter", "5"},
             clear,
             {"Enter", "8"},
             clear,
             {"'4", "Enter", "9", "A"},
             save}),
       DefaultsWith({{28, "Line-Topic=Subject"},
                     {32, "Line-Key=Title"},
                     {35, "SetInsertModeTo=OFF"},
                     {36, "StartEditingAt=Note"}}),
       1},
      {"Personal Assistant", std::nullopt,
       keys({{"Q", "3"},
             clear,
             {"'60", "Enter", "4"},
             clear,
             {"'100", "Enter", "5"},
             clear,
             {"'999", "Enter", "1"},
             clear,
             {"'4000", "Enter", "3"},
             clear,
             {"'4", "Enter", "A"},
             save}),
       DefaultsWith({{39, "QDPABeepFreq=4000"},
                     {41, "QDPARunTimeBeeps=999"},
                     {42, "ReloadAlarmsEvery=12"},
                     {43, "SoundAlarmFor=100"}}),
       1},
      {"every group's defaults restored", std::string(kOddFile),
       keys({{"E", "O", "L", "M", "P"}, save}), DefaultsWith({})},
      {"a group's defaults, the rest kept", std::string(kOddFile), keys({{"l"}, save}),
       DefaultsWith({{3, "DateStyle=US"},
                     {9, "ListingMargin=60"},
                     {14, "BeepLength=99"},
                     {32, "Line-Key=Title"},
                     {35, "SetInsertModeTo=OFF"},
                     {42, "ReloadAlarmsEvery=60"}})},
      {"Esc without saving keeps the file byte for byte", std::string(kOddFile),
       keys({{"G", "1", "3", "A", "L", "C", "Tab", "Enter", "A", "H", "Esc", "Esc", "Esc"}}),
       std::string(kOddFile)},
  };
  for (const Case& c : cases) {
    // The cases share one directory. A file saved by the case before would otherwise be loaded
    // here and its values would show up in this result.
    std::filesystem::remove(root_ / "d" / "QUILLDEX.INI");
    if (c.file) WriteIni(*c.file);
    const Result result = RunSession(c.tokens);
    EXPECT_EQ(result.exit_code, 0) << c.name;
    EXPECT_EQ(ReadIni(), c.saved) << c.name;
    EXPECT_EQ(result.beeps, c.beeps) << c.name;
    // A save must not leave its work file beside the settings, and neither must a session that
    // ends without saving.
    EXPECT_FALSE(HasWorkFile()) << c.name;
  }
}

#if QUILLDEX_FAULT_LAYER
TEST_F(SessionTest, ARefusedSaveKeepsTheWorkingCopyForTheNextTry) {
  const std::string old = "[QuillDex]\r\nTextColor=Red\r\n";
  WriteIni(old);
  // The fault drive wraps the drive already mounted as D and takes its place, so every other
  // operation still reaches the same files.
  auto faults = std::make_shared<dos::FaultDrive>(dos_->DriveOn('D'));
  dos_->Mount('D', faults);
  // The reader's two opens, then the save's test for write access.
  faults->FailNth(dos::IoOp::Open, 3, dos::kAccessDenied, "QUILLDEX.INI");
  // G, 1, A changes the date style, and the first X, Y meets the refused open. Space dismisses the
  // report, then the second X, Y saves without the change being made again, which works only if
  // the working copy survived.
  const Result result = RunSession({"G", "1", "A", "X", "Y", "Space", "X", "Y"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.beeps, 1);  // the report
  EXPECT_EQ(ReadIni(), DefaultsWith({{3, "DateStyle=US"}, {22, "TextColor=Red"}}));
}
#endif

// The window's close button ends the editor as its eXit does: with changes (made on the main
// screen, in a panel, in a field being typed) the save question is asked and its answer
// decides; a second press while it is shown ends without saving; with no changes it ends at
// once. A key after the end would answer a question nobody should have asked.
TEST_F(SessionTest, TheCloseButtonAsksTheSaveQuestionWhenThereAreChanges) {
  const std::string old = "[QuillDex]\r\nTextColor=Red\r\n";
  // What a save of that one change gives: the full default layout with the date changed and the
  // Red of the old file kept. As the old file has only two lines, saved and not saved can't be
  // confused.
  const std::string us = DefaultsWith({{3, "DateStyle=US"}, {22, "TextColor=Red"}});
  struct Case {
    const char* name;
    Tokens tokens;
    std::string saved;
  };
  // Pressing 1 twice brings the date style back and counts as no change, so no question comes. The
  // 9 typed without Enter is still taken over when the window closes. In the Colors case Right
  // moves from the default blue, 1, to Green, 2.
  const std::vector<Case> cases = {
      {"no changes", {"Quit", "Y"}, old},
      {"no changes, in a panel", {"G", "Quit", "Y"}, old},
      {"a change undone", {"G", "1", "1", "A", "Quit", "Y"}, old},
      {"changed, then Yes", {"G", "1", "A", "Quit", "Y"}, us},
      {"changed, then No", {"G", "1", "A", "Quit", "N"}, old},
      {"changed, then the close button again", {"G", "1", "A", "Quit", "Quit", "Y"}, old},
      {"changed in the panel it is closed from", {"G", "1", "Quit", "Y"}, us},
      {"typed in a field it is closed from",
       {"G", "5", "Home", "Ctrl-Y", "'9", "Quit", "Y"},
       DefaultsWith({{9, "ListingMargin=9"}, {22, "TextColor=Red"}})},
      {"the Colors panel keeps its colours",
       {"C", "Tab", "Right", "Enter", "Quit", "Y"},
       DefaultsWith({{17, "BasicBackGround=Green"}, {22, "TextColor=Red"}})},
      {"eXit's own question", {"G", "1", "A", "X", "Quit", "Y"}, old},
  };
  for (const Case& c : cases) {
    WriteIni(old);
    const Result result = RunSession(c.tokens);
    EXPECT_EQ(result.exit_code, 0) << c.name;
    EXPECT_EQ(ReadIni(), c.saved) << c.name;
    EXPECT_FALSE(HasWorkFile()) << c.name;
  }
}

// The display goes while the Sound panel tries a new pitch: nobody can answer a question, so
// the changes are dropped and the file stays as it was.
TEST_F(SessionTest, ALostDisplayEndsWithoutAsking) {
  class LosingDisplay : public video::HeadlessDevice {
   public:
    LosingDisplay() : HeadlessDevice(nullptr) {}
    // The quit request arises inside the beep, so the display is lost while the panel is still
    // busy with T, not between two keys.
    void Beep(int freq_hz, int duration_ms) override {
      HeadlessDevice::Beep(freq_hz, duration_ms);
      RequestQuit(quit::Cause::kDisplayLost);
    }
  };
  const std::string old = "[QuillDex]\r\nTextColor=Red\r\n";
  WriteIni(old);
  const int code = qdini::RunQdIni(*dos_, {"D:\\"}, [&] {
    auto device = std::make_unique<LosingDisplay>();
    // The final Y would confirm a save if the question were asked after all, and the comparison
    // with the old text would then fail.
    test_support::QueueKeys(*device, {"S", "1", "Home", "Ctrl-Y", "'880", "Enter", "T", "Y"});
    return device;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadIni(), old);
}

TEST_F(SessionTest, AnUnreadableFileIsReportedAndEndsWithExitCode1) {
  // A directory under the file's name makes reading fail for every user. Taking away read
  // permission would not stop a test run as root.
  std::filesystem::create_directory(root_ / "d" / "QUILLDEX.INI");
  const Result result = RunSession({"Space"});
  EXPECT_EQ(result.exit_code, qdini::kFileErrorExitCode);
  EXPECT_EQ(result.beeps, 1);
  EXPECT_TRUE(std::filesystem::is_directory(root_ / "d" / "QUILLDEX.INI"));
}

// The editor's screens on a device the test keeps.
class EditorScreenTest : public ::testing::Test {
 protected:
  // Members are built in the order of their declaration, not of this list: the toolkit takes the
  // device, and the editor takes the machine and the toolkit. Keep the declarations below in that
  // order.
  EditorScreenTest()
      : machine_(Host()),
        device_(nullptr),
        tk_(device_),
        editor_{machine_, tk_, kIni, {}, {}, {}} {}
  static dos::HostEnvironment Host() {
    dos::HostEnvironment host;
    host.working_directory = "/";
    return host;
  }
  // The editor and the device stay alive between calls, so each run starts from the colours the
  // one before left.
  void Run(const Tokens& tokens) {
    test_support::QueueKeys(device_, tokens);
    qdini::RunColorsPanel(editor_);
  }
  uint8_t At(int x, int y) const { return device_.screen().Pixel(x, y); }
  // Whether the screen shows text in colour over the background at (x, y), pixel for pixel.
  bool ShowsText(int x, int y, std::string_view text, uint8_t colour, uint8_t background) const {
    // Draws the text alone on a fresh framebuffer and compares just its cells of 8 by 8 pixels.
    // "DEFAULTS RESTORED" has 17 characters, so 136 by 8 pixels must agree.
    video::Framebuffer expected;
    expected.Bar(x, y, x + 8 * static_cast<int>(text.size()), y + 8, background);
    expected.Text(x, y, text, colour);
    for (int py = y; py < y + 8; ++py) {
      for (int px = x; px < x + 8 * static_cast<int>(text.size()); ++px) {
        if (At(px, py) != expected.Pixel(px, py)) return false;
      }
    }
    return true;
  }
  uint8_t Centre(ui::Rect r) const { return At((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2); }
  void SetUp() override {
    std::string error;
    // Must come before the first panel is drawn. A failure here ends the test before its body
    // runs.
    ASSERT_TRUE(device_.EnterGraphics(error));
  }

  dos::Machine machine_;  // not touched by the panel
  video::HeadlessDevice device_;
  ui::Toolkit tk_;
  qdini::Editor editor_;
};

TEST_F(EditorScreenTest, ChangesAreLiveAtThePanelsPlacesAndCancelPutsThemBack) {
  // Before: the default colours, the grid in its 16 colours.
  Run({"A"});
  EXPECT_EQ(At(qdini::kBackgroundSampleX, qdini::kBackgroundSampleY), 1);
  EXPECT_EQ(At(qdini::kPreviewPanel.x1 + 4, qdini::kPreviewPanel.y2 - 4), 1);
  for (int element = 0; element < qdini::kColourElements; ++element) {
    EXPECT_EQ(Centre(qdini::ElementSwatch(element)), editor_.copy.colours[element]) << element;
  }
  // A cell's index is its colour number, which is why ColourCell(2) serves as Green below.
  for (int colour = 0; colour < 16; ++colour) EXPECT_EQ(Centre(qdini::ColourCell(colour)), colour);

  // A click on Basic Background, then on Green; Dark Border Edge by keys to White.
  const ui::Rect row0 = qdini::ElementRow(0), green = qdini::ColourCell(2);
  const ui::Rect row4 = qdini::ElementRow(4);
  Run({test_support::ClickToken(row0.x1 + 5, row0.y1 + 5),
       test_support::ClickToken(green.x1 + 5, green.y1 + 5),
       test_support::ClickToken(row4.x1 + 5, row4.y1 + 5), "Tab", "Down", "Down", "Down", "Right",
       "Enter", "A"});
  EXPECT_EQ(At(qdini::kBackgroundSampleX, qdini::kBackgroundSampleY), 2);
  EXPECT_EQ(At(qdini::kPreviewPanel.x1 + 4, qdini::kPreviewPanel.y2 - 4), 2);
  EXPECT_EQ(Centre(qdini::ElementSwatch(0)), 2);
  EXPECT_EQ(Centre(qdini::ElementSwatch(4)), 15);
  EXPECT_EQ(Centre(qdini::ColourCell(2)), 2);
  EXPECT_EQ(tk_.colours.BasicBackGround, 2);
  EXPECT_EQ(editor_.copy.colours[4], 15);

  // Changed again, then cancelled: the colours of the panel's opening come back.
  Run({"Tab", "Enter", "Down", "Tab", "Enter", "C"});
  // Cancel goes back to the 2 and 15 accepted in the run before, not to the default colours.
  EXPECT_EQ(editor_.copy.colours[0], 2);
  EXPECT_EQ(editor_.copy.colours[4], 15);
  EXPECT_EQ(tk_.colours.BasicBackGround, 2);
}

TEST_F(EditorScreenTest, DefaultsRestoredShowsUnderItsGroupUntilThePanelIsOpened) {
  const int colors_y = qdini::GroupBox(2).y1 + qdini::kRestoredDy;
  editor_.copy.colours[0] = 4;
  // Writing to the working copy alone does not change the screen. This call puts the colour 4 into
  // use, so the return to 1 checked below is a real redraw.
  qdini::ShowLive(editor_);
  // Only "l" matters for the mark. X and N then leave without saving, and the test can still read
  // the last screen because it owns the device.
  test_support::QueueKeys(device_, {"l", "X", "N"});
  qdini::RunMainScreen(editor_);
  EXPECT_TRUE(ShowsText(qdini::kRestoredX, colors_y, "DEFAULTS RESTORED", 14, 1));
  EXPECT_EQ(At(qdini::kBackgroundSampleX, qdini::kBackgroundSampleY), 1);  // redrawn in them
  EXPECT_EQ(editor_.copy, qdini::WorkingCopy{});

  test_support::QueueKeys(device_, {"C", "A", "X", "N"});
  qdini::RunMainScreen(editor_);
  EXPECT_FALSE(ShowsText(qdini::kRestoredX, colors_y, "DEFAULTS RESTORED", 14, 1));
  // The check above would also pass with half the text left over. Comparing with 17 blanks shows
  // that the whole place is plain background again.
  EXPECT_TRUE(ShowsText(qdini::kRestoredX, colors_y, "                 ", 1, 1));
}

// Hostile directory arguments: the editor writes only QUILLDEX.INI, and only in a directory
// the name really is (D:\ here, reached also through ".." at the root); any other name is
// refused with nothing made or changed anywhere. No shell is asked what a name means.
TEST_F(SessionTest, HostileDirectoryArgumentsWriteOnlyWhereTheyName) {
  // Maps each path under the test's root to its contents, with directories listed too, so a new
  // empty directory shows up as clearly as a changed file.
  const auto everything = [&] {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
      files[std::filesystem::relative(entry.path(), root_).string()] =
          entry.is_regular_file() ? test_support::ReadFile(entry.path()) : "(directory)";
    }
    return files;
  };
  struct Case {
    std::string name;
    bool names_d = false;  // the root of D: all the same
  };
  // Among them are DOS device names, wildcards, shell syntax, a byte outside ASCII and a name of
  // 255 characters. One entry alone is marked as valid: ".." at the root of D stays at the root.
  const std::vector<Case> cases = {{"two words"},
                                   {"\"quoted\""},
                                   {"$(touch PWNED)"},
                                   {"`touch PWNED`"},
                                   {"x;touch PWNED"},
                                   {"D:\\..\\..\\", true},
                                   {"..\\..\\OUTSIDE"},
                                   {"../../OUTSIDE"},
                                   {"CON"},
                                   {"NUL"},
                                   {"COM1"},
                                   {"LPT1"},
                                   {"D:\\NUL\\"},
                                   {"Caf\x82"},
                                   {std::string(255, 'n')},
                                   {"*"},
                                   {"%PATH%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removed before the snapshot, so a QUILLDEX.INI found afterwards was written by this run.
    std::filesystem::remove(root_ / "d" / "QUILLDEX.INI");
    const auto before = everything();
    int beeps = 0;
    const int exit_code = qdini::RunQdIni(*dos_, {c.name}, [&] {
      auto device = std::make_unique<CountingDevice>(beeps);
      test_support::QueueKeys(*device, {"X", "Y"});
      return device;
    });
    auto now = everything();
    if (c.names_d) {
      EXPECT_EQ(exit_code, 0);
      EXPECT_TRUE(now.contains("d/QUILLDEX.INI"));
      // Taking out the one permitted file lets the comparison below cover everything else, for
      // valid and refused names alike.
      now.erase("d/QUILLDEX.INI");
    }
    // The exit code of a refused name is only printed on failure. What is required is that the
    // tree is unchanged.
    EXPECT_TRUE(now == before) << exit_code;
  }
}

}  // namespace
}  // namespace qdini_test
