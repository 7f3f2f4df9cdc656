// The SDL2 backend: key translation on hand-made key events, the clean failure without a
// display, and one run of the real window on a private Xvfb server.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/automation/script.h"
#include "platform/video/device.h"
#include "platform/video/present.h"
#include "platform/video/scaling.h"
#include "platform/video/sdl/beeper.h"
#include "platform/video/sdl/keys.h"
#include "platform/video/sdl/sdl_device.h"
#include "tests/support/xvfb.h"

// What SDL keeps for the life of the process is not ours to free (xvfb.h).
extern "C" const char* __lsan_default_suppressions() {
  return test_support::kSdlLeakSuppressions;
}

namespace video {
namespace {

using input::Key;
using sdl::KeyDown;

struct KeyCase {
  SDL_Scancode sc;
  SDL_Keycode sym;
  Uint16 mod;
  KeyDown::Kind kind;
  Key key;
};

TEST(SdlKeys, KeyDownTable) {
  const KeyCase cases[] = {
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, KeyDown::Kind::Key, {27, 1}},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, 0, KeyDown::Kind::Key, {13, 28}},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, KeyDown::Kind::Key, {13, 28}},
      {SDL_SCANCODE_TAB, SDLK_TAB, 0, KeyDown::Kind::Key, {9, 15}},
      {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, KeyDown::Kind::Key, {0, 15}},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, KeyDown::Kind::Key, {8, 14}},
      {SDL_SCANCODE_F1, SDLK_F1, 0, KeyDown::Kind::Key, {0, 59}},
      {SDL_SCANCODE_F10, SDLK_F10, 0, KeyDown::Kind::Key, {0, 68}},
      {SDL_SCANCODE_F12, SDLK_F12, 0, KeyDown::Kind::Key, {0, 134}},
      {SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT, KeyDown::Kind::Key, {0, 84}},
      {SDL_SCANCODE_DELETE, SDLK_DELETE, 0, KeyDown::Kind::Key, {0, 83}},
      {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0, KeyDown::Kind::Key, {0, 81}},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL, KeyDown::Kind::Key, {0, 115}},
      {SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_RCTRL, KeyDown::Kind::Key, {0, 116}},
      {SDL_SCANCODE_KP_8, SDLK_KP_8, 0, KeyDown::Kind::Key, {0, 72}},  // Num Lock off
      {SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, KeyDown::Kind::Text, {}},
      {SDL_SCANCODE_R, SDLK_r, KMOD_LCTRL, KeyDown::Kind::Key, {18, 19}},
      {SDL_SCANCODE_U, SDLK_u, KMOD_RCTRL | KMOD_SHIFT, KeyDown::Kind::Key, {21, 22}},
      // A QWERTZ keyboard: the key symbol decides, not the position (Ctrl-Y is 25).
      {SDL_SCANCODE_Z, SDLK_y, KMOD_LCTRL, KeyDown::Kind::Key, {25, 21}},
      // A non-Latin layout: the physical key decides.
      {SDL_SCANCODE_D, 0x0432, KMOD_LCTRL, KeyDown::Kind::Key, {4, 32}},
      {SDL_SCANCODE_X, SDLK_x, KMOD_LALT, KeyDown::Kind::Key, {0, 45}},
      {SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, KeyDown::Kind::Text, {}},  // AltGr types text
      {SDL_SCANCODE_A, SDLK_a, 0, KeyDown::Kind::Text, {}},
      {SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, KeyDown::Kind::Text, {}},
      {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, KeyDown::Kind::Text, {}},
      {SDL_SCANCODE_SLASH, SDLK_SLASH, KMOD_LALT, KeyDown::Kind::Nothing, {}},
  };
  for (const KeyCase& c : cases) {
    SDL_Keysym ks{};
    ks.scancode = c.sc;
    ks.sym = c.sym;
    ks.mod = c.mod;
    KeyDown down = sdl::TranslateKeyDown(ks);
    EXPECT_EQ(down.kind, c.kind) << SDL_GetScancodeName(c.sc) << " mod " << c.mod;
    if (c.kind == KeyDown::Kind::Key) {
      EXPECT_EQ(down.key, c.key) << SDL_GetScancodeName(c.sc) << " mod " << c.mod << ": got "
                                 << int{down.key.ch} << "," << int{down.key.scan};
    }
  }
  SDL_Keysym alt_enter{};
  alt_enter.scancode = SDL_SCANCODE_RETURN;
  alt_enter.mod = KMOD_LALT;
  EXPECT_TRUE(sdl::IsFullscreenToggle(alt_enter));
}

