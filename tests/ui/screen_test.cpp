// Pixels of the headless screen after the toolkit has drawn on it.
#include <gtest/gtest.h>

#include "platform/video/headless.h"
#include "ui/buttons.h"
#include "ui/draw.h"
#include "ui/graphics.h"
#include "ui/status.h"
#include "ui/toolkit.h"

namespace ui {
namespace {

// Draws through the toolkit on a headless device and reads single pixels back as palette numbers.
// Each test gets a fresh device and toolkit, so colours, the remembered status and the pointer
// state do not leak from one test to the next. Most tests draw the full main screen first, since
// boxes, panels and messages are then checked against what lies around them. The tests of opening
// graphics build their own device, one of which refuses to open.
class ScreenTest : public testing::Test {
 protected:
  ScreenTest() : tk(device) {}
  uint8_t Pixel(int x, int y) const { return device.screen().Pixel(x, y); }
  // Whether any pixel of the area has the colour.
  bool AnyPixel(Rect r, uint8_t colour) const {
    // Both corners belong to the area, so a width of 8 pixels is written as x to x + 7.
    for (int y = r.y1; y <= r.y2; ++y) {
      for (int x = r.x1; x <= r.x2; ++x) {
        if (Pixel(x, y) == colour) return true;
      }
    }
    return false;
  }
  // The leftmost x in a row band holding the colour, or -1.
  int LeftmostPixel(Rect r, uint8_t colour) const {
    // Columns form the outer loop, so the first match is the leftmost one. With rows outside, a
    // match further right in a higher row would be returned.
    for (int x = r.x1; x <= r.x2; ++x) {
      for (int y = r.y1; y <= r.y2; ++y) {
        if (Pixel(x, y) == colour) return x;
      }
    }
    return -1;
  }

