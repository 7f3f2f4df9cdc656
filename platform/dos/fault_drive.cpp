/*
 * Puts faults between a caller and an inner drive in two stages. Admit judges an operation before
 * it happens: it refuses it after a power cut, when the hook objects or when a counted rule fires,
 * and otherwise counts it. A short write or a full disk can only be settled once the bytes are
 * known, so FaultFile, which Wrap puts around an opened file, handles those. Admit therefore has
 * to come before the file call it covers. Both stages work on one State, guarded by its mutex.
 */
#include "platform/dos/fault_drive.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/dos/private/resolve.h"

namespace dos {

// Held by shared_ptr from the layer and from its files, so it outlives the layer while a file is
// open, and a fault set later also reaches files that are already open.
struct FaultDrive::State {
  struct Rule {
    IoOp op = IoOp::Open;
    int n = 0;
    Error error = kOk;
    std::string suffix;
    bool and_later = false;
    // Raised before it is compared with n, so n counts from 1: with n = 3 the third match fails,
    // and with and_later the fourth and fifth do too.
    int seen = 0;
    bool short_write = false;  // ShortWriteNth rather than FailNth
  };
  mutable std::mutex mutex;
  std::vector<Rule> rules;
  std::optional<uint64_t> bytes_left;  // FillAfter
  std::optional<int> cut_after;        // CutAfterWrite
  std::string cut_suffix;
  int writes_seen = 0;
  // Set by the Admit that follows the k-th write, not by that write's own, because that write
  // still has to land.
  bool cut = false;
  bool short_pending = false;  // the write just admitted lands only in part
  IoHook hook;
  std::map<IoOp, int> counts;
};

namespace {

bool Matches(const std::string& name, const std::string& suffix) {
  // The length test keeps the subtraction from wrapping when the name is the shorter one. For
  // data.qdi and .QDI the tail starts at 8 - 4 = 4 and matches.
  return name.size() >= suffix.size() &&
         internal::EqualsIgnoreCase(std::string_view(name).substr(name.size() - suffix.size()),
                                    suffix);
}

// A file opened through the layer: its writes are where the disk fills up.
class FaultFile : public DriveFile {
 public:
  FaultFile(std::shared_ptr<FaultDrive::State> state, std::unique_ptr<DriveFile> inner)
      : state_(std::move(state)), inner_(std::move(inner)) {}

  Result<size_t> Read(std::span<uint8_t> buffer) override { return inner_->Read(buffer); }
  Result<size_t> ReadAt(uint64_t offset, std::span<uint8_t> buffer) override {
    return inner_->ReadAt(offset, buffer);
  }
  Error Write(std::span<const uint8_t> bytes) override {
    return WriteWhatFits(bytes, std::nullopt,
                         [&](std::span<const uint8_t> fit) { return inner_->Write(fit); });
  }
  Error WriteAt(uint64_t offset, std::span<const uint8_t> bytes) override {
    return WriteWhatFits(
        bytes, offset, [&](std::span<const uint8_t> fit) { return inner_->WriteAt(offset, fit); });
  }
  Error Seek(uint64_t offset) override { return inner_->Seek(offset); }
  Result<uint64_t> Position() override { return inner_->Position(); }
  Result<uint64_t> SeekToEnd() override { return inner_->SeekToEnd(); }
  Result<uint64_t> Size() override { return inner_->Size(); }
  Error Truncate() override {
    if (cut()) return kNotReady;
    // File reports Truncate and Flush as IoOp::Write, so either may be the operation a short-write
    // rule picked. Taking the mark here keeps it from halving some later write.
    if (TakeShort()) return kDiskWrite;
    return inner_->Truncate();
  }
  Error Close() override { return inner_->Close(); }
  Error Sync() override {
    if (cut()) return kNotReady;
    if (TakeShort()) return kDiskWrite;
    return inner_->Sync();
  }

