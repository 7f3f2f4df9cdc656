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
// Each letter is a drive (drive.h): a host directory as the host environment maps it (below),
// or whatever a test mounts there (a memory drive, a fault layer over another drive).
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

#include "platform/dos/drive.h"
#include "platform/dos/errors.h"

namespace dos {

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

struct DirEntry {
  std::string name;  // DOS form (upper case as DOS shows it)
  bool is_directory = false;
  uint64_t size_bytes = 0;
};

// Where the suite's files are, found from the directory of the running program: an installed
// suite (<prefix>/bin, <prefix>/lib/quilldex, <prefix>/share/quilldex) or a build tree (every
// program in <build>/bin, the data files in <build>/data). No path is compiled in.
struct SuiteLayout {
  std::string bin_dir, lib_dir, data_dir;
  bool installed = false;
};
SuiteLayout FindSuiteLayout(const std::string& program_directory);

struct ExecResult {
  Error error = kOk;  // the DOS error when the program could not be started
  int exit_code = 0;  // the program's exit code when error == kOk
};

class Machine;

namespace internal {
// What an open File or TextFile holds: the file on its drive, and what its operations are
// reported as (to the Machine's I/O hook and the drive).
struct FileChannel {
  const Machine* machine = nullptr;
  std::shared_ptr<Drive> drive;
  DrivePath path;
  std::string name;  // the drive's name of the file
  std::unique_ptr<DriveFile> file;
#if QUILLDEX_FAULT_LAYER
  Error Report(IoOp op) const;
#else
  static constexpr Error Report(IoOp /*op*/) {
    return kOk;
  }
#endif
};
}  // namespace internal

using DriveTable = std::map<char, std::shared_ptr<Drive>>;  // 'A'..'Z' -> drive

class Machine {
 public:
  // Drive table of the host environment (HostDrives). The current drive and directory come
  // from the host working directory: the drive with the longest host root containing it (C:
  // when no drive does and C: exists, else the first drive), in that directory.
  explicit Machine(HostEnvironment host);
  // Exactly these drives (letters upper case); the current drive is chosen as above.
  Machine(HostEnvironment host, DriveTable drives);
  static Machine FromProcess() { return Machine(HostEnvironment::FromProcess()); }
  // C: = $QUILLDEX_HOME/drive_c (QUILLDEX_HOME defaults to $XDG_DATA_HOME/quilldex, then
  // ~/.local/share/quilldex), Z: = /, QUILLDEX_DRIVE_<L>=dir maps or remaps any letter (an
  // empty value removes it); relative directories are taken from the working directory.
  static DriveTable HostDrives(const HostEnvironment& host);

  // --- drives and directories -------------------------------------------------------------
  // Puts a drive on a letter, replacing what was there. The letter keeps its current
  // directory when the new drive has that directory too (so a fault layer can be put over a
  // drive in use), else it starts at the root. The host working directory is left alone.
  void Mount(char drive, std::shared_ptr<Drive> mounted);
  void Unmount(char drive);
  std::shared_ptr<Drive> DriveOn(char drive) const;  // nullptr when the letter has none
  bool DriveExists(char drive) const;
  // Host directory of a drive; none for a drive that is not a host directory (memory).
  std::optional<std::string> DriveRoot(char drive) const;
  char CurrentDrive() const;  // 'A'..'Z'
  Error SetCurrentDrive(char drive);
  Result<std::string> CurrentDirectory(char drive = 0) const;  // "C:\QUILLDEX"; 0 = current
  // CHDIR: changes the named (or current) drive's directory; the current drive stays.
  // Changing the current drive's directory also changes the host working directory.
  Error ChangeDirectory(std::string_view dos_path);
  Error MakeDirectory(std::string_view dos_path);
  Result<uint64_t> FreeSpace(char drive = 0) const;  // bytes free on the drive's file system
  // On a drive that is no host directory: SetCurrentDrive and ChangeDirectory keep the host
  // working directory where it was, and no program can be started while it is current.

  // --- paths ----------------------------------------------------------------------------
  // Absolute DOS form "D:\DIR\NAME" of a DOS path, upper-cased (no file system access;
  // '.'/'..' folded; any drive letter, mapped or not).
  Result<std::string> FullPath(std::string_view dos_path) const;
  // Host path of a DOS path. for_create allows the last component to be missing. On a drive
  // that is no host directory it is the drive's own name of the file (Drive::NameOf), which
  // tells files apart but opens nothing on the host.
  Result<std::string> HostPath(std::string_view dos_path, bool for_create = false) const;
  // DOS form of a host path (upper-cased, on the host drive with the longest root holding it).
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
  // Puts on the disk the entries of the directory that holds dos_path (a file just made or
  // erased there), so that they outlast a power cut. Not a file call of its own: never
  // reported to the I/O hook.
  Error SyncDirectoryOf(std::string_view dos_path);
  // A taken new name gives kAccessDenied; another drive letter kNotSameDevice.
  Error Rename(std::string_view from, std::string_view to);
  // Rename over: the file `from` takes the name `to`, replacing a file of that name in one
  // step (never a moment without a file `to`), and the change of names is on the disk when it
  // returns. Another drive letter kNotSameDevice; a directory kAccessDenied.
  Error Replace(std::string_view from, std::string_view to);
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
  // A program on a drive that is no host directory cannot be run: kAccessDenied, as a file
  // that is not executable; while such a drive is current no child can start: kPathNotFound.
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
  // pointing right is left alone; QUILLDEX.INI is never touched. Returns the first failure
  // (kInvalidDrive without a C:, kAccessDenied when C: is no host directory).
  Error SetUpPrefix(const std::string& bin_dir, const std::string& data_dir);
  // The same for programs in two directories: each program's link goes to bin_dir when it is
  // there, else to lib_dir (an installed suite keeps the programs nobody starts by hand apart).
  Error SetUpPrefix(const std::string& bin_dir, const std::string& lib_dir,
                    const std::string& data_dir);

#if QUILLDEX_FAULT_LAYER
  // --- test support (the fault layer, drive.h) ---------------------------------------------
  // Sees every operation on every drive of this machine before it runs, with the drive's name
  // of its file (the host path on a host drive); see IoOp in drive.h for what is reported.
  // Return kOk to let it run, or a DOS error to make it fail with that error. It comes before
  // the drive's own Admit (a FaultDrive's rules): an operation it refuses is not counted there.
  void SetIoHook(IoHook hook) {
    io_hook_ = std::move(hook);
  }
  Error CheckHook(IoOp op, const std::string& host_path) const;  // calls the hook
#endif

