// A fault layer that also counts the moments written bytes are put on the disk itself (File::
// Flush), which the I/O hook cannot tell from writes: how tests see what durability costs.
// It also keeps the order of what reached it: "create NAME", "write NAME", "erase NAME",
// "rename NAME" (the name upper-cased, the old one for a rename), "flush" (reported as a write
// of its file first) and "sync-dir", a directory's names put on the disk.
//
//   auto drive = std::make_shared<test_support::FlushCountingDrive>(dos.DriveOn('D'));
//   dos.Mount('D', drive);
//   ... drive->flushes() ... drive->events() ...
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos/fault_drive.h"

namespace test_support {

class FlushCountingDrive : public dos::FaultDrive {
 public:
  using FaultDrive::FaultDrive;

  int flushes() const { return log_->flushes; }
  void ResetFlushes() {
    log_->flushes = 0;
    std::lock_guard<std::mutex> hold(log_->mutex);
    log_->events.clear();
  }
  std::vector<std::string> events() const {
    std::lock_guard<std::mutex> hold(log_->mutex);
    return log_->events;
  }

  dos::Error Admit(dos::IoOp op, const dos::DrivePath& path) override {
    const dos::Error admitted = FaultDrive::Admit(op, path);
    const char* kind = op == dos::IoOp::Create   ? "create "
                       : op == dos::IoOp::Write  ? "write "
                       : op == dos::IoOp::Erase  ? "erase "
                       : op == dos::IoOp::Rename ? "rename "
                                                 : nullptr;
    if (admitted == dos::kOk && kind != nullptr && !path.empty()) {
      std::string name = path.back();
      for (char& c : name) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
      log_->Record(kind + name);
    }
    return admitted;
  }
  dos::Error SyncDirectory(const dos::DrivePath& directory) override {
    log_->Record("sync-dir");
    return FaultDrive::SyncDirectory(directory);
  }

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
  struct Log {
    std::atomic<int> flushes = 0;
    std::mutex mutex;
    std::vector<std::string> events;
    void Record(std::string event) {
      std::lock_guard<std::mutex> hold(mutex);
      events.push_back(std::move(event));
    }
  };

  class File : public dos::DriveFile {
   public:
    File(std::unique_ptr<dos::DriveFile> inner, std::shared_ptr<Log> log)
        : inner_(std::move(inner)), log_(std::move(log)) {}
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
      ++log_->flushes;
      log_->Record("flush");
      return inner_->Sync();
    }

   private:
    std::unique_ptr<dos::DriveFile> inner_;
    std::shared_ptr<Log> log_;
  };

  dos::Result<std::unique_ptr<dos::DriveFile>> Counted(
      dos::Result<std::unique_ptr<dos::DriveFile>> opened) {
    if (opened.ok()) opened.value = std::make_unique<File>(std::move(opened.value), log_);
    return opened;
  }

  std::shared_ptr<Log> log_ = std::make_shared<Log>();
};

}  // namespace test_support
