// MemoryDrive: a tree of nodes under one mutex. Each error is the one the host's call would
// give through the errno table in the same situation (noted beside it), so that a test on a
// memory drive sees what it would see on a host directory.
#include "platform/dos/memory_drive.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/dos/private/resolve.h"

namespace dos {
namespace internal {

// Keeps a directory tree in memory, in which a node is either a directory with children or a file
// with bytes. Drive calls that touch the tree take the mutex in State, walk down from the root by
// name, and read or relink nodes before letting go. Open files and locks share ownership of both
// the State and their node, so they outlive an erase, a replace or the drive object itself. The
// mutex is not recursive: the walking and size helpers expect it to be held, and a method that
// takes it must not be called by one that holds it.
struct MemoryNode {
  bool directory = false;
  std::vector<uint8_t> bytes;
  std::map<std::string, std::shared_ptr<MemoryNode>> children;
  bool locked = false;
};

}  // namespace internal

using internal::MemoryNode;

struct MemoryDrive::State {
  std::mutex mutex;
  // One condition variable serves the waiters of every node, so each waiter has to recheck its own
  // node's flag when it wakes.
  std::condition_variable lock_released;
  std::shared_ptr<MemoryNode> root = std::make_shared<MemoryNode>(MemoryNode{true, {}, {}, false});
  uint64_t capacity_bytes = 0;
  int serial = 0;

  // Adds up the file bytes by walking the whole tree on each call, so there is no running total to
  // keep in step with writes, erases and replacements. The caller holds the mutex.
  uint64_t UsedBytes() const { return UsedBelow(*root); }
  static uint64_t UsedBelow(const MemoryNode& node) {
    uint64_t used = node.bytes.size();
    for (const auto& [name, child] : node.children) used += UsedBelow(*child);
    return used;
  }
};

namespace {

constexpr size_t kMaxNameBytes = 255;   // NAME_MAX
constexpr size_t kMaxPathBytes = 4095;  // PATH_MAX without its NUL

using Node = std::shared_ptr<MemoryNode>;

// ENAMETOOLONG.
bool TooLong(const DrivePath& path) {
  size_t total = 0;
  for (const std::string& name : path) {
    if (name.size() > kMaxNameBytes) return true;
    // Each name costs one more byte for its slash. Sixteen names of 255 bytes come to 16 * 256 =
    // 4096 and are too long; fifteen of them and one of 254 come to 3840 + 255 = 4095 and still
    // pass.
    total += 1 + name.size();
  }
  return total > kMaxPathBytes;
}

struct Found {
  Node node;
  Error error = kOk;
};

// The node of a path: a missing component is ENOENT, one that is a file on the way ENOTDIR.
Found Walk(const Node& root, const DrivePath& path, size_t count) {
  // The whole path is measured even when only the first count names are walked, so a parent lookup
  // also fails on an overlong last name.
  if (TooLong(path)) return {nullptr, kPathNotFound};
  // Walked by reference: a shared count touched at every step costs more than the lookup.
  const Node* node = &root;
  for (size_t i = 0; i < count; ++i) {
    // Checked before each step down, so the node reached last may be a file; callers that need a
    // directory test for it themselves. With a file A, the path A/B gives kPathNotFound, while a
    // missing A gives kFileNotFound.
    if (!(*node)->directory) return {nullptr, kPathNotFound};
    const auto child = (*node)->children.find(path[i]);
    if (child == (*node)->children.end()) return {nullptr, kFileNotFound};
    node = &child->second;
  }
  // The copy made here shares ownership, so the result stays valid after the node is unlinked from
  // the tree. The bare pointer used above is good only while the mutex is held.
  return {*node, kOk};
}
Found Walk(const Node& root, const DrivePath& path) {
  return Walk(root, path, path.size());
}

// The directory that holds the last component (the path is not the root).
Found ParentOf(const Node& root, const DrivePath& path) {
  // An empty path would make size() - 1 wrap round, so callers rule out the root first.
  Found parent = Walk(root, path, path.size() - 1);
  if (parent.error == kOk && !parent.node->directory) return {nullptr, kPathNotFound};
  return parent;
}

// An open file: its own position over a node whose bytes it shares with other openings. The
// drive's mutex guards the position too, so threads may share one MemoryFile.
class MemoryFile : public DriveFile {
 public:
  MemoryFile(std::shared_ptr<MemoryDrive::State> state, Node node, OpenMode mode)
      : state_(std::move(state)), node_(std::move(node)), mode_(mode) {}

