// Mouse and keyboard input through the headless device, the beep and the question box.
#include "ui/input.h"

#include <gtest/gtest.h>

#include "platform/video/headless.h"
#include "tests/support/child_process.h"
#include "tests/ui/together_device.h"
#include "ui/buttons.h"
#include "ui/text_field.h"
#include "ui/toolkit.h"

namespace ui {
namespace {

class InputTest : public testing::Test {
 protected:
  InputTest() : tk(device) {}
  video::HeadlessDevice device{nullptr};
  Toolkit tk;
};

TEST_F(InputTest, ReadKeyCodeFoldsCaseAndExtendedKeys) {
  device.QueueKey(input::KeyFromChar('q'));
  device.QueueKey(*input::KeyFromName("Del"));
  device.QueueKey(*input::KeyFromName("Shift-Tab"));
  EXPECT_EQ(ReadKeyCode(tk), 'Q');
  EXPECT_EQ(ReadKeyCode(tk), keycode::kDel);
  EXPECT_EQ(ReadKeyCode(tk), keycode::kShiftTab);
}

TEST_F(InputTest, TwoClicksBetweenQueriesAreOneReportOfTwo) {
  device.QueueClick(10, 20);
  device.QueueClick(30, 40);
  device.WaitForEvent();
  device.WaitForEvent();
  QueryMouse(tk);
  EXPECT_EQ(tk.mouse.press_count, 2);
  EXPECT_EQ(tk.mouse.press_x, 30);
  EXPECT_EQ(tk.mouse.press_y, 40);
  EXPECT_TRUE(TakeMousePress(tk));
  EXPECT_FALSE(TakeMousePress(tk));
  QueryMouse(tk);  // the query consumed them
  EXPECT_EQ(tk.mouse.press_count, 0);
  EXPECT_EQ(MouseX(tk), 30);
  EXPECT_EQ(MouseY(tk), 40);
}

TEST_F(InputTest, WaitForInputReturnsOnAKeyWithoutReadingIt) {
  device.QueueKey(input::KeyFromChar('a'));
  WaitForInput(tk);
  EXPECT_TRUE(KeyWaiting(tk));
  EXPECT_FALSE(device.pointer_visible());
  EXPECT_EQ(ReadKeyCode(tk), 'A');
}

TEST_F(InputTest, WaitForInputReturnsOnAPress) {
  device.QueueClick(100, 200);
  WaitForInput(tk);
  EXPECT_EQ(tk.mouse.press_count, 1);
  EXPECT_FALSE(KeyWaiting(tk));
}

TEST_F(InputTest, FlushInputDiscardsKeysAndPresses) {
  device.QueueKey(input::KeyFromChar('a'));
  device.QueueClick(5, 5);
  device.WaitForEvent();
  device.WaitForEvent();
  FlushInput(tk);
  EXPECT_FALSE(KeyWaiting(tk));
  EXPECT_FALSE(ClickInside(tk.mouse, Rect{0, 0, 100, 100}));
  QueryMouse(tk);
  EXPECT_EQ(tk.mouse.press_count, 0);
}

TEST_F(InputTest, InputWaitingSeesAPendingKeyOrPress) {
  EXPECT_FALSE(InputWaiting(tk));
  device.QueueClick(5, 5);
  device.WaitForEvent();
  EXPECT_TRUE(InputWaiting(tk));
  EXPECT_FALSE(InputWaiting(tk));  // that query took the press
  device.QueueKey(input::KeyFromChar('x'));
  device.WaitForEvent();
  EXPECT_TRUE(InputWaiting(tk));
}

// Once the program is asked to end, no wait waits: input queued after the request is not
// waited for, the question answers Cancel, the line editor ends as F2 does with what was typed,
// and a long operation stops as for a key.
TEST_F(InputTest, AQuitRequestEndsEveryWait) {
  TextField field;
  field.max_length = 20;
  field.text = "x";
  device.QueueKey(input::KeyFromChar('y'));
  device.QueueQuit();
  device.QueueKey(input::KeyFromChar('z'));
  EXPECT_EQ(EditField(tk, field), edit_exit::kDone);
  EXPECT_EQ(field.text, "xy");
  EXPECT_TRUE(QuitRequested(tk));
  WaitForInput(tk);
  EXPECT_FALSE(KeyWaiting(tk));
  EXPECT_EQ(tk.mouse.press_count, 0);
  EXPECT_EQ(AskYesNoCancel(tk), Answer::kCancel);
  EXPECT_TRUE(InputWaiting(tk));
}

// A loop that keeps waiting after the request, heeding it nowhere, would go round for ever:
// the program is ended instead, with the exit code of the signal that stands for the cause.
TEST(InputQuit, AProgramThatIgnoresTheRequestIsEndedInsteadOfSpinning) {
  const test_support::ProcessRun run = test_support::RunInChild("", [] {
    video::HeadlessDevice device{nullptr};
    Toolkit tk(device);
    device.QueueQuit();  // as the window's close button: SIGTERM's code
    for (;;) WaitForInput(tk);
    return 0;
  });
  EXPECT_EQ(run.exit_code, 128 + 15);
}

TEST_F(InputTest, ConfineMouseLimitsThePointerAndReleaseFreesTheScreen) {
  ConfineMouse(tk, Rect{103, 139, 544, 270}, 430, 240, true);
  EXPECT_TRUE(device.pointer_visible());
  EXPECT_EQ(MouseX(tk), 430);
  EXPECT_EQ(tk.mouse.max_x, 534);
  EXPECT_EQ(tk.mouse.max_y, 255);
  device.QueueClick(600, 400);  // lands on the limits
  device.WaitForEvent();
  QueryMouse(tk);
  EXPECT_EQ(tk.mouse.press_x, 534);
  EXPECT_EQ(tk.mouse.press_y, 255);

  HidePointer(tk);
  ConfineMouse(tk, Rect{0, 0, 639, 479}, 400, 300, false);
  EXPECT_FALSE(device.pointer_visible());
  device.QueueClick(639, 479);
  device.WaitForEvent();
  QueryMouse(tk);
  EXPECT_EQ(tk.mouse.press_x, 639);
  EXPECT_EQ(tk.mouse.press_y, 479);
}

TEST_F(InputTest, BeepUsesTheConfiguredToneOnce) {
  tk.style.BeepLength = 33;
  const uint64_t before = device.virtual_ms();
  Beep(tk);
  EXPECT_EQ(device.virtual_ms() - before, 33u);
}

TEST_F(InputTest, ClickButtonMarksAndAnimatesOnlyAHit) {
  Button& add = tk.layout.main.add;  // (370, 305)-(489, 324)
  device.QueueClick(489, 310);       // the right edge line: a miss
  WaitForInput(tk);
  EXPECT_FALSE(ClickButton(tk, add));
  EXPECT_FALSE(add.clicked);
  device.QueueClick(369, 304);  // one pixel above and left: a hit
  WaitForInput(tk);
  const uint64_t before = device.virtual_ms();
  EXPECT_TRUE(ClickButton(tk, add));
  EXPECT_TRUE(add.clicked);
  EXPECT_TRUE(tk.selection);
  EXPECT_EQ(device.virtual_ms() - before, 200u);
  Button& del = tk.layout.main.del;
  EXPECT_TRUE(TestButton(tk, tk.layout.main.add));
  EXPECT_FALSE(TestButton(tk, del));
}

TEST_F(InputTest, AskYesNoCancelTakesKeysAndClicks) {
  struct Case {
    std::vector<input::Key> keys;
    int click_x, click_y;  // 0: none
    Answer answer;
  } cases[] = {
      {{input::KeyFromChar('y')}, 0, 0, Answer::kYes},
      {{input::KeyFromChar('N')}, 0, 0, Answer::kNo},
      {{input::KeyFromChar('c')}, 0, 0, Answer::kCancel},
      {{*input::KeyFromName("Esc")}, 0, 0, Answer::kCancel},
      {{input::KeyFromChar('q'), input::KeyFromChar('y')}, 0, 0, Answer::kYes},  // q ignored
      {{}, 400, 240, Answer::kCancel},  // on "Cancel" (388, 230)-(479, 254)
      {{}, 300, 240, Answer::kNo},
  };
  for (const Case& c : cases) {
    for (const input::Key& k : c.keys) device.QueueKey(k);
    if (c.click_x != 0) {
      device.QueueClick(10, 10);  // outside every button: ignored
      device.QueueClick(c.click_x, c.click_y);
    }
    EXPECT_EQ(AskYesNoCancel(tk), c.answer);
  }
}

TEST(AskYesNoCancel, AClickThatCameWithAnIgnoredKeyStillAnswers) {
  TogetherDevice device;
  Toolkit tk(device);
  device.QueueKey(input::KeyFromChar('q'));
  device.QueueClick(200, 240);  // on "Yes" (169, 230)-(260, 254)
  device.DeliverNextTwoTogether();
  EXPECT_EQ(AskYesNoCancel(tk), Answer::kYes);
}

}  // namespace
}  // namespace ui
