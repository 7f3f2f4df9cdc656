// The drives a Machine maps its letters onto, in the manner of DOS emulators: an abstract
// drive with one class per kind.
//
//   HostDrive   (host_drive.h)   a host directory: what every program of the suite runs on
//   MemoryDrive (memory_drive.h) files and directories held in memory, for fast exact tests
//   FaultDrive  (fault_drive.h)  any other drive with faults injected: failing operations, a
//                                disk that fills up, a power cut
//
// A drive knows files by DrivePath: the names of the components below its root as the drive
// holds them (UTF-8, case as stored). The Machine turns DOS paths into DrivePaths (the name
// lookup rules are stated once, in machine.cpp, on top of Probe and ListNames) and runs DOS's
// rules for what a file service gives; a drive does the host's part and gives DOS error
// codes for what fails, the same code for the same situation whatever its kind.
//
// Every operation a program makes (one per File / TextFile / Machine call, see IoOp) is
// reported to the drive through Admit before it runs; the calls a drive gets afterwards to
// carry it out are not reported again. That is where faults are injected: a FaultDrive counts
// and refuses operations there, as programs see them, not as the host sees them.
//
// The fault layer (FaultDrive, Admit, the Machine's I/O hook) is there only in a build with
// QUILLDEX_FAULT_LAYER on (the CMake option of the same name, on by default, which the tests
// that inject faults need); a build without it reports nothing and checks nothing on the way
// to the host.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/dos/errors.h"

namespace dos {

// The operations reported before they run: exactly once each, after the DOS path has been
// resolved (a path that does not resolve fails without a report), with the file's name (the
// directory's for List and LockDirectoryOf). What reports which:
//   File: Open Open, Create / Replace Create, Seek Seek, Read Read, Write Write, ReadAt
//         Seek and Read, WriteAt Seek and Write, Truncate Write,
//         SizeInRecords / SizeInBytes Size, Close Close (the destructor closes silently),
//         Flush Write (it is the moment the bytes reach the disk).
//   TextFile: OpenRead / Append Open, Create Create, each ReadLine Read, each Write /
//         WriteLine Write (written through at once: no buffered output), Close Close.
//   Machine: Exists Open, List Open, Erase Erase, Rename / Replace Rename (source path),
//         MakeDirectory MakeDir, ChangeDirectory ChangeDir.
//   FileLock: TryLockFile / LockDirectoryOf Lock.
// Not reported: FreeSpace, SetCurrentDrive, Run, SetUpPrefix and the path queries.
enum class IoOp {
  Open,
  Create,
  Read,
  Write,
  Seek,
  Size,
  Close,
  Erase,
  Rename,
  MakeDir,
  ChangeDir,
  Lock
};
#if QUILLDEX_FAULT_LAYER
// Sees an operation before it runs, with the drive's name of its file (NameOf): kOk lets it
// run, a DOS error makes it fail with that error.
using IoHook = std::function<Error(IoOp op, const std::string& name)>;
#endif

using DrivePath = std::vector<std::string>;  // empty: the root

enum class OpenMode { Read, Write, ReadWrite };

struct EntryInfo {
  bool is_directory = false;
  uint64_t size_bytes = 0;  // 0 for a directory
};

// An open file of a drive, with a position of its own. Destroying it closes it silently.
class DriveFile {
 public:
  virtual ~DriveFile() = default;
  // Reads from the position until the buffer is full or the file ends (value: bytes read,
  // also when an error stopped it). Errors fall back to kDiskRead.
  virtual Result<size_t> Read(std::span<uint8_t> buffer) = 0;
  // Writes every byte at the position; kDiskWrite when they do not all fit (what fitted stays).
  virtual Error Write(std::span<const uint8_t> bytes) = 0;
  virtual Error Seek(uint64_t offset) = 0;  // errors fall back to kDiskRead
  // Read and Write at an offset, leaving the position where it was: in one host call where
  // the drive can, else by positioning there and back.
  virtual Result<size_t> ReadAt(uint64_t offset, std::span<uint8_t> buffer) {
    const Result<uint64_t> here = Position();
    if (!here.ok()) return {0, here.error};
    if (const Error e = Seek(offset); e != kOk) return {0, e};
    const Result<size_t> got = Read(buffer);
    Seek(here.value);
    return got;
  }
  virtual Error WriteAt(uint64_t offset, std::span<const uint8_t> bytes) {
    const Result<uint64_t> here = Position();
    if (!here.ok()) return here.error;
    if (const Error e = Seek(offset); e != kOk) return e;
    const Error written = Write(bytes);
    Seek(here.value);
    return written;
  }
  virtual Result<uint64_t> Position() = 0;
  virtual Result<uint64_t> SeekToEnd() = 0;  // the new position; errors fall back to kDiskRead
  virtual Result<uint64_t> Size() = 0;       // errors fall back to kDiskRead
  virtual Error Truncate() = 0;              // at the position; errors fall back to kDiskWrite
  virtual Error Close() = 0;                 // once; errors fall back to kDiskWrite
  // Puts what was written on the disk itself (not only in the host's cache), so that a power
  // cut afterwards cannot lose it. Not reported to Admit. Errors fall back to kDiskWrite.
  virtual Error Sync() { return kOk; }
};

// A held lock; destroying it releases it.
class DriveLock {
 public:
  virtual ~DriveLock() = default;
};

class Drive {
 public:
  virtual ~Drive() = default;