  Result<size_t> Read(std::span<uint8_t> buffer) override {
    std::lock_guard<std::mutex> hold(state_->mutex);
    if (mode_ == OpenMode::Write) return {0, kInvalidHandle};  // EBADF
    const std::vector<uint8_t>& bytes = node_->bytes;
    // A position at or past the end reads zero bytes without an error. Returning here also keeps
    // the subtraction below from wrapping.
    if (position_ >= bytes.size()) return {0, kOk};
    const size_t n =
        static_cast<size_t>(std::min<uint64_t>(buffer.size(), bytes.size() - position_));
    // An empty span may have a null pointer, which memcpy must not be given even for zero bytes.
    if (n > 0) std::memcpy(buffer.data(), bytes.data() + position_, n);
    position_ += n;
    return {n, kOk};
  }

  Error Write(std::span<const uint8_t> data) override {
    std::lock_guard<std::mutex> hold(state_->mutex);
    if (mode_ == OpenMode::Read) return kInvalidHandle;  // EBADF
    std::vector<uint8_t>& bytes = node_->bytes;
    uint64_t furthest = position_ + data.size();  // the end no write may pass (ENOSPC)
    // Only growth uses up space: a write that stays inside the file skips the walk over the tree
    // and succeeds on a full drive.
    if (furthest > bytes.size()) {
      const uint64_t used = state_->UsedBytes();
      const uint64_t free = state_->capacity_bytes > used ? state_->capacity_bytes - used : 0;
      // The gap between the old end and the position counts as growth. With a capacity of 10, a
      // lone file of 4 bytes and a 4-byte write at 8, furthest falls from 12 to 4 + 6 = 10, so 2
      // bytes fit and the call returns kDiskWrite with the position at 10.
      furthest = std::min(furthest, bytes.size() + free);
    }
    // The position may already lie past what the drive can hold; then nothing fits and the file
    // does not grow.
    const uint64_t fits =
        furthest > position_ ? std::min<uint64_t>(data.size(), furthest - position_) : 0;
    if (fits > 0) {
      // resize fills the gap with zeros. A write of no bytes never gets here, so it does not
      // lengthen the file.
      if (position_ + fits > bytes.size()) bytes.resize(static_cast<size_t>(position_ + fits));
      std::memcpy(bytes.data() + position_, data.data(), static_cast<size_t>(fits));
      position_ += fits;
    }
    return fits == data.size() ? kOk : kDiskWrite;
  }

  Error Seek(uint64_t offset) override {
    // This limit also keeps position plus length from overflowing 64 bits in Write and Truncate.
    // Seeking past the end is allowed and changes no bytes until one of those is called.
    if (offset > static_cast<uint64_t>(INT64_MAX)) return kDiskRead;  // EINVAL
    std::lock_guard<std::mutex> hold(state_->mutex);
    position_ = offset;
    return kOk;
  }

  Result<uint64_t> Position() override {
    std::lock_guard<std::mutex> hold(state_->mutex);
    return {position_, kOk};
  }

  Result<uint64_t> SeekToEnd() override {
    std::lock_guard<std::mutex> hold(state_->mutex);
    position_ = node_->bytes.size();
    return {position_, kOk};
  }

  Result<uint64_t> Size() override {
    std::lock_guard<std::mutex> hold(state_->mutex);
    return {node_->bytes.size(), kOk};
  }

