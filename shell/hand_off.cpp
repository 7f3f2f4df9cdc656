/*
 * Carries a session across a stop of the program by means of two files beside the Database, one
 * for the state record and one for the ItemList. HandOff fills the carried fields, writes both
 * files, shuts down and throws Termination with the hand-off exit code. At a later start
 * ReadStateFile and ReadListFile load the files and erase them. Both file names come from app.db,
 * so the Database name must be set before either reader is called.
 */
#include "shell/hand_off.h"

#include <array>

#include "config/text.h"
#include "platform/console/console.h"
#include "retrieval/search_panel.h"
#include "session/session.h"
#include "shell/error_table.h"
#include "shell/reports.h"
#include "shell/terminate.h"
#include "ui/buttons.h"
#include "ui/graphics.h"

namespace shell {
namespace {

std::string StateFileName(const session::Session& app) {
  return store::DatabaseFile(app.db, ".TMP");
}
std::string ListFileName(const session::Session& app) {
  return store::DatabaseFile(app.db, ".THL");
}

// The comparison ignores case and covers the directory too, so a state file copied to another
// directory is not taken for this Database's.
bool SameDatabase(const StateRecord& record, const session::Session& app) {
  return config::UpperCase(record.directory.Get() + record.name.Get()) ==
         config::UpperCase(app.db.directory + app.db.name);
}

}  // namespace

std::string TransientFileName(char drive) {
  return std::string(1, drive) + ":\\QUILLDEX.$$$";
}

// Kind, program and parameters are read from app.carried, so HandOff must set them first. Without
// a toolkit the clipboard is saved empty and the insert mode comes from the settings.
StateRecord CaptureState(const session::Session& app) {
  StateRecord r;
  const session::CarriedState& c = app.carried;
  r.kind = c.kind;
  r.program.Set(c.program);
  r.parameters.Set(c.parameters);
  r.directory.Set(app.db.directory);
  r.name.Set(app.db.name);
  r.transfer_destination.Set(c.transfer_destination);
  r.clipboard.Set(app.toolkit ? app.toolkit->clipboard.text : std::string());
  r.backup_path.Set(c.backup_path);
  r.autoget = c.autoget ? 1 : 0;
  r.resorted_files = c.resorted_files ? 1 : 0;
  r.modified = app.db.modified ? 1 : 0;
  // RestoreState does not read this back: the PasteBuffer's filled state returns with the list
  // block.
  r.paste_loaded = app.list->paste_filled() ? 1 : 0;
  r.insert_mode = (app.toolkit ? app.toolkit->insert_mode : app.settings.SetInsertModeTo) ? 1 : 0;
  r.free_space_report = c.free_space_report ? 1 : 0;
  r.search_count = static_cast<uint8_t>(c.stored_search_count);
  r.searches = c.searches;
  r.paste_marks = c.paste_marks;
  r.replace_marks = c.replace_marks;
  return r;
}

// Kind, program and parameters are not brought back. The clipboard and insert mode return only if
// the toolkit already exists.
void RestoreState(session::Session& app, const StateRecord& r) {
  session::CarriedState& c = app.carried;
  store::SetDatabaseName(app.db, r.directory.Get(), r.name.Get());
  c.transfer_destination = r.transfer_destination.Get();
  if (app.toolkit) {
    app.toolkit->clipboard.text = r.clipboard.Get();
    app.toolkit->insert_mode = r.insert_mode != 0;
  }
  c.backup_path = r.backup_path.Get();
  c.autoget = r.autoget != 0;
  c.resorted_files = r.resorted_files != 0;
  app.db.modified = r.modified != 0;
  c.free_space_report = r.free_space_report != 0;
  // The count is a byte from the file, so it is capped at the size of the search store. Count and
  // searches must both be in place before the damaged ones are dropped.
  c.stored_search_count = std::min<int>(r.search_count, kStoredSearches);
  c.searches = r.searches;
  retrieval::DropDamagedSearches(c);
  c.paste_marks = r.paste_marks;
  c.replace_marks = r.replace_marks;
}

void WriteStateFile(session::Session& app) {
  {
    // The TransientFile tells the launcher which Database (and so which state file) to use.
    dos::TextFile transient;
    // A failure here is passed over without a report, and the state file is still written.
    if (transient.Create(app.dos, TransientFileName(app.settings.TransientFileOnDrive)) ==
        dos::kOk) {
      transient.Write(app.db.directory + app.db.name);
      transient.Close();
    }
  }
  dos::File file;
  // Operations 26 to 35 are marked in the error table as ones the program continues after, so
  // these returns are reached and HandOff carries on after a failed write.
  if (dos::Error e = file.Create(app.dos, StateFileName(app), kStateFileBytes); e != dos::kOk) {
    ReportFileError(app, op::kOpenStateFile);
    return;
  }
  std::array<uint8_t, kStateFileBytes> bytes{};
  EncodeStateRecord(CaptureState(app), bytes);
  if (file.Write(bytes) != dos::kOk) {
    ReportFileError(app, op::kWriteStateFile);
    return;
  }
  if (file.Close() != dos::kOk) ReportFileError(app, op::kCloseStateFile);
}

void WriteListFile(session::Session& app) {
  dos::File file;
  if (file.Create(app.dos, ListFileName(app), session::kItemListBlockBytes) != dos::kOk) {
    ReportFileError(app, op::kOpenListFile);
    return;
  }
  std::vector<uint8_t> bytes(session::kItemListBlockBytes);
  session::EncodeItemListBlock(
      *app.list, std::span<uint8_t, session::kItemListBlockBytes>(bytes.data(), bytes.size()));
  if (file.Write(bytes) != dos::kOk) {
    // A list that could not be saved is emptied in memory too, before the report is made.
    app.list->count = 0;
    app.list->current = 0;
    ReportFileError(app, op::kWriteListFile);
    return;
  }
  if (file.Close() != dos::kOk) ReportFileError(app, op::kCloseListFile);
}

// False means one thing: the record was read and names another Database. A file that cannot be
// opened or read gives true with nothing restored.
bool ReadStateFile(session::Session& app) {
  // Kept from before RestoreState sets the Database name again, so the file erased is the one that
  // was opened.
  const std::string path = StateFileName(app);
  dos::File file;
  if (file.Open(app.dos, path, kStateFileBytes, dos::File::Mode::Read) != dos::kOk) {
    ReportFileError(app, op::kOpenStateFile);
    return true;
  }
  std::array<uint8_t, kStateFileBytes> bytes{};
  if (file.Read(bytes) != dos::kOk) {
    ReportFileError(app, op::kReadStateFile);
    file.Close();
    return true;  // left in place; the launcher erases it when it ends
  }
  const StateRecord record = DecodeStateRecord(bytes);
  // Must be settled before RestoreState, which copies the record's name into app.db and would make
  // the two match.
  const bool ours = SameDatabase(record, app);
  if (ours) RestoreState(app, record);
  if (file.Close() != dos::kOk) ReportFileError(app, op::kCloseStateFile);
  // Erased even when the record belongs to another Database, so one state is not read twice.
  if (app.dos.Erase(path) != dos::kOk) ReportFileError(app, op::kEraseStateFile);
  return ours;
}

// Makes no check of whose list this is; ReadStateFile's result tells that. A failed open leaves
// the list as it was, a failed read empties it.
void ReadListFile(session::Session& app) {
  const std::string path = ListFileName(app);
  session::ItemList& list = *app.list;
  dos::File file;
  if (file.Open(app.dos, path, session::kItemListBlockBytes, dos::File::Mode::Read) != dos::kOk) {
    ReportFileError(app, op::kOpenListFile);
    return;
  }
  std::vector<uint8_t> bytes(session::kItemListBlockBytes);
  if (file.Read(bytes) != dos::kOk) {
    list.count = 0;
    list.current = 0;
    ReportFileError(app, op::kReadListFile);
    file.Close();
    return;  // the file is left in place
  }
  // Counts outside 0..32000, a current position outside 0..count and a retrace depth
  // outside 0..256 give an empty list or stack; a source slot other than 32767 marks the
  // PasteBuffer filled.
  session::DecodeItemListBlock(
      std::span<const uint8_t, session::kItemListBlockBytes>(bytes.data(), bytes.size()), list);
  if (file.Close() != dos::kOk) ReportFileError(app, op::kCloseListFile);
  if (app.dos.Erase(path) != dos::kOk) ReportFileError(app, op::kEraseListFile);
}

// Does not return: it ends in a throw, so code after a call to it is not run. Program is cut to 50
// characters and parameters to 75.
void HandOff(session::Session& app, uint8_t kind, std::string_view program,
             std::string_view parameters, bool close_database) {
  app.carried.kind = kind;
  app.carried.program = std::string(program.substr(0, 50));
  app.carried.parameters = std::string(parameters.substr(0, 75));
  // Comes after the carried fields are set, since CaptureState copies them, and while the Database
  // is still open.
  WriteStateFile(app);
  WriteListFile(app);
  if (close_database) store::CloseDatabase(app.db);
  if (app.toolkit) ui::CloseGraphics(app.tk());
  // Written after the graphics are closed, so that it lands on the text screen.
  if (kind == kKindDosShell) console::WriteLine("Type EXIT to return to QuillDex .....");
  throw Termination{kHandOffExitCode};
}

void DosShell(session::Session& app) {
  HandOff(app, kKindDosShell, "", "");
}

std::optional<ProgramCommand> RecordProgramCommand(std::string_view program) {
  std::string name = config::UpperCase(program);
  // The search starts at 1, so a leading dot does not count here. Whatever follows three
  // characters of extension is cut: "EDIT.EXE /P" has its dot at 4 and keeps 8 characters,
  // "EDIT.EXE".
  if (const std::size_t dot = name.find('.', 1); dot != std::string::npos) {
    name = name.substr(0, dot + 4);
  }
  const std::size_t first_dot = name.find('.');
  const std::string extension = first_dot == std::string::npos ? "" : name.substr(first_dot);
  // A name without a dot has an empty extension and is refused; the length test refuses a bare
  // ".EXE".
  if ((extension != ".EXE" && extension != ".COM" && extension != ".BAT") || name.size() <= 4) {
    return std::nullopt;
  }
  const bool batch = name.substr(name.size() - 4) == ".BAT";
  return ProgramCommand{batch ? kKindBatch : kKindProgram, name};
}

// A field that names no runnable program only beeps, and no file is written. Otherwise HandOff
// ends the run.
void RunRecordProgram(session::Session& app) {
  const std::optional<ProgramCommand> command =
      RecordProgramCommand(app.db.current.data.program.Get());
  if (!command.has_value()) {
    ui::Beep(app.tk());
    return;
  }
  HandOff(app, command->kind, command->program, app.db.current.data.parameters.Get());
}

}  // namespace shell
