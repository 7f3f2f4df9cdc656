// The backup of a full Database (32,000 records, every text filled) against what the machine's
// own tools take for the same three files, measured in the same run: the "ratio" counter is
// backup time over floor time (the machine is shared, so only the ratio is worth comparing
// between runs).
//
//   BM_PlainBackup       the five command lines of the plain copies, each through the real
//                        command interpreter (its COPY writes beside the target and renames),
//                        against one `cp` of the three files into the same directory
//   BM_CompressedBackup  the command interpreter running QDZIPBAK.BAT with the real PKZIP, as
//                        the launcher runs it after the hand-off, against `zip -q` of the same
//                        three files
//
// Run it with its standard input at an end (</dev/null), so that the pause after the copies
// goes on at once.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/bench_database.h"
#include "shell/backup.h"
#include "store/database.h"
#include "tests/support/numbered.h"

namespace {

namespace fs = std::filesystem;
using bench_support::FullDatabase;
using Clock = std::chrono::steady_clock;

// Words enough that the archiver has real work: every text field filled, varied by slot.
void Compose(int slot, store::Record& r) {
  static const char* const kWords[] = {"letter", "account", "garden", "meeting", "invoice",
                                       "holiday", "river",  "station", "council", "repair",
                                       "doctor", "ticket", "harvest", "lecture", "museum"};
  std::string line;
  for (int w = 0; w < 8; ++w) {
    line += kWords[(slot * 7 + w * 3) % 15];
    line += ' ';
  }
  r.index.key.Set(test_support::Numbered("Key ", slot));
  r.index.day = static_cast<uint8_t>(1 + slot % 28);
  r.index.month = static_cast<uint8_t>(1 + slot % 12);
  r.index.year = static_cast<int16_t>(1980 + slot % 40);
  r.data.topic.Set(test_support::Numbered("Topic ", slot % 500));
  r.data.supp1.Set(line);
  r.data.supp2.Set(test_support::Numbered(line, slot));
  r.data.supp3.Set(line);
  r.data.note_line1.Set(line + line);
  r.data.note_line2.Set(test_support::Numbered(line, slot * 31));
  r.data.note_line3.Set(line);
  r.data.note_line4.Set(line + line);
}

struct Backup {
  Backup() : borrowed(full) {
    store::CloseDatabase(full.db);  // a backup copies the closed Database
    s.environment.Comspec = Dos(std::string(QUILLDEX_BUILD_BIN_DIR) + "/command");
    s.environment.Path = "C:\\QUILLDEX";
    fs::create_directories(full.root / "d" / "BACK");
    s.carried.backup_path = "D:\\BACK\\";
    machine().SetUpPrefix(QUILLDEX_BUILD_BIN_DIR, QUILLDEX_DATA_DIR);
  }
  dos::Machine& machine() { return *full.machine; }
  std::string Dos(const std::string& host) { return machine().DosPathOfHost(host).value; }
  std::vector<std::string> Files() {
    std::vector<std::string> files;
    for (const char* extension : {".QDL", ".QDI", ".QDD"}) {
      files.push_back((full.root / "d" / (std::string("BENCH") + extension)).string());
    }
    return files;
  }
  void EmptyBackupDirectory() {
    for (const auto& entry : fs::directory_iterator(full.root / "d" / "BACK")) fs::remove(entry);
  }

  FullDatabase full{"quilldex_backup_bench", Compose};
  bench_support::BorrowedSession borrowed;
  session::Session& s = borrowed.session;
};

double Seconds(const std::function<bool()>& run, bool& ok) {
  const auto start = Clock::now();
  ok = run() && ok;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void Report(benchmark::State& state, double floor, double backup) {
  state.counters["floor_ms"] = benchmark::Counter(floor * 1000 / state.iterations());
  state.counters["ratio"] = benchmark::Counter(floor > 0 ? backup / floor : 0);
}

void BM_PlainBackup(benchmark::State& state) {
  Backup b;
  if (!b.full.ok) return state.SkipWithError("the Database could not be built");
  double floor = 0, backup = 0;
  bool ok = true;
  for (auto _ : state) {
    state.PauseTiming();
    b.EmptyBackupDirectory();
    state.ResumeTiming();
    std::vector<std::string> cp{"cp"};
    for (const std::string& f : b.Files()) cp.push_back(f);
    cp.push_back((b.full.root / "d" / "BACK").string());
    floor += Seconds([&] { return b.machine().RunHostWithInput(cp, "").exit_code == 0; }, ok);
    state.PauseTiming();
    b.EmptyBackupDirectory();
    state.ResumeTiming();
    const double seconds = Seconds(
        [&] {
          bool copied = true;
          const std::vector<std::string> lines = shell::PlainCopyCommands(b.s);
          for (std::size_t i = 0; i < lines.size(); ++i) {
            const dos::ExecResult run = b.machine().Run(b.s.environment.Comspec, lines[i]);
            const bool is_copy = i > 0 && i + 1 < lines.size();
            copied = copied && run.error == dos::kOk && (!is_copy || run.exit_code == 0);
          }
          return copied;
        },
        ok);
    backup += seconds;
    state.SetIterationTime(seconds);
  }
  if (!ok) state.SkipWithError("a copy failed");
  Report(state, floor, backup);
}
BENCHMARK(BM_PlainBackup)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_CompressedBackup(benchmark::State& state) {
  Backup b;
  if (!b.full.ok) return state.SkipWithError("the Database could not be built");
  const std::string archive = (b.full.root / "d" / "BACK" / "BENCH.ZBK").string();
  double floor = 0, backup = 0;
  bool ok = true;
  for (auto _ : state) {
    state.PauseTiming();
    b.EmptyBackupDirectory();
    state.ResumeTiming();
    std::vector<std::string> zip{"zip", "-q", archive};
    for (const std::string& f : b.Files()) zip.push_back(f);
    floor += Seconds([&] { return b.machine().RunHostWithInput(zip, "").exit_code == 0; }, ok);
    state.PauseTiming();
    b.EmptyBackupDirectory();
    state.ResumeTiming();
    const std::string tail = "/C " + std::string("C:\\QUILLDEX\\") + shell::kBackupBatchFile +
                             " D:\\BACK\\BENCH.ZBK D:\\BENCH";
    const double seconds = Seconds(
        [&] {
          const dos::ExecResult run = b.machine().Run(b.s.environment.Comspec, tail);
          return run.error == dos::kOk && run.exit_code == 0 && fs::exists(archive);
        },
        ok);
    backup += seconds;
    state.SetIterationTime(seconds);
  }
  if (!ok) state.SkipWithError("the archive was not made");
  Report(state, floor, backup);
}
BENCHMARK(BM_CompressedBackup)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
