#include "launcher/launcher.h"

#include <cstdio>

#include "config/environment.h"
#include "config/settings.h"
#include "config/text.h"
#include "launcher/quit_forwarding.h"
#include "platform/console/console.h"

namespace launcher {
namespace {

// A directory as a prefix for a file name: "C:\X" -> "C:\X\", "C:\" stays, and an empty
// search path entry becomes "\", the root of the current drive.
std::string WithBackslash(std::string dir) {
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir;
}

// A length-prefixed text of the given capacity at offset.
std::string TextAt(const std::vector<uint8_t>& record, size_t offset, size_t capacity) {
  if (offset >= record.size()) return {};
  size_t length = record[offset];
  if (length > capacity) length = capacity;  // a damaged length never reads past the field
  if (offset + 1 + length > record.size()) length = record.size() - offset - 1;
  return std::string(record.begin() + offset + 1, record.begin() + offset + 1 + length);
}

// Read away a key already waiting, then wait for a key or a click, and read it away.
void WaitForKeyOrClick() {
  if (console::KeyWaiting()) console::ReadKey();
  console::ReadKey();  // a scripted click arrives as a key; end of input ends the wait
}

void ShowLaunchFailure(std::string_view text) {
  console::ClearScreen();
  console::WriteLine(text);
  console::Write("QuillDex launch attempt failed    (Hit any key or click when ready.... ");
  console::Beep(1000, 100);
  WaitForKeyOrClick();
  console::ClearScreen();
}

// Changes the current drive and directory together, as DOS's ChDir with a drive does.
dos::Error ChangeTo(dos::Machine& dos, std::string_view dir) {
  if (dir.size() >= 2 && dir[1] == ':') {
    if (const dos::Error e = dos.SetCurrentDrive(dir[0]); e != dos::kOk) return e;
  }
  return dos.ChangeDirectory(dir);
}

struct Session {
  dos::Machine& dos;
  CommandLine line;
  std::string comspec;
  char transient_drive = 'C';
  std::string program_directory;  // where QDMain was found, ending in '\'
};

// A batch file handed over without a directory and missing from the current directory is
// looked for in the suite's own directory, where its batch files live: the launcher is
// started from any directory on this machine, and the batch file runs from there by its full
// name, without a change of the current directory.
std::string SuiteBatchFile(const Session& s, uint8_t kind, const std::string& file) {
  if (kind != 3 || s.program_directory.empty() || s.dos.Exists(file)) return file;
  const std::string in_suite = s.program_directory + file;
  return s.dos.Exists(in_suite) ? in_suite : file;
}

// The first thing after a hand-off: the TransientFile names the Database (and so its state file).
void TakeDbasNameFromTransientFile(Session& s) {
  if (std::optional<std::string> name = TakeTransientFile(s.dos, s.transient_drive)) {
    s.line.dbas_name = std::move(*name);
  }
}

void RunHandedOverCommand(Session& s) {
  TakeDbasNameFromTransientFile(s);

  std::string failure;
  std::vector<uint8_t> record(kStateRecordBytes);
  dos::File state;
  dos::Error e =
      state.Open(s.dos, s.line.dbas_name + ".TMP", kStateRecordBytes, dos::File::Mode::Read);
  if (e == dos::kOk) e = state.Read(record);
  if (state.is_open()) state.Close();
  if (e != dos::kOk) {
    char code[8];
    std::snprintf(code, sizeof code, "%4d", e);
    ShowLaunchFailure(std::string("I/O error") + code + ", tempfile \"<DBasName>.TMP\"");
    return;
  }

  const HandOffCommand command = DecodeHandOffCommand(record);
  dos::ExecResult run;
  std::string run_name;
  if (command.kind == 1) {
    run_name = s.comspec;
    run = s.dos.Run(s.comspec, "");
  } else if (command.kind == 2 || command.kind == 3) {
    const size_t slash = command.program.rfind('\\');
    std::string dir = slash == std::string::npos ? "" : command.program.substr(0, slash + 1);
    const std::string file = command.program.substr(slash == std::string::npos ? 0 : slash + 1);
    bool found = true;
    if (!dir.empty()) {
      if (dir.size() > 3 && dir.back() == '\\') dir.pop_back();
      if (ChangeTo(s.dos, dir) != dos::kOk) {
        console::WriteLine("Cannot change to directory " + dir);
        found = false;
      }
    }
    const std::string run_file = dir.empty() ? SuiteBatchFile(s, command.kind, file) : file;
    found = found && file.find('.') != std::string::npos && s.dos.Exists(run_file);
    if (!found) {
      failure = DosFailureText(dos::kFileNotFound, false, file);
    } else {
      if (command.kind == 3) {
        // Not cut to DOS's 50 characters: a longer host path cut short names another file.
        run_name = s.comspec;
        run = s.dos.Run(run_name, "/C " + run_file + " " + command.parameters);
      } else {
        run_name = file;
        run = s.dos.Run(file, command.parameters);
      }
      console::WriteLine("");
      console::Write("(Hit any key or click to return to QuillDex.... ");
      WaitForKeyOrClick();
    }
  }
  if (!failure.empty()) ShowLaunchFailure(failure);
  if (run.error != dos::kOk) ShowLaunchFailure(DosFailureText(run.error, false, run_name));
}

void EraseHandOffFiles(Session& s) {
  s.dos.Erase(s.line.dbas_name + ".TMP");
  s.dos.Erase(s.line.dbas_name + ".THL");
}

}  // namespace

CommandLine ParseCommandLine(const dos::Machine& dos, const std::vector<std::string>& params) {
  CommandLine line;
  for (const std::string& raw : params) {
    const std::string param = config::UpperCase(raw);
    if (param.starts_with("/A")) {
      line.a_option = param.substr(0, kOptionMax);
    } else if (param.starts_with("/D")) {
      line.d_option = param.substr(0, kOptionMax);
    } else {
      // A name ending in "\" names a directory, and so does a drive alone ("D:" is its current
      // directory) or an empty parameter (the current directory): the Database there is QUILLDEX.
      std::string name = param;
      if (name.empty() || name.back() == '\\' || (name.size() == 2 && name[1] == ':')) {
        name += kDefaultDbasName;
      }
      // Made full with "." and ".." folded away: QDMain cuts a DBasName at its first ".".
      // A name over the DOS limit goes whole, for QDMain to refuse: cut short it would open a
      // different Database without a word. So does one that no host file can have ("/X"),
      // made full by the text alone: passed on as it was given, QDMain would take it for an
      // option and open QUILLDEX instead.
      const dos::Result<std::string> full = dos.FullPath(name);
      line.dbas_name = full.ok() ? full.value : config::FullPath(dos, name);
    }
  }
  return line;
}

std::string LaunchStamp(const dos::DateTime& now) {
  char year[8];
  std::snprintf(year, sizeof year, "%04d", now.year % 10000);
  using config::TwoDigits;
  return year + TwoDigits(now.month) + TwoDigits(now.day) + TwoDigits(now.hour) +
         TwoDigits(now.minute) + TwoDigits(now.second) + TwoDigits(now.hundredths);
}

std::optional<std::string> FindQdMain(const dos::Machine& dos, std::string_view search_path) {
  std::vector<std::string> dirs;
  if (const dos::Result<std::string> current = dos.CurrentDirectory(); current.ok()) {
    dirs.push_back(current.value);
  }
  // Entries are separated by ";"; an empty one between two ";" is kept (the drive's root),
  // and a ";" at the very end starts no further entry.
  size_t start = 0;
  while (start < search_path.size()) {
    size_t end = search_path.find(';', start);
    if (end == std::string_view::npos) end = search_path.size();
    dirs.emplace_back(search_path.substr(start, end - start));
    start = end + 1;
  }
  for (const std::string& dir : dirs) {
    const std::string path = WithBackslash(dir) + kQdMainName;
    if (dos.Exists(path)) return path;
  }
  return std::nullopt;
}

char ReadTransientDrive(dos::Machine& dos, std::string_view qdmain_path) {
  dos::TextFile file;
  if (file.OpenRead(dos, config::SettingsFileName(qdmain_path)) != dos::kOk) return 'C';
  char drive = 'C';
  std::string line;
  bool at_end = false;
  if (file.ReadLine(line, &at_end) == dos::kOk && !at_end &&
      config::UpperCase(line.substr(0, 10)) == "[QUILLDEX]") {
    while (file.ReadLine(line, &at_end) == dos::kOk && !at_end) {
      const std::string upper = config::UpperCase(line);
      const size_t equals = upper.find('=');
      if (equals == std::string::npos || equals < 1) continue;
      if (upper.compare(0, equals, "TRANSIENTFILEONDRIVE") != 0) continue;
      if (equals + 1 < upper.size() && upper[equals + 1] >= 'A' && upper[equals + 1] <= 'Z') {
        drive = upper[equals + 1];
      }
      break;  // the first such line decides, letter or not
    }
  }
  file.Close();
  return drive;
}

namespace {

// DOS names hold no blanks, but host directories may: a field with a blank goes in double
// quotes so that it reaches QDMain as one parameter and not as two DBasNames.
std::string Field(std::string text) {
  if (text.find_first_of(" \t") == std::string::npos) return text;
  return '"' + text + '"';
}

}  // namespace

std::string QdMainCommandTail(const CommandLine& line, std::string_view stamp,
                              std::string_view qdmain_path) {
  return Field(line.dbas_name) + " " + Field(line.a_option) + " " + Field(line.d_option) + " " +
         Field("L@" + std::string(stamp)) + " " + Field("I@" + std::string(qdmain_path));
}

std::string DosFailureText(dos::Error error, bool starting_qdmain, std::string_view program) {
  switch (error) {
    case dos::kFileNotFound:
      if (starting_qdmain) return "Program QDMain.Exe not found";
      return "Program " + std::string(program) + " not found";
    case dos::kPathNotFound:
      return "Path not found";
    case dos::kAccessDenied:
      return "Access was denied";
    case dos::kInvalidHandle:
      return "Dos problem: Invalid handle";
    case dos::kOutOfMemory:
      return "Not enough memory";
    case dos::kBadEnvironment:
      return "Dos problem: Invalid environment";
    case dos::kBadFormat:
      return "Dos problem: Invalid format";
    default:
      return "Unknown Error";
  }
}

std::optional<std::string> TakeTransientFile(dos::Machine& dos, char drive) {
  const std::string path = std::string(1, drive) + ":\\QUILLDEX.$$$";
  dos::TextFile file;
  if (file.OpenRead(dos, path) != dos::kOk) return std::nullopt;
  std::string text;
  bool at_end = false;
  const dos::Error e = file.ReadLine(text, &at_end);
  file.Close();
  dos.Erase(path);
  // An empty or unreadable TransientFile names nothing: keep the Database we had. The name is
  // taken whole: QDMain writes a directory of up to 79 characters and a name of up to 8, and any
  // cut names another Database, whose state file is not there.
  if (e != dos::kOk || at_end || text.empty()) return std::nullopt;
  return text;
}

HandOffCommand DecodeHandOffCommand(const std::vector<uint8_t>& record) {
  HandOffCommand command;
  if (record.empty()) return command;
  command.kind = record[0];
  command.program = TextAt(record, 1, 50);
  command.parameters = TextAt(record, 52, 75);
  return command;
}

int RunLauncher(dos::Machine& dos, const std::vector<std::string>& params) {
  const std::string start_dir = dos.CurrentDirectory().value;
  const std::string stamp = LaunchStamp(dos.Now());
  Session s{dos, ParseCommandLine(dos, params), dos.GetEnv("COMSPEC").value_or(""), 'C', ""};
  const std::string search_path = dos.GetEnv("PATH").value_or("");

  const std::optional<std::string> qdmain = FindQdMain(dos, search_path);
  if (!qdmain) {
    ShowLaunchFailure("Cannot locate program QDMain.Exe");
    return 1;
  }
  s.transient_drive = ReadTransientDrive(dos, *qdmain);
  s.program_directory = qdmain->substr(0, qdmain->rfind('\\') + 1);

  bool handed_off = false;
  while (true) {
    if (handed_off) {
      RunHandedOverCommand(s);
      handed_off = false;
    }
    if (QuitRequested()) break;  // asked to end while the command ran: no restart
    if (ChangeTo(dos, start_dir) != dos::kOk) {
      console::WriteLine("Cannot return to directory " + start_dir + " - Halting");
      EraseHandOffFiles(s);
      return 0;
    }
    const dos::ExecResult run = RunQdMain(dos, *qdmain, QdMainCommandTail(s.line, stamp, *qdmain));
    s.line.a_option.clear();
    if (run.error != dos::kOk) {
      ShowLaunchFailure(DosFailureText(run.error, true, kQdMainName));
      break;
    }
    if (run.exit_code != kHandOffExitCode) break;
    if (QuitRequested()) {  // handed over as the request came: the command is not run
      TakeDbasNameFromTransientFile(s);
      break;
    }
    handed_off = true;
  }
  EraseHandOffFiles(s);
  return 0;
}

}  // namespace launcher
