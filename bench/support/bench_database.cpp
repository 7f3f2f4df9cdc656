#include "bench/support/bench_database.h"

#include "store/chains.h"

namespace bench_support {

namespace {

struct NeverAsked : store::OpenFailureDialog {
  store::OpenFailureAnswer AskOpenFailure() override { return store::OpenFailureAnswer::kCancel; }
};

}  // namespace

BenchDatabase::BenchDatabase(const std::string& leaf) {
  root = std::filesystem::temp_directory_path() / leaf;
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
  if (opened) store::CloseDatabase(db);
  std::filesystem::remove_all(root);
}

FullDatabase::FullDatabase(const std::string& leaf,
                           const std::function<void(int slot, store::Record&)>& compose)
    : BenchDatabase(leaf) {
  ok = opened;
  for (int slot = 0; ok && slot < store::kMaxSlots; ++slot) {
    db.current = store::BlankRecord();
    compose(slot, db.current);
    ok = store::AddRecord(db, db.current, *list).has_value();
  }
  list->current = 1;
}

BorrowedSession::BorrowedSession(BenchDatabase& lender_in)
    : lender(lender_in), device(nullptr), session(*lender_in.machine) {
  session.db = std::move(lender.db);
  session.list = std::move(lender.list);
  session.toolkit = std::make_unique<ui::Toolkit>(device);
}

BorrowedSession::~BorrowedSession() {
  session.screens = {};
  lender.db = std::move(session.db);
  lender.list = std::move(session.list);
}

}  // namespace bench_support
