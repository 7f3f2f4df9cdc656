// The program box against programs in a temporary drive (PATH is D:\BIN;D:\TOOLS).
#include <string>

#include "main_fixture.h"
#include "ui/status.h"

namespace maintest {
namespace {

using namespace mainscreen;

class ProgramBoxTest : public MainTest {
 protected:
  int AddWithProgram(const std::string& program, const std::string& parameters = "") {
    const int slot = Add(Texts{.topic = "t", .program = program, .parameters = parameters});
    DrawScreen();
    return slot;
  }
  std::string ProgramOf(int slot) { return Read(slot).data.program.Get(); }
  bool ResultShown() const { return AnyPixel(379, 205, 394, 212, tk_->colours.TextColor); }
};

struct LocateCase {
  const char* name;
  std::vector<std::string> files;  // host files under the drive
  std::string program;
  std::string found;  // "" when not found
};

const LocateCase kLocateCases[] = {
    {"ExeBeatsBatEvenEarlierOnThePath",
     {"BIN/TOOL.BAT", "TOOLS/TOOL.EXE"},
     "tool",
     "D:\\TOOLS\\tool.EXE"},
    {"ComBeatsExe", {"TOOLS/TOOL.COM", "BIN/TOOL.EXE"}, "TOOL", "D:\\TOOLS\\TOOL.COM"},
    {"BatOnlyWhenNoComOrExe", {"TOOLS/SOLO.BAT"}, "solo", "D:\\TOOLS\\solo.BAT"},
    {"CurrentDirectoryComesFirst", {"TOOL.EXE", "BIN/TOOL.EXE"}, "TOOL", "D:\\TOOL.EXE"},
    {"WithAnExtensionExactlyAsWritten",
     {"BIN/TOOL.EXE", "TOOLS/TOOL.TXT"},
     "tool.txt",
     "D:\\TOOLS\\tool.txt"},
    {"OnlyTheFileNamePartIsSearched",
     {"TOOLS/EDIT.EXE"},
     "C:\\NOWHERE\\EDIT.EXE",
     "D:\\TOOLS\\EDIT.EXE"},
    {"NotFound", {"BIN/OTHER.EXE"}, "tool", ""},
    {"AFullNameTooLongToStoreCountsAsNotFound",
     {"TOOLS/VERYLONGNAMEOFATOOLTHATGOESON.EXE"},
     "VERYLONGNAMEOFATOOLTHATGOESON",
     ""},
    {"FortyCharactersWithAnOddExtension", {}, std::string(30, 'Q') + ".ABCDEFGHI", ""},
};

void PrintTo(const LocateCase& c, std::ostream* os) {
  *os << c.name;
}

class LocateSession : public ProgramBoxTest, public testing::WithParamInterface<LocateCase> {};

TEST_P(LocateSession, LocateWritesTheFoundPath) {
  const LocateCase& c = GetParam();
  for (const std::string& file : c.files) WriteHostFile(file);
  const int slot = AddWithProgram(c.program, "args");
  Keys({"L", "C", "A"});  // Check then opens what Locate wrote, whatever its case
  ProgramBox(*ctx_, false);
  EXPECT_EQ(ProgramOf(slot), c.found.empty() ? c.program : c.found);
  EXPECT_EQ(Read(slot).data.parameters.Get(), "args");
  EXPECT_EQ(device_->beeps, c.found.empty() ? 2 : 0);
  ExpectSound();
}

INSTANTIATE_TEST_SUITE_P(Files, LocateSession, testing::ValuesIn(kLocateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramBoxTest, CheckShowsOkForAFileThatOpensAndBeepsOtherwise) {
  WriteHostFile("BIN/EDIT.EXE");
  const int slot = AddWithProgram("D:\\BIN\\EDIT.EXE");
  Keys({"C"});
  Keys({"E", "Home", "Ctrl-Y", "'nothere.exe", "F2", "C", "A"});
  ProgramBox(*ctx_, false);
  EXPECT_EQ(device_->beeps, 1);  // the second check only
  EXPECT_EQ(ProgramOf(slot), "nothere.exe");

  device_->beeps = 0;
  Keys({"E", "Home", "Ctrl-Y", "F2", "C", "L", "A"});  // empty Program: both beep
  ProgramBox(*ctx_, false);
  EXPECT_EQ(device_->beeps, 2);
  EXPECT_FALSE(ResultShown());
}

TEST_F(ProgramBoxTest, CheckResultIsDrawnInTheResultCell) {
  WriteHostFile("BIN/EDIT.EXE");
  AddWithProgram("D:\\BIN\\EDIT.EXE");
  bool shown_in_box = false;
  reporter_->run_record_program = [&] { shown_in_box = ResultShown(); };
  Keys({"C", "R", "A"});
  ProgramBox(*ctx_, false);
  EXPECT_TRUE(shown_in_box);
}

TEST_F(ProgramBoxTest, BoxIsFilledWithTheBackgroundAndOutlinedInBlack) {
  AddWithProgram("EDIT.EXE", "readme.txt");
  const ui::Colours& c = tk_->colours;
  int runs = 0;
  reporter_->run_record_program = [&] {  // the box as it is on the screen
    ++runs;
    EXPECT_EQ(Pixel(300, 170), c.BasicBackGround);  // fill, also around the fields
    EXPECT_EQ(Pixel(60, 260), c.BasicBackGround);
    EXPECT_EQ(Pixel(300, 165), ui::colour::kBlack);  // outline
    EXPECT_EQ(Pixel(55, 200), ui::colour::kBlack);
    EXPECT_EQ(Pixel(583, 200), ui::colour::kBlack);
    EXPECT_EQ(Pixel(300, 265), ui::colour::kBlack);
    EXPECT_EQ(Pixel(587, 268), ui::colour::kBlack);  // drop shadow
    EXPECT_EQ(Pixel(75, 197), c.UnderLines);         // underlines and labels
    EXPECT_EQ(Pixel(395, 197), c.UnderLines);
    EXPECT_EQ(Pixel(396, 197), c.BasicBackGround);
    EXPECT_EQ(Pixel(475, 237), c.UnderLines);
    EXPECT_TRUE(AnyPixel(75, 205, 130, 212, c.UnderLines));
    EXPECT_TRUE(AnyPixel(75, 245, 154, 252, c.UnderLines));
    EXPECT_TRUE(AnyPixel(75, 185, 82, 192, c.TextColor));  // the Program
    EXPECT_TRUE(AnyPixel(75, 225, 82, 232, c.TextColor));  // the Parameters
    EXPECT_EQ(Pixel(530, 178), c.ButtonColor);             // the buttons of set 3
    EXPECT_EQ(Pixel(450, 178), c.ButtonColor);
  };
  Keys({"R", "A"});
  ProgramBox(*ctx_, false);
  EXPECT_EQ(runs, 1);
}

TEST_F(ProgramBoxTest, EditStoresProgramWithoutLeadingBlanksAndParametersAsTyped) {
  const int slot = AddWithProgram("OLD.EXE", "old");
  Keys({"E", "Home", "Ctrl-Y", "'  edit.exe", "Enter", "Home", "Ctrl-Y", "' readme.txt", "Enter",
        "A"});
  ProgramBox(*ctx_, false);
  EXPECT_EQ(ProgramOf(slot), "edit.exe");
  EXPECT_EQ(Read(slot).data.parameters.Get(), " readme.txt");
  ExpectSound();
}

TEST_F(ProgramBoxTest, EditMovesBetweenTheFieldsAndEscRestoresBoth) {
  const int slot = AddWithProgram("OLD.EXE", "old");
  // Tab to Parameters, Shift-Tab back to Program, Up to Parameters; Esc restores both.
  Keys({"E", "'1", "Tab", "'2", "Shift-Tab", "'3", "Up", "'4", "Esc", "A"});
  ProgramBox(*ctx_, false);
  EXPECT_EQ(ProgramOf(slot), "OLD.EXE");
  EXPECT_EQ(Read(slot).data.parameters.Get(), "old");
  EXPECT_EQ(ctx_->screen.fields.program.text, "OLD.EXE");

  Keys({"E", "'1", "Tab", "'2", "Shift-Tab", "'3", "F2", "A"});
  ProgramBox(*ctx_, false);
  EXPECT_EQ(ProgramOf(slot), "OLD.EXE13");
  EXPECT_EQ(Read(slot).data.parameters.Get(), "old2");
}

// A request to end the program cancels the box like a dialog: the edit as Esc does, then the
// box as Accept does, the pointer released.
TEST_F(ProgramBoxTest, AQuitCancelsTheEditAndLeavesTheBox) {
  const int slot = AddWithProgram("OLD.EXE", "old");
  Keys({"E", "'1", "Tab", "'2", "Quit"});
  ProgramBox(*ctx_, false);
  EXPECT_EQ(ProgramOf(slot), "OLD.EXE");
  EXPECT_EQ(Read(slot).data.parameters.Get(), "old");
  EXPECT_EQ(ctx_->screen.fields.parameters.text, "old");
  EXPECT_EQ(tk_->mouse.max_x, 639);
  EXPECT_EQ(session_->last_activity, activity::kRecordPanel);
  ExpectSound();
}

TEST_F(ProgramBoxTest, ClicksWhileEditingSelectAFieldOrStore) {
  const int slot = AddWithProgram("A.EXE", "p");
  // A click below y 198 selects Parameters, above it Program; one in the button column stores.
  Keys({"E", "'1", "@100,226", "'2", "@300,186", "'3", "@520,250", "A"});
  ProgramBox(*ctx_, false);
  EXPECT_EQ(ProgramOf(slot), "A.EXE13");
  EXPECT_EQ(Read(slot).data.parameters.Get(), "p2");

  // A click at x 425 or more and y 195 or less (the run button) stores too.
  Keys({"E", "'4", "@430,190", "A"});
  ProgramBox(*ctx_, false);
  EXPECT_EQ(ProgramOf(slot), "A.EXE134");
}

TEST_F(ProgramBoxTest, RunGoesThroughTheCallbackWithThePointerConfinedToTheBox) {
  AddWithProgram("EDIT.EXE", "readme.txt");
  int runs = 0;
  std::string program;
  ui::MouseState mouse_in_box;
  int x = 0, y = 0, buttons = 0;
  reporter_->run_record_program = [&] {
    ++runs;
    program = db_->current.data.program.Get();
    mouse_in_box = tk_->mouse;
    device_->GetPointer(x, y, buttons);
  };
  Keys({"R", "@440,185", "Esc"});
  ProgramBox(*ctx_, false);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(program, "EDIT.EXE");
  EXPECT_EQ(mouse_in_box.min_x, 54);
  EXPECT_EQ(mouse_in_box.max_x, 573);
  EXPECT_EQ(mouse_in_box.min_y, 164);
  EXPECT_EQ(mouse_in_box.max_y, 250);
  // Released to the whole screen and placed at (595, 415).
  device_->GetPointer(x, y, buttons);
  EXPECT_EQ(x, 595);
  EXPECT_EQ(y, 415);
  EXPECT_EQ(tk_->mouse.max_x, 639);
  EXPECT_EQ(tk_->mouse.max_y, 479);
  // The record panel is whole again.
  EXPECT_EQ(session_->last_activity, activity::kRecordPanel);
  EXPECT_FALSE(AnyPixel(75, 208, 130, 212, tk_->colours.UnderLines));  // "Program" is gone
}

// (In join mode the command loop refuses Exec before the box.)
TEST_F(ProgramBoxTest, F4RunsAtOnceAndWithoutAnItemThereIsNothingToRun) {
  int runs = 0;
  reporter_->run_record_program = [&] { ++runs; };
  ProgramBox(*ctx_, true);  // no item
  EXPECT_EQ(device_->beeps, 1);
  AddWithProgram("EDIT.EXE");
  ProgramBox(*ctx_, true);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(device_->beeps, 1);
}

}  // namespace
}  // namespace maintest
