// qdquery's import: a CSV or JSON Lines file (the first byte chooses which, and whether long
// texts are cut) into a new Database on a drive in memory. Whatever the file holds, the
// Database afterwards is sound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_machine.h"
#include "query/csv_reader.h"
#include "query/import.h"
#include "store/check.h"
#include "store/database.h"

namespace {

struct QuietReporter : store::FailureReporter {
  void FileError(int, dos::Error) override {}
  void Corruption() override {}
};

struct NoDialog : store::OpenFailureDialog {
  store::OpenFailureAnswer AskOpenFailure() override { return store::OpenFailureAnswer::kCancel; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text = fuzz::Bytes(data + 1, size - 1);
  const query::ImportFormat format =
      (data[0] & 1) != 0 ? query::ImportFormat::kJsonl : query::ImportFormat::kCsv;
  const bool truncate = (data[0] & 2) != 0;
  if (format == query::ImportFormat::kCsv) (void)query::ReadCsv(text);

  fuzz::MemoryMachine m;
  m.drive->MakeDirectories("DB");
  QuietReporter reporter;
  NoDialog dialog;
  store::Database db;
  db.dos = &m.dos;
  db.reporter = &reporter;
  store::SetDatabaseName(db, "C:\\DB\\", "T");
  if (!store::OpenDatabase(db, dialog)) std::abort();
  const query::ImportResult result = query::ImportRecords(db, text, format, truncate);
  if (!store::CheckOpenDatabase(db).report.sound()) std::abort();
  if (!result.ok && result.added != 0) std::abort();
  store::CloseDatabase(db);
  return 0;
}