 private:
  // What of a write lands: half of it for a short write, and on a full disk only what fits of
  // the bytes that make the file longer (an overwrite in place still lands). `offset` is where
  // a positioned write goes; none for a write at the file's position.
  template <typename WriteInner>
  Error WriteWhatFits(std::span<const uint8_t> bytes, std::optional<uint64_t> offset,
                      WriteInner write_inner) {
    size_t fits = bytes.size();
    bool cut_short = false;
    {
      std::lock_guard<std::mutex> hold(state_->mutex);
      if (state_->cut) return kNotReady;
      if (state_->short_pending) {
        state_->short_pending = false;
        cut_short = true;
        fits = bytes.size() / 2;
      }
      if (state_->bytes_left) {
        const Result<uint64_t> at = offset ? Result<uint64_t>{*offset, kOk} : inner_->Position();
        const Result<uint64_t> size = inner_->Size();
        const uint64_t end = at.ok() ? at.value + bytes.size() : bytes.size();
        // Only growth costs space. Writing 100 bytes at 950 into a file of 1000 ends at 1050 and
        // grows it by 50; with 20 left, 30 bytes do not fit, so the first 70 are written and left
        // drops to 0. When the size cannot be had, the whole write is taken as growth.
        const uint64_t grows = !size.ok() ? bytes.size() : end > size.value ? end - size.value : 0;
        uint64_t& left = *state_->bytes_left;
        const uint64_t lands = std::min<uint64_t>(grows, left);
        if (grows > left) fits = std::min(fits, bytes.size() - static_cast<size_t>(grows - left));
        left -= lands;
      }
    }
    if (fits > 0) {
      if (const Error e = write_inner(bytes.first(fits)); e != kOk) return e;
    }
    // The separate flag matters for an empty write: half of 0 is 0, so the sizes agree although
    // the write has to fail.
    return fits == bytes.size() && !cut_short ? kOk : kDiskWrite;
  }
  bool TakeShort() {
    std::lock_guard<std::mutex> hold(state_->mutex);
    const bool pending = state_->short_pending;
    state_->short_pending = false;
    return pending;
  }
  bool cut() const {
    std::lock_guard<std::mutex> hold(state_->mutex);
    return state_->cut;
  }
  std::shared_ptr<FaultDrive::State> state_;
  std::unique_ptr<DriveFile> inner_;
};

}  // namespace

FaultDrive::FaultDrive(std::shared_ptr<Drive> inner)
    : inner_(std::move(inner)), state_(std::make_shared<State>()) {}

FaultDrive::~FaultDrive() = default;

void FaultDrive::FailNth(IoOp op, int n, Error error, std::string_view suffix, bool and_later) {
  std::lock_guard<std::mutex> hold(state_->mutex);
  state_->rules.push_back({op, n, error, std::string(suffix), and_later, 0, false});
}

void FaultDrive::ShortWriteNth(int n, std::string_view suffix) {
  std::lock_guard<std::mutex> hold(state_->mutex);
  state_->rules.push_back({IoOp::Write, n, kDiskWrite, std::string(suffix), false, 0, true});
}

void FaultDrive::FillAfter(uint64_t bytes) {
  std::lock_guard<std::mutex> hold(state_->mutex);
  state_->bytes_left = bytes;
}

void FaultDrive::CutAfterWrite(int k, std::string_view suffix) {
  std::lock_guard<std::mutex> hold(state_->mutex);
  state_->cut_after = k;
  state_->cut_suffix = suffix;
  // Counting starts afresh, so k covers matching writes from this call on; a k of 0 cuts the drive
  // before its next operation.
  state_->writes_seen = 0;
}

void FaultDrive::SetHook(IoHook hook) {
  std::lock_guard<std::mutex> hold(state_->mutex);
  state_->hook = std::move(hook);
}

void FaultDrive::Clear() {
  std::lock_guard<std::mutex> hold(state_->mutex);
  state_->rules.clear();
  state_->bytes_left.reset();
  state_->cut_after.reset();
  state_->hook = nullptr;
  state_->short_pending = false;
}

bool FaultDrive::cut() const {
  std::lock_guard<std::mutex> hold(state_->mutex);
  // Also true once the k-th write has been admitted but no later Admit has set the flag, so a test
  // can ask right after that write.
  return state_->cut || (state_->cut_after && state_->writes_seen >= *state_->cut_after);
}

int FaultDrive::count(IoOp op) const {
  std::lock_guard<std::mutex> hold(state_->mutex);
  const auto it = state_->counts.find(op);
  return it == state_->counts.end() ? 0 : it->second;
}

Result<uint64_t> FaultDrive::FreeSpace() const {
  std::optional<uint64_t> left;
  {
    std::lock_guard<std::mutex> hold(state_->mutex);
    if (state_->cut) return {0, kNotReady};
    left = state_->bytes_left;
  }
  Result<uint64_t> free = inner_->FreeSpace();
  if (free.ok() && left && *left < free.value) free.value = *left;
  return free;
}

Error FaultDrive::Admit(IoOp op, const DrivePath& path) {
  const std::string name = inner_->NameOf(path);
  IoHook hook;
  {
    std::lock_guard<std::mutex> hold(state_->mutex);
    if (state_->cut_after && state_->writes_seen >= *state_->cut_after) state_->cut = true;
    if (state_->cut) return kNotReady;
    hook = state_->hook;
  }
  // Outside the lock: a hook may ask the layer what it has counted.
  if (hook) {
    if (const Error e = hook(op, name); e != kOk) return e;
  }
  std::lock_guard<std::mutex> hold(state_->mutex);
  Error failure = kOk;
  bool cut_short = false;
  // The walk goes on after a rule fails, because each rule keeps its own count of matches; the
  // failing rule that was set first decides the error.
  for (State::Rule& rule : state_->rules) {
    if (rule.op != op || !Matches(name, rule.suffix)) continue;
    ++rule.seen;
    const bool fails = rule.seen == rule.n || (rule.and_later && rule.seen > rule.n);
    if (fails && rule.short_write) cut_short = true;
    if (fails && !rule.short_write && failure == kOk) failure = rule.error;
  }
  if (failure != kOk) return failure;
  // A short write goes through to the file, which lands half of it.
  if (cut_short) state_->short_pending = true;
  // Reached only when neither the hook nor a rule has refused the write, so a refused write does
  // not bring the cut nearer.
  if (state_->cut_after && op == IoOp::Write && Matches(name, state_->cut_suffix)) {
    ++state_->writes_seen;
  }
  ++state_->counts[op];
  return kOk;
}

Result<std::unique_ptr<DriveFile>> FaultDrive::Wrap(Result<std::unique_ptr<DriveFile>> opened) {
  if (!opened.ok()) return opened;
  return {std::make_unique<FaultFile>(state_, std::move(opened.value)), kOk};
}

Result<std::unique_ptr<DriveFile>> FaultDrive::Open(const DrivePath& path, OpenMode mode) {
  return Wrap(inner_->Open(path, mode));
}

Result<std::unique_ptr<DriveFile>> FaultDrive::Create(const DrivePath& path, OpenMode mode) {
  return Wrap(inner_->Create(path, mode));
}

Result<std::unique_ptr<DriveFile>> FaultDrive::CreateKeeping(const DrivePath& path, OpenMode mode) {
  return Wrap(inner_->CreateKeeping(path, mode));
}

}  // namespace dos
