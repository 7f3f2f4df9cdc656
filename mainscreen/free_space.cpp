// The free-space report shown once after a backup has run.
#include <string>

#include "mainscreen/record_commands.h"
#include "ui/dialog.h"
#include "ui/draw.h"
#include "ui/input.h"

namespace mainscreen {

void FreeSpaceReport(MainScreen& ctx) {
  ui::Toolkit& tk = ctx.tk;
  const std::string& path = ctx.settings.DefaultBackupPath;
  char drive = path.empty() ? '\0' : path[0];
  if (drive >= 'a' && drive <= 'z') drive = static_cast<char>(drive - 'a' + 'A');
  if (drive < 'A' || drive > 'Z') drive = ctx.dos.CurrentDrive();
  const dos::Result<uint64_t> free_bytes = ctx.dos.FreeSpace(drive);
  const uint64_t kilobytes = free_bytes.ok() ? free_bytes.value / 1024 : 0;

  const ui::Box& box = tk.layout.boxes.plain[0];  // (104, 140)-(544, 270)
  // The pointer stays inside the box while it is open and goes back where it was.
  const ui::Dialog::Point pointer{ui::MouseX(tk), ui::MouseY(tk)};
  ui::Dialog dialog(tk, box.rect, ui::Dialog::Under::kKeep);
  ui::DrawBox(tk, box);
  ui::DrawText(tk, 149, 185, "FREE SPACE REPORT:", ui::colour::kRed);
  ui::DrawText(tk, 317, 185, std::to_string(kilobytes) + " K bytes", tk.colours.BasicBackGround);
  ui::DrawText(tk, 149, 195, "available on back-up volume after backing up",
               tk.colours.BasicBackGround);
  ui::DrawText(tk, 149, 220, "CLICK ANYWHERE / HIT ANY KEY TO CONTINUE....", ui::colour::kRed);
  ctx.session.last_activity = activity::kFreeSpace;

  dialog.Confine({324, 240});
  dialog.ReleaseAt(pointer);
  ui::FlushInput(tk);
  ui::WaitForInput(tk);
  ui::FlushInput(tk);
}

}  // namespace mainscreen