  // Sets the file's length to the current position, which may lengthen it with zeros. Unlike
  // Write, growth is all or nothing: if it does not fit, the file is left as it was.
  Error Truncate() override {
    std::lock_guard<std::mutex> hold(state_->mutex);
    if (mode_ == OpenMode::Read) return kDiskWrite;  // EINVAL: not open for writing
    std::vector<uint8_t>& bytes = node_->bytes;
    if (position_ > bytes.size()) {
      const uint64_t used = state_->UsedBytes();
      if (used + (position_ - bytes.size()) > state_->capacity_bytes) return kDiskWrite;
    }
    bytes.resize(static_cast<size_t>(position_));
    return kOk;
  }

  // Nothing is buffered, since Write stores straight into the node; the shared references go when
  // the object is destroyed.
  Error Close() override { return kOk; }

 private:
  std::shared_ptr<MemoryDrive::State> state_;
  Node node_;
  OpenMode mode_;
  uint64_t position_ = 0;
};

// Holds a node's lock from construction to destruction. Lock has already set the flag when it
// makes one of these.
class MemoryLock : public DriveLock {
 public:
  MemoryLock(std::shared_ptr<MemoryDrive::State> state, Node node)
      : state_(std::move(state)), node_(std::move(node)) {}
  ~MemoryLock() override {
    {
      std::lock_guard<std::mutex> hold(state_->mutex);
      node_->locked = false;
    }
    // Notified after the mutex is released, so that a woken thread can take it at once. It has to
    // be notify_all, because notify_one might wake a thread that waits for a different node.
    state_->lock_released.notify_all();
  }
  // A copy would clear the flag a second time, perhaps after another thread had taken the lock.
  MemoryLock(const MemoryLock&) = delete;
  MemoryLock& operator=(const MemoryLock&) = delete;

