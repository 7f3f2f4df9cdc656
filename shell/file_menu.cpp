#include "shell/file_menu.h"

#include "config/environment.h"
#include "config/text.h"
#include "output/text_panel.h"
#include "shell/backup.h"
#include "shell/caption.h"
#include "shell/main_loop.h"
#include "shell/reports.h"
#include "shell/startup.h"
#include "shell/terminate.h"
#include "store/database.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/draw.h"
#include "ui/input.h"
#include "ui/text_field.h"

namespace shell {
namespace {

constexpr int kLineHeight = 12;
// The name field holds a full DOS path as far as the box has room; the backup directory is
// kept with its final '\' in 50 characters.
constexpr int kFieldLength = 50, kBackupFieldLength = 49;
constexpr int kReturnToDirectory = 19;  // "Returning to current directory": fatal

const std::string kEnterArrow = std::string(1, '\x11') + '\xd9';

// The drive a DOS path names, or the current drive.
char DriveOf(const dos::Machine& dos, std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') return static_cast<char>(config::UpperCase(path)[0]);
  return dos.CurrentDrive();
}

// Whether the directory can be entered: changed to and back again, as DOS does with the
// current directory of that drive. Failing to get back is reported (and ends the program).
bool CanEnter(session::Session* app, dos::Machine& dos, std::string directory) {
  if (directory.size() > 3 && directory.back() == '\\') directory.pop_back();
  if (directory.size() == 2 && directory[1] == ':') directory += '\\';
  const dos::Result<std::string> before = dos.CurrentDirectory(DriveOf(dos, directory));
  if (!before.ok() || dos.ChangeDirectory(directory) != dos::kOk) return false;
  if (dos.ChangeDirectory(before.value) != dos::kOk && app != nullptr) {
    ReportFileError(*app, kReturnToDirectory);
  }
  return true;
}

// The menu's box area, cleared for one of its panels.
const ui::Box& MenuBox(ui::Toolkit& tk) {
  return tk.layout.boxes.plain[0];  // (104, 140)-(544, 270), where the menu was
}

// The panels' rows: the title, three lines of help, the field, and the red line under it
// (above the "Cancel" button that the failure message brings, at y 230 to 254).
constexpr int kTitleY = 152, kHelpY = 172, kFieldY = 210, kWarningY = 222, kBottomY = 250;

void Line(ui::Toolkit& tk, int y, std::string_view text, uint8_t colour) {
  ui::DrawText(tk, MenuBox(tk).rect.x1 + 20, y, text, colour);
}

void ClearLine(ui::Toolkit& tk, int y) {
  const ui::Rect r = MenuBox(tk).rect;
  ui::FillRect(tk,
               ui::Rect{static_cast<int16_t>(r.x1 + 6), static_cast<int16_t>(y - 1),
                        static_cast<int16_t>(r.x2 - 6), static_cast<int16_t>(y + 9)},
               tk.colours.ButtonColor);
}

ui::TextField FieldAt(ui::Toolkit& tk, int y) {
  ui::TextField field;
  field.max_length = kFieldLength;
  field.x = MenuBox(tk).rect.x1 + 20;
  field.y = y;
  return field;
}

// The frame, the caption and the clipboard strip after another open of the files.
void RedrawAfterOpen(session::Session& app) {
  ui::DrawScreenFrame(app.tk());
  DrawCaption(app);
  ui::ShowClipboard(app.tk());
}

void Next(session::Session& app) {
  ui::Toolkit& tk = app.tk();
  store::CloseDatabase(app.db);
  DatabasePlace place;
  {
    ui::Dialog dialog(tk, MenuBox(tk).rect, ui::Dialog::Under::kKeep);
    ui::DrawBox(tk, MenuBox(tk));
    Line(tk, kTitleY, "OPENING NEXT DATABASE", ui::colour::kRed);
    Line(tk, kHelpY, "Enter the name of the database you want", ui::colour::kBlack);
    Line(tk, kHelpY + kLineHeight, "opened  (any legal DOS file specification but",
         ui::colour::kBlack);
    Line(tk, kHelpY + 2 * kLineHeight,
         "no .EXTension, eg. C:\\QUILLDEX\\ANYDBASE " + kEnterArrow + ")", ui::colour::kBlack);
    Line(tk, kWarningY, "IF YOUR DATABASE IS ON DISKETTE INSERT IT NOW", ui::colour::kRed);
    ui::TextField field = FieldAt(tk, kFieldY);
    dialog.Confine({MenuBox(tk).rect.x1 + 200, MenuBox(tk).rect.y1 + 100});
    ui::DrawField(tk, field);
    const uint8_t exit = ui::EditField(tk, field);
    if (exit == ui::edit_exit::kEsc || ui::QuitRequested(tk)) {
      place = DefaultDatabasePlace(app.dos);
    } else if (const std::optional<DatabasePlace> entered =
                   NextDatabasePlace(app.dos, field.text)) {
      place = *entered;
    } else {
      ClearLine(tk, kWarningY);
      Line(tk, kWarningY, "CANNOT OPEN THAT FILE ----- HIT Esc OR Cancel ", ui::colour::kRed);
      ui::Beep(tk);
      ui::Button& cancel = tk.layout.dialogs.question.cancel;
      ui::DrawButton(tk, cancel);
      ui::Button* const buttons[] = {&cancel};
      dialog.WaitForButton(buttons);
      place = DefaultDatabasePlace(app.dos);
    }
  }
  OpenAnotherDatabase(app, place);
}

void BackupMenuChoice(session::Session& app) {
  ui::Toolkit& tk = app.tk();
  if (store::LiveCount(app.db) == 0) return ui::Beep(tk);
  std::string accepted;
  {
    ui::Dialog dialog(tk, MenuBox(tk).rect, ui::Dialog::Under::kKeep);
    ui::DrawBox(tk, MenuBox(tk));
    Line(tk, kTitleY, "BACKING UP", ui::colour::kRed);
    Line(tk, kHelpY, "Enter the PATH (drive:\\directory) you want to", ui::colour::kBlack);
    Line(tk, kHelpY + kLineHeight, "back up to, eg. C:\\QUILLDEX\\BACKUPS " + kEnterArrow,
         ui::colour::kBlack);
    Line(tk, kBottomY, "PLEASE LEAVE ALL DISKS IN PLACE DURING BACKUP", ui::colour::kRed);
    ui::TextField field = FieldAt(tk, kFieldY);
    field.max_length = kBackupFieldLength;
    std::string shown = app.carried.backup_path;
    if (shown.size() > 3 && shown.back() == '\\') shown.pop_back();
    field.text = shown.substr(0, kBackupFieldLength);
    dialog.Confine({MenuBox(tk).rect.x1 + 200, MenuBox(tk).rect.y1 + 100});
    while (accepted.empty()) {
      ui::DrawField(tk, field);
      if (ui::EditField(tk, field) == ui::edit_exit::kEsc || ui::QuitRequested(tk)) return;
      const std::string path = BackupDirectoryOfEntry(app.dos, field.text);
      ClearLine(tk, kWarningY + 8);
      if (!CanEnter(&app, app.dos, path)) {
        Line(tk, kWarningY + 8, "INVALID DIRECTORY ----- TRY AGAIN, OR HIT Esc", ui::colour::kRed);
        ui::Beep(tk);
      } else if (path == config::UpperCase(app.db.directory)) {
        Line(tk, kWarningY + 8, "THE SAME DIRECTORY ---- TRY AGAIN, OR HIT Esc", ui::colour::kRed);
        ui::Beep(tk);
      } else {
        accepted = path;
      }
    }
  }
  // Kept for the rest of the run and across hand-offs, and where the free space report looks.
  app.carried.backup_path = accepted;
  app.settings.DefaultBackupPath = accepted;
  store::CloseDatabase(app.db);
  if (Backup(app)) {
    ui::DrawScreenFrame(tk);
    if (app.screens.main) app.screens.main->FreeSpaceReport();
  }
  // The same Database again: its list stays, since its slots are still this Database's.
  if (!store::ReopenDatabase(app.db) || app.db.in_use_found) OpenDatabaseOrEnd(app);
  RedrawAfterOpen(app);
  app.db.modified = false;
}

void Erase(session::Session& app) {
  ui::Toolkit& tk = app.tk();
  {
    const ui::Box& box = tk.layout.boxes.question;
    ui::Dialog dialog(tk, box.rect, ui::Dialog::Under::kKeep);
    ui::DrawBox(tk, box);
    ui::DrawText(tk, box.rect.x1 + 60, box.rect.y1 + 40, "Sure you want to erase this DATABASE ??",
                 ui::colour::kRed);
    dialog.Confine({tk.layout.dialogs.question.no.x1 + 40, tk.layout.dialogs.question.no.y1 + 10});
    ui::Beep(tk);
    if (dialog.AskYesNoCancel() != ui::Answer::kYes) return;
  }
  store::CloseDatabase(app.db);
  // Deletion errors are passed over: a file already gone is what was asked for.
  for (std::string_view extension :
       {store::kIndexExtension, store::kDataExtension, store::kLookupExtension}) {
    app.dos.Erase(store::DatabaseFile(app.db, extension));
  }
  OpenAnotherDatabase(app, DefaultDatabasePlace(app.dos));
}

}  // namespace

std::optional<DatabasePlace> NextDatabasePlace(dos::Machine& dos, std::string_view entry) {
  // Made full with "." and ".." folded away, so that the caption names the place plainly.
  const std::string spec = config::UpperCase(config::TrimRight(config::TrimLeft(entry)));
  const dos::Result<std::string> folded = dos.FullPath(config::FullPath(dos, spec));
  std::string full = folded.ok() ? folded.value : config::FullPath(dos, spec);
  const std::size_t last = full.rfind('\\');
  if (last == std::string::npos) return std::nullopt;
  if (const std::size_t dot = full.find('.', last); dot != std::string::npos) full.erase(dot);
  DatabasePlace place{full.substr(0, last + 1), full.substr(last + 1)};
  if (!CanEnter(nullptr, dos, place.directory) || !config::ValidDatabaseName(place.name)) {
    return std::nullopt;
  }
  place.name = place.name.substr(0, 8);
  return place;
}

DatabasePlace DefaultDatabasePlace(const dos::Machine& dos) {
  std::string directory = config::UpperCase(dos.CurrentDirectory().value);
  if (directory.size() > 3) directory += '\\';
  return DatabasePlace{directory, "QUILLDEX"};
}

std::string BackupDirectoryOfEntry(const dos::Machine& dos, std::string_view entry) {
  std::string text(entry);
  if (text.size() > 3 && text.back() == '\\') text.pop_back();
  // Folded as Next's entry is, so that "D:\WORK\..\WORK" is the Database's own directory too.
  const std::string spec = config::UpperCase(config::TrimRight(config::TrimLeft(text)));
  const dos::Result<std::string> folded = dos.FullPath(config::FullPath(dos, spec));
  std::string path = folded.ok() ? folded.value : config::FullPath(dos, spec);
  if (path.empty() || path.back() != '\\') path += '\\';
  return path;
}

void OpenAnotherDatabase(session::Session& app, const DatabasePlace& place) {
  store::SetDatabaseName(app.db, place.directory, place.name);
  app.db.current = store::BlankRecord();
  OpenDatabaseOrEnd(app);
  RedrawAfterOpen(app);
  app.db.modified = false;
  // Whatever the list held are slots of the Database that was open.
  app.list->Clear();
  app.list->retrace_depth = 0;
  app.marks->ClearAll(32000);
  if (app.carried.autoget) Autoget(app);
}

void FileMenu::Show() {
  ui::Toolkit& tk = s_.tk();
  auto& b = tk.layout.dialogs.file_menu;
  ui::Button* chosen = nullptr;
  {
    const ui::Box& box = tk.layout.boxes.file_menu;
    ui::Dialog dialog(tk, box.rect, ui::Dialog::Under::kKeep);
    ui::DrawBox(tk, box);
    // The title between two rules, above the lines that say what each button does.
    ui::DrawLine(tk, 245, 150, 290, 150, ui::colour::kBlack);
    ui::DrawText(tk, 298, 147, "File", ui::colour::kBlack);
    ui::DrawLine(tk, 338, 150, 530, 150, ui::colour::kBlack);
    ui::DrawText(tk, 245, b.next.y1 + 4, "Select NEXT file (Close current)", ui::colour::kBlack);
    ui::DrawText(tk, 245, b.backup.y1 + 4, "Backup THIS file (Path required)", ui::colour::kRed);
    ui::DrawText(tk, 245, b.text.y1 + 4, "Make / View Text (Items or Full)", ui::colour::kBlack);
    // The "Cancel" button shares the "Erase" row: its line goes just above.
    ui::DrawText(tk, 245, b.erase.y1 - 8, "Erase  THIS file (THE DATABASE!)", ui::colour::kRed);
    ui::DrawText(tk, 270, b.cancel.y1 + 15, std::string("Return to screen ") + '\x10',
                 ui::colour::kBlack);
    dialog.Confine({b.next.x1 + 45, b.next.y1 + 12});
    ui::Button* const buttons[] = {&b.next, &b.backup, &b.text, &b.erase, &b.cancel};
    chosen = dialog.WaitForButton(buttons);
  }
  if (chosen == &b.next) {
    Next(s_);
  } else if (chosen == &b.backup) {
    BackupMenuChoice(s_);
  } else if (chosen == &b.text) {
    output::RunTextPanel(s_);
  } else if (chosen == &b.erase) {
    Erase(s_);
  }
  // Autoget may have shown the LIST screen already; the MAIN screen comes back either way.
  DrawWholeMainScreen(s_);
}

}  // namespace shell
