// The mouse driver, the key buffer, PNG snapshots and the scripted headless device.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/automation/script.h"
#include "platform/video/headless.h"
#include "platform/video/present.h"
#include "platform/automation/script_lookahead.h"

namespace video {
namespace {

namespace fs = std::filesystem;

input::Key Char(uint8_t ch) {
  return input::Key{ch, 0};
}

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/video_test_XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A script held in a pipe, as QUILLDEX_SCRIPT_FD would give it.
class Script {
 public:
  explicit Script(const std::string& text) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    EXPECT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fds[1]);
    fd_ = fds[0];
    reader_.emplace(fd_);
  }
  ~Script() { close(fd_); }
  automation::ScriptReader* reader() { return &*reader_; }

 private:
  int fd_ = -1;
  std::optional<automation::ScriptReader> reader_;
};

TEST(MouseDriver, ShowHideCounter) {
  HeadlessDevice dev(nullptr);
  struct Step {
    char op;  // 's' show, 'h' hide
    bool visible;
  } steps[] = {{'s', true},  {'s', true}, {'h', false}, {'h', false},
               {'s', false}, {'s', true}, {'h', false}, {'s', true}};
  EXPECT_FALSE(dev.pointer_visible());  // hidden until the program shows it
  for (const Step& s : steps) {
    s.op == 's' ? dev.ShowPointer() : dev.HidePointer();
    EXPECT_EQ(dev.pointer_visible(), s.visible) << s.op;
  }
}

TEST(MouseDriver, PressReportsCountAndKeepTheLastPosition) {
  HeadlessDevice dev(nullptr);
  dev.QueueClick(10, 20);
  dev.QueueClick(30, 40);
  dev.WaitForEvent();
  dev.WaitForEvent();
  PressReport r = dev.QueryPresses(0);
  EXPECT_EQ(r.count, 2);
  EXPECT_EQ(r.x, 30);
  EXPECT_EQ(r.y, 40);
  EXPECT_EQ(r.status, 0);   // released again
  r = dev.QueryPresses(0);  // the first query consumed them
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(dev.QueryPresses(1).count, 0);  // the right button was never pressed
  EXPECT_EQ(dev.QueryPresses(7).count, 0);  // no such button
  int x, y, buttons;
  dev.GetPointer(x, y, buttons);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
}

TEST(MouseDriver, LimitsAreOrderedAndClampThePointer) {
  HeadlessDevice dev(nullptr);
  struct Case {
    int min_x, max_x, min_y, max_y;  // as passed, maybe swapped
    int set_x, set_y;
    int want_x, want_y;
  } cases[] = {
      {100, 200, 50, 60, 150, 55, 150, 55},    // inside
      {100, 200, 50, 60, 0, 479, 100, 60},     // clamped to the limits
      {200, 100, 60, 50, 639, 0, 200, 50},     // swapped limits are ordered
      {0, 639, 0, 479, -5, 9999, 0, 479},      // clamped to the screen
      {-50, 900, -50, 900, 700, -10, 639, 0},  // limits wider than the screen
  };
  for (const Case& c : cases) {
    dev.SetHorizontalLimits(c.min_x, c.max_x);
    dev.SetVerticalLimits(c.min_y, c.max_y);
    dev.SetPointer(c.set_x, c.set_y);
    int x, y, b;
    dev.GetPointer(x, y, b);
    EXPECT_EQ(x, c.want_x) << c.set_x;
    EXPECT_EQ(y, c.want_y) << c.set_y;
  }
  // Setting limits moves a pointer outside them inside; clicks are clamped as well.
  dev.SetPointer(600, 400);
  dev.SetHorizontalLimits(10, 300);
  dev.SetVerticalLimits(10, 200);
  int x, y, b;
  dev.GetPointer(x, y, b);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 200);
  dev.QueueClick(0, 479);
  dev.WaitForEvent();
  PressReport r = dev.QueryPresses(0);
  EXPECT_EQ(r.x, 10);
  EXPECT_EQ(r.y, 200);
}