 private:
  friend class File;
  friend class TextFile;
  friend class FileLock;
  friend struct internal::FileChannel;
  struct Resolved;  // platform/dos/private/resolve.h
  Error Resolve(std::string_view dos_path, bool for_create, Resolved& out) const;
  // Reports an operation to the hook and then to the drive; without the fault layer nobody
  // listens, and the call costs nothing.
#if QUILLDEX_FAULT_LAYER
  Error Report(Drive& drive, IoOp op, const DrivePath& path, const std::string& name) const;
#else
  static constexpr Error Report(Drive& /*drive*/, IoOp /*op*/, const DrivePath& /*path*/,
                                const std::string& /*name*/) {
    return kOk;
  }
#endif
  // The host directory a child starts in: that of the current DOS directory.
  Result<std::string> ChildDirectory() const;
  // For File and TextFile: resolves, reports op, opens (or creates) the file.
  // keep_bytes: an existing file is not emptied (File::Replace).
  Error OpenFile(std::string_view dos_path, bool create, IoOp op, OpenMode mode,
                 internal::FileChannel& out, bool keep_bytes = false) const;
  HostEnvironment host_;
  std::string start_directory_;  // host working directory when built
  DriveTable drives_;
  std::map<char, std::string> current_dir_;  // drive -> "\DIR\SUB" (root = "\"), DOS form
  std::map<char, std::vector<std::string>> current_host_;  // the same as host names
  char current_drive_ = 'C';
  std::optional<DateTime> fixed_clock_;
#if QUILLDEX_FAULT_LAYER
  IoHook io_hook_;
#endif
};

// A DOS file of fixed-size records (record_size 1 = bytes). Closed by Close() or the destructor.
// An open File refers to its Machine (for the hook): keep the Machine in place meanwhile. It
// keeps its drive, so a drive unmounted meanwhile stays in use until the file is closed.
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
  // Create for a file rewritten whole: reported as Create, and what Close leaves is exactly
  // what was written, but the old bytes are overwritten in place instead of emptied first, so
  // that the file is never empty (those beyond the last byte written are cut at Close).
  Error Replace(Machine& dos, std::string_view dos_path, uint32_t record_size);
  Error Seek(uint32_t record);
  Error Read(std::span<uint8_t> record);         // one record; kDiskRead past the end
  Error Write(std::span<const uint8_t> record);  // one record; kDiskWrite when short
  // Seek and Read (or Write) as one host call: reported as the two operations, with the same
  // errors, but the position is left where it was. *positioned (when given) tells whether the
  // positioning went through, so that a failure was the write's.
  Error ReadAt(uint32_t record, std::span<uint8_t> bytes);
  Error WriteAt(uint32_t record, std::span<const uint8_t> bytes, bool* positioned = nullptr);
  Result<uint32_t> SizeInRecords();  // whole records (a partial tail is ignored)
  Result<uint64_t> SizeInBytes();
  Error Truncate();  // cut the file at the current position
  Error Flush();     // what was written is on the disk itself when it returns
  Error Close();
  bool is_open() const { return channel_.file != nullptr; }

 private:
  void ReleaseOpenFile();
  internal::FileChannel channel_;
  uint32_t record_size_ = 1;
  Mode mode_ = Mode::ReadWrite;
  bool replacing_ = false;    // opened by Replace
  uint64_t position_ = 0;     // Replace: kept here, so that no write asks the host for it
  uint64_t written_end_ = 0;  // Replace: the furthest byte written so far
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
  Error Flush();  // what was written is on the disk itself when it returns
  Error Close();
  bool is_open() const;

 private:
  Error OpenFor(Machine& dos, std::string_view dos_path, bool create, IoOp op, OpenMode mode,
                bool writing);
  void ReleaseOpenFile();
  Error FillBuffer();  // the next chunk of a file being read
  Error WriteThrough(std::string_view bytes);
  internal::FileChannel channel_;
  bool writing_ = false;
  std::string buffer_;  // read-ahead or pending output
  size_t buffer_pos_ = 0;
  bool eof_ = false;
};

}  // namespace dos
