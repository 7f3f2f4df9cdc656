// A fresh, open, empty Database D:\BENCH on a temporary drive D:, for benchmarks that fill it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "session/item_list.h"
#include "platform/dos/dos.h"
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
};

}  // namespace bench_support