TEST(SdlKeys, TextBecomesPcCharacters) {
  auto keys = sdl::KeysFromText("a\xC3\xA9\xC2\xA2\xE2\x82\xAC\x01z", 30);  // a é ¢ € ^A z
  ASSERT_EQ(keys.size(), 4u);  // the euro sign and the control character are dropped
  EXPECT_EQ(keys[0], (Key{'a', 30}));
  EXPECT_EQ(keys[1].ch, 130);
  EXPECT_EQ(keys[2].ch, 155);
  EXPECT_EQ(keys[3].ch, 'z');
}

TEST(SdlDevice, OpeningWithoutADisplayFailsWithSdlsMessage) {
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "QUILLDEX_VIDEO"})
    unsetenv(v);
  auto dev = CreateDevice("QDMAIN");
  std::string error;
  EXPECT_FALSE(dev->EnterGraphics(error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(dev->in_graphics());
}

// SDL's dummy driver stands in for sound hardware: it runs a real audio thread that asks for
// samples. The device must come up in the background, take tones, and go on being fed safely
// after its owner is gone (the program ends without waiting for the sound system); ASan
// catches a callback reading freed state.
TEST(SdlBeeper, OpensInTheBackgroundAndOutlivesItsOwner) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    sdl::Beeper beeper;
    beeper.ToneOn(440);  // nothing started yet: silent, harmless
    EXPECT_FALSE(beeper.AwaitOpening());
    beeper.StartOpening();
    beeper.StartOpening();  // once only
    ASSERT_TRUE(beeper.AwaitOpening());
    beeper.ToneOn(880);
  }
  // The dummy driver has one device, now held by the first: this one's opening fails on its
  // thread, after its owner has gone.
  sdl::Beeper ended_while_opening;
  ended_while_opening.StartOpening();
  ended_while_opening.ToneOn(660);
}

// A private X server, and the variables for a window on it set in this process.
class Xvfb : public testing::Test {
 protected:
  void SetUp() override {
    if (!server_.Start())
      GTEST_SKIP() << "Xvfb could not be started (is the xvfb package installed?)";
    for (const auto& [name, value] : server_.Environment()) setenv(name.c_str(), value.c_str(), 1);
    for (const std::string& name : test_support::XvfbServer::Unset()) unsetenv(name.c_str());
  }
  test_support::XvfbServer server_;
};

void PushKey(SDL_Scancode sc, SDL_Keycode sym, Uint16 mod, const char* text) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = SDL_GetWindowID(SDL_GetKeyboardFocus());
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = sc;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
  if (text) {
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    SDL_strlcpy(t.text.text, text, sizeof t.text.text);
    SDL_PushEvent(&t);
  }
}

