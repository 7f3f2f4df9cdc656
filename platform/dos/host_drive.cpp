/*
 * Carries out drive operations with host system calls. A DrivePath becomes a host path through
 * NameOf, the call is made, and its errno is turned into a DOS error. Opened files and locks are
 * handed out as objects that own their descriptor and close it when destroyed. Directory listings
 * go through a cache behind a mutex, which lets const methods update it. An entry of that cache
 * serves only while a fresh stat of the directory matches the stamp stored with it.
 */
#include "platform/dos/host_drive.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>

#include "platform/dos/private/resolve.h"

namespace dos {
namespace {

// Owns one descriptor. Read, Write, the seeks and Truncate share the kernel's file offset, while
// ReadAt and WriteAt neither use nor move it.
class HostFile : public DriveFile {
 public:
  explicit HostFile(int fd) : fd_(fd) {}
  ~HostFile() override {
    if (fd_ >= 0) close(fd_);
  }
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;

  // Reads until the buffer is full or the file ends. With 60 bytes left and a buffer of 100, the
  // first read gives 60, the next gives 0, and the result is 60 with kOk. After an error the value
  // still counts the bytes that arrived before it.
  Result<size_t> Read(std::span<uint8_t> buffer) override {
    Result<size_t> result{0, kOk};
    while (result.value < buffer.size()) {
      const ssize_t n = read(fd_, buffer.data() + result.value, buffer.size() - result.value);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result.error = FromErrno(errno, kDiskRead);
        break;
      }
      if (n == 0) break;
      result.value += static_cast<size_t>(n);
    }
    return result;
  }

  // Success means that all bytes were accepted. On an error a first part may already be in the
  // file, with the offset moved past it.
  Error Write(std::span<const uint8_t> bytes) override {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return FromErrno(errno, kDiskWrite);
      if (n == 0) return kDiskWrite;
      done += static_cast<size_t>(n);
    }
    return kOk;
  }

  // The position of each call is worked out anew: at offset 512, if the first call brings 100
  // bytes, the next one asks at 612.
  Result<size_t> ReadAt(uint64_t offset, std::span<uint8_t> buffer) override {
    Result<size_t> result{0, kOk};
    while (result.value < buffer.size()) {
      const ssize_t n = pread(fd_, buffer.data() + result.value, buffer.size() - result.value,
                              static_cast<off_t>(offset + result.value));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result.error = FromErrno(errno, kDiskRead);
        break;
      }
      if (n == 0) break;
      result.value += static_cast<size_t>(n);
    }
    return result;
  }

  Error WriteAt(uint64_t offset, std::span<const uint8_t> bytes) override {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n =
          pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return FromErrno(errno, kDiskWrite);
      if (n == 0) return kDiskWrite;
      done += static_cast<size_t>(n);
    }
    return kOk;
  }

  // A position past the end is accepted and does not lengthen the file until something is written
  // there.
  Error Seek(uint64_t offset) override {
    if (lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) return FromErrno(errno, kDiskRead);
    return kOk;
  }

  Result<uint64_t> Position() override {
    const off_t here = lseek(fd_, 0, SEEK_CUR);
    if (here < 0) return {0, FromErrno(errno, kDiskRead)};
    return {static_cast<uint64_t>(here), kOk};
  }

  // Moves the offset as well as reporting the length; Size gives the length and leaves the offset
  // where it is.
  Result<uint64_t> SeekToEnd() override {
    const off_t end = lseek(fd_, 0, SEEK_END);
    if (end < 0) return {0, FromErrno(errno, kDiskRead)};
    return {static_cast<uint64_t>(end), kOk};
  }

  Result<uint64_t> Size() override {
    struct stat st;
    if (fstat(fd_, &st) != 0) return {0, FromErrno(errno, kDiskRead)};
    return {static_cast<uint64_t>(st.st_size), kOk};
  }

  // Makes the file end at the current offset. A file of 100 bytes with the offset at 40 keeps 40;
  // with the offset at 150 it grows to 150, the new part reading as zeros.
  Error Truncate() override {
    const off_t here = lseek(fd_, 0, SEEK_CUR);
    if (here < 0 || ftruncate(fd_, here) != 0) return FromErrno(errno, kDiskWrite);
    return kOk;
  }

  Error Sync() override {
    while (fsync(fd_) != 0) {
      if (errno != EINTR) return FromErrno(errno, kDiskWrite);
    }
    return kOk;
  }

  Error Close() override {
    const int rc = close(fd_);
    // Cleared even when close reports an error, because Linux has given the number up by then. The
    // destructor would otherwise close it again, perhaps after another open had received the same
    // number.
    fd_ = -1;
    return rc == 0 ? kOk : FromErrno(errno, kDiskWrite);
  }

 private:
  int fd_ = -1;
};