  // Must be declared before tk: members are built in this order and the toolkit is given the
  // device. They are destroyed in reverse, so the device also outlives it.
  video::HeadlessDevice device{nullptr};
  Toolkit tk;
};

TEST_F(ScreenTest, MainScreenFrameHasItsThreeLines) {
  DrawMainScreen(tk, Redraw::kFull);
  struct {
    int x, y;
    uint8_t colour;
  } frame[] = {
      {0, 0, 1},     {1, 1, 8},     {2, 2, 7},     {3, 3, 1},   {639, 479, 1},
      {638, 478, 8}, {637, 477, 7}, {636, 476, 1}, {320, 1, 8}, {1, 240, 8},
      {320, 477, 7}, {637, 240, 7}, {10, 10, 1},
  };
  // The points go inwards one pixel at a time from two opposite corners, then along the sides. The
  // three lines are colours 1, 8 and 7 from the outside in, and colour 1 follows again inside
  // them.
  for (const auto& p : frame) EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(ScreenTest, RaisedPanelsAreLitTopLeftAndSunkenSwapTheEdges) {
  tk.colours.BrightBorderEdge = colour::kLightGreen;  // tell the two edge roles apart
  tk.colours.DarkBorderEdge = colour::kRed;
  DrawMainScreen(tk, Redraw::kFull);
  // Title panel (20, 20)-(275, 50), raised.
  EXPECT_EQ(Pixel(100, 20), colour::kLightGreen);
  EXPECT_EQ(Pixel(20, 45), colour::kLightGreen);
  EXPECT_EQ(Pixel(275, 45), colour::kRed);
  EXPECT_EQ(Pixel(100, 50), colour::kRed);
  EXPECT_EQ(Pixel(270, 45), tk.colours.BasicBackGround);

  // The roles are now exchanged: the dark edge is on the top and left, the bright one on the
  // bottom and right.
  DrawPanel(tk, tk.layout.panels.search_options);  // (40, 80)-(609, 150), sunken
  EXPECT_EQ(Pixel(300, 80), colour::kRed);
  EXPECT_EQ(Pixel(40, 100), colour::kRed);
  EXPECT_EQ(Pixel(609, 100), colour::kLightGreen);
  EXPECT_EQ(Pixel(300, 150), colour::kLightGreen);
}

TEST_F(ScreenTest, BoxHasADropShadowAndTwoInnerOutlines) {
  DrawMainScreen(tk, Redraw::kFull);
  DrawBox(tk, tk.layout.boxes.question);  // (104, 140)-(544, 270)
  const uint8_t bg = tk.colours.BasicBackGround, face = tk.colours.ButtonColor;
  struct {
    int x, y;
    uint8_t colour;
  } points[] = {
      {545, 146, colour::kBlack},
      {550, 276, colour::kBlack},
      {545, 145, bg},
      {551, 200, bg},
      {110, 271, colour::kBlack},
      {109, 276, bg},
      {104, 200, face},
      {105, 200, bg},
      {106, 200, face},
      {107, 200, bg},
      {108, 200, face},
      {300, 141, bg},
      {300, 143, bg},
      {300, 144, face},
  };
  // The shadow is the box moved by 6 pixels, ending at (550, 276). It starts at y = 146 on the
  // right and x = 110 below, hence the background at (545, 145) and (109, 276). The outlines lie 1
  // and 3 pixels inside the edge, at x = 105 and 107.
  for (const auto& p : points) EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
  // Its standard buttons are drawn: "Yes" has a black outline.
  EXPECT_EQ(Pixel(169, 240), colour::kBlack);
}

TEST_F(ScreenTest, ButtonLabelStandsAtItsFittedOffset) {
  DrawMainScreen(tk, Redraw::kFull);
  const Button& add = tk.layout.main.add;  // (370, 305)-(489, 324), offset 39
  ASSERT_EQ(add.text_offset, 39);
  // The text row is 305 + 19 div 2 - 4 = 310, so the eight glyph rows are 310 to 317.
  const int y = 305 + (324 - 305) / 2 - 4;
  const auto& glyph = video::Glyph('A');
  int first_column = 8;
  for (uint8_t row : glyph) {
    for (int col = 0; col < 8; ++col) {
      // The highest bit of a glyph row is its left pixel. The smallest column over all rows is how
      // far the letter's ink stands inside its cell.
      if (row & (0x80 >> col)) first_column = std::min(first_column, col);
    }
  }
  // The band starts at 372 and stops at 486 to leave out the button's outline and edge lines,
  // which could otherwise be taken for text.
  const Rect label_band{372, static_cast<int16_t>(y), 486, static_cast<int16_t>(y + 7)};
  EXPECT_EQ(LeftmostPixel(label_band, tk.colours.ButtonTextColor), 370 + 39 + 8 + first_column);
  // Up: lit inner top-left, shaded inner bottom-right.
  EXPECT_EQ(Pixel(371, 306), colour::kWhite);
  EXPECT_EQ(Pixel(488, 310), colour::kBlack);
  EXPECT_EQ(Pixel(370, 305), colour::kBlack);
}

TEST_F(ScreenTest, PressedButtonSwapsItsEdgesAndIsUpAfterThePress) {
  DrawMainScreen(tk, Redraw::kFull);
  Button& del = tk.layout.main.del;  // (490, 305)-(609, 324)
  // Setting the flag alone changes no pixel; DrawButton reads it and chooses the edge colours.
  del.down = true;
  DrawButton(tk, del);
  EXPECT_EQ(Pixel(491, 306), colour::kBlack);
  EXPECT_EQ(Pixel(608, 310), colour::kWhite);

  const uint64_t before = device.virtual_ms();
  // The button is still down from above, and the press must nevertheless leave it up and drawn
  // that way. The delay passes in virtual time, so the test does not really wait for it.
  PressButton(tk, del);
  EXPECT_EQ(device.virtual_ms() - before, 200u);  // ButtonBounceDelay
  EXPECT_FALSE(del.down);
  EXPECT_EQ(Pixel(491, 306), colour::kWhite);
}

TEST_F(ScreenTest, PartialRedrawClearsTheDropShadowStrips) {
  DrawMainScreen(tk, Redraw::kFull);
  DrawBox(tk, tk.layout.boxes.plain[1]);  // (20, 70)-(620, 290): shadow to (626, 296)
  // Proves that the shadow was there; otherwise the background found after the partial redraw
  // would show nothing.
  ASSERT_EQ(Pixel(623, 100), colour::kBlack);
  DrawMainScreen(tk, Redraw::kPartial);
  EXPECT_EQ(Pixel(623, 100), tk.colours.BasicBackGround);
  EXPECT_EQ(Pixel(20, 70), tk.colours.BrightBorderEdge);  // record panel redrawn
  EXPECT_EQ(Pixel(637, 240), tk.colours.DimmedText);      // frame kept
}

TEST_F(ScreenTest, EqualBackgroundAndTextColoursStillDraw) {
  // With both colours equal, text vanishes into the background, but the frame's middle line and
  // the button outline use other colours and must still appear.
  tk.colours.TextColor = tk.colours.BasicBackGround;
  DrawMainScreen(tk, Redraw::kFull);
  EXPECT_EQ(Pixel(1, 1), kFrameMiddleColour);
  EXPECT_EQ(Pixel(370, 305), colour::kBlack);
}

TEST_F(ScreenTest, StatusDrawsOnlyWhenTheMessageChanges) {
  DrawMainScreen(tk, Redraw::kFull);
  const Rect area{36, 436, 36 + 8 * 5, 444};
  ShowStatus(tk, status::kReady);
  EXPECT_TRUE(AnyPixel(area, tk.colours.MessageColor));
  // Painting over the message makes a second drawing detectable: the message colour can only come
  // back if ShowStatus draws again.
  FillRect(tk, area, colour::kGreen);
  ShowStatus(tk, status::kReady);  // the same number: nothing drawn
  EXPECT_FALSE(AnyPixel(area, tk.colours.MessageColor));
  // Drops the remembered number, so the same message is drawn once more. This is needed whenever
  // something else has painted over the status line.
  ForgetStatus(tk);
  ShowStatus(tk, status::kReady);
  EXPECT_TRUE(AnyPixel(area, tk.colours.MessageColor));
  EXPECT_EQ(Pixel(21, 431), tk.colours.BasicBackGround);
}

TEST_F(ScreenTest, StatusGoesToTheListPanelWhileTheListIsShown) {
  DrawMainScreen(tk, Redraw::kFull);
  DrawListScreen(tk);
  // Set by hand after the list is drawn; with it ShowStatus writes to the list screen's panel,
  // whose left and right edges are checked below.
  tk.list_screen_shown = true;
  ShowStatus(tk, status::kSearching);
  EXPECT_TRUE(AnyPixel(Rect{56, 422, 56 + 8 * 9, 430}, tk.colours.MessageColor));
  EXPECT_EQ(Pixel(40, 420), tk.colours.BrightBorderEdge);
  EXPECT_EQ(Pixel(424, 420), tk.colours.DarkBorderEdge);
}

TEST_F(ScreenTest, StatusTableHoldsEachMessageAtItsNumber) {
  EXPECT_EQ(StatusText(1), "Autogetting.........");
  EXPECT_EQ(StatusText(12), "DOS ????     (Click again to confirm)");
  EXPECT_EQ(StatusText(20), "Replacing");
  EXPECT_EQ(StatusText(0), "");
  EXPECT_EQ(StatusText(21), "Left claimed by a crash -- taken over");
  EXPECT_EQ(StatusText(22), "");
  // 37 characters is the longest a message may be; numbers 12 and 21 use all of them. Numbers
  // outside 1 to 21 give an empty text.
  for (int n = 1; n <= 21; ++n) EXPECT_LE(StatusText(n).size(), 37u) << n;
}

TEST_F(ScreenTest, DrawingLeavesThePointerAsItWas) {
  device.ShowPointer();
  DrawMainScreen(tk, Redraw::kFull);
  DrawBox(tk, tk.layout.boxes.program_check);
  DrawLine(tk, 30, 300, 40, 300, colour::kRed);
  DrawRectangle(tk, Rect{50, 300, 60, 310}, colour::kRed);
  EXPECT_EQ(Pixel(35, 300), colour::kRed);
  EXPECT_EQ(Pixel(60, 305), colour::kRed);
  // Inside the rectangle the colour must be missing: only the outline is drawn, not a filled area.
  EXPECT_NE(Pixel(55, 305), colour::kRed);
  ShowStatus(tk, status::kAdding);
  EXPECT_TRUE(device.pointer_visible());
  device.HidePointer();
  DrawMainScreen(tk, Redraw::kPartial);
  EXPECT_FALSE(device.pointer_visible());
  // One call must be enough. Hides are counted, so a drawing routine that hid the pointer without
  // showing it again would leave it hidden here.
  device.ShowPointer();
  EXPECT_TRUE(device.pointer_visible());
}

TEST_F(ScreenTest, ItemCounterIsRightAligned) {
  DrawMainScreen(tk, Redraw::kFull);
  DrawItemCounter(tk, 7, 12345);
  // "    7": only the last cell of the item area holds text.
  EXPECT_FALSE(AnyPixel(Rect{347, 31, 347 + 31, 38}, tk.colours.TextColor));
  EXPECT_TRUE(AnyPixel(Rect{379, 31, 386, 38}, tk.colours.TextColor));
  // The total has five digits and fills its area, so even its first cell holds text.
  EXPECT_TRUE(AnyPixel(Rect{403, 31, 410, 38}, tk.colours.TextColor));
}

class FailingDevice : public video::HeadlessDevice {
 public:
  FailingDevice() : HeadlessDevice(nullptr) {}
  // Fails the way a platform without a display does: the reason goes into error and the return
  // value is false.
  bool EnterGraphics(std::string& error) override {
    error = "no display";
    return false;
  }
};

TEST(OpenGraphics, OpensAndCloses) {
  video::HeadlessDevice device(nullptr);
  Toolkit tk(device);
  ASSERT_TRUE(OpenGraphics(tk));
  EXPECT_TRUE(tk.graphics_open);
  EXPECT_TRUE(device.in_graphics());
  CloseGraphics(tk);
  EXPECT_FALSE(tk.graphics_open);
  EXPECT_FALSE(device.in_graphics());
}

// Without a display the first open and a reopen after an outside program fail alike: the
// platform's message, then the abort line.
TEST(OpenGraphics, FailureWritesTheMessageAndAborts) {
  for (const bool opened_before : {false, true}) {
    FailingDevice device;
    Toolkit tk(device);
    // Stands in for an earlier successful open, so the second pass takes the path of a reopen.
    tk.graphics_ever_opened = opened_before;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(OpenGraphics(tk));
    // Fetching the text also ends the capture, which has to happen before the next pass starts a
    // new one.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "no display\nProgram Aborted\n");
    EXPECT_FALSE(tk.graphics_open);
  }
  // OpenGraphics only returns false, so ending the program with this code is left to its caller.
  EXPECT_EQ(kGraphicsUnavailableExitCode, 1);
}

}  // namespace
}  // namespace ui