TEST_F(Xvfb, WindowShowsTheScreenAndTakesKeysAndClicks) {
  auto dev = CreateDevice("QDMAIN");
  std::string error;
  ASSERT_TRUE(dev->EnterGraphics(error)) << error;
  auto* sdl_dev = dynamic_cast<sdl::SdlDevice*>(dev.get());
  ASSERT_NE(sdl_dev, nullptr);
  SDL_Window* window = sdl_dev->window();
  ASSERT_NE(window, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(window), "QDMAIN");
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 1280);  // twice 640 x 480 fits the 1280 x 1024 screen
  EXPECT_EQ(h, 960);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  dev->screen().Bar(0, 0, 639, 479, 1);
  dev->screen().Text(8, 8, "QuillDex", 15);
  dev->ShowPointer();
  dev->Present();

  PushKey(SDL_SCANCODE_DELETE, SDLK_DELETE, 0, nullptr);
  PushKey(SDL_SCANCODE_A, SDLK_a, 0, "a");
  PushKey(SDL_SCANCODE_R, SDLK_r, KMOD_LCTRL, nullptr);
  PushKey(SDL_SCANCODE_X, SDLK_x, KMOD_LALT, "x");  // X11 sends text for Alt-X: dropped
  ASSERT_TRUE(dev->KeyWaiting());
  EXPECT_EQ(dev->ReadKey(), (Key{0, 83}));
  EXPECT_EQ(dev->ReadKey(), (Key{'a', 30}));
  EXPECT_EQ(dev->ReadKey(), (Key{18, 19}));
  EXPECT_EQ(dev->ReadKey(), (Key{0, 45}));
  EXPECT_FALSE(dev->KeyWaiting());

  // A click in window pixels arrives in screen pixels (the window is scaled twice).
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.windowID = SDL_GetWindowID(window);
  click.button.button = SDL_BUTTON_LEFT;
  click.button.state = SDL_PRESSED;
  click.button.x = 200;
  click.button.y = 100;
  SDL_PushEvent(&click);
  SDL_Delay(2);  // a long operation looks at the host's events once a millisecond
  dev->LongOperationCheck();
  PressReport r = dev->QueryPresses(0);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(r.x, 100);
  EXPECT_EQ(r.y, 50);

  // Pointer limits also confine the system pointer, in window pixels.
  dev->SetHorizontalLimits(100, 199);
  dev->SetVerticalLimits(50, 99);
  const SDL_Rect* confined = SDL_GetWindowMouseRect(window);
  ASSERT_NE(confined, nullptr);
  EXPECT_EQ(confined->x, 200);
  EXPECT_EQ(confined->y, 100);
  EXPECT_EQ(confined->w, 200);
  EXPECT_EQ(confined->h, 100);
  dev->SetHorizontalLimits(0, 639);
  dev->SetVerticalLimits(0, 479);
  EXPECT_EQ(SDL_GetWindowMouseRect(window), nullptr);

  // Alt+Enter asks for full screen. Bare Xvfb has no window manager to carry that out: the
  // window keeps its size, and SDL must not take the desktop's size for it (the picture
  // would be drawn off the window and clicks would land elsewhere than the pointer).
  PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, nullptr);
  SDL_Delay(2);
  dev->LongOperationCheck();
  EXPECT_FALSE(dev->KeyWaiting());
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 960);
  EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
  SDL_GetRendererOutputSize(SDL_GetRenderer(window), &w, &h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 960);
  click.button.x = 200;  // SDL rescaled the event in place when it was pushed
  click.button.y = 100;
  SDL_PushEvent(&click);
  SDL_Delay(2);
  dev->LongOperationCheck();
  r = dev->QueryPresses(0);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(r.x, 100);
  EXPECT_EQ(r.y, 50);

  // Switching on and off again; the key is no key for the program.
  PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, nullptr);
  PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, nullptr);
  PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, 0, nullptr);
  SDL_Delay(2);  // still within the long operation above: events are looked at once a ms
  ASSERT_TRUE(dev->KeyWaiting());
  EXPECT_EQ(dev->ReadKey(), (Key{13, 28}));
  EXPECT_FALSE(dev->KeyWaiting());

  dev->Beep(880, 20);  // silent on the dummy audio driver; must not stall

  // Leaving graphics hides the window; coming back shows it and drops stale keys.
  dev->LeaveGraphics();
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN);
  PushKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, nullptr);
  ASSERT_TRUE(dev->EnterGraphics(error)) << error;
  EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN);
  EXPECT_FALSE(dev->KeyWaiting());

  // Closing the window is no key: it asks the program to end, and no wait waits any more.
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.windowID = SDL_GetWindowID(window);
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&close);
  EXPECT_FALSE(dev->KeyWaiting());
  EXPECT_TRUE(dev->QuitRequested());
  EXPECT_EQ(dev->quit_cause(), quit::Cause::kWindowClosed);
  dev->WaitForEvent();
  EXPECT_FALSE(dev->KeyWaiting());
}

