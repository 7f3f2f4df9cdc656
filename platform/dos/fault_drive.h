// The fault layer: a drive put over another drive (host or memory) that makes what programs do
// with it fail, on purpose, so that tests see what a program does when the disk lets it down.
//
//   auto faults = std::make_shared<dos::FaultDrive>(dos.DriveOn('D'));
//   dos.Mount('D', faults);
//   faults->FailNth(dos::IoOp::Write, 3, dos::kDiskWrite, ".QDI");  // the 3rd write of a .QDI
//
// Operations are counted as programs make them (IoOp, drive.h: one per File / TextFile /
// Machine call), from the moment a rule is set; "matching" means of that kind, on a file
// whose drive name (NameOf: the host path on a host drive) ends with `suffix`, ignoring case
// ("" matches every file). Three kinds of fault:
//
//   FailNth        the n-th matching operation fails with a DOS error (with and_later, every
//                  one from the n-th on: "the disk is full as of the n-th write" is
//                  FailNth(IoOp::Write, n, kDiskWrite, "", true)). Nothing is done for it.
//   ShortWriteNth  the n-th matching write lands only its first half (rounded down) and
//                  fails with kDiskWrite, once: what a disk that fills up in the middle of a
//                  write and is freed again leaves. A Flush or Truncate that comes in its
//                  place fails with kDiskWrite and does nothing.
//   FillAfter      the disk is full after so many more bytes written (to any file): the write
//                  that crosses the line writes what fits and fails with kDiskWrite, as a
//                  full disk does, and so does every write after it that needs space. Bytes
//                  written over a file's own bytes need none, and a Truncate always works,
//                  as on a real disk. FreeSpace says what is left.
//                  FillAfter(0) fills it now.
//   CutAfterWrite  the power goes off right after the k-th matching write (a Truncate is a
//                  write): that write lands, and from the next operation on the drive is gone.
//                  Every later operation, of any kind on any file, fails with kNotReady and
//                  nothing more reaches the drive beneath, so the drive beneath holds exactly
//                  what a crash at that moment would have left. A crash-safety test runs the
//                  program part to its end (it sees only failures after the cut), checks cut(),
//                  and then opens the drive beneath afresh (mount it without the layer, or
//                  build a new Machine over it) to check what a restart would find.
//
// A hook (SetHook, the IoHook of drive.h) sees every operation first and may refuse it too;
// what it refuses is not counted. The layer is safe to share between threads and machines.
#pragma once

#if !QUILLDEX_FAULT_LAYER
#error "the fault layer is compiled out of this build (QUILLDEX_FAULT_LAYER=OFF)"
#endif

#include <memory>
#include <string>
#include <string_view>

#include "platform/dos/drive.h"

namespace dos {

class FaultDrive : public Drive {
 public:
  explicit FaultDrive(std::shared_ptr<Drive> inner);
  ~FaultDrive() override;
  const std::shared_ptr<Drive>& inner() const { return inner_; }

  void FailNth(IoOp op, int n, Error error, std::string_view suffix = "", bool and_later = false);
  void ShortWriteNth(int n, std::string_view suffix = "");
  void FillAfter(uint64_t bytes);
  void CutAfterWrite(int k, std::string_view suffix = "");
  void SetHook(IoHook hook);
  void Clear();  // every rule and the hook gone (a cut stays)

  bool cut() const;          // the power has gone off
  int count(IoOp op) const;  // operations of that kind let through so far, on any file

  std::string NameOf(const DrivePath& path) const override { return inner_->NameOf(path); }
  std::optional<std::string> HostRoot() const override { return inner_->HostRoot(); }
  Result<uint64_t> FreeSpace() const override;

  Error Probe(const DrivePath& path) const override { return inner_->Probe(path); }
  Result<std::vector<std::string>> ListNames(const DrivePath& directory) const override {
    return inner_->ListNames(directory);
  }
  Result<EntryInfo> Describe(const DrivePath& path) const override {
    return inner_->Describe(path);
  }

  Error Admit(IoOp op, const DrivePath& path) override;
  Result<std::unique_ptr<DriveFile>> Open(const DrivePath& path, OpenMode mode) override;
  Result<std::unique_ptr<DriveFile>> Create(const DrivePath& path, OpenMode mode) override;
  Result<std::unique_ptr<DriveFile>> CreateKeeping(const DrivePath& path, OpenMode mode) override;
  bool CanRead(const DrivePath& path) const override { return inner_->CanRead(path); }
  Error Erase(const DrivePath& path) override { return inner_->Erase(path); }
  Error Rename(const DrivePath& from, const DrivePath& to) override {
    return inner_->Rename(from, to);
  }
  Error SyncDirectory(const DrivePath& directory) override {
    return cut() ? kNotReady : inner_->SyncDirectory(directory);
  }
  Error Replace(const DrivePath& from, const DrivePath& to) override {
    return inner_->Replace(from, to);
  }
  Error MakeDirectory(const DrivePath& path) override { return inner_->MakeDirectory(path); }
  Error CanEnter(const DrivePath& path) const override { return inner_->CanEnter(path); }
  Result<std::unique_ptr<DriveLock>> Lock(const DrivePath& path, bool wait) override {
    return inner_->Lock(path, wait);
  }

  struct State;  // fault_drive.cpp

 private:
  Result<std::unique_ptr<DriveFile>> Wrap(Result<std::unique_ptr<DriveFile>> opened);
  std::shared_ptr<Drive> inner_;
  std::shared_ptr<State> state_;  // shared with the files opened through the layer
};

}  // namespace dos
