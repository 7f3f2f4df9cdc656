// How long the toolkit takes to put the MAIN screen up and to answer a key: both must stay
// far below one 60 Hz frame (16.7 ms).
#include <benchmark/benchmark.h>

#include "platform/video/device.h"
#include "platform/video/headless.h"
#include "ui/buttons.h"
#include "ui/draw.h"
#include "ui/graphics.h"
#include "ui/status.h"
#include "ui/text_field.h"

namespace {

// The full MAIN screen into the in-memory framebuffer.
void BM_DrawMainScreen(benchmark::State& state) {
  video::HeadlessDevice device(nullptr);
  ui::Toolkit tk(device);
  for (auto _ : state) {
    ui::DrawMainScreen(tk, ui::Redraw::kFull);
    ui::ShowStatus(tk, ui::status::kReady);
    benchmark::DoNotOptimize(device.screen().data());
  }
}
BENCHMARK(BM_DrawMainScreen)->Unit(benchmark::kMicrosecond);

// The full MAIN screen and a present on the device QUILLDEX_VIDEO selects (the SDL window
// when a display is there).
void BM_DrawMainScreenAndPresent(benchmark::State& state) {
  std::unique_ptr<video::Device> device = video::CreateDevice("ui_bench");
  ui::Toolkit tk(*device);
  if (!ui::OpenGraphics(tk)) {
    state.SkipWithError("no graphics screen");
    return;
  }
  for (auto _ : state) {
    ui::DrawMainScreen(tk, ui::Redraw::kFull);
    device->Present();
  }
  ui::CloseGraphics(tk);
}
BENCHMARK(BM_DrawMainScreenAndPresent)->Unit(benchmark::kMicrosecond);

// One typed character in the line editor: wait, read, insert, redraw the rest of the line.
void BM_EditFieldKeystroke(benchmark::State& state) {
  video::HeadlessDevice device(nullptr);
  ui::Toolkit tk(device);
  ui::TextField field;
  field.x = 36;
  field.y = 90;
  field.max_length = 62;
  for (auto _ : state) {
    field.text = "a line of text that is being edited in the middle";
    for (int i = 0; i < 10; ++i) device.QueueKey(*input::KeyFromName("Left"));
    device.QueueKey(input::KeyFromChar('x'));
    device.QueueKey(*input::KeyFromName("Enter"));
    benchmark::DoNotOptimize(ui::EditField(tk, field));
  }
  state.SetItemsProcessed(state.iterations() * 12);
}
BENCHMARK(BM_EditFieldKeystroke)->Unit(benchmark::kMicrosecond);

// A button press as a key gives it (the bounce delay is virtual time here).
void BM_PressButton(benchmark::State& state) {
  video::HeadlessDevice device(nullptr);
  ui::Toolkit tk(device);
  ui::DrawMainScreen(tk, ui::Redraw::kFull);
  for (auto _ : state) ui::PressButton(tk, tk.layout.main.add);
}
BENCHMARK(BM_PressButton)->Unit(benchmark::kMicrosecond);

}  // namespace
