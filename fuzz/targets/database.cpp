// A Database's three files as they might be found on a disk: opened to read only and walked by
// the record scan, the Get and Search scans and the checker; then opened and claimed as the
// database program opens it, scanned once more and closed. Input: the LookupFile and the
// IndexFile as length-prefixed pieces, the rest the DataFile.
#include "store/database.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/fuzz_machine.h"
#include "retrieval/get_scans.h"
#include "retrieval/keyword_search.h"
#include "retrieval/retrieval.h"
#include "session/item_list.h"
#include "store/check.h"
#include "store/read_only.h"
#include "store/record_scan.h"

namespace {

struct QuietReporter : store::FailureReporter {
  void FileError(int, dos::Error) override {}
  void Corruption() override {}
};

struct NoDialog : store::OpenFailureDialog {
  store::OpenFailureAnswer AskOpenFailure() override { return store::OpenFailureAnswer::kCancel; }
};

void Scan(store::Database& db, store::ScanParts parts) {
  for (store::RecordScan scan(db, parts); scan.Next();) {
    if (parts != store::ScanParts::kIndex) (void)scan.data();
  }
}

void RunRetrievals(store::Database& db, session::ItemList& list) {
  const dos::DateTime today{.year = 1994, .month = 3, .day = 1};
  Scan(db, store::ScanParts::kIndex);
  Scan(db, store::ScanParts::kData);
  Scan(db, store::ScanParts::kIndexThenData);
  retrieval::KeyScan(db, list, "*.*");
  retrieval::KeyScan(db, list, "A");
  retrieval::TopicScan(db, list, "");
  retrieval::RecordRangeFetch(db, list, "1", "32000");
  retrieval::DateGet(db, list, {"* ", "* ", "*"}, today);
  retrieval::DateGet(db, list, {"01", "03", ""}, today);
  retrieval::DateRangeScan(db, list, {"01", "01", "0"}, {"31", "12", "9999"});
  retrieval::AutogetList(db, list, today);
  retrieval::SearchQuery query;
  query.fields = retrieval::SearchFields::kEntireRecord;
  query.keywords = {"A", "THE"};
  retrieval::KeywordSearch(db, list, query, true);
  query.scope = retrieval::SearchScope::kCurrentList;
  retrieval::KeywordSearch(db, list, query, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input = fuzz::Bytes(data, size);
  const std::string_view lookup = fuzz::TakePiece(input);
  const std::string_view index = fuzz::TakePiece(input);
  fuzz::MemoryMachine m;
  m.drive->PutFile("DB/T.QDL", lookup);
  m.drive->PutFile("DB/T.QDI", index);
  m.drive->PutFile("DB/T.QDD", input);

  const store::DatabaseCheck before = store::CheckDatabase(m.dos, "C:\\DB\\T");
  const bool sound = before.readable && before.report.sound();
  auto list = std::make_unique<session::ItemList>();
  QuietReporter reporter;
  {
    store::Database db;
    db.dos = &m.dos;
    db.reporter = &reporter;
    store::SetDatabaseName(db, "C:\\DB\\", "T");
    std::string problem;
    if (store::OpenReadOnly(db, &problem)) {
      RunRetrievals(db, *list);
      store::CloseReadOnly(db);
    }
  }
  {
    store::Database db;
    db.dos = &m.dos;
    db.reporter = &reporter;
    store::SetDatabaseName(db, "C:\\DB\\", "T");
    NoDialog dialog;
    if (store::OpenDatabase(db, dialog)) {
      (void)store::CheckOpenDatabase(db);
      RunRetrievals(db, *list);
      store::CloseDatabase(db);
    }
  }
  // Reading a sound Database leaves it sound (or, with no live record, erased by its close).
  if (sound && m.drive->Contains("DB/T.QDL")) {
    const store::DatabaseCheck after = store::CheckDatabase(m.dos, "C:\\DB\\T");
    if (!after.readable || !after.report.sound()) std::abort();
  }
  return 0;
}