// What the window shows at a screen pixel, read back from the renderer.
uint32_t WindowPixel(SDL_Window* window, int x, int y) {
  SDL_Renderer* renderer = SDL_GetRenderer(window);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  const int scale = std::min(w / 640, h / 480);
  SDL_Rect at{(w - 640 * scale) / 2 + x * scale, (h - 480 * scale) / 2 + y * scale, 1, 1};
  uint32_t pixel = 0;
  SDL_RenderReadPixels(renderer, &at, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  return pixel;
}

// Takes in the host's events until the X server has done what `done` looks for. The X server
// answers in its own time, so the wait is for the answer; the half minute is only the point at
// which a server that never answers is given up, far beyond any machine's load.
bool WaitForTheServer(Device& dev, const std::function<bool()>& done) {
  const uint32_t give_up = SDL_GetTicks() + 30'000;
  while (!done()) {
    if (SDL_TICKS_PASSED(SDL_GetTicks(), give_up)) return false;
    dev.KeyWaiting();  // takes in the host's events
    SDL_Delay(5);
  }
  return true;
}

bool GetsFocus(Device& dev, SDL_Window* window) {
  return WaitForTheServer(dev,
                          [window] { return SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS; });
}

TEST_F(Xvfb, LeavingAndEnteringAgainAndAgainKeepsTheVideoSubsystemUp) {
  auto dev = CreateDevice("QDMAIN");
  std::string error;
  ASSERT_TRUE(dev->EnterGraphics(error)) << error;
  SDL_Window* window = dynamic_cast<sdl::SdlDevice&>(*dev).window();
  const ArgbLut lut = MakeArgbLut();
  for (int round = 1; round <= 4; ++round) {
    PushKey(SDL_SCANCODE_C, SDLK_c, 0, "c");  // typed before leaving, never read
    ASSERT_TRUE(dev->KeyWaiting());
    dev->LeaveGraphics();
    EXPECT_FALSE(dev->in_graphics());
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) << round;
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u) << round;
    // Drawn while away, typed while away.
    dev->screen().Bar(0, 0, 639, 479, static_cast<uint8_t>(round));
    PushKey(SDL_SCANCODE_A, SDLK_a, 0, "a");
    ASSERT_TRUE(dev->EnterGraphics(error)) << error;
    EXPECT_EQ(dynamic_cast<sdl::SdlDevice&>(*dev).window(), window);  // the same window
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) << round;
    EXPECT_TRUE(GetsFocus(*dev, window)) << round;
    EXPECT_FALSE(dev->KeyWaiting()) << round;                       // the stale keys are gone
    EXPECT_EQ(WindowPixel(window, 320, 240), lut[round]) << round;  // redrawn
    PushKey(SDL_SCANCODE_B, SDLK_b, 0, "b");  // while shown, keys arrive as usual
    ASSERT_TRUE(dev->KeyWaiting()) << round;
    EXPECT_EQ(dev->ReadKey().ch, 'b');
  }
}

// Whether a Mesa GL driver (which brings its CPU rasterizer and LLVM along) is loaded.
bool GlDriverLoaded() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    if (line.find("_dri.so") != std::string::npos || line.find("libGLX_mesa") != std::string::npos)
      return true;
  }
  return false;
}

// Xvfb offers no way to a GPU (no DRI), so its OpenGL could only run on the CPU: the picture is
// presented by SDL's software renderer, still drawn right, and no GL driver is even loaded to
// find that out or to put the software renderer's surface on the screen.
TEST_F(Xvfb, OnACpuRasterizerTheSoftwareRendererPresents) {
  // The fixture's choices; here SDL and the device choose.
  unsetenv("SDL_RENDER_DRIVER");
  unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
  auto dev = CreateDevice("QDMAIN");
  std::string error;
  ASSERT_TRUE(dev->EnterGraphics(error)) << error;
  SDL_Window* window = dynamic_cast<sdl::SdlDevice&>(*dev).window();
  SDL_RendererInfo info{};
  ASSERT_EQ(SDL_GetRendererInfo(SDL_GetRenderer(window), &info), 0);
  EXPECT_STREQ(info.name, "software");
  dev->screen().Bar(0, 0, 639, 479, 4);
  dev->Present();
  EXPECT_EQ(WindowPixel(window, 320, 240), MakeArgbLut()[4]);
  EXPECT_FALSE(GlDriverLoaded());
}

