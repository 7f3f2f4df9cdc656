// The DOS machine the suite runs on: drives mapped onto host directories, a current
// directory per drive, DOS path resolution, file services, the clock, the DOS environment
// and program execution. Everything above platform/ reaches the host only through here.
//
// Paths are DOS paths in the IBM PC character set: "C:\QUILLDEX\QUILLDEX.INI",
// "D:NAME" (relative to D:'s current directory), "\X" (root of the current drive), "X".
// Only '\' separates components. Name lookup: exact name first, else the first
// case-insensitive match in byte order; a missing last component is fine when creating,
// and new names are created as written. "." and ".." never climb above a drive's root.
//
// A trailing "." of a name is dropped ("NAME." is NAME). A name holding NUL or '/' cannot be
// a host name and gives kPathNotFound, as does a name of dots only other than "." and "..". A path
// on an unmapped drive gives kPathNotFound for file services and kInvalidDrive for SetCurrentDrive
// / ChangeDirectory / CurrentDirectory. Host names are UTF-8 and DOS names CP437 (cp437.h
// converts).
//
// No call throws or aborts: every failure is a DOS error code (errors.h).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/errors.h"

namespace dos {

template <class T>
struct Result {
  T value{};
  Error error = kOk;
  bool ok() const { return error == kOk; }
};

struct DateTime {
  int year = 1980, month = 1, day = 1;  // month 1-12, day 1-31
  int hour = 0, minute = 0, second = 0;
  int day_of_week = 2;  // 0 = Sunday
  int hundredths = 0;   // 0-99; always 0 under QUILLDEX_CLOCK
};

// What the host looks like to the DOS layer; FromProcess() reads the real one, tests build their
// own.
struct HostEnvironment {
  std::map<std::string, std::string> variables;  // host environment (UTF-8)
  std::string working_directory;                 // absolute host path (FromProcess: $PWD when
                                                 // it is the same directory as getcwd)
  static HostEnvironment FromProcess();
};

// Every file operation is reported here before it runs, so that tests can count I/O and
// inject faults: return kOk to let it run, or a DOS error to make it fail with that error.
// Exactly one call per operation, after the DOS path has been resolved (a path that does not
// resolve fails without a call), with the host path of the file (of the directory for List):
//   File: Open Open, Create Create, Seek Seek, Read Read, Write Write, Truncate Write,
//         SizeInRecords / SizeInBytes Size, Close Close (the destructor closes silently).
//   TextFile: OpenRead / Append Open, Create Create, each ReadLine Read, each Write /
//         WriteLine Write (written through at once: no buffered output), Close Close.
//   Machine: Exists Open, List Open, Erase Erase, Rename Rename (source path),
//         MakeDirectory MakeDir, ChangeDirectory ChangeDir.
//   FileLock: TryLockFile / LockDirectoryOf Lock.
// Not hooked: FreeSpace, SetCurrentDrive, Run, SetUpPrefix and the path queries.
enum class IoOp {
  Open, Create, Read, Write, Seek, Size, Close, Erase, Rename, MakeDir, ChangeDir, Lock
};
using IoHook = std::function<Error(IoOp op, const std::string& host_path)>;

struct DirEntry {
  std::string name;  // DOS form (upper case as DOS shows it)
  bool is_directory = false;
  uint64_t size_bytes = 0;
};

struct ExecResult {
  Error error = kOk;  // the DOS error when the program could not be started
  int exit_code = 0;  // the program's exit code when error == kOk
};

class Machine {
 public:
  // Drive table: C: = $QUILLDEX_HOME/drive_c (QUILLDEX_HOME defaults to $XDG_DATA_HOME/quilldex,
  // then ~/.local/share/quilldex), Z: = /, QUILLDEX_DRIVE_<L>=dir maps or remaps any letter.
  // The current drive and directory come from the host working directory (longest root wins).
  explicit Machine(HostEnvironment host);
  static Machine FromProcess() { return Machine(HostEnvironment::FromProcess()); }

  // --- drives and directories -------------------------------------------------------------
  bool DriveExists(char drive) const;
  std::optional<std::string> DriveRoot(char drive) const;  // host directory of a drive
  char CurrentDrive() const;                               // 'A'..'Z'
  Error SetCurrentDrive(char drive);
  Result<std::string> CurrentDirectory(char drive = 0) const;  // "C:\QUILLDEX"; 0 = current
  // CHDIR: changes the named (or current) drive's directory; the current drive stays.
  // Changing the current drive's directory also changes the host working directory.
  Error ChangeDirectory(std::string_view dos_path);
  Error MakeDirectory(std::string_view dos_path);
  Result<uint64_t> FreeSpace(char drive = 0) const;  // bytes free on the drive's file system

