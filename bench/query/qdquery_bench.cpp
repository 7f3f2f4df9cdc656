// qdquery as a whole command over 32,000 records with realistic texts, beside other tools
// asked the same question in the same run (whole processes, each started through /bin/sh, so
// that every side pays the same start-up):
//
//   BM_KeyPrefix      --key PREFIX          beside grep -c -i over a text dump of the records,
//                                           and recsel / sqlite3 LIKE where they are installed
//   BM_SearchEntire   --search WORD         the same, the word anywhere in the record
//   BM_JsonExport     --format json         beside cat of the same bytes (the output's floor)
//
// Counters: x_grep (qdquery / grep, the goal is at most 2), recsel_x and sqlite_x (theirs /
// qdquery, the goal is at least 10), x_floor for the export (at most 2).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/support/bench_database.h"
#include "bench/support/corpus.h"
#include "store/database.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The shell's "command -v" exits with 0 only when it finds the tool; its output is thrown away.
bool Installed(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Makes one shell argument of the text. A single quote cannot stand inside single quotes, so it
// closes the string, adds an escaped quote and opens the string again: it's becomes 'it'\''s'. The
// recsel and sqlite3 questions depend on this, as they hold quotes of their own.
std::string Quoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) {
    if (c == '\'') {
      q += "'\\''";
    } else {
      q += c;
    }
  }
  return q + "'";
}

// SQL escapes a quote by doubling it, unlike the shell: it's becomes 'it''s'.
std::string SqlText(const std::string& text) {
  std::string q = "'";
  for (char c : text) {
    q += c;
    if (c == '\'') q += '\'';
  }
  return q + "'";
}

// Builds the database once and writes the same records out in each rival tool's format. The corpus
// is declared before bench because the callback that fills the database draws on it.
struct Fixture {
  bench_support::Corpus corpus;
  std::unique_ptr<bench_support::FullDatabase> bench;
  fs::path dir, dump, rec, sqlite, json;
  std::string qdquery = std::string(QUILLDEX_BUILD_BIN_DIR) + "/qdquery";
  bool recsel = Installed("recsel"), sqlite3 = Installed("sqlite3");

  Fixture() {
    std::ofstream text_dump, rec_file, sql;
    bench = std::make_unique<bench_support::FullDatabase>(
        "quilldex_qdquery_bench", [&](int, store::Record& r) { corpus.Compose(r); });
    dir = bench->root;
    dump = dir / "dump.txt";
    rec = dir / "records.rec";
    sqlite = dir / "records.db";
    json = dir / "records.json";
    text_dump.open(dump);
    rec_file.open(rec);
    sql.open(dir / "records.sql");
    // One transaction around all the inserts spares sqlite3 a commit for each row.
    sql << "CREATE TABLE r (key TEXT, topic TEXT, notes TEXT);\nBEGIN;\n";
    // List positions count from 1, hence slot + 1.
    for (int slot = 0; slot < bench->list->count; ++slot) {
      store::Record r;
      store::ReadRecord(bench->db, bench->list->Entry(slot + 1), r);
      const std::string key = r.index.key.Get(), topic = r.data.topic.Get();
      // Each of the nine fields is preceded by a tab, so rest can follow the Topic directly in the
      // dump and is never empty, which keeps substr(1) below valid.
      std::string rest;
      for (const std::string& t :
           {r.data.supp1.Get(), r.data.supp2.Get(), r.data.supp3.Get(), r.data.note_line1.Get(),
            r.data.note_line2.Get(), r.data.note_line3.Get(), r.data.note_line4.Get(),
            r.data.program.Get(), r.data.parameters.Get()}) {
        rest += '\t';
        rest += t;
      }
      // One record per line with the Key first: grep -c then counts records, and ^ anchors a
      // pattern to the Key.
      text_dump << key << '\t' << topic << rest << '\n';
      // The blank line ends a record in the rec format.
      rec_file << "Key: " << key << "\nTopic: " << topic << "\nRest: " << rest.substr(1) << "\n\n";
      sql << "INSERT INTO r VALUES (" << SqlText(key) << "," << SqlText(topic) << ","
          << SqlText(rest) << ");\n";
    }
    sql << "COMMIT;\n";
    // The files must be flushed and closed here, since sqlite3 reads the SQL script a few lines
    // further down.
    text_dump.close();
    rec_file.close();
    sql.close();
    // Closed before the first qdquery process opens the same files.
    store::CloseDatabase(bench->db);
    if (sqlite3)
      Run("sqlite3 " + Quoted(sqlite.string()) + " < " + Quoted((dir / "records.sql").string()));
    // This export is the input for cat in BM_JsonExport. If it fails, the emptied path tells that
    // benchmark to skip.
    if (std::system((Query("--format json") + " > " + Quoted(json.string())).c_str()) != 0) {
      json.clear();
    }
  }
  // The question goes in unquoted because it holds several arguments.
  std::string Query(const std::string& question) const {
    return Quoted(qdquery) + " " + Quoted((dir / "d" / "BENCH").string()) + " " + question;
  }
  // Gives the wall time of the whole shell command, output discarded. Only a failure to start a
  // process gives 0; other exit codes are still timed, as grep exits with 1 when no line matches.
  static double Run(const std::string& command) {
    const auto start = Clock::now();
    if (std::system((command + " >/dev/null 2>&1").c_str()) < 0) return 0;
    return std::chrono::duration<double>(Clock::now() - start).count();
  }
};

