// The dialog object: what it does to the screen under it and to the pointer on every way out.
#include "ui/dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/video/headless.h"
#include "ui/draw.h"
#include "ui/input.h"

namespace ui {
namespace {

class DialogTest : public testing::Test {
 protected:
  DialogTest() : tk(device) {
    // A pattern under the box, so that a pixel put back in the wrong place shows.
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x)
        device.screen().PutPixel(x, y, static_cast<uint8_t>((x + y) % 16));
    }
    before.assign(device.screen().data(), device.screen().data() + 640 * 480);
  }
  static constexpr Rect kBox{100, 120, 300, 220};
  void Scribble() { device.screen().Bar(kBox.x1, kBox.y1, kBox.x2 + 6, kBox.y2 + 6, 4); }
  bool ScreenAsBefore() const {
    return std::equal(before.begin(), before.end(), device.screen().data());
  }

  video::HeadlessDevice device{nullptr};
  Toolkit tk;
  std::vector<uint8_t> before;
};

TEST_F(DialogTest, PutsBackTheBoxAndItsShadowOnlyWhenAsked) {
  {
    Dialog dialog(tk, kBox, Dialog::Under::kRestore);
    Scribble();
  }
  EXPECT_TRUE(ScreenAsBefore());
  {
    Dialog dialog(tk, kBox, Dialog::Under::kRestore);
    Scribble();
    dialog.KeepScreen();
  }
  EXPECT_FALSE(ScreenAsBefore());
  {
    Dialog dialog(tk, kBox, Dialog::Under::kKeep);
    Scribble();
  }
  EXPECT_EQ(device.screen().Pixel(kBox.x2 + 6, kBox.y2 + 6), 4);
}

// Confined to the box grown one pixel up and left, less the arrow's body at the right and
// bottom; the whole screen again once it closes, also when the program ends from inside it.
TEST_F(DialogTest, ConfinesThePointerWhileOpenAndReleasesItOnEveryWayOut) {
  int x = 0, y = 0, buttons = 0;
  try {
    Dialog dialog(tk, kBox, Dialog::Under::kKeep);
    dialog.Confine({150, 150});
    dialog.ReleaseAt({600, 400});
    EXPECT_EQ(tk.mouse.min_x, 99);
    EXPECT_EQ(tk.mouse.max_x, 290);
    EXPECT_EQ(tk.mouse.min_y, 119);
    EXPECT_EQ(tk.mouse.max_y, 205);
    device.SetPointer(630, 470);
    device.GetPointer(x, y, buttons);
    EXPECT_EQ(x, 290);
    EXPECT_EQ(y, 205);
    throw std::runtime_error("the program ends");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(tk.mouse.min_x, 0);
  EXPECT_EQ(tk.mouse.max_x, 639);
  EXPECT_EQ(tk.mouse.max_y, 479);
  device.GetPointer(x, y, buttons);
  EXPECT_EQ(x, 600);
  EXPECT_EQ(y, 400);
}

TEST_F(DialogTest, WaitForAnyInputReadsTheKeyAway) {
  Dialog dialog(tk, kBox, Dialog::Under::kKeep);
  device.QueueKey(input::KeyFromChar('q'));
  dialog.WaitForAnyInput();
  EXPECT_FALSE(KeyWaiting(tk));
}

TEST_F(DialogTest, WaitForButtonTakesHotLettersEscAndClicksAndPassesOverTheRest) {
  auto& b = tk.layout.dialogs.program_check;
  Button* const buttons[] = {&b.run, &b.edit, &b.check, &b.locate, &b.accept};
  Dialog dialog(tk, tk.layout.boxes.program_check.rect, Dialog::Under::kKeep);
  device.QueueKey(input::KeyFromChar('z'));
  device.QueueKey(input::KeyFromChar('e'));
  EXPECT_EQ(dialog.WaitForButton(buttons, &b.accept), &b.edit);
  device.QueueKey(*input::KeyFromName("Esc"));
  EXPECT_EQ(dialog.WaitForButton(buttons, &b.accept), &b.accept);
  device.QueueClick(5, 5);  // on no button
  device.QueueClick(b.locate.x1 + 3, b.locate.y1 + 3);
  EXPECT_EQ(dialog.WaitForButton(buttons), &b.locate);
}

}  // namespace
}  // namespace ui
