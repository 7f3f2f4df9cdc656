// A fresh, open, empty Database D:\BENCH on a temporary drive D:, for benchmarks that fill it.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/dos/dos.h"
#include "platform/video/headless.h"
#include "session/item_list.h"
#include "session/session.h"
#include "store/database.h"

namespace bench_support {

// Notes whether the record store reported any failure.
struct FailureFlag : store::FailureReporter {
  void FileError(int, dos::Error) override { failed = true; }
  void Corruption() override { failed = true; }
  bool failed = false;
};

// The drive is <temp>/<leaf>/d (QUILLDEX_HOME beside it), made empty first and removed again
// when the Database is closed at the end.
struct BenchDatabase {
  explicit BenchDatabase(const std::string& leaf);
  ~BenchDatabase();
  BenchDatabase(const BenchDatabase&) = delete;
  BenchDatabase& operator=(const BenchDatabase&) = delete;

  std::filesystem::path root;
  std::unique_ptr<dos::Machine> machine;
  FailureFlag reporter;
  store::Database db;
  std::unique_ptr<session::ItemList> list;
  bool opened = false;  // whether OpenDatabase succeeded

  // The closed Database's three files copied aside once, and put back before each run that
  // changes them, so that every run starts from the same files.
  void KeepFiles() const;
  void RestoreFiles() const;
};

enum class FileOfDatabase { kIndex, kData };

// The floor of a scan: records first..last-1 of one of the Database's files read in the record
// scan's blocks (store/record_scan.h) and nothing done with the bytes.
void RawRead(BenchDatabase& bench, FileOfDatabase which, int first, int last);

// A BenchDatabase holding 32,000 records, each composed by `compose` from its slot and all on
// the list (current 1); ok tells whether every one could be added.
struct FullDatabase : BenchDatabase {
  FullDatabase(const std::string& leaf,
               const std::function<void(int slot, store::Record&)>& compose);
  bool ok = false;
};

// A session that borrows a BenchDatabase's Database and list while a screen over it is measured,
// on a headless device, and gives them back when it ends.
struct BorrowedSession {
  explicit BorrowedSession(BenchDatabase& lender);
  ~BorrowedSession();
  BorrowedSession(const BorrowedSession&) = delete;
  BorrowedSession& operator=(const BorrowedSession&) = delete;

  BenchDatabase& lender;
  video::HeadlessDevice device;
  session::Session session;
};

}  // namespace bench_support
