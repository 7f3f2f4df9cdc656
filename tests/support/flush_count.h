// A fault layer that also counts the moments written bytes are put on the disk itself (File::
// Flush), which the I/O hook cannot tell from writes: how tests see what durability costs.
//
//   auto drive = std::make_shared<test_support::FlushCountingDrive>(dos.DriveOn('D'));
//   dos.Mount('D', drive);
//   ... drive->flushes() ...
#pragma once

#include <atomic>
#include <memory>
#include <utility>

#include "platform/dos/fault_drive.h"

namespace test_support {

class FlushCountingDrive : public dos::FaultDrive {
 public:
  using FaultDrive::FaultDrive;

  int flushes() const { return *flushes_; }
  void ResetFlushes() { *flushes_ = 0; }

  dos::Result<std::unique_ptr<dos::DriveFile>> Open(const dos::DrivePath& path,
                                                    dos::OpenMode mode) override {
    return Counted(FaultDrive::Open(path, mode));
  }
  dos::Result<std::unique_ptr<dos::DriveFile>> Create(const dos::DrivePath& path,
                                                      dos::OpenMode mode) override {
    return Counted(FaultDrive::Create(path, mode));
  }
  dos::Result<std::unique_ptr<dos::DriveFile>> CreateKeeping(const dos::DrivePath& path,
                                                             dos::OpenMode mode) override {
    return Counted(FaultDrive::CreateKeeping(path, mode));
  }

 private:
  class File : public dos::DriveFile {
   public:
    File(std::unique_ptr<dos::DriveFile> inner, std::shared_ptr<std::atomic<int>> flushes)
        : inner_(std::move(inner)), flushes_(std::move(flushes)) {}
    dos::Result<size_t> Read(std::span<uint8_t> b) override { return inner_->Read(b); }
    dos::Error Write(std::span<const uint8_t> b) override { return inner_->Write(b); }
    dos::Error Seek(uint64_t offset) override { return inner_->Seek(offset); }
    dos::Result<size_t> ReadAt(uint64_t offset, std::span<uint8_t> b) override {
      return inner_->ReadAt(offset, b);
    }
    dos::Error WriteAt(uint64_t offset, std::span<const uint8_t> b) override {
      return inner_->WriteAt(offset, b);
    }
    dos::Result<uint64_t> Position() override { return inner_->Position(); }
    dos::Result<uint64_t> SeekToEnd() override { return inner_->SeekToEnd(); }
    dos::Result<uint64_t> Size() override { return inner_->Size(); }
    dos::Error Truncate() override { return inner_->Truncate(); }
    dos::Error Close() override { return inner_->Close(); }
    dos::Error Sync() override {
      ++*flushes_;
      return inner_->Sync();
    }

   private:
    std::unique_ptr<dos::DriveFile> inner_;
    std::shared_ptr<std::atomic<int>> flushes_;
  };

  dos::Result<std::unique_ptr<dos::DriveFile>> Counted(
      dos::Result<std::unique_ptr<dos::DriveFile>> opened) {
    if (opened.ok()) opened.value = std::make_unique<File>(std::move(opened.value), flushes_);
    return opened;
  }

  std::shared_ptr<std::atomic<int>> flushes_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace test_support
