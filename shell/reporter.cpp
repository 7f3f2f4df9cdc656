#include "shell/reporter.h"

#include <vector>

#include "shell/app.h"
#include "shell/caption.h"
#include "shell/reports.h"
#include "ui/buttons.h"
#include "ui/draw.h"
#include "ui/input.h"

namespace shell {
namespace {

// The pixels of a box and its drop shadow, put back when the box closes.
class SavedArea {
 public:
  SavedArea(const video::Framebuffer& fb, ui::Rect r)
      : x1_(r.x1), y1_(r.y1), x2_(r.x2 + 6), y2_(r.y2 + 6) {
    for (int y = y1_; y <= y2_; ++y) {
      for (int x = x1_; x <= x2_; ++x) pixels_.push_back(fb.Pixel(x, y));
    }
  }
  void Restore(ui::Toolkit& tk) const {
    ui::PointerHidden hidden(tk);
    video::Framebuffer& fb = tk.device.screen();
    std::size_t i = 0;
    for (int y = y1_; y <= y2_; ++y) {
      for (int x = x1_; x <= x2_; ++x) fb.PutPixel(x, y, pixels_[i++]);
    }
  }

 private:
  int x1_, y1_, x2_, y2_;
  std::vector<uint8_t> pixels_;
};

}  // namespace

void ShellReporter::FileError(int operation, dos::Error) {
  ReportFileError(app_, operation);
}

void ShellReporter::Corruption() {
  ReportCorruption(app_);
}

store::OpenFailureAnswer ShellReporter::AskOpenFailure() {
  ui::Toolkit& tk = app_.tk();
  const ui::Box& box = tk.layout.boxes.question;
  const SavedArea saved(tk.device.screen(), box.rect);
  ui::DrawBox(tk, box);
  int y = box.rect.y1 + 12;
  for (std::string_view line : store::kOpenFailureLines) {
    ui::DrawText(tk, box.rect.x1 + 20, y, line, ui::colour::kBlack);
    y += 12;
  }
  // The pointer waits on "Yes", the answer that goes on.
  ui::ConfineMouse(tk, DialogConfinement(box.rect), box.rect.x1 + 100, box.rect.y1 + 100, false);
  ui::Beep(tk);
  const ui::Answer answer = ui::AskYesNoCancel(tk);
  ui::ConfineMouse(tk, {0, 0, 639, 479}, box.rect.x1 + 100, box.rect.y1 + 100, false);
  switch (answer) {
    case ui::Answer::kYes:
      saved.Restore(tk);
      return store::OpenFailureAnswer::kYes;
    case ui::Answer::kNo:
      return store::OpenFailureAnswer::kNo;
    case ui::Answer::kCancel:
      break;
  }
  return store::OpenFailureAnswer::kCancel;
}

void ShellReporter::ClearRecordArea() {
  ui::DrawPanel(app_.tk(), app_.tk().layout.main.record);
}

void ShellReporter::RedrawCaption() {
  DrawCaption(app_);
}

}  // namespace shell