  // --- paths ----------------------------------------------------------------------------
  // Absolute DOS form "D:\DIR\NAME" of a DOS path, upper-cased (no file system access;
  // '.'/'..' folded; any drive letter, mapped or not).
  Result<std::string> FullPath(std::string_view dos_path) const;
  // Host path of a DOS path. for_create allows the last component to be missing.
  Result<std::string> HostPath(std::string_view dos_path, bool for_create = false) const;
  // DOS form of a host path (upper-cased, on the drive with the longest root containing it).
  Result<std::string> DosPathOfHost(std::string_view host_path) const;
  // Command-line rule: an argument containing '/' after its first character, or starting
  // with "./", "../" or "~/" ($HOME), is a host path and becomes its DOS form (a trailing '/'
  // stays as a trailing '\'), in CP437 like every DOS path. Others ("/A:5-20", "/ALL", "/D",
  // DOS paths), and a host path without a DOS form, are returned unchanged, still in the
  // UTF-8 of the command line: convert those afterwards (a result equal to the argument is
  // one of them). DosArgument does both steps.
  std::string ArgumentToDos(std::string_view argument) const;
  // A command-line argument (UTF-8) as a DOS program reads it, in CP437: a host path in its
  // DOS form (ArgumentToDos), anything else converted character by character.
  std::string DosArgument(std::string_view utf8_argument) const;

  // --- files by name -----------------------------------------------------------------------
  bool Exists(std::string_view dos_path) const;  // true when it can be opened for reading
  Error Erase(std::string_view dos_path);        // a directory: kAccessDenied
  // A taken new name gives kAccessDenied; another drive letter kNotSameDevice.
  Error Rename(std::string_view from, std::string_view to);
  // Entries of a directory matching a DOS wildcard pattern ("C:\X\*.QDL"); sorted by name.
  // NAME.EXT matching: '*' any run, '?' one character (or none at the end of the name or
  // extension); "*" alone is "*.*"; "." and ".." are never listed. No match is an empty list
  // (kOk); a missing directory kPathNotFound. Host names differing only in case are listed
  // once, as the one a lookup finds.
  Result<std::vector<DirEntry>> List(std::string_view dos_pattern) const;

  // --- clock and environment ---------------------------------------------------------------
  DateTime Now() const;  // QUILLDEX_CLOCK when set (it does not advance), else the host clock
  // The DOS environment (names are matched ignoring case, values are CP437):
  // COMSPEC = the host's when set, else C:\QUILLDEX\COMMAND.COM; PATH = QUILLDEX_PATH when set,
  // else "C:\QUILLDEX;" then each absolute host PATH directory in its DOS form, joined by ';';
  // any other name = the host variable.
  std::optional<std::string> GetEnv(std::string_view name) const;
  // Sets a variable (value in CP437) of the environment this program hands to every program it
  // starts (Run, RunHostWithInput, over the host environment); GetEnv reads it by the rules
  // above. The host process's own environment is untouched.
  void SetEnv(std::string_view name, std::string_view value);
  const HostEnvironment& host() const { return host_; }

  // --- programs ---------------------------------------------------------------------------
  // Resolves the DOS program name through the drives and execs the host file directly with
  // the command tail split at blanks (double quotes group); never through a host shell.
  // The child starts in the host directory of the current DOS directory, with the host
  // environment plus COMSPEC (with PWD set to that directory, and the suite's relative path
  // variables QUILLDEX_HOME, QUILLDEX_DRIVE_<L>, QUILLDEX_TRACE, QUILLDEX_SNAPSHOT_DIR made
  // absolute, so that they name the same places from there). Traces "EXEC program tail" ("EXEC
  // program" for an empty tail) before trying. Waits and returns the exit code (a child killed by
  // signal n: 128 + n). Cannot start: 2/3 not found, 5 not an executable file, 8 out of memory, 11
  // bad format (a file without "#!" is never handed to a shell). SIGINT/SIGQUIT are ignored
  // meanwhile and restored afterwards; the child gets them at their default unless we were started
  // with them ignored. Arguments are converted from CP437 to UTF-8; argv[0] is the host path.
  ExecResult Run(std::string_view dos_program, std::string_view command_tail);
  static std::vector<std::string> SplitCommandTail(std::string_view tail);
  // Runs a host program (the print command, a pager) with `input` on its standard input and
  // waits for it. argv holds host strings (UTF-8) and is passed as it is; argv[0] containing a
  // '/' is a host path, otherwise the first executable file of that name along the host PATH
  // (never a shell, no shell syntax). It starts as Run starts a program: in the current DOS
  // directory, with the same environment and signal handling; SIGPIPE is ignored while the
  // bytes are written, and a child that stops reading early is no failure. Not traced (it has
  // no DOS name). Cannot start: 2/3 not found, 5 not an executable file, 8, 11 as for Run.
  ExecResult RunHostWithInput(const std::vector<std::string>& argv, std::string_view input);

