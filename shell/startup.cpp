#include "shell/startup.h"

#include "config/environment.h"
#include "config/text.h"
#include "platform/console/console.h"
#include "retrieval/retrieval.h"
#include "session/session.h"
#include "shell/caption.h"
#include "shell/command_line.h"
#include "shell/error_table.h"
#include "shell/hand_off.h"
#include "shell/main_loop.h"
#include "shell/reporter.h"
#include "shell/reports.h"
#include "shell/terminate.h"
#include "ui/draw.h"
#include "ui/graphics.h"
#include "ui/settings.h"
#include "ui/status.h"
#include "ui/text_field.h"

namespace shell {
namespace {

// DBasName without an extension: only the name part loses what follows its first ".", so
// that a directory with a "." in its name still names the same place.
std::string WithoutExtension(std::string_view dbas_name) {
  const std::size_t name_start = dbas_name.rfind('\\') + 1;  // 0 without a '\'
  const std::size_t dot = dbas_name.find('.', name_start);
  return std::string(dbas_name.substr(0, dot));
}

// Whether DBasName names a reachable directory and a valid name: the directory is changed to
// and back again.
bool CheckDatabaseName(dos::Machine& dos, const std::string& dbas_name) {
  const std::size_t last = dbas_name.rfind('\\');
  std::string directory = last == std::string::npos ? dbas_name : dbas_name.substr(0, last);
  if (directory.size() == 2 && directory[1] == ':') directory += '\\';  // a drive's root
  if (last != std::string::npos && last + 1 > kDirectoryMax) return false;
  const char drive =
      directory.size() >= 2 && directory[1] == ':' ? directory[0] : dos.CurrentDrive();
  const dos::Result<std::string> before = dos.CurrentDirectory(drive);
  if (!before.ok() || dos.ChangeDirectory(directory) != dos::kOk) return false;
  dos.ChangeDirectory(before.value);
  return config::ValidDatabaseName(dbas_name);
}

bool AllDatabaseFilesExist(const session::Session& app) {
  return app.dos.Exists(store::DatabaseFile(app.db, store::kLookupExtension)) &&
         app.dos.Exists(store::DatabaseFile(app.db, store::kIndexExtension)) &&
         app.dos.Exists(store::DatabaseFile(app.db, store::kDataExtension));
}

// The state of the previous run: the state file, and the list file when the Database it
// belongs to is still there.
void TakeBackPreviousRun(session::Session& app) {
  bool foreign = false;
  if (app.dos.Exists(store::DatabaseFile(app.db, ".TMP"))) foreign = !ReadStateFile(app);
  const std::string list_file = store::DatabaseFile(app.db, ".THL");
  const bool list_file_exists = app.dos.Exists(list_file);
  if (AllDatabaseFilesExist(app)) {
    if (list_file_exists && !foreign) {
      ReadListFile(app);
      return;
    }
    app.db.modified = false;
  } else {
    app.db.modified = false;
    app.carried.autoget = false;
  }
  // The list file's slots belong to a Database that is gone, or to another one.
  if (list_file_exists && app.dos.Erase(list_file) != dos::kOk) {
    ReportFileError(app, op::kEraseListFile);
  }
}

// A list taken back from a list file names slots of this Database only: a list with a slot
// outside the files is dropped, and so are retrace entries outside them.
void CheckRestoredList(session::Session& app) {
  session::ItemList& list = *app.list;
  const int slots = app.db.slot_count;
  for (int position = 1; position <= list.count; ++position) {
    const int16_t slot = list.Entry(position);
    if (slot < 0 || slot >= slots) {
      list.Clear();
      break;
    }
  }
  if (list.count > 0 && list.current == 0) list.current = 1;
  int kept = 0;
  for (int i = 0; i < list.retrace_depth; ++i) {
    const int16_t slot = list.retrace[static_cast<std::size_t>(i)];
    if (slot >= 0 && slot < slots) list.retrace[static_cast<std::size_t>(kept++)] = slot;
  }
  list.retrace_depth = kept;
}

}  // namespace

void OpenDatabaseOrEnd(session::Session& app) {
  if (!store::OpenDatabase(app.db, *app.shell)) Terminate(app);
}

void ShowFirstScreen(session::Session& app) {
  if (app.list->count > 0 && app.screens.list) {
    DrawCaption(app);
    app.screens.list->Show();
  }
  RedrawMainScreen(app);
}

void Autoget(session::Session& app) {
  ui::ShowStatus(app.tk(), ui::status::kAutogetting);
  retrieval::AutogetList(app.db, *app.list, app.today);
  ShowFirstScreen(app);
}

std::optional<int> StartUp(session::Session& app, const std::vector<std::string>& params,
                           const DeviceFactory& make_device,
                           const ScreenInstaller& install_screens) {
  // The ItemList and SelectionMarks blocks are the session's; the start directory.
  app.start_directory = app.dos.CurrentDirectory().value;
  // Defaults, outside programs, today's date.
  app.environment = config::InitEnvironment(app.dos, app.settings);
  app.today = app.dos.Now();
  // The command line; without the launcher's mark nothing else happens.
  CommandLine line = ParseCommandLine(app.dos, params);
  if (!line.launched) {
    console::WriteLine("");
    console::WriteLine(kRunQuillDexInstead);
    return 0;
  }
  if (!line.program_path.empty())
    config::ReadSettingsFile(app.dos, line.program_path, app.settings);
  app.carried.autoget = line.autoget;
  app.carried.backup_path = config::UpperCase(app.settings.DefaultBackupPath);

  // DBasName must name a reachable directory and a valid name.
  const std::string dbas_name =
      WithoutExtension(line.dbas_name.empty() ? app.environment.DefaultDatabase : line.dbas_name);
  if (!CheckDatabaseName(app.dos, dbas_name)) {
    console::WriteLine("");
    console::WriteLine(kInvalidDatabaseName);
    console::WriteLine(dbas_name);
    app.dos.ChangeDirectory(app.start_directory);
    return 0;
  }
  // "/D" reverses the date style for this run.
  if (line.reversed_date_style) config::ApplyReversedDateStyle(app.settings);

  // The screens laid out and plugged in, and graphics on.
  app.device = make_device();
  app.toolkit = std::make_unique<ui::Toolkit>(*app.device, ui::ColoursFromSettings(app.settings),
                                              ui::StyleFromSettings(app.settings));
  if (install_screens) install_screens(app);
  if (!ui::OpenGraphics(app.tk())) return ui::kGraphicsUnavailableExitCode;
  ui::DrawMainScreen(app.tk(), ui::Redraw::kFull);
  ui::ShowClipboard(app.tk());

  // The state of the previous run; the Database's names; a blank CurrentRecord.
  store::SetDatabasePath(app.db, dbas_name);
  app.db.name = app.db.name.substr(0, kNameMax);
  TakeBackPreviousRun(app);
  app.db.directory = config::UpperCase(app.db.directory);
  app.carried.backup_path = config::UpperCase(app.carried.backup_path);
  // The backup directory accepted before a hand-off is where the free space report looks.
  app.settings.DefaultBackupPath = app.carried.backup_path;
  app.db.current = store::BlankRecord();

  // Open and claim; No or Cancel in the open-failure dialog ends the program.
  const std::string asked = app.db.directory + app.db.name;
  OpenDatabaseOrEnd(app);
  if (app.db.directory + app.db.name != asked) {
    // Fallen back to another Database: the list taken back names slots of the one asked for.
    app.list->Clear();
    app.list->retrace_depth = 0;
  }
  CheckRestoredList(app);

  // Empty fields and the clipboard strip; the free space report after a backup.
  if (app.screens.main) app.screens.main->ClearFields();
  ui::ShowClipboard(app.tk());
  if (app.carried.free_space_report) {
    if (app.screens.main) app.screens.main->FreeSpaceReport();
    app.carried.free_space_report = false;
  }

  // The first screen: Autoget, else a record range or every record, else what was restored.
  if (app.carried.autoget || app.carried.resorted_files) {
    app.carried.resorted_files = false;
    Autoget(app);
  } else {
    if (line.range == RangeOption::kRange) {
      retrieval::RecordRangeFetch(app.db, *app.list, line.range_first, line.range_last);
      line.range = RangeOption::kNone;
    } else if (line.range == RangeOption::kAll) {
      retrieval::KeyScan(app.db, *app.list, "*.*");
    }
    ShowFirstScreen(app);
  }
  // Said once the first screen is up, and kept there until the user's first key or click.
  if (app.db.claim_taken_over) ui::ShowStatus(app.tk(), ui::status::kClaimTakenOver);
  return std::nullopt;
}

int RunQdMain(dos::Machine& dos, const std::vector<std::string>& params,
              const DeviceFactory& make_device, const ScreenInstaller& install_screens) {
  const std::unique_ptr<session::Session> app = NewSession(dos);
  try {
    if (const std::optional<int> code = StartUp(*app, params, make_device, install_screens)) {
      return *code;
    }
    MainLoop(*app);
  } catch (const Termination& end) {
    return end.exit_code;
  }
}

}  // namespace shell
