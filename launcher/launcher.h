// The QuillDex launcher: starts QDMain again and again; when QDMain ends with exit code 69 it
// has handed over a DOS command (TransientFile + state file), which the launcher runs before
// starting QDMain once more. It works in text mode through the console.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace launcher {

inline constexpr int kHandOffExitCode = 69;
inline constexpr size_t kOptionMax = 16;
inline constexpr uint32_t kStateRecordBytes = 2897;
inline constexpr char kDefaultDbasName[] = "QUILLDEX";
inline constexpr char kQdMainName[] = "QDMain.Exe";

struct CommandLine {
  std::string dbas_name = kDefaultDbasName;
  std::string a_option;  // "/A...": first start of QDMain only
  std::string d_option;  // "/D...": every start
};

// Parameters (PC characters, host paths already in DOS form), each upper-cased: "/A..." and
// "/D..." options, anything else the DBasName, made a full path ("QUILLDEX" appended when it
// ends in "\").
CommandLine ParseCommandLine(const dos::Machine& dos, const std::vector<std::string>& params);

// 16 digits: year, month, day, hour, minute, second, hundredths.
std::string LaunchStamp(const dos::DateTime& now);

// "QDMain.Exe" in the current directory, then along the search path ("dir;dir;...").
// The full path of the first that can be opened for reading.
std::optional<std::string> FindQdMain(const dos::Machine& dos, std::string_view search_path);

// The drive of the TransientFile from the settings file beside QDMain ('C' on any failure).
char ReadTransientDrive(dos::Machine& dos, std::string_view qdmain_path);

// The DBasName the TransientFile on the drive names (its first line, whole); the file is erased.
// Nothing when it is missing, empty or unreadable.
std::optional<std::string> TakeTransientFile(dos::Machine& dos, char drive);

// QDMain's command line: fields separated by one blank, empty options keep their blanks; a
// field holding a blank is quoted.
std::string QdMainCommandTail(const CommandLine& line, std::string_view stamp,
                              std::string_view qdmain_path);

// What the user is told when DOS could not start a program.
std::string DosFailureText(dos::Error error, bool starting_qdmain, std::string_view program);

// The hand-off record of the state file: the command part only.
struct HandOffCommand {
  uint8_t kind = 0;  // 1 DOS shell, 2 program, 3 batch file
  std::string program;
  std::string parameters;
};
HandOffCommand DecodeHandOffCommand(const std::vector<uint8_t>& record);

// The whole program; returns the exit code (1 when QDMain cannot be found, else 0).
int RunLauncher(dos::Machine& dos, const std::vector<std::string>& params);

}  // namespace launcher