  // --- the prefix C:\QUILLDEX\ --------------------------------------------------------------
  // Creates C:\ and C:\QUILLDEX when missing and (re)makes the links of the DOS program names
  // (QUILLDEX.EXE -> bin_dir/quilldex, ...) and of QUILLDEX.HLP, QUILLDEX.DOC and QDZIPBAK.BAT
  // (-> the same names in data_dir), even to targets that do not exist yet. A link already
  // pointing right is left alone; QUILLDEX.INI is never touched. Returns the first failure.
  Error SetUpPrefix(const std::string& bin_dir, const std::string& data_dir);

  // --- test support ---------------------------------------------------------------------
  void SetIoHook(IoHook hook) { io_hook_ = std::move(hook); }
  Error CheckHook(IoOp op, const std::string& host_path) const;

 private:
  friend class File;
  friend class TextFile;
  struct Resolved;  // platform/dos/private/resolve.h
  Error Resolve(std::string_view dos_path, bool for_create, Resolved& out) const;
  // The host directory a child starts in: that of the current DOS directory.
  Result<std::string> ChildDirectory() const;
  // For File and TextFile: resolves, asks the hook (op), opens with O_CLOEXEC added and
  // refuses directories; on success sets fd and host_path.
  Error OpenFile(std::string_view dos_path, bool for_create, IoOp op, int flags, int& fd,
                 std::string& host_path);
  HostEnvironment host_;
  std::string start_directory_;              // host working directory when built
  std::map<char, std::string> roots_;        // drive -> host root ("/" or no trailing '/')
  std::map<char, std::string> current_dir_;  // drive -> "\DIR\SUB" (root = "\"), DOS form
  std::map<char, std::vector<std::string>> current_host_;  // the same as host names
  char current_drive_ = 'C';
  std::optional<DateTime> fixed_clock_;
  IoHook io_hook_;
};

// A DOS file of fixed-size records (record_size 1 = bytes). Closed by Close() or the destructor.
// An open File refers to its Machine (for the hook): keep the Machine in place meanwhile.
// Read of a record cut short by the end of the file gives kDiskRead and leaves the position at
// the record's start; Read on a Mode::Write file kNotOpenForInput, Write on Mode::Read
// kNotOpenForOutput, anything on a closed file kFileNotOpen. Opening a directory: kAccessDenied.
class File {
 public:
  enum class Mode { Read, Write, ReadWrite };
  File() = default;
  ~File();
  File(File&&) noexcept;
  File& operator=(File&&) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  Error Open(Machine& dos, std::string_view dos_path, uint32_t record_size,
             Mode mode = Mode::ReadWrite);                                      // Reset
  Error Create(Machine& dos, std::string_view dos_path, uint32_t record_size);  // Rewrite
  Error Seek(uint32_t record);
  Error Read(std::span<uint8_t> record);         // one record; kDiskRead past the end
  Error Write(std::span<const uint8_t> record);  // one record; kDiskWrite when short
  Result<uint32_t> SizeInRecords();              // whole records (a partial tail is ignored)
  Result<uint64_t> SizeInBytes();
  Error Truncate();  // cut the file at the current position
  Error Close();
  bool is_open() const { return fd_ >= 0; }

 private:
  void ReleaseOpenFile();
  Machine* dos_ = nullptr;
  std::string host_path_;
  int fd_ = -1;
  uint32_t record_size_ = 1;
  Mode mode_ = Mode::ReadWrite;
};

// A DOS text file read or written line by line. Lines end in CR LF when written; reading
// accepts CR LF, LF or CR and stops at a ^Z (end-of-file mark). Bytes are passed unchanged.
class TextFile {
 public:
  TextFile() = default;
  ~TextFile();
  TextFile(TextFile&&) noexcept;
  TextFile& operator=(TextFile&&) noexcept;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  Error OpenRead(Machine& dos, std::string_view dos_path);
  Error Create(Machine& dos, std::string_view dos_path);
  Error Append(Machine& dos, std::string_view dos_path);
  // Reads the next line (without its end). Sets *at_end when no line was left. A line longer
  // than kMaxTextLineBytes gives its first kMaxTextLineBytes bytes; the rest of it is skipped.
  static constexpr size_t kMaxTextLineBytes = 65536;
  Error ReadLine(std::string& line, bool* at_end);
  Error Write(std::string_view text);  // no line end added
  Error WriteLine(std::string_view line);
  Error Close();
  bool is_open() const;

 private:
  Error OpenFor(Machine& dos, std::string_view dos_path, bool for_create, IoOp op, int flags,
                bool writing);
  void ReleaseOpenFile();
  Error FillBuffer();  // the next chunk of a file being read
  Machine* dos_ = nullptr;
  std::string host_path_;
  int fd_ = -1;
  bool writing_ = false;
  std::string buffer_;  // read-ahead or pending output
  size_t buffer_pos_ = 0;
  bool eof_ = false;
};

}  // namespace dos