// The lock belongs to the open file description, so two descriptors of one file exclude each
// other; closing the only descriptor releases it.
class HostLock : public DriveLock {
 public:
  // Takes over a descriptor on which flock has already succeeded.
  explicit HostLock(int fd) : fd_(fd) {}
  ~HostLock() override { close(fd_); }
  HostLock(const HostLock&) = delete;
  HostLock& operator=(const HostLock&) = delete;

 private:
  int fd_;
};

int FlagsOf(OpenMode mode) {
  return mode == OpenMode::Read ? O_RDONLY : mode == OpenMode::Write ? O_WRONLY : O_RDWR;
}

// open(2) with O_CLOEXEC that refuses directories (kAccessDenied, as DOS does). The host
// refuses to open a directory for writing itself, so only a read-only open needs the check.
Result<std::unique_ptr<DriveFile>> OpenHostFile(const std::string& host_path, int flags, int mode) {
  const int fd = open(host_path.c_str(), flags | O_CLOEXEC, mode);
  if (fd < 0) return {nullptr, FromErrno(errno, kAccessDenied)};
  // O_RDONLY is zero on Linux and cannot be tested as a bit, so the access mode is masked out and
  // compared.
  if ((flags & O_ACCMODE) != O_RDONLY) return {std::make_unique<HostFile>(fd), kOk};
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    return {nullptr, kAccessDenied};
  }
  return {std::make_unique<HostFile>(fd), kOk};
}

Result<std::vector<std::string>> ReadNames(const std::string& host_path) {
  DIR* d = opendir(host_path.c_str());
  if (d == nullptr) {
    const int e = errno;
    // Both a missing path and one that is not a directory count as a path not found here.
    return {{}, (e == ENOENT || e == ENOTDIR) ? kPathNotFound : FromErrno(e, kAccessDenied)};
  }
  std::vector<std::string> names;
  while (const dirent* entry = readdir(d)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    names.emplace_back(name);
  }
  closedir(d);
  return {std::move(names), kOk};
}

// What tells one state of a directory from another.
struct DirectoryStamp {
  // Device and inode reveal another directory put in place under the same path, even if its times
  // happen to agree.
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  timespec changed{};
  bool operator==(const DirectoryStamp& o) const {
    return device == o.device && inode == o.inode && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec;
  }
};

// Seconds decide first and nanoseconds only break a tie: 5 s 900 ns lies before 6 s 0 ns.
bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Puts the entries of a directory on the disk, which syncing a file in it does not ensure. A
// read-only descriptor is enough for fsync.
Error SyncHostDirectory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return FromErrno(errno, kDiskWrite);
  int rc;
  while ((rc = fsync(fd)) != 0 && errno == EINTR) {
  }
  // close may overwrite errno, so the value left by fsync is kept first.
  const int saved = errno;
  close(fd);
  return rc == 0 ? kOk : FromErrno(saved, kDiskWrite);
}

}  // namespace

// Listings by host path. The mutex guards both the entries and the count of reads.
struct HostDrive::NameCache {
  struct Entry {
    DirectoryStamp stamp;
    std::vector<std::string> names;
  };
  // Enough for every directory a program walks; beyond it the cache starts again.
  static constexpr size_t kMaxDirectories = 256;
  std::mutex mutex;
  std::map<std::string, Entry> entries;
  int reads = 0;
};

HostDrive::HostDrive(std::string root)
    : root_(std::move(root)), names_(std::make_unique<NameCache>()) {}

HostDrive::~HostDrive() = default;

int HostDrive::directory_reads() const {
  std::lock_guard<std::mutex> hold(names_->mutex);
  return names_->reads;
}

