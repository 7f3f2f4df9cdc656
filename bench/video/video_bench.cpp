// Drawing a full MAIN-like screen (frame, panels, 14 buttons, text) and presenting it (the
// colour lookup into 32-bit pixels plus the pointer): both must take far less than a frame.
// A long operation's check for input against a script file: one per record, so it must cost
// next to nothing once the script's next line is known not to be an interrupt.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/automation/script.h"
#include "platform/video/framebuffer.h"
#include "platform/video/headless.h"
#include "platform/video/present.h"

namespace {

using video::Framebuffer;

// The fill stops one pixel inside the border. The lines in colour 7 come last, so they own the top
// right and bottom left corners that they share with the lines in colour 0.
void Panel(Framebuffer& fb, int x1, int y1, int x2, int y2) {
  fb.Bar(x1 + 1, y1 + 1, x2 - 1, y2 - 1, 1);
  fb.Line(x2, y1, x2, y2, 0);
  fb.Line(x1, y2, x2, y2, 0);
  fb.Line(x1, y1, x2, y1, 7);
  fb.Line(x1, y1, x1, y2, 7);
}

// The inner light and dark edges stop short of each other, which leaves the pixels at (x2 - 1, y1
// + 1) and (x1 + 1, y2 - 1) in the face colour 7.
void Button(Framebuffer& fb, int x1, int y1, int x2, int y2, const char* label) {
  fb.Bar(x1, y1, x2, y2, 7);
  fb.Rectangle(x1, y1, x2, y2, 0);
  fb.Line(x1 + 1, y1 + 1, x2 - 2, y1 + 1, 15);
  fb.Line(x1 + 1, y1 + 1, x1 + 1, y2 - 2, 15);
  fb.Line(x2 - 1, y1 + 2, x2 - 1, y2 - 2, 0);
  fb.Line(x1 + 2, y2 - 1, x2 - 1, y2 - 1, 0);
  // Centres a line of text 8 pixels high: a button from 25 to 45 gives 25 + 10 - 4 = 31.
  int y = y1 + (y2 - y1) / 2 - 4;
  // The shadow goes down first, one pixel to the right, so that the label covers it where they
  // overlap.
  fb.Text(x1 + 30, y, label, 0);
  fb.Text(x1 + 29, y, label, 15);
}

void DrawMainScreen(Framebuffer& fb) {
  fb.Bar(0, 0, 639, 479, 1);
  fb.Rectangle(0, 0, 639, 479, 1);
  fb.Rectangle(1, 1, 638, 478, 8);
  fb.Rectangle(2, 2, 637, 477, 7);
  Panel(fb, 20, 20, 275, 50);
  Panel(fb, 287, 20, 457, 50);
  Panel(fb, 469, 20, 620, 50);
  fb.Text(37, 32, "QuillDex personal database", 0);
  fb.Text(36, 31, "QuillDex personal database", 14);
  fb.Text(299, 31, "Item        /", 15);
  Button(fb, 480, 25, 540, 45, "dOs");
  Button(fb, 550, 25, 610, 45, "Help");
  Panel(fb, 20, 70, 620, 290);
  for (int row = 0; row < 12; ++row)
    fb.Text(36, 84 + row * 16, "Lorem ipsum dolor sit amet, consectetur adipiscing", 15);
  Panel(fb, 20, 300, 350, 420);
  for (int row = 0; row < 8; ++row) fb.Text(30, 310 + row * 13, "Join: another record", 15);
  Panel(fb, 20, 430, 350, 450);
  fb.Text(36, 436, "Ready", 14);
  Panel(fb, 360, 300, 620, 450);
  fb.Bar(370, 305, 607, 444, 7);
  fb.Line(489, 305, 490, 444, 0);
  static const char* const kLabels[14] = {"Add",   "Mod",   "Get",  "Prev", "Join",
                                          "Paste", "File",  "Del",  "List", "Search",
                                          "Next",  "Break", "Exec", "eXit"};
  // Seven buttons to a column, 20 pixels apart: button 7 starts the right column at (491, 305),
  // and button 13 spans 425 to 444, ending on the last row of the grey bar.
  for (int i = 0; i < 14; ++i) {
    int x = i < 7 ? 370 : 491, y = 305 + (i % 7) * 20;
    Button(fb, x, y, x + 116, y + 19, kLabels[i]);
  }
}

void BM_DrawMainScreen(benchmark::State& state) {
  Framebuffer fb;
  for (auto _ : state) {
    DrawMainScreen(fb);
    benchmark::DoNotOptimize(fb.data());
  }
}
BENCHMARK(BM_DrawMainScreen)->Unit(benchmark::kMicrosecond);

// The screen is drawn once before the loop, so only the pixel conversion and the pointer are
// timed. Each round expands the framebuffer again before the pointer is drawn over it.
void BM_Present(benchmark::State& state) {
  Framebuffer fb;
  DrawMainScreen(fb);
  video::ArgbLut lut = video::MakeArgbLut();
  std::vector<uint32_t> argb(video::kScreenWidth * video::kScreenHeight);
  for (auto _ : state) {
    video::ExpandToArgb(fb, lut, argb.data(), video::kScreenWidth);
    video::DrawPointerArgb(320, 240, lut, argb.data(), video::kScreenWidth);
    benchmark::DoNotOptimize(argb.data());
  }
}
BENCHMARK(BM_Present)->Unit(benchmark::kMicrosecond);

// Times the whole path of a frame. The drawing begins with a bar over the full screen, so nothing
// depends on what the last round left.
void BM_DrawAndPresent(benchmark::State& state) {
  Framebuffer fb;
  video::ArgbLut lut = video::MakeArgbLut();
  std::vector<uint32_t> argb(video::kScreenWidth * video::kScreenHeight);
  for (auto _ : state) {
    DrawMainScreen(fb);
    video::ExpandToArgb(fb, lut, argb.data(), video::kScreenWidth);
    video::DrawPointerArgb(320, 240, lut, argb.data(), video::kScreenWidth);
    benchmark::DoNotOptimize(argb.data());
  }
}
BENCHMARK(BM_DrawAndPresent)->Unit(benchmark::kMicrosecond);

void BM_LongOperationCheckWithScriptFile(benchmark::State& state) {
  // This must be a writable array, because mkstemp puts the real name in place of the X's.
  char path[] = "/tmp/video_bench_script_XXXXXX";
  const int fd = mkstemp(path);
  const std::string text = "key x\nkey Esc\n";
  if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    state.SkipWithError("cannot write the script file");
    return;
  }
  // The write left the offset at the end of the file, and the reader uses the same descriptor, so
  // without this it would find no lines.
  lseek(fd, 0, SEEK_SET);
  automation::ScriptReader reader(fd);
  video::HeadlessDevice dev(&reader, fd);
  dev.WaitForEvent();  // takes "key x"; every check then looks at "key Esc"
  for (auto _ : state) dev.LongOperationCheck();
  // The descriptor has to stay open until the loop is over, since the device and the reader were
  // both given it.
  close(fd);
  std::remove(path);
}
// With no unit set, the library reports nanoseconds, which suits the cost of a single check.
BENCHMARK(BM_LongOperationCheckWithScriptFile);

}  // namespace