 private:
  std::shared_ptr<MemoryDrive::State> state_;
  Node node_;
};

}  // namespace

MemoryDrive::MemoryDrive(uint64_t capacity_bytes) : state_(std::make_shared<State>()) {
  static std::atomic<int> drives_made{0};
  state_->capacity_bytes = capacity_bytes;
  // The increment is atomic, so drives made on different threads get different numbers, starting
  // at 1.
  state_->serial = ++drives_made;
}

// Drops only the drive's own reference; files and locks still held keep the State alive.
MemoryDrive::~MemoryDrive() = default;

void MemoryDrive::MakeDirectories(std::string_view path) {
  std::lock_guard<std::mutex> hold(state_->mutex);
  Node node = state_->root;
  for (const std::string& name : internal::SplitHostPath(path)) {
    Node& child = node->children[name];
    if (child == nullptr) child = std::make_shared<MemoryNode>(MemoryNode{true, {}, {}, false});
    node = child;
  }
}

void MemoryDrive::PutFile(std::string_view path, std::string_view bytes) {
  const size_t slash = path.rfind('/');
  // Done before the mutex is taken below, because MakeDirectories takes it itself. For
  // DATA/MyDb.QDL it makes DATA.
  if (slash != std::string_view::npos) MakeDirectories(path.substr(0, slash));
  const DrivePath names = internal::SplitHostPath(path);
  if (names.empty()) return;
  std::lock_guard<std::mutex> hold(state_->mutex);
  const Found parent = ParentOf(state_->root, names);
  if (parent.error != kOk) return;
  Node& file = parent.node->children[names.back()];
  if (file == nullptr) file = std::make_shared<MemoryNode>();
  if (file->directory) return;
  // An existing node is refilled, not exchanged, so files already open on it see the new bytes. No
  // capacity check is made here, which is why the free-space sums guard against used being above
  // capacity.
  file->bytes.assign(bytes.begin(), bytes.end());
}

std::optional<std::string> MemoryDrive::FileContents(std::string_view path) const {
  std::lock_guard<std::mutex> hold(state_->mutex);
  const Found found = Walk(state_->root, internal::SplitHostPath(path));
  if (found.error != kOk || found.node->directory) return std::nullopt;
  return std::string(found.node->bytes.begin(), found.node->bytes.end());
}

bool MemoryDrive::Contains(std::string_view path) const {
  std::lock_guard<std::mutex> hold(state_->mutex);
  return Walk(state_->root, internal::SplitHostPath(path)).error == kOk;
}

std::string MemoryDrive::NameOf(const DrivePath& path) const {
  // No mutex is needed, as the serial does not change after construction. DATA and A.TXT on the
  // first drive give memory1:/DATA/A.TXT.
  std::string name = "memory" + std::to_string(state_->serial) + ":";
  if (path.empty()) return name + "/";
  for (const std::string& component : path) name += "/" + component;
  return name;
}

Result<uint64_t> MemoryDrive::FreeSpace() const {
  std::lock_guard<std::mutex> hold(state_->mutex);
  const uint64_t used = state_->UsedBytes();
  return {state_->capacity_bytes > used ? state_->capacity_bytes - used : 0, kOk};
}

Error MemoryDrive::Probe(const DrivePath& path) const {
  std::lock_guard<std::mutex> hold(state_->mutex);
  return Walk(state_->root, path).error;
}

Result<std::vector<std::string>> MemoryDrive::ListNames(const DrivePath& directory) const {
  std::lock_guard<std::mutex> hold(state_->mutex);
  const Found found = Walk(state_->root, directory);
  if (found.error != kOk || !found.node->directory) return {{}, kPathNotFound};
  std::vector<std::string> names;
  names.reserve(found.node->children.size());
  // The map keeps its keys sorted, so names come out in byte order, upper case before lower case
  // in ASCII.
  for (const auto& [name, child] : found.node->children) names.push_back(name);
  return {std::move(names), kOk};
}

Result<EntryInfo> MemoryDrive::Describe(const DrivePath& path) const {
  std::lock_guard<std::mutex> hold(state_->mutex);
  const Found found = Walk(state_->root, path);
  if (found.error != kOk) return {{}, found.error};
  return {{found.node->directory, found.node->directory ? 0 : found.node->bytes.size()}, kOk};
}

Result<std::unique_ptr<DriveFile>> MemoryDrive::Open(const DrivePath& path, OpenMode mode) {
  std::lock_guard<std::mutex> hold(state_->mutex);
  const Found found = Walk(state_->root, path);
  if (found.error != kOk) return {nullptr, found.error};
  if (found.node->directory) return {nullptr, kAccessDenied};
  return {std::make_unique<MemoryFile>(state_, found.node, mode), kOk};
}

Result<std::unique_ptr<DriveFile>> MemoryDrive::Create(const DrivePath& path, OpenMode mode) {
  return MakeFile(path, mode, /*keep=*/false);
}

Result<std::unique_ptr<DriveFile>> MemoryDrive::CreateKeeping(const DrivePath& path,
                                                              OpenMode mode) {
  return MakeFile(path, mode, /*keep=*/true);
}

// Shared by Create and CreateKeeping, which differ only in whether an existing file's bytes are
// cleared. A new name gets an empty file either way.
Result<std::unique_ptr<DriveFile>> MemoryDrive::MakeFile(const DrivePath& path, OpenMode mode,
                                                         bool keep) {
  std::lock_guard<std::mutex> hold(state_->mutex);
  if (TooLong(path)) return {nullptr, kPathNotFound};
  if (path.empty()) return {nullptr, kAccessDenied};  // EISDIR
  const Found parent = ParentOf(state_->root, path);
  if (parent.error != kOk) return {nullptr, parent.error};
  // For a new name this adds a null entry, which the next line fills before the mutex is released;
  // the walks follow children without testing for null.
  Node& file = parent.node->children[path.back()];
  if (file == nullptr) file = std::make_shared<MemoryNode>();
  if (file->directory) return {nullptr, kAccessDenied};  // EISDIR
  if (!keep) file->bytes.clear();
  return {std::make_unique<MemoryFile>(state_, file, mode), kOk};
}

bool MemoryDrive::CanRead(const DrivePath& path) const {
  std::lock_guard<std::mutex> hold(state_->mutex);
  const Found found = Walk(state_->root, path);
  return found.error == kOk && !found.node->directory;
}

Error MemoryDrive::Erase(const DrivePath& path) {
  std::lock_guard<std::mutex> hold(state_->mutex);
  const Found found = Walk(state_->root, path);
  if (found.error != kOk) return found.error;
  if (found.node->directory) return kAccessDenied;  // the root too
  // The path was just found and is not the root, so the parent lookup cannot fail. Files open on
  // the node keep it alive.
  ParentOf(state_->root, path).node->children.erase(path.back());
  return kOk;
}

Error MemoryDrive::Rename(const DrivePath& from, const DrivePath& to) {
  std::lock_guard<std::mutex> hold(state_->mutex);
  const Found source = Walk(state_->root, from);
  if (source.error != kOk) return source.error;
  if (TooLong(to)) return kPathNotFound;
  if (from.empty() || to.empty()) return kAccessDenied;  // EBUSY: the root
  const Found target_parent = ParentOf(state_->root, to);
  if (target_parent.error != kOk) return target_parent.error;
  // An existing target is refused even when it is the source itself; Replace is the call that
  // overwrites.
  if (target_parent.node->children.contains(to.back())) return kAccessDenied;  // EEXIST
  // Moving A to A/B would unlink A from the root and hang it below itself, out of reach and kept
  // alive by its own cycle.
  if (to.size() > from.size() && std::equal(from.begin(), from.end(), to.begin())) {
    return kAccessDenied;  // EINVAL: a directory into itself
  }
  ParentOf(state_->root, from).node->children.erase(from.back());
  target_parent.node->children[to.back()] = source.node;
  return kOk;
}

Error MemoryDrive::Replace(const DrivePath& from, const DrivePath& to) {
  std::lock_guard<std::mutex> hold(state_->mutex);
  const Found source = Walk(state_->root, from);
  if (source.error != kOk) return source.error;
  if (TooLong(to)) return kPathNotFound;
  if (from.empty() || to.empty() || source.node->directory) return kAccessDenied;
  const Found target_parent = ParentOf(state_->root, to);
  if (target_parent.error != kOk) return target_parent.error;
  auto taken = target_parent.node->children.find(to.back());
  if (taken != target_parent.node->children.end() && taken->second->directory) {
    return kAccessDenied;
  }
  // Comes after the checks, so a bad path still fails; a file replaced by itself is left alone.
  if (from == to) return kOk;
  const Node moved = source.node;
  ParentOf(state_->root, from).node->children.erase(from.back());
  // The target's old node is unlinked here, and files open on it go on using the old bytes.
  target_parent.node->children[to.back()] = moved;
  return kOk;
}

Error MemoryDrive::MakeDirectory(const DrivePath& path) {
  std::lock_guard<std::mutex> hold(state_->mutex);
  if (TooLong(path)) return kPathNotFound;
  if (path.empty()) return kAccessDenied;  // EEXIST
  const Found parent = ParentOf(state_->root, path);
  // Folded into one error, whereas MakeFile passes on kFileNotFound for a missing parent. Only the
  // last directory is made, unlike in MakeDirectories.
  if (parent.error != kOk) return kPathNotFound;  // ENOENT, ENOTDIR
  Node& directory = parent.node->children[path.back()];
  if (directory != nullptr) return kAccessDenied;  // EEXIST
  directory = std::make_shared<MemoryNode>(MemoryNode{true, {}, {}, false});
  return kOk;
}

Error MemoryDrive::CanEnter(const DrivePath& path) const {
  std::lock_guard<std::mutex> hold(state_->mutex);
  const Found found = Walk(state_->root, path);
  if (found.error != kOk || !found.node->directory) return kPathNotFound;
  return kOk;
}

Result<std::unique_ptr<DriveLock>> MemoryDrive::Lock(const DrivePath& path, bool wait) {
  std::unique_lock<std::mutex> hold(state_->mutex);
  const Found found = Walk(state_->root, path);
  if (found.error != kOk) return {nullptr, found.error};
  if (found.node->locked && !wait) return {nullptr, kLockViolation};
  // Releases the mutex while it sleeps, so the holder can clear the flag. Without wait the flag is
  // already clear and this returns at once. A thread that waits for a lock it holds itself would
  // never wake.
  state_->lock_released.wait(hold, [&found] { return !found.node->locked; });
  found.node->locked = true;
  return {std::make_unique<MemoryLock>(state_, found.node), kOk};
}

}  // namespace dos