std::string HostDrive::NameOf(const DrivePath& path) const {
  return internal::HostPathOf(root_, path);
}

Result<uint64_t> HostDrive::FreeSpace() const {
  struct statvfs fs;
  if (statvfs(root_.c_str(), &fs) != 0) return {0, kInvalidDrive};
  // The block count is widened before multiplying so that the product is worked out in 64 bits:
  // 1000 free blocks of 4096 bytes give 4096000.
  return {static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize, kOk};
}

Error HostDrive::Probe(const DrivePath& path) const {
  struct stat st;
  // lstat lets a symbolic link whose target is gone count as an existing name. LookUpName goes on
  // to scan the directory only on kFileNotFound; any other result ends its search.
  if (lstat(NameOf(path).c_str(), &st) == 0) return kOk;
  return errno == ENOENT ? kFileNotFound : FromErrno(errno, kPathNotFound);
}

Result<std::vector<std::string>> HostDrive::ListNames(const DrivePath& directory) const {
  const std::string host = NameOf(directory);
  // Taken before the stat: a change after it is stamped no earlier than this.
  timespec now{};
  // A precise clock could run ahead of the stamp that a change right after it receives, and the
  // comparison below would then keep a list that is already out of date.
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  struct stat st;
  if (stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    std::lock_guard<std::mutex> hold(names_->mutex);
    // Whatever was kept for this path described a directory that can no longer be confirmed.
    names_->entries.erase(host);
    ++names_->reads;
    return ReadNames(host);  // gives the error of the directory that is not one
  }
  // The stamp is older than the names read below. If a change falls between the two, the next call
  // finds a different stamp and reads again, so the list is never trusted for too long.
  const DirectoryStamp stamp{st.st_dev, st.st_ino, st.st_mtim, st.st_ctim};
  std::lock_guard<std::mutex> hold(names_->mutex);
  if (const auto it = names_->entries.find(host); it != names_->entries.end()) {
    // The caller gets its own copy, made under the mutex, so later changes to the cache do not
    // reach it.
    if (it->second.stamp == stamp) return {it->second.names, kOk};
    names_->entries.erase(it);
  }
  ++names_->reads;
  Result<std::vector<std::string>> read = ReadNames(host);
  // Every change of the names moves the modification time on; the change time only tells a
  // time set back by hand.
  if (read.ok() && Before(st.st_mtim, now)) {
    // Only a directory last modified before the clock reading gets here. One modified in the same
    // tick as the reading is returned but not kept, and a call in a later tick can keep it.
    if (names_->entries.size() >= NameCache::kMaxDirectories) names_->entries.clear();
    names_->entries[host] = {stamp, read.value};
  }
  return read;
}

Result<EntryInfo> HostDrive::Describe(const DrivePath& path) const {
  const std::string host = NameOf(path);
  struct stat st;
  // The second call describes a link with a missing target as the link itself, so that a name
  // ListNames returns can still be described. When both fail, the error is the one from lstat.
  if (stat(host.c_str(), &st) != 0 && lstat(host.c_str(), &st) != 0) {
    return {{}, FromErrno(errno, kFileNotFound)};
  }
  const bool directory = S_ISDIR(st.st_mode);
  return {{directory, directory ? 0 : static_cast<uint64_t>(st.st_size)}, kOk};
}

Result<std::unique_ptr<DriveFile>> HostDrive::Open(const DrivePath& path, OpenMode mode) {
  return OpenHostFile(NameOf(path), FlagsOf(mode), 0);
}

Result<std::unique_ptr<DriveFile>> HostDrive::Create(const DrivePath& path, OpenMode mode) {
  // O_TRUNC empties a file that exists already. The process's umask takes its bits away from 0666
  // when a new one is made.
  return OpenHostFile(NameOf(path), FlagsOf(mode) | O_CREAT | O_TRUNC, 0666);
}

Result<std::unique_ptr<DriveFile>> HostDrive::CreateKeeping(const DrivePath& path, OpenMode mode) {
  // Without O_TRUNC an existing file keeps its contents, and without O_EXCL its existence is no
  // error.
  return OpenHostFile(NameOf(path), FlagsOf(mode) | O_CREAT, 0666);
}