TEST(Keyboard, BufferKeepsOrderAndDropsWhenFull) {
  HeadlessDevice dev(nullptr);
  EXPECT_FALSE(dev.KeyWaiting());
  for (int i = 0; i < 20; ++i) dev.QueueKey(Char(static_cast<uint8_t>('a' + i)));
  for (int i = 0; i < 20; ++i) dev.WaitForEvent();
  for (int i = 0; i < 15; ++i) {  // the BIOS buffer holds 15 keys
    ASSERT_TRUE(dev.KeyWaiting());
    EXPECT_EQ(dev.ReadKey(), Char(static_cast<uint8_t>('a' + i)));
  }
  EXPECT_FALSE(dev.KeyWaiting());
}

struct Png {
  int width = 0, height = 0, bit_depth = 0, colour_type = 0;
  std::vector<png_color> palette;
  std::vector<uint8_t> pixels;
};

bool ReadPng(const std::string& path, Png& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  volatile bool ok = false;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_read_info(png, info);
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    out.bit_depth = png_get_bit_depth(png, info);
    out.colour_type = png_get_color_type(png, info);
    png_colorp colours = nullptr;
    int n = 0;
    if (png_get_PLTE(png, info, &colours, &n)) out.palette.assign(colours, colours + n);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) png_read_row(png, &out.pixels[y * out.width], nullptr);
    ok = true;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return ok;
}

TEST(Snapshot, IndexedPngWithTheVgaPaletteAndNoPointer) {
  TempDir dir;
  HeadlessDevice dev(nullptr);
  for (int c = 0; c < 16; ++c)
    dev.screen().Bar(c * 40, 0, c * 40 + 39, 479, static_cast<uint8_t>(c));
  dev.screen().Text(0, 0, "\xDB", 15);
  dev.ShowPointer();
  dev.SetPointer(100, 100);
  std::string path = (dir.path() / "shot.png").string();
  ASSERT_TRUE(dev.WriteSnapshot(path));
  Png png;
  ASSERT_TRUE(ReadPng(path, png));
  EXPECT_EQ(png.width, 640);
  EXPECT_EQ(png.height, 480);
  EXPECT_EQ(png.bit_depth, 8);
  EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_PALETTE);
  ASSERT_EQ(png.palette.size(), 16u);
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(png.palette[c].red, kPalette[c].r);
    EXPECT_EQ(png.palette[c].green, kPalette[c].g);
    EXPECT_EQ(png.palette[c].blue, kPalette[c].b);
  }
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(png.pixels[y * 640 + x], dev.screen().Pixel(x, y)) << x << "," << y;
  EXPECT_FALSE(dev.WriteSnapshot((dir.path() / "missing" / "x.png").string()));
}

TEST(Present, ColoursThroughTheLutAndThePointerOverThePicture) {
  Framebuffer fb;
  fb.Bar(0, 0, 639, 479, 1);
  ArgbLut lut = MakeArgbLut();
  EXPECT_EQ(lut[1], 0xFF0000AAu);
  EXPECT_EQ(lut[6], 0xFFAA5500u);
  EXPECT_EQ(lut[15], 0xFFFFFFFFu);
  std::vector<uint32_t> out(640 * 480);
  ExpandToArgb(fb, lut, out.data(), 640);
  DrawPointerArgb(630, 470, lut, out.data(), 640);  // clipped at the corner
  EXPECT_EQ(out[470 * 640 + 630], lut[0]);          // the tip: outline
  EXPECT_EQ(out[471 * 640 + 631], lut[15]);         // inside the arrow
  EXPECT_EQ(out[470 * 640 + 632], lut[1]);          // beside the tip: the picture
  EXPECT_EQ(out[0], lut[1]);
  EXPECT_EQ(fb.Pixel(630, 470), 1);  // the framebuffer itself is untouched
}

