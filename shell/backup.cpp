#include "shell/backup.h"

#include <vector>

#include "config/environment.h"
#include "shell/error_table.h"
#include "shell/hand_off.h"
#include "shell/reports.h"
#include "shell/state_file.h"
#include "shell/terminate.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/draw.h"
#include "ui/graphics.h"

namespace shell {
namespace {

constexpr int kLineHeight = 12;

// The question box with its lines; the box is drawn afresh, which clears what it said before.
void AskInBox(ui::Toolkit& tk, const std::vector<std::string>& lines) {
  const ui::Box& box = tk.layout.boxes.question;
  ui::DrawBox(tk, box);
  int y = box.rect.y1 + 20;
  for (const std::string& line : lines) {
    ui::DrawText(tk, box.rect.x1 + 40, y, line, ui::colour::kBlack);
    y += kLineHeight;
  }
}

std::string WithoutFinalBackslash(std::string path) {
  if (path.size() > 3 && path.back() == '\\') path.pop_back();
  return path;
}

bool AnyExists(const session::Session& app, const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    if (config::FileExists(app.dos, file)) return true;
  }
  return false;
}

// A copy that the command interpreter ran but that failed inside (a full disk, a directory
// that cannot be written): the backup is not complete, and the user is told so before the
// Database is opened again.
void ReportFailedCopy(session::Session& app, int exit_code) {
  ui::Toolkit& tk = app.tk();
  const ui::Box& box = tk.layout.boxes.plain[0];
  session::MarkRecordAreaDrawnOver(app, session::activity::kErrorReport);
  ui::Dialog dialog(tk, box.rect, ui::Dialog::Under::kKeep);
  ui::DrawBox(tk, box);
  const int x = box.rect.x1 + 20;
  int y = box.rect.y1 + 15;
  ui::DrawText(tk, x, y, "WARNING --- BACKUP WAS NOT COMPLETED", ui::colour::kRed);
  y += 2 * kLineHeight;
  ui::DrawText(tk, x, y, "DOS REPORTS ERROR " + DosErrorText(exit_code), ui::colour::kBlack);
  y += 2 * kLineHeight;
  ui::DrawText(tk, x, y, "(Possibly no disk space, or no permission)", ui::colour::kBlack);
  ui::DrawText(tk, x, y + kLineHeight, "The database itself is unchanged.", ui::colour::kBlack);
  ui::DrawText(tk, x, y + 3 * kLineHeight, "Hit any key when ready ...............",
               ui::colour::kBlack);
  ui::Beep(tk);
  dialog.WaitForAnyInput();
}

}  // namespace

std::string BackingUpLine(std::string_view backup_path) {
  const std::string path = WithoutFinalBackslash(std::string(backup_path));
  std::string line = "BACKING UP (to ";
  if (path.size() <= 23) {
    line += path;
    line += ')';
  } else {
    line += path.substr(0, 21);
    line += "...";
  }
  return line;
}

namespace {

// A path the host allows a blank in ("D:\MY BACK\") goes in quotes, which the command line is
// split by, so that COPY gets it as one argument.
std::string CommandArgument(const std::string& path) {
  if (path.find_first_of(" \t") == std::string::npos) return path;
  return '"' + path + '"';
}

}  // namespace

std::vector<std::string> PlainCopyCommands(const session::Session& app) {
  std::vector<std::string> commands{"/C echo Copying to backup directory .........."};
  for (std::string_view extension :
       {store::kIndexExtension, store::kDataExtension, store::kLookupExtension}) {
    std::string line = "/C copy ";
    line += CommandArgument(store::DatabaseFile(app.db, extension));
    line += ' ';
    line += CommandArgument(app.carried.backup_path + store::DatabaseFileName(app.db, extension));
    commands.push_back(std::move(line));
  }
  commands.emplace_back("/C pause");
  return commands;
}

bool ArchiverAvailable(const session::Session& app) {
  const config::ProgramLocation& zip = app.environment.Archiver;
  return zip.Found() && config::FileExists(app.dos, zip.FullName() + ".EXE");
}

namespace {

// The questions before a backup: compressed or plain (only when the archiver is there), the
// disk, and the overwrite check. False when the user stopped it.
bool AskBeforeBackup(session::Session& app, bool& compressed) {
  ui::Toolkit& tk = app.tk();
  const std::string& path = app.carried.backup_path;
  ui::Dialog dialog(tk, tk.layout.boxes.question.rect, ui::Dialog::Under::kKeep);
  dialog.Confine({tk.layout.dialogs.question.yes.x1 + 40, tk.layout.dialogs.question.yes.y1 + 10});
  if (ArchiverAvailable(app)) {
    AskInBox(tk, {BackingUpLine(path), "", "DO YOU WANT THE BACKUP FILE COMPRESSED?"});
    const ui::Answer answer = dialog.AskYesNoCancel();
    if (answer == ui::Answer::kCancel) return false;
    compressed = answer == ui::Answer::kYes;
  }
  AskInBox(
      tk, {"OK - ENSURE BACKUP DISK(ETTE) IS LOADED", "CLICK \"Yes\" WHEN IT IS OR \"No\" TO ABORT",
           "", "     IS THE DISK VOLUME LOADED ????"});
  if (dialog.AskYesNoCancel() != ui::Answer::kYes) return false;

  std::vector<std::string> targets;
  if (compressed) {
    targets.push_back(ArchiveName(app));
  } else {
    for (std::string_view extension :
         {store::kLookupExtension, store::kIndexExtension, store::kDataExtension}) {
      targets.push_back(path + store::DatabaseFileName(app.db, extension));
    }
  }
  if (!AnyExists(app, targets)) return true;
  AskInBox(tk,
           {"WARNING: File(s) will be overwritten!", "", "Do you want to continue with backup??"});
  ui::Beep(tk);
  return dialog.AskYesNoCancel() == ui::Answer::kYes;
}

}  // namespace

std::string ArchiveName(const session::Session& app) {
  std::string archive = app.carried.backup_path;
  archive += app.db.name;
  archive += ".ZBK";
  return archive;
}

bool Backup(session::Session& app) {
  ui::Toolkit& tk = app.tk();
  app.last_activity = session::activity::kBackup;
  bool compressed = false;
  if (!AskBeforeBackup(app, compressed)) return false;

  ui::CloseGraphics(tk);
  if (compressed) {
    app.carried.free_space_report = true;
    std::string parameters = ArchiveName(app);
    parameters += ' ';
    parameters += app.db.directory;
    parameters += app.db.name;
    HandOff(app, kKindBatch, kBackupBatchFile, parameters, /*close_database=*/false);
  }

  // A copy that fails stops the copies; the pause still lets the user read why.
  int failed_exit_code = 0;
  const std::vector<std::string> commands = PlainCopyCommands(app);
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const bool is_copy = i > 0 && i + 1 < commands.size();
    if (is_copy && failed_exit_code != 0) continue;
    const dos::ExecResult run = app.dos.Run(app.environment.Comspec, commands[i]);
    if (run.error != dos::kOk) ReportCommandError(app, run.error);
    if (is_copy && run.exit_code != 0) failed_exit_code = run.exit_code;
  }
  if (!ui::OpenGraphics(tk)) EndProgram(app, ui::kGraphicsUnavailableExitCode);
  if (failed_exit_code != 0) {
    ReportFailedCopy(app, failed_exit_code);
    return false;
  }
  return true;
}

}  // namespace shell