bool HostDrive::CanRead(const DrivePath& path) const {
  // O_NONBLOCK keeps the open from hanging on a named pipe that has no writer.
  const int fd = open(NameOf(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  // True for anything but a directory, devices and pipes included.
  const bool regular = fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  close(fd);
  return regular;
}

Error HostDrive::Erase(const DrivePath& path) {
  const std::string host = NameOf(path);
  struct stat st;
  // lstat looks at the name itself, so a link to a directory is not refused here; unlink then
  // removes the link and leaves its target alone.
  if (lstat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return kAccessDenied;
  if (unlink(host.c_str()) != 0) return FromErrno(errno, kAccessDenied);
  return kOk;
}

Error HostDrive::SyncDirectory(const DrivePath& directory) {
  return SyncHostDirectory(NameOf(directory));
}

Error HostDrive::Rename(const DrivePath& from, const DrivePath& to) {
  const std::string source = NameOf(from);
  const std::string target = NameOf(to);
  // Never replace a file that appeared meanwhile; fall back where the file system lacks it.
  int rc = renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
  // A target that exists gives EEXIST, which is not among these cases and goes back as an error.
  if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
    rc = std::rename(source.c_str(), target.c_str());
  }
  return rc == 0 ? kOk : FromErrno(errno, kAccessDenied);
}

// Puts one file in the place of another in a single step: whoever opens the target name meets the
// old file or the new one. An error from the final directory sync comes after the rename has taken
// effect, so it does not mean that the old file is still there.
Error HostDrive::Replace(const DrivePath& from, const DrivePath& to) {
  const std::string source = NameOf(from);
  const std::string target = NameOf(to);
  struct stat st;
  if (lstat(source.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return kAccessDenied;
  // Unlike the source check, this follows links, so a target that is a link to a directory is
  // refused too.
  if (stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return kAccessDenied;
  if (std::rename(source.c_str(), target.c_str()) != 0) return FromErrno(errno, kAccessDenied);
  // The new name is only safe once the directory that holds it is on the disk too.
  const size_t slash = target.rfind('/');
  // The slash is kept so that a file in the host's root yields "/" and not an empty path: "/a.tmp"
  // gives "/", and "/data/a.tmp" gives "/data/".
  return SyncHostDirectory(slash == std::string::npos ? "." : target.substr(0, slash + 1));
}

Error HostDrive::MakeDirectory(const DrivePath& path) {
  if (mkdir(NameOf(path).c_str(), 0777) != 0) {
    // For mkdir ENOENT means that a parent directory is missing, hence the path error.
    return errno == ENOENT ? kPathNotFound : FromErrno(errno, kAccessDenied);
  }
  return kOk;
}

Error HostDrive::CanEnter(const DrivePath& path) const {
  const std::string host = NameOf(path);
  struct stat st;
  if (stat(host.c_str(), &st) != 0) {
    return errno == ENOENT ? kPathNotFound : FromErrno(errno, kPathNotFound);
  }
  if (!S_ISDIR(st.st_mode)) return kPathNotFound;
  // Being a directory is not enough: entering one takes search permission, which is what X_OK asks
  // about.
  if (access(host.c_str(), X_OK) != 0) return FromErrno(errno, kAccessDenied);
  return kOk;
}

Result<std::unique_ptr<DriveLock>> HostDrive::Lock(const DrivePath& path, bool wait) {
  // Read-only access suffices for flock and is the one way a directory can be opened, which
  // LockDirectoryOf depends on. Each call opens anew, so two locks within one process also exclude
  // each other.
  const int fd = open(NameOf(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {nullptr, FromErrno(errno, kAccessDenied)};
  int result;
  do {
    // With LOCK_NB a lock held elsewhere fails at once with EWOULDBLOCK, reported below as
    // kLockViolation. Without it the call sleeps, and a signal merely starts the wait again.
    result = flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int host_errno = errno;
    close(fd);
    return {nullptr,
            host_errno == EWOULDBLOCK ? kLockViolation : FromErrno(host_errno, kAccessDenied)};
  }
  return {std::make_unique<HostLock>(fd), kOk};
}

}  // namespace dos