// The sound system is opened once the first frame is out, on a thread of its own (SDL's dummy
// driver stands in for sound hardware), and at the end it is left to the process's end: SDL's
// video is shut down, its audio is not (shutting it down is what would wait).
TEST_F(Xvfb, SoundOpensAfterTheFirstFrameAndTheEndLeavesIt) {
  auto dev = CreateDevice("QDMAIN");
  auto& sdl_dev = dynamic_cast<sdl::SdlDevice&>(*dev);
  std::string error;
  ASSERT_TRUE(dev->EnterGraphics(error)) << error;
  EXPECT_EQ(sdl_dev.presents_before_sound(), 1u);
  ASSERT_TRUE(sdl_dev.beeper().AwaitOpening());
  dev->Beep(440, 10);
  dev.reset();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// Where the system pointer is, in screen pixels of our picture (the window is scaled twice).
void SystemPointer(SDL_Window* window, int& x, int& y) {
  int gx = 0, gy = 0, wx = 0, wy = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  SDL_GetWindowPosition(window, &wx, &wy);
  x = (gx - wx) / 2;
  y = (gy - wy) / 2;
}

TEST_F(Xvfb, SettingThePositionMovesTheSystemPointerTooAlsoWithinLimits) {
  auto dev = CreateDevice("QDMAIN");
  std::string error;
  ASSERT_TRUE(dev->EnterGraphics(error)) << error;
  SDL_Window* window = dynamic_cast<sdl::SdlDevice&>(*dev).window();
  ASSERT_TRUE(GetsFocus(*dev, window));
  SDL_WarpMouseInWindow(window, 600, 400);  // the user's pointer is over the window
  ASSERT_TRUE(WaitForTheServer(*dev, [window] { return SDL_GetMouseFocus() == window; }));
  const struct {
    int min_x, max_x, min_y, max_y, x, y;
  } cases[] = {
      {0, 639, 0, 479, 100, 100},      // no limits
      {104, 534, 140, 255, 430, 250},  // a dialog's box
      {104, 534, 140, 255, 600, 50},   // a position outside the box lands on its edge
  };
  for (const auto& c : cases) {
    dev->SetHorizontalLimits(c.min_x, c.max_x);
    dev->SetVerticalLimits(c.min_y, c.max_y);
    dev->SetPointer(c.x, c.y);
    int ours_x = 0, ours_y = 0, buttons = 0;
    dev->GetPointer(ours_x, ours_y, buttons);
    int x = 0, y = 0;
    SystemPointer(window, x, y);
    EXPECT_EQ(x, ours_x) << c.x << "," << c.y;
    EXPECT_EQ(y, ours_y) << c.x << "," << c.y;
  }
}

// The bounds of what is not black in the window, read back from the renderer.
SDL_Rect LitArea(SDL_Window* window) {
  SDL_Renderer* renderer = SDL_GetRenderer(window);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
  int x1 = w, y1 = h, x2 = -1, y2 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((pixels[static_cast<size_t>(y) * w + x] & 0xFFFFFF) != 0) {
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
      }
  return SDL_Rect{x1, y1, x2 - x1 + 1, y2 - y1 + 1};
}

uint32_t OutputPixel(SDL_Window* window, int x, int y) {
  const SDL_Rect at{x, y, 1, 1};
  uint32_t pixel = 0;
  SDL_RenderReadPixels(SDL_GetRenderer(window), &at, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  return pixel;
}

TEST_F(Xvfb, ThePictureFillsWindowsOfEverySizeWithItsShape) {
  auto dev = CreateDevice("QDMAIN");
  std::string error;
  ASSERT_TRUE(dev->EnterGraphics(error)) << error;
  SDL_Window* window = dynamic_cast<sdl::SdlDevice&>(*dev).window();
  const ArgbLut lut = MakeArgbLut();
  dev->screen().Bar(0, 0, 639, 479, 1);
  dev->screen().PutPixel(10, 10, 15);
  const struct {
    int ask_w, ask_h;  // the size asked of the window
    int x, y, w, h;    // where the picture lands
    int factor;        // the whole factor of the sharp step
  } cases[] = {
      {1280, 960, 0, 0, 1280, 960, 2},   {800, 600, 0, 0, 800, 600, 1},
      {1000, 600, 100, 0, 800, 600, 1},  {1280, 1000, 0, 20, 1280, 960, 2},
      {1290, 1000, 0, 16, 1290, 967, 2}, {640, 480, 0, 0, 640, 480, 1},
      {500, 400, 0, 0, 640, 480, 1},  // the window goes no smaller than the screen
  };
  for (const auto& c : cases) {
    SDL_SetWindowSize(window, c.ask_w, c.ask_h);
    const int want_w = std::max(c.ask_w, 640), want_h = std::max(c.ask_h, 480);
    ASSERT_TRUE(WaitForTheServer(*dev,
                                 [&] {
                                   int w = 0, h = 0;
                                   SDL_GetRendererOutputSize(SDL_GetRenderer(window), &w, &h);
                                   return w == want_w && h == want_h;
                                 }))
        << c.ask_w << "x" << c.ask_h;
    dev->Present();
    const SDL_Rect lit = LitArea(window);
    EXPECT_EQ(lit.x, c.x) << c.ask_w << "x" << c.ask_h;
    EXPECT_EQ(lit.y, c.y) << c.ask_w << "x" << c.ask_h;
    EXPECT_EQ(lit.w, c.w) << c.ask_w << "x" << c.ask_h;
    EXPECT_EQ(lit.h, c.h) << c.ask_w << "x" << c.ask_h;
    // From twice the size up the white pixel stays whole (below, the smooth step alone
    // spreads it), and it does not run into its neighbours.
    const int at_x = c.x + 10 * c.w / 640, at_y = c.y + 10 * c.h / 480;
    if (c.factor >= 2) {
      EXPECT_EQ(OutputPixel(window, at_x + c.factor / 2, at_y + c.factor / 2), lut[15])
          << c.ask_w << "x" << c.ask_h;
    }
    EXPECT_EQ(OutputPixel(window, at_x + 3 * c.factor, at_y), lut[1]) << c.ask_w << "x" << c.ask_h;
    // A click lands on the screen pixel under it.
    int x = 0, y = 0, buttons = 0;
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.windowID = SDL_GetWindowID(window);
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = c.x + c.w / 2;
    click.button.y = c.y + c.h - 1;
    SDL_PushEvent(&click);
    dev->KeyWaiting();
    dev->GetPointer(x, y, buttons);
    EXPECT_EQ(x, 320) << c.ask_w << "x" << c.ask_h;
    EXPECT_EQ(y, 479) << c.ask_w << "x" << c.ask_h;
  }
}

// The screen pixel under the system pointer, from the server's own idea of both.
bool SystemPointerOverPicture(SDL_Window* window, int& x, int& y) {
  int gx = 0, gy = 0, wx = 0, wy = 0, w = 0, h = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  SDL_GetWindowPosition(window, &wx, &wy);
  SDL_GetWindowSize(window, &w, &h);
  const PictureRect picture = FitPicture(w, h);
  x = std::clamp(ScreenXFromOutput(picture, gx - wx), 0, 639);
  y = std::clamp(ScreenYFromOutput(picture, gy - wy), 0, 479);
  return gx >= wx && gy >= wy && gx < wx + w && gy < wy + h;
}

bool PointersAgree(Device& dev, SDL_Window* window) {
  int sx = 0, sy = 0, x = 0, y = 0, buttons = 0;
  if (!SystemPointerOverPicture(window, sx, sy)) return false;
  dev.GetPointer(x, y, buttons);
  return x == sx && y == sy;
}

// Full screen on and off changes the window's size under a pointer that does not move, and no
// motion event says where the pointer now is over the picture. Bare Xvfb carries out no full
// screen (no window manager), so the window is resized the way a window manager would.
TEST_F(Xvfb, AfterTheWindowChangesSizeUnderIt_ThePointerIsWhereTheUserSeesIt) {
  auto dev = CreateDevice("QDMAIN");
  std::string error;
  ASSERT_TRUE(dev->EnterGraphics(error)) << error;
  SDL_Window* window = dynamic_cast<sdl::SdlDevice&>(*dev).window();
  dev->ShowPointer();
  ASSERT_TRUE(GetsFocus(*dev, window));
  SDL_WarpMouseInWindow(window, 150, 120);
  ASSERT_TRUE(WaitForTheServer(*dev, [&] { return PointersAgree(*dev, window); }));
  int x0 = 0, y0 = 0, buttons = 0;
  dev->GetPointer(x0, y0, buttons);
  const struct { int w, h; } sizes[] = {{1000, 600}, {1280, 960}};
  for (const auto& size : sizes) {
    SDL_SetWindowSize(window, size.w, size.h);
    ASSERT_TRUE(WaitForTheServer(*dev, [&] {
      int w = 0, h = 0;
      SDL_GetWindowSize(window, &w, &h);
      return w == size.w && h == size.h;
    }));
    dev->KeyWaiting();  // takes in the size change
    int sx = 0, sy = 0, x = 0, y = 0;
    ASSERT_TRUE(SystemPointerOverPicture(window, sx, sy));
    dev->GetPointer(x, y, buttons);
    EXPECT_EQ(x, sx) << size.w << "x" << size.h;
    EXPECT_EQ(y, sy) << size.w << "x" << size.h;
  }
  dev->GetPointer(x0, y0, buttons);
}

TEST_F(Xvfb, ThePointerIsTheSystemCursorAndMovingItPresentsNothing) {
  auto dev = CreateDevice("QDMAIN");
  std::string error;
  ASSERT_TRUE(dev->EnterGraphics(error)) << error;
  auto& sdl_dev = dynamic_cast<sdl::SdlDevice&>(*dev);
  SDL_Window* window = sdl_dev.window();
  const ArgbLut lut = MakeArgbLut();
  dev->screen().Bar(0, 0, 639, 479, 1);
  dev->ShowPointer();
  // The window's first events (shown, exposed, focus) are taken in and answered first.
  ASSERT_TRUE(GetsFocus(*dev, window));
  dev->Present();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  EXPECT_EQ(sdl_dev.cursor_factor(), 2);             // the window is scaled twice
  EXPECT_EQ(WindowPixel(window, 321, 245), lut[1]);  // no arrow drawn into the picture
  dev->KeyWaiting();  // and whatever the server still had to say about the new window
  dev->Present();
  const uint64_t presents = sdl_dev.presents();
  for (int i = 0; i < 50; ++i) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(window);
    motion.motion.x = 400 + 4 * i;
    motion.motion.y = 300 + 2 * i;
    SDL_PushEvent(&motion);
  }
  EXPECT_FALSE(dev->KeyWaiting());
  dev->Present();
  EXPECT_EQ(sdl_dev.presents(), presents);
  int x = 0, y = 0, buttons = 0;
  dev->GetPointer(x, y, buttons);
  EXPECT_EQ(x, (400 + 4 * 49) / 2);
  EXPECT_EQ(y, (300 + 2 * 49) / 2);

  // Hidden and shown with the driver's counter; a change of the picture still presents.
  dev->HidePointer();
  dev->Present();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  dev->ShowPointer();
  dev->screen().Bar(0, 0, 9, 9, 4);
  dev->Present();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  EXPECT_EQ(sdl_dev.presents(), presents + 1);

  // The arrow is rebuilt at the picture's new scale.
  SDL_SetWindowSize(window, 640, 480);
  ASSERT_TRUE(WaitForTheServer(*dev, [&] {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(SDL_GetRenderer(window), &w, &h);
    return w == 640 && h == 480;
  }));
  dev->Present();
  EXPECT_EQ(sdl_dev.cursor_factor(), 1);
}

TEST_F(Xvfb, AScriptedWindowTakesItsInputFromTheScriptAlone) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string text = "key q\nclick 100 50\n";
  ASSERT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(fds[1]);
  automation::ScriptReader script(fds[0]);
  sdl::SdlDevice dev("QDMAIN", &script);
  std::string error;
  ASSERT_TRUE(dev.EnterGraphics(error)) << error;
  PushKey(SDL_SCANCODE_A, SDLK_a, 0, "a");  // someone at the keyboard
  EXPECT_FALSE(dev.KeyWaiting());
  dev.WaitForEvent();
  EXPECT_EQ(dev.ReadKey().ch, 'q');
  EXPECT_FALSE(dev.KeyWaiting());
  dev.WaitForEvent();
  const PressReport r = dev.QueryPresses(0);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(r.x, 100);
  EXPECT_EQ(r.y, 50);
  close(fds[0]);
}

}  // namespace
}  // namespace video
