/*
 * Builds a throwaway Database under the host's temporary directory, fills it on request, lends it
 * to a session, and reads its raw files as a yardstick for scans. The drive directories reach the
 * machine only as environment variables, so everything stays below one root that the destructor
 * can delete. Copying the files aside and back goes round the store, so it belongs between closing
 * the Database and opening it again.
 */
#include "bench/support/bench_database.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <span>
#include <vector>

#include "store/chains.h"
#include "store/journal.h"
#include "store/record_scan.h"

namespace bench_support {

namespace {

// Cancels on any failure to open, so that a benchmark never waits for a person to answer.
struct NeverAsked : store::OpenFailureDialog {
  store::OpenFailureAnswer AskOpenFailure() override { return store::OpenFailureAnswer::kCancel; }
};

}  // namespace

BenchDatabase::BenchDatabase(const std::string& leaf) {
  root = std::filesystem::temp_directory_path() / leaf;
  // A run that was killed leaves its directory behind, and its records would otherwise be found
  // again here. Two BenchDatabases alive at once therefore need different leaf names.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "home");
  std::filesystem::create_directories(root / "d");
  dos::HostEnvironment host;
  host.variables["QUILLDEX_HOME"] = (root / "home").string();
  host.variables["QUILLDEX_DRIVE_D"] = (root / "d").string();
  host.working_directory = (root / "d").string();
  machine = std::make_unique<dos::Machine>(host);
  db.dos = machine.get();
  db.reporter = &reporter;
  store::SetDatabaseName(db, "D:\\", "BENCH");
  NeverAsked dialog;
  opened = store::OpenDatabase(db, dialog);
  list = std::make_unique<session::ItemList>();
}

BenchDatabase::~BenchDatabase() {
  // An owner that has closed the Database itself sets opened to false, which prevents a second
  // close here.
  if (opened) store::CloseDatabase(db);
  std::filesystem::remove_all(root);
}

namespace {
constexpr const char* kExtensions[] = {".QDI", ".QDD", ".QDL"};
}  // namespace

void BenchDatabase::KeepFiles() const {
  std::filesystem::create_directories(root / "kept");
  for (const char* ext : kExtensions) {
    const std::string name = "BENCH" + std::string(ext);
    std::filesystem::copy_file(root / "d" / name, root / "kept" / name,
                               std::filesystem::copy_options::overwrite_existing);
  }
}

void BenchDatabase::RestoreFiles() const {
  for (const char* ext : kExtensions) {
    const std::string name = "BENCH" + std::string(ext);
    std::filesystem::copy_file(root / "kept" / name, root / "d" / name,
                               std::filesystem::copy_options::overwrite_existing);
  }
}

void RawRead(BenchDatabase& bench, FileOfDatabase which, int first, int last) {
  const bool data = which == FileOfDatabase::kData;
  const uint32_t record = data ? store::kDataRecordBytes : store::kIndexEntryBytes;
  const int block = data ? store::kDataScanBlock : store::kIndexScanBlock;
  dos::File file;
  file.Open(*bench.machine,
            store::DatabaseFile(bench.db, data ? store::kDataExtension : store::kIndexExtension),
            record, dos::File::Mode::Read);
  file.Seek(static_cast<uint32_t>(first));
  std::vector<uint8_t> buffer(static_cast<std::size_t>(block) * record);
  for (int at = first; at < last; at += block) {
    // The last block is cut short: with a block of 500 and 1,200 records the reads take 500, 500
    // and 200.
    const int n = std::min(block, last - at);
    file.Read(std::span<uint8_t>(buffer.data(), static_cast<std::size_t>(n) * record));
    benchmark::DoNotOptimize(buffer.data());
  }
  file.Close();
}

FullDatabase::FullDatabase(const std::string& leaf,
                           const std::function<void(int slot, store::Record&)>& compose)
    : BenchDatabase(leaf) {
  ok = opened;
  {
    // One group for the whole fill: records a group appends need no before-images, so the
    // 32,000 adds are written with one commit instead of a flush each.
    store::AtomicGroup group(db);
    for (int slot = 0; ok && slot < store::kMaxSlots; ++slot) {
      db.current = store::BlankRecord();
      compose(slot, db.current);
      ok = store::AddRecord(db, db.current, *list).has_value();
    }
  }
  list->current = 1;
}

BorrowedSession::BorrowedSession(BenchDatabase& lender_in)
    : lender(lender_in), device(nullptr), session(*lender_in.machine) {
  // The lender's Database and list are moved out, so the lender must not be used during the loan.
  // It must also outlive the session, which runs on its machine.
  session.db = std::move(lender.db);
  session.list = std::move(lender.list);
  session.toolkit = std::make_unique<ui::Toolkit>(device);
}

BorrowedSession::~BorrowedSession() {
  // The screens go while the session still holds the Database and list, before both are handed
  // back.
  session.screens = {};
  lender.db = std::move(session.db);
  lender.list = std::move(session.list);
}

}  // namespace bench_support