std::string ReadFile(const fs::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class Scripted : public testing::Test {
 protected:
  void SetUp() override {
    setenv("QUILLDEX_SNAPSHOT_DIR", dir_.path().c_str(), 1);
    setenv("QUILLDEX_TRACE", (dir_.path() / "trace").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("QUILLDEX_SNAPSHOT_DIR");
    unsetenv("QUILLDEX_TRACE");
  }
  TempDir dir_;
};

TEST_F(Scripted, KeysClicksSnapsAndInterrupts) {
  Script script(
      "key a\n"
      "snap first\n"
      "click 10 20\n"
      "interrupt 3\n"
      "key Esc\n"
      "interrupt 5\n"  // taken by the wait below: nothing long ran before it
      "key b\n"
      "snap last\n");
  HeadlessDevice dev(script.reader());
  dev.screen().Bar(0, 0, 9, 9, 4);
  dev.WaitForEvent();
  EXPECT_EQ(dev.ReadKey().ch, 'a');
  dev.screen().Bar(0, 0, 9, 9, 2);  // drawn after the key: the snap shows what the user saw next
  dev.WaitForEvent();               // writes "first", then takes the click
  Png first;
  ASSERT_TRUE(ReadPng((dir_.path() / "first.png").string(), first));
  EXPECT_EQ(first.pixels[0], 2);
  PressReport r = dev.QueryPresses(0);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(r.x, 10);
  EXPECT_EQ(r.y, 20);

  dev.LongOperationCheck();
  dev.LongOperationCheck();
  EXPECT_FALSE(dev.KeyWaiting());
  dev.LongOperationCheck();  // the third check finds Esc waiting
  ASSERT_TRUE(dev.KeyWaiting());
  EXPECT_EQ(dev.ReadKey().scan, input::scan::kEsc);
  dev.LongOperationCheck();  // nothing armed: finds nothing, takes nothing
  EXPECT_FALSE(dev.KeyWaiting());

  dev.WaitForEvent();
  EXPECT_EQ(dev.ReadKey().ch, 'b');
  // The last line is a snap; then the script is used up while waiting: exit 86, traced.
  EXPECT_EXIT(dev.WaitForEvent(), testing::ExitedWithCode(86), "");
  EXPECT_TRUE(fs::exists(dir_.path() / "last.png"));
  EXPECT_EQ(ReadFile(dir_.path() / "trace"), "EXIT 86\n");
}

// Long-operation checks look at the script without using up lines meant for later: with a
// script file, whatever a child program would read next (the rest of the file) is untouched
// by the checks; with a pipe, a line looked at is kept for the next wait of this program.
struct LookaheadCase {
  const char* what;
  const char* script;
  const char* steps;  // w: a wait, c: a long-operation check
  const char* keys;   // the keys found after the steps, in order (E for Esc)
  const char* rest;   // what is left in the file afterwards (nullptr: a pipe, not checked)
};

void PrintTo(const LookaheadCase& c, std::ostream* os) {
  *os << c.what;
}

class Lookahead : public Scripted, public testing::WithParamInterface<LookaheadCase> {};

TEST_P(Lookahead, ChecksTakeOnlyWhatTheyUse) {
  const LookaheadCase& c = GetParam();
  int fd = -1;
  std::optional<Script> pipe;
  if (c.rest) {
    const fs::path file = dir_.path() / "script";
    std::ofstream(file, std::ios::binary) << c.script;
    fd = open(file.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
  } else {
    pipe.emplace(c.script);
  }
  std::optional<automation::ScriptReader> file_reader;
  if (fd >= 0) file_reader.emplace(fd);
  HeadlessDevice dev(fd >= 0 ? &*file_reader : pipe->reader(), fd);
  std::string keys;
  for (const char* step = c.steps; *step; ++step) {
    if (*step == 'w') dev.WaitForEvent();
    if (*step == 'c') dev.LongOperationCheck();
    while (dev.KeyWaiting()) {
      const input::Key k = dev.ReadKey();
      keys += k.scan == input::scan::kEsc ? 'E' : static_cast<char>(k.ch);
    }
  }
  EXPECT_EQ(keys, c.keys);
  if (fd >= 0) {
    std::string rest;
    char buffer[256];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) rest.append(buffer, static_cast<size_t>(n));
    EXPECT_EQ(rest, c.rest);
    close(fd);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Script, Lookahead,
    testing::Values(LookaheadCase{"plain_line_stays_in_the_file", "key x\nkey a\nkey b\n", "wccc",
                                  "x", "key a\nkey b\n"},
                    LookaheadCase{"blank_and_comment_lines_are_passed_over",
                                  "key x\n\n# note\ntype ab\nkey c\n", "wccwcc", "xa", "key c\n"},
                    LookaheadCase{"junk_line_is_passed_over", "key x\nbogus\nkey a\n", "wcc", "x",
                                  "key a\n"},
                    LookaheadCase{"last_line_without_line_end", "key x\nkey a", "wc", "x", "key a"},
                    LookaheadCase{"interrupt_at_its_check", "key x\ninterrupt 2\nkey Esc\nkey q\n",
                                  "wcccc", "xE", "key q\n"},
                    LookaheadCase{"interrupt_of_an_operation_that_ended_early",
                                  "key x\ninterrupt 5\nkey a\nkey b\n", "wccw", "xa", "key b\n"},
                    LookaheadCase{"interrupt_can_take_a_snap",
                                  "key x\ninterrupt 1\nsnap mid\nkey q\n", "wcc", "x", "key q\n"},
                    LookaheadCase{"pipe_keeps_the_line_for_the_next_wait", "key x\nkey a\n", "wccw",
                                  "xa", nullptr}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Scripted, SnapAtAnInterruptShowsTheOperationInProgress) {
  Script script("key x\ninterrupt 2\nsnap mid\nkey q\n");
  HeadlessDevice dev(script.reader());
  dev.WaitForEvent();
  dev.screen().Bar(0, 0, 9, 9, 4);
  dev.LongOperationCheck();
  dev.screen().Bar(0, 0, 9, 9, 5);
  dev.LongOperationCheck();  // the picture is taken here
  dev.screen().Bar(0, 0, 9, 9, 6);
  dev.LongOperationCheck();
  Png mid;
  ASSERT_TRUE(ReadPng((dir_.path() / "mid.png").string(), mid));
  EXPECT_EQ(mid.pixels[0], 5);
}

TEST_F(Scripted, WithoutAnyInputAWaitEndsTheProgram) {
  HeadlessDevice dev(nullptr);
  EXPECT_EXIT(dev.WaitForEvent(), testing::ExitedWithCode(86), "");
  EXPECT_EQ(ReadFile(dir_.path() / "trace"), "EXIT 86\n");
  EXPECT_EXIT(dev.ReadKey(), testing::ExitedWithCode(86), "");
}

TEST_F(Scripted, BeepIsTracedAndTakesVirtualTime) {
  HeadlessDevice dev(nullptr);
  std::string error;
  EXPECT_TRUE(dev.EnterGraphics(error));
  dev.Beep(440, 100);
  dev.Delay(250);
  EXPECT_EQ(dev.virtual_ms(), 350u);
  EXPECT_EQ(ReadFile(dir_.path() / "trace"), "BEEP 440 100\n");
}

TEST_F(Scripted, CreateDeviceGivesHeadlessWhenAsked) {
  setenv("QUILLDEX_VIDEO", "headless", 1);
  auto dev = CreateDevice("test");
  ASSERT_NE(dynamic_cast<HeadlessDevice*>(dev.get()), nullptr);
}

}  // namespace
}  // namespace video