  // The drive's name of a file, as I/O hooks and Machine::HostPath give it: the host path for
  // a host directory; for other kinds a name no host call can open.
  virtual std::string NameOf(const DrivePath& path) const = 0;
  // The host directory of the root, for drives that are one: only there can programs run and
  // child programs start.
  virtual std::optional<std::string> HostRoot() const { return std::nullopt; }
  virtual Result<uint64_t> FreeSpace() const = 0;  // kInvalidDrive when it cannot be told

  // --- name lookup (never reported) ------------------------------------------------------
  // Whether an entry of exactly this name is there (a symbolic link counts, dangling or
  // not): kOk, kFileNotFound when it is not, another error (falling back to kPathNotFound)
  // when the directory cannot be searched.
  virtual Error Probe(const DrivePath& path) const = 0;
  // The names in a directory ("." and ".." left out), in no particular order. A directory
  // that is missing or not one: kPathNotFound; one that cannot be read: kAccessDenied.
  virtual Result<std::vector<std::string>> ListNames(const DrivePath& directory) const = 0;
  // What an entry is, following symbolic links (a dangling one: the link itself).
  virtual Result<EntryInfo> Describe(const DrivePath& path) const = 0;

  // --- operations (each reported to Admit first by the Machine) ---------------------------
#if QUILLDEX_FAULT_LAYER
  virtual Error Admit(IoOp /*op*/, const DrivePath& /*path*/) {
    return kOk;
  }
#endif
  // An existing file (or a symbolic link to one); a directory gives kAccessDenied. Errors
  // fall back to kAccessDenied.
  virtual Result<std::unique_ptr<DriveFile>> Open(const DrivePath& path, OpenMode mode) = 0;
  // Creates the file with its name as written, or empties the existing one.
  virtual Result<std::unique_ptr<DriveFile>> Create(const DrivePath& path, OpenMode mode) = 0;
  // Creates the file like Create, but an existing one is opened with its bytes kept, so that
  // rewriting it never leaves it empty, not even for a moment.
  virtual Result<std::unique_ptr<DriveFile>> CreateKeeping(const DrivePath& path,
                                                           OpenMode mode) = 0;
  // A file (not a directory) that can be opened for reading.
  virtual bool CanRead(const DrivePath& path) const = 0;
  virtual Error Erase(const DrivePath& path) = 0;  // a directory: kAccessDenied
  // Never replaces an existing entry (kAccessDenied); moving a directory into itself is
  // kAccessDenied as well.
  virtual Error Rename(const DrivePath& from, const DrivePath& to) = 0;
  // Renames a file over an existing file (or to a free name) in one step: at no moment is
  // there no file under the name `to`. A directory on either side gives kAccessDenied.
  virtual Error Replace(const DrivePath& /*from*/, const DrivePath& /*to*/) {
    return kAccessDenied;
  }
  virtual Error MakeDirectory(const DrivePath& path) = 0;
  // Puts a directory's entries on the disk itself: a file made, erased or renamed in it is
  // still so after a power cut once this returns (a file's own Sync covers only its bytes).
  // Drives that lose nothing on a cut have nothing to do.
  virtual Error SyncDirectory(const DrivePath& /*directory*/) {
    return kOk;
  }
  // Whether a directory can be made current: kPathNotFound when it is missing or not a
  // directory, kAccessDenied when it may not be entered.
  virtual Error CanEnter(const DrivePath& path) const = 0;
  // The exclusive lock of an existing file or directory, for this process until released:
  // kLockViolation when another holder has it and wait is false, else waits for it.
  virtual Result<std::unique_ptr<DriveLock>> Lock(const DrivePath& path, bool wait) = 0;
};

}  // namespace dos
