/*
 * Carries out COPY by first settling the list of source files and then choosing one of three
 * routes: the printer, one joined file, or a file-by-file copy. Failures after the argument count
 * check go through Failed, which prints the message and then the count and returns both to the
 * caller. The printing and joining routes read every source before they send or write anything, so
 * a failed read there produces no output. The file-by-file route writes as it goes, and files
 * finished before a failure stay copied. FileErrorMessage and IsDirectory also serve the
 * interpreter's DEL and IF EXIST.
 */
#include "stand_ins/copy_command.h"

#include <string>
#include <vector>

#include "config/text.h"
#include "platform/console/console.h"
#include "stand_ins/command_syntax.h"
#include "stand_ins/path_parts.h"
#include "stand_ins/private/whole_file.h"

namespace stand_ins {
namespace {

bool HasWildcards(std::string_view path) {
  return path.find_first_of("*?") != std::string::npos;
}

bool IsPrinter(std::string_view destination) {
  const std::string upper = config::UpperCase(destination);
  return upper == "PRN" || upper == "PRN:" || upper == "LPT1" || upper == "LPT1:";
}

// Compares host paths, so two spellings of one DOS path that lead to the same host path are
// recognised. A path that cannot be resolved counts as different, which leaves the error to the
// read or write that follows.
bool SameFile(const dos::Machine& dos, std::string_view a, std::string_view b) {
  const dos::Result<std::string> host_a = dos.HostPath(a, /*for_create=*/true);
  const dos::Result<std::string> host_b = dos.HostPath(b, /*for_create=*/true);
  return host_a.ok() && host_b.ok() && host_a.value == host_b.value;
}

void ReportCount(int files_copied) {
  console::WriteLine("        " + std::to_string(files_copied) + " file(s) copied");
}

CopyOutcome Failed(dos::Error error, std::string_view message, int files_copied) {
  console::WriteLine(message);
  ReportCount(files_copied);
  return CopyOutcome{files_copied, error};
}

CopyOutcome Print(dos::Machine& dos, const PrintCommand& print,
                  const std::vector<std::string>& sources, bool name_each) {
  std::string bytes;
  for (const std::string& source : sources) {
    if (name_each) console::WriteLine(source);
    dos::Result<std::string> read = ReadWholeFile(dos, source);
    if (!read.ok()) return Failed(read.error, FileErrorMessage(read.error), 0);
    bytes += read.value;
  }
  // An unset print command is treated like one that cannot start. The sources go out as a single
  // job, since print is called once with all the bytes.
  switch (print ? print(bytes) : PrintResult::CannotStart) {
    case PrintResult::Printed:
      ReportCount(static_cast<int>(sources.size()));
      return CopyOutcome{static_cast<int>(sources.size()), dos::kOk};
    case PrintResult::CannotStart:
      return Failed(dos::kAccessDenied, "Access denied", 0);
    case PrintResult::Failed:
      break;
  }
  return Failed(dos::kAccessDenied, "Write fault error writing device PRN", 0);
}

}  // namespace

std::string_view FileErrorMessage(dos::Error error) {
  switch (error) {
    case dos::kFileNotFound:
      return "File not found";
    case dos::kPathNotFound:
      return "Path not found";
    case dos::kAccessDenied:
      return "Access denied";
    case dos::kInvalidDrive:
      return "Invalid drive specification";
    case dos::kDiskWrite:
      return "Insufficient disk space";
    case dos::kDiskRead:
      return "Read fault error reading drive";
    // Any code not listed above gets this text.
    default:
      return "File creation error";
  }
}

// An empty path means the current directory, which is how a COPY without a destination ends up
// there. The checks on the text come first and need no disk access.
bool IsDirectory(const dos::Machine& dos, std::string_view dos_path) {
  if (dos_path.empty()) return true;
  const char last = dos_path.back();
  if (last == '\\' || last == ':') return true;
  const std::string_view name = NamePart(dos_path);
  if (name == "." || name == "..") return true;
  // A pattern could match exactly one entry that happens to be a directory, and would then pass
  // the listing test below.
  if (HasWildcards(dos_path)) return false;
  const dos::Result<std::vector<dos::DirEntry>> listed = dos.List(dos_path);
  return listed.ok() && listed.value.size() == 1 && listed.value.front().is_directory;
}

CopyOutcome CopyCommand(dos::Machine& dos, const PrintCommand& print, std::string_view tail) {
  std::vector<std::string> paths;
  for (const std::string& argument : SplitArguments(tail)) {
    // The test comes before Unquote, so an argument written as "/A" in quotes is taken as a path.
    if (argument.front() == '/') continue;  // /A /B /V: nothing to do on this machine
    paths.push_back(Unquote(argument));
  }
  if (paths.empty()) {
    console::WriteLine("Required parameter missing");
    return CopyOutcome{0, dos::kInvalidFunction};
  }
  if (paths.size() > 2) {
    console::WriteLine("Too many parameters");
    return CopyOutcome{0, dos::kInvalidFunction};
  }
  const std::string& source = paths[0];
  const std::string destination = paths.size() > 1 ? paths[1] : std::string();
  // A wildcard destination ("*.BAK") would be created as a file named with the '*' itself.
  if (HasWildcards(destination)) return Failed(dos::kPathNotFound, "File creation error", 0);

  // Only the last part of the path is examined for wildcards; the directory part is passed on as
  // written.
  const bool wild = HasWildcards(NamePart(source));
  std::vector<std::string> sources;
  if (wild) {
    const dos::Result<std::vector<dos::DirEntry>> listed = dos.List(source);
    // A failed listing leaves sources empty and is therefore reported as "File not found", the
    // same as a pattern without matches. Directories that match are passed over.
    if (listed.ok()) {
      for (const dos::DirEntry& entry : listed.value) {
        if (!entry.is_directory) sources.push_back(InDirectory(DirectoryPart(source), entry.name));
      }
    }
  } else if (dos.Exists(source) && !IsDirectory(dos, source)) {
    sources.push_back(source);
  }
  if (sources.empty()) return Failed(dos::kFileNotFound, "File not found", 0);

  // This has to come before the directory test: IsDirectory takes any path ending in ':' for a
  // directory, and would accept "PRN:".
  if (IsPrinter(destination)) return Print(dos, print, sources, wild);

  const bool into_directory = IsDirectory(dos, destination);
  // A wildcard that matched a single file skips this branch and is copied below like a plain file,
  // with its name shown.
  if (!into_directory && sources.size() > 1) {
    // Several files onto one name: they are joined, in the order listed.
    std::string joined;
    for (const std::string& s : sources) {
      console::WriteLine(s);
      dos::Result<std::string> read = ReadWholeFile(dos, s);
      if (!read.ok()) return Failed(read.error, FileErrorMessage(read.error), 0);
      joined += read.value;
    }
    if (dos::Error error = WriteWholeFile(dos, config::UpperCase(destination), joined);
        error != dos::kOk) {
      return Failed(error, FileErrorMessage(error), 0);
    }
    ReportCount(1);
    return CopyOutcome{1, dos::kOk};
  }

  int copied = 0;
  for (const std::string& s : sources) {
    // New names are upper case, as DOS writes every name.
    const std::string target =
        config::UpperCase(into_directory ? InDirectory(destination, NamePart(s)) : destination);
    if (wild) console::WriteLine(s);
    // Checked before the read and the write, so that a file is not rewritten from itself.
    if (SameFile(dos, s, target)) {
      return Failed(dos::kAccessDenied, "File cannot be copied onto itself", copied);
    }
    dos::Result<std::string> read = ReadWholeFile(dos, s);
    // The count covers the files already finished: if the third of five cannot be read, the run
    // ends with "2 file(s) copied" and the outcome carries 2 with the read error.
    if (!read.ok()) return Failed(read.error, FileErrorMessage(read.error), copied);
    if (dos::Error error = WriteWholeFile(dos, target, read.value); error != dos::kOk) {
      return Failed(error, FileErrorMessage(error), copied);
    }
    ++copied;
  }
  ReportCount(copied);
  return CopyOutcome{copied, dos::kOk};
}

}  // namespace stand_ins