// Built on the first call, which each benchmark makes ahead of its timed loop, and then shared by
// all of them.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

// A word of middling frequency, as the Search benchmarks use.
std::string Middling(Fixture& f) {
  return f.corpus.words[500];
}

// Runs the commands in turn within each iteration, so that a change in machine load touches them
// all. The ratios point in opposite directions: with qdquery at 30 ms, grep at 20 ms and recsel at
// 600 ms, x_grep is 1.5 (lower is better) and recsel_x is 20 (higher is better).
void Compare(benchmark::State& state, const std::string& ours, const std::string& grep,
             const std::string& recsel, const std::string& sqlite) {
  Fixture& f = Shared();
  double q = 0, g = 0, r = 0, s = 0;
  for (auto _ : state) {
    const double seconds = Fixture::Run(ours);
    q += seconds;
    state.SetIterationTime(seconds);
    g += Fixture::Run(grep);
    if (f.recsel) r += Fixture::Run(recsel);
    if (f.sqlite3) s += Fixture::Run(sqlite);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["grep_ms"] = g * 1000 / n;
  state.counters["x_grep"] = g > 0 ? q / g : 0;
  if (f.recsel) state.counters["recsel_x"] = q > 0 ? r / q : 0;
  if (f.sqlite3) state.counters["sqlite_x"] = q > 0 ? s / q : 0;
}

// Asks for the first four characters of the word at the start of the Key. All sides ignore case:
// grep and recsel through -i, sqlite3 because LIKE does so for ASCII letters.
void BM_KeyPrefix(benchmark::State& state) {
  Fixture& f = Shared();
  const std::string prefix = Middling(f).substr(0, 4);
  Compare(state, f.Query("--key " + prefix + " --format tsv --fields record"),
          "grep -c -i " + Quoted("^" + prefix) + " " + Quoted(f.dump.string()),
          "recsel -i -e " + Quoted("Key ~ '^" + prefix + "'") + " -c " + Quoted(f.rec.string()),
          "sqlite3 " + Quoted(f.sqlite.string()) + " " +
              Quoted("SELECT count(*) FROM r WHERE key LIKE '" + prefix + "%'"));
}
BENCHMARK(BM_KeyPrefix)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// One grep pattern covers the whole record because the dump keeps it on one line; recsel and
// sqlite3 have to test Key, Topic and the joined remaining fields separately.
void BM_SearchEntire(benchmark::State& state) {
  Fixture& f = Shared();
  const std::string word = Middling(f);
  Compare(state, f.Query("--search " + word + " --format tsv --fields record"),
          "grep -c -i " + Quoted(word) + " " + Quoted(f.dump.string()),
          "recsel -i -e " +
              Quoted("Key ~ '" + word + "' || Topic ~ '" + word + "' || Rest ~ '" + word + "'") +
              " -c " + Quoted(f.rec.string()),
          "sqlite3 " + Quoted(f.sqlite.string()) + " " +
              Quoted("SELECT count(*) FROM r WHERE key LIKE '%" + word + "%' OR topic LIKE '%" +
                     word + "%' OR notes LIKE '%" + word + "%'"));
}
BENCHMARK(BM_SearchEntire)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_JsonExport(benchmark::State& state) {
  Fixture& f = Shared();
  // Returning here also keeps file_size below from throwing on an empty path.
  if (f.json.empty()) {
    state.SkipWithError("qdquery could not write the export");
    return;
  }
  double q = 0, floor = 0;
  for (auto _ : state) {
    const double seconds = Fixture::Run(f.Query("--format json"));
    q += seconds;
    state.SetIterationTime(seconds);
    floor += Fixture::Run("cat " + Quoted(f.json.string()));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["floor_ms"] = floor * 1000 / n;
  state.counters["x_floor"] = floor > 0 ? q / floor : 0;
  // The size of the export saved during set-up, as the timed runs discard their output.
  state.counters["bytes"] = static_cast<double>(fs::file_size(f.json));
}
BENCHMARK(BM_JsonExport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
