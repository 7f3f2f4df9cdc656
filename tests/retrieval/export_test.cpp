// Export: byte-exact files for a table of flag sets, the names accepted for the file, the
// record sources for long and short exports, failures of the disk, and the dialog driven by
// queued keys and clicks.
#include "retrieval/export.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "config/text.h"
#if QUILLDEX_FAULT_LAYER
#include "platform/dos/fault_drive.h"
#endif
#include "retrieval/export_dialog.h"
#include "store/chains.h"
#if QUILLDEX_FAULT_LAYER
#include "tests/support/fault_sweep.h"
#endif
#include "tests/support/numbered.h"
#include "tests/support/queued_keys.h"
#include "tests/support/session_fixture.h"

namespace {

namespace f = retrieval::export_flag;

// Stands in for the user during an export: it keeps the counts it is shown and presses a "key" at
// a chosen moment. Tests read `counts` afterwards to see how often progress was reported.
class Quiet : public retrieval::ExportProgress {
 public:
  void ShowDone(int done) override { counts.push_back(done); }
  // The check is counted before it is compared, so the first call sees 1. The default `stop_at` of
  // 0 therefore never matches and the export runs to its end, while 501 interrupts at the 501st
  // check.
  bool Interrupted() override { return ++checks == stop_at; }
  std::vector<int> counts;
  int checks = 0, stop_at = 0;
};

// Each test gets its own temporary session, whose drive D is the host directory "d" under
// `ts_.root`. The toolkit is built on `device_`, so queued keys and counted beeps go through the
// same object.
class ExportTest : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so tests may use `s()` without
    // checking the session again.
    ASSERT_TRUE(ts_.opened);
    test_support::MakeTestToolkit(s(), device_);
  }
  session::Session& s() { return *ts_.session; }
  test_support::RecordingShell& shell() { return *ts_.shell; }

  // Two records and one between them that stays unmarked.
  void AddTheRecords() {
    store::Record r = store::BlankRecord();
    r.index.key.Set("a \"b\"");
    // Day and month differ so that the date styles can be told apart: 05/03/1995 in UK order,
    // 03/05/1995 in US order.
    r.index.day = 5;
    r.index.month = 3;
    r.index.year = 1995;
    r.data.note_line1.Set("n1");
    r.data.note_line2.Set("n2");
    r.data.note_line4.Set("n4");
    r.data.topic.Set("T\x01\xe9");
    r.data.supp1.Set("S1");
    r.data.supp3.Set("S3");
    r.data.program.Set("P.EXE");
    r.data.parameters.Set("-x");
    ASSERT_TRUE(store::AddRecord(s().db, r, *s().list).has_value());
    // Starting again from a blank record keeps the first record's notes and supplements out of
    // this one.
    r = store::BlankRecord();
    r.index.key.Set("unmarked");
    ASSERT_TRUE(store::AddRecord(s().db, r, *s().list).has_value());
    r = store::BlankRecord();
    r.index.key.Set("c,d");
    r.data.topic.Set("T2");
    ASSERT_TRUE(store::AddRecord(s().db, r, *s().list).has_value());
    Mark({1, 3});
  }
  // Positions count from 1. Marks are toggled, so naming a position that is already marked would
  // unmark it; the last marked position is recounted once all toggles are done.
  void Mark(const std::vector<int>& positions) {
    for (int p : positions) s().marks->Toggle(p);
    s().marks->RecountLastMarked(s().list->count);
  }
  // Finds a file whatever case its name has on the host. Only the directory entry is upper-cased,
  // so `name` must be given in capitals. With no match the plain path is returned, which makes
  // `Exists` false and `Contents` empty.
  std::filesystem::path HostFile(const std::string& name) {
    const std::filesystem::path dir = ts_.root / "d";
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      if (config::UpperCase(e.path().filename().string()) == name) return e.path();
    }
    return dir / name;
  }
  std::string Contents(const std::string& name) {
    // Binary mode keeps each CR LF pair as it was written, which the byte comparisons depend on.
    std::ifstream in(HostFile(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool Exists(const std::string& name) { return std::filesystem::exists(HostFile(name)); }
  void Keys(const std::vector<std::string>& tokens) { test_support::QueueKeys(device_, tokens); }

  test_support::TempSession ts_{"quilldex_export"};
  test_support::BeepCountingDevice device_;
};

// Builds options with exactly the flags in `on` set. If no column is among them, all nine columns
// are exported, so `Options({})` is a full export without line breaks.
retrieval::ExportOptions Options(const std::vector<int>& on, std::string delimiter = "\"") {
  retrieval::ExportOptions o;
  o.flags.fill(false);
  for (int flag : on) o.flags[static_cast<std::size_t>(flag)] = true;
  // Has to follow the flag changes, because it works out from them whether "ALL" holds.
  o.RecomputeAll();
  o.delimiter = std::move(delimiter);
  o.file_name = "OUT.CSV";
  return o;
}

TEST_F(ExportTest, FlagSetsWriteExactlyTheseBytes) {
  AddTheRecords();
  // The three filled note lines run together as n1n2n4 in one column, and the empty third leaves
  // no trace. Quotes inside a value are not doubled, so the key a "b" ends in two quotes: its own
  // and the enclosing one.
  const std::string r1_all =
      "\"a \"b\"\",\"05/03/1995\",\"n1n2n4\",\"T\x01\xe9\",\"S1\",\"\",\"S3\","
      "\"P.EXE\",\"-x\"";
  // An unset date is still written, as 00/00/0000, and empty columns keep their pair of
  // delimiters.
  const std::string r2_all = "\"c,d\",\"00/00/0000\",\"\",\"T2\",\"\",\"\",\"\",\"\",\"\"";
  struct Case {
    const char* what;
    retrieval::ExportOptions options;
    std::string bytes;
    config::DateOrder style = config::DateOrder::UK;
  };
  // Without "each Record" nothing separates two records: the last column of one touches the first
  // of the next. Breaks do not add up, so "each Field" with "each Record" ends a one-column record
  // with a single CR LF. "each NoteLine" always writes four lines, empty ones too; the first
  // starts a new line after the date but follows a comma after the key. With a comma as Delimiter,
  // the key c,d and topic T2 become ,c,d,,,T2, where the middle comma of three is the separator.
  const Case cases[] = {
      {"defaults", Options({}), r1_all + r2_all},
      {"each Record, Key and Topic", Options({f::kKey, f::kTopic, f::kEachRecord}),
       "\"a \"b\"\",\"T\x01\xe9\"\r\n\"c,d\",\"T2\"\r\n"},
      {"each Field", Options({f::kEachField}),
       "\"a "
       "\"b\"\"\r\n\"05/03/1995\"\r\n\"n1n2n4\"\r\n\"T\x01\xe9\"\r\n\"S1\"\r\n\"\"\r\n\"S3\"\r\n"
       "\"P.EXE\"\r\n\"-x\"\r\n"
       "\"c,d\"\r\n\"00/00/0000\"\r\n\"\"\r\n\"T2\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n"},
      {"each Field and each Record", Options({f::kKey, f::kEachField, f::kEachRecord}),
       "\"a \"b\"\"\r\n\"c,d\"\r\n"},
      {"each NoteLine", Options({f::kEachNoteLine}),
       "\"a \"b\"\",\"05/03/1995\"\r\n\"n1\"\r\n\"n2\"\r\n\"\"\r\n\"n4\"\r\n"
       "\"T\x01\xe9\",\"S1\",\"\",\"S3\",\"P.EXE\",\"-x\""
       "\"c,d\",\"00/00/0000\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"T2\",\"\",\"\",\"\",\"\",\"\""},
      {"each NoteLine, Key and notes only", Options({f::kKey, f::kNotes, f::kEachNoteLine}),
       "\"a "
       "\"b\"\",\"n1\"\r\n\"n2\"\r\n\"\"\r\n\"n4\"\r\n\"c,d\",\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n"},
      {"Date and Supp3: the last column has no comma", Options({f::kDate, f::kSupp3}),
       "\"05/03/1995\",\"S3\"\"00/00/0000\",\"\""},
      {"empty Delimiter", Options({f::kEachRecord}, ""),
       "a \"b\",05/03/1995,n1n2n4,T\x01\xe9,S1,,S3,P.EXE,-x\r\nc,d,00/00/0000,,T2,,,,,\r\n"},
      {"only the Delimiter's first character", Options({f::kKey, f::kEachRecord}, "'x"),
       "'a \"b\"'\r\n'c,d'\r\n"},
      {"a comma as the Delimiter", Options({f::kKey, f::kTopic, f::kEachRecord}, ","),
       ",a \"b\",,,T\x01\xe9,\r\n,c,d,,,T2,\r\n"},
      {"names line", Options({f::kNames, f::kKey, f::kDate, f::kEachRecord}),
       "\"KEY\",\"DATE\"\r\n\"a \"b\"\",\"05/03/1995\"\r\n\"c,d\",\"00/00/0000\"\r\n"},
      {"names line with each NoteLine",
       Options({f::kNames, f::kEachNoteLine, f::kEachRecord, f::kNotes, f::kParameters}),
       "\"NOTE-1\"\r\n\"NOTE-2\"\r\n\"NOTE-3\"\r\n\"NOTE-4\"\r\n\"PARAMETERS\"\r\n"
       "\"n1\"\r\n\"n2\"\r\n\"\"\r\n\"n4\"\r\n\"-x\"\r\n"
       "\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n"},
      {"names line of every field", Options({f::kNames, f::kEachRecord, f::kKey}),
       "\"KEY\"\r\n\"a \"b\"\"\r\n\"c,d\"\r\n"},
      {"US dates", Options({f::kDate, f::kEachRecord}), "\"03/05/1995\"\r\n\"00/00/0000\"\r\n",
       config::DateOrder::US},
  };
  // All cases write the same OUT.CSV, so a match also shows that nothing of the previous, possibly
  // longer, export is left behind. The date style is set every time because the last case changes
  // it.
  for (const Case& c : cases) {
    s().settings.DateStyle = c.style;
    Quiet quiet;
    const retrieval::ExportResult r = retrieval::WriteExport(s(), c.options, quiet);
    EXPECT_FALSE(r.failed || r.stopped) << c.what;
    // Three records exist but only positions 1 and 3 are marked.
    EXPECT_EQ(r.written, 2) << c.what;
    EXPECT_EQ(Contents("OUT.CSV"), c.bytes) << c.what;
  }
  EXPECT_TRUE(shell().operations.empty());
}

// An empty label falls back to the built-in column name, as LineDate does with DATE; a filled one
// is upper-cased, so "who" gives WHO. The line is asked for directly, so the missing `kNames` flag
// does not matter.
TEST_F(ExportTest, NameLineTakesTheLabelsUpperCased) {
  s().settings.LineKey = "Title";
  s().settings.LineDate = "";
  s().settings.LineNotes = "";
  s().settings.LineTopic = "Group";
  s().settings.LineSupp1 = "";
  s().settings.LineSupp2 = "who";
  s().settings.LineSupp3 = "";
  EXPECT_EQ(retrieval::ExportNameLine(Options({f::kEachRecord}), s().settings),
            "\"TITLE\",\"DATE\",\"NOTE\",\"GROUP\",\"SUPP-1\",\"WHO\",\"SUPP-3\",\"PROGRAM\","
            "\"PARAMETERS\"\r\n");
}

TEST(ExportNameTest, OnlyPlainFileNamesOfTheDirectoryAreAccepted) {
  // CONSOLE.CSV is accepted because a device name counts only as the whole part before the dot,
  // not as its beginning.
  for (const char* good : {"OUT.CSV", "out.csv", "TEST", "A.B", "X$~!.TXT", "CONSOLE.CSV"}) {
    EXPECT_TRUE(retrieval::AcceptableExportName(good)) << good;
  }
  // Refused are empty names, drives and paths, wildcards, device names in either case and with any
  // extension, an extension over three characters, a name with nothing before the dot, and blanks.
  for (const char* bad :
       {"",      "..\\X.CSV", "C:X.CSV", "D:\\X.CSV", "\\X.CSV", "SUB\\X.CSV", "/tmp/x",
        "*.CSV", "A?.CSV",    "PRN",     "prn.csv",   "CON",     "NUL.TXT",    "AUX",
        "LPT1",  "COM3.X",    "CLOCK$",  "X.ABCD",    ".CSV",    "A B"}) {
    EXPECT_FALSE(retrieval::AcceptableExportName(bad)) << bad;
  }
}

// The overload taking the database also refuses the names of its own files, which an export would
// otherwise overwrite. Case does not matter, but name and extension must both match: TEST.QD and
// OTHER.QDD pass.
TEST_F(ExportTest, TheDatabasesOwnFilesAreNoExportName) {
  for (const char* own : {"TEST.QDL", "test.qdi", "Test.Qdd"}) {
    EXPECT_FALSE(retrieval::AcceptableExportName(s().db, own)) << own;
  }
  for (const char* other : {"TEST.CSV", "TEST.QD", "OTHER.QDD", "TEST"}) {
    EXPECT_TRUE(retrieval::AcceptableExportName(s().db, other)) << other;
  }
}

TEST_F(ExportTest, ThreeHundredRecordsShowTheCountThreeTimes) {
  for (int i = 0; i < 300; ++i) {
    store::Record r = store::BlankRecord();
    r.index.key.Set(test_support::Numbered("key ", i));
    ASSERT_TRUE(store::AddRecord(s().db, r, *s().list).has_value());
    s().marks->Toggle(i + 1);
  }
  s().marks->RecountLastMarked(s().list->count);
  Quiet quiet;
  EXPECT_EQ(retrieval::WriteExport(s(), Options({f::kKey}), quiet).written, 300);
  // Progress is shown after every hundredth record, not after each one.
  EXPECT_EQ(quiet.counts, (std::vector<int>{100, 200, 300}));
}

// From 1,100 marked records on, the records come from the files read in blocks; the bytes
// must be those of the records read one by one, in list order.
TEST_F(ExportTest, LongExportsWriteWhatEachRecordWrites) {
  // 1300 records lie above the 1,100 where block reading begins, even with one left out. Number,
  // date and note differ from record to record, so a swapped or repeated record changes the bytes;
  // the remainders keep days within 1 to 28 and months within 1 to 12.
  for (int i = 0; i < 1300; ++i) {
    store::Record r = store::BlankRecord();
    r.index.key.Set(test_support::Numbered("key ", i));
    r.index.day = static_cast<uint8_t>(1 + i % 28);
    r.index.month = static_cast<uint8_t>(1 + i % 12);
    r.index.year = static_cast<int16_t>(1900 + i);
    r.data.note_line2.Set(test_support::Numbered("note ", i * 7));
    r.data.topic.Set(i % 2 ? "odd" : "even");
    ASSERT_TRUE(store::AddRecord(s().db, r, *s().list).has_value());
  }
  // The list in another order than the slots, one record left out.
  session::ItemList& list = *s().list;
  // Only the first `count` entries are in use, so the reversal stops there. Output in slot order
  // would now differ from output in list order.
  std::reverse(list.entries.begin(), list.entries.begin() + list.count);
  for (int p = 1; p <= list.count; ++p) {
    // The gap at position 7 makes the block reader step over a record that it may already hold in
    // memory.
    if (p != 7) s().marks->Toggle(p);
  }
  s().marks->RecountLastMarked(list.count);
  const retrieval::ExportOptions o = Options({f::kEachRecord});
  // The expected text comes from reading each record singly and formatting it with the same
  // options, which leaves the way of reading as the only difference.
  std::string expected;
  for (int p = 1; p <= list.count; ++p) {
    if (p == 7) continue;
    store::Record r;
    ASSERT_TRUE(store::ReadRecord(s().db, list.Entry(p), r));
    expected += retrieval::ExportRecordText(o, r, s().settings.DateStyle);
  }
  Quiet quiet;
  const retrieval::ExportResult r = retrieval::WriteExport(s(), o, quiet);
  EXPECT_EQ(r.written, 1299);
  EXPECT_EQ(Contents("OUT.CSV"), expected);
  // 1299 records pass twelve full hundreds; the remaining 99 bring no further report.
  EXPECT_EQ(quiet.counts.size(), 12u);
  // A key at the 501st record: 500 written, and they stay in the file.
  quiet = Quiet();
  // The fresh `Quiet` restarts the check counter; the old one has already counted the first
  // export. The 501st check comes before its record is written, hence 500.
  quiet.stop_at = 501;
  const retrieval::ExportResult stopped = retrieval::WriteExport(s(), o, quiet);
  EXPECT_TRUE(stopped.stopped);
  EXPECT_EQ(stopped.written, 500);
  EXPECT_EQ(Contents("OUT.CSV"), expected.substr(0, Contents("OUT.CSV").size()));
  // The prefix comparison alone would also accept an empty file. Each record ends in one line feed
  // and holds no other, so 500 of them prove 500 whole records.
  EXPECT_EQ(std::count(expected.begin(),
                       expected.begin() + static_cast<long>(Contents("OUT.CSV").size()), '\n'),
            500);
}

#if QUILLDEX_FAULT_LAYER
// Every fault of the sweep (tests/support/fault_sweep.h) at every n of an export's file: each
// is reported once with the export's operation (37 creating, 39 writing, 38 closing) and the
// export says it failed. The Database, read through files opened before, is not touched.
TEST_F(ExportTest, EveryFaultOfTheFileIsReportedAndFailsTheExport) {
  AddTheRecords();
  for (int i = 0; i < 400; ++i) {
    store::Record r = store::BlankRecord();
    r.index.key.Set(std::string(48, 'k'));
    r.data.note_line1.Set(std::string(62, 'n'));
    ASSERT_TRUE(store::AddRecord(s().db, r, *s().list).has_value());
  }
  // This toggles every position, so 1 and 3, marked by `AddTheRecords`, become unmarked. Of 403
  // records, 401 are exported.
  for (int p = 1; p <= s().list->count; ++p) s().marks->Toggle(p);
  s().marks->RecountLastMarked(s().list->count);
  for (const test_support::Fault fault : test_support::kEveryFault) {
    int trials = 0;
    // For each kind of fault, n moves the failure one operation further until an export finishes
    // without reaching it. The limit of 500 turns a sweep that would never end into a failure.
    for (int n = 1;; ++n) {
      ASSERT_LT(n, 500);
      std::filesystem::remove(ts_.root / "d" / "OUT.CSV");
      auto faults = std::make_shared<dos::FaultDrive>(s().dos.DriveOn('D'));
      s().dos.Mount('D', faults);
      const test_support::FaultAt at(*faults, fault, n);
      shell().operations.clear();
      Quiet quiet;
      const retrieval::ExportResult r = retrieval::WriteExport(s(), Options({}), quiet);
      // Mounting the inner drive again keeps the wrappers of successive trials from stacking up.
      s().dos.Mount('D', faults->inner());
      if (!at.fired()) break;
      SCOPED_TRACE(std::string(test_support::FaultName(fault)) + " at " +
                   testing::PrintToString(n));
      ++trials;
      // A fault that made nothing fail (a full disk under no growing write) is no failure.
      if (!r.failed) {
        EXPECT_TRUE(shell().operations.empty());
        continue;
      }
      ASSERT_EQ(shell().operations.size(), 1u);
      EXPECT_TRUE(shell().operations[0] == 37 || shell().operations[0] == 38 ||
                  shell().operations[0] == 39)
          << shell().operations[0];
    }
    std::printf("export, %-28s trials %3d\n", test_support::FaultName(fault), trials);
    // Without this, a fault that never fired would leave the loop at n = 1 and pass untested.
    EXPECT_GT(trials, 0);
  }
}

TEST_F(ExportTest, DiskFailuresAreReportedAndStopTheExport) {
  AddTheRecords();
  // Enough records for the buffer to fill and go out in the middle.
  for (int i = 0; i < 400; ++i) {
    store::Record r = store::BlankRecord();
    r.index.key.Set(std::string(48, 'k'));
    r.data.note_line1.Set(std::string(62, 'n'));
    r.data.note_line2.Set(std::string(62, 'n'));
    r.data.note_line3.Set(std::string(62, 'n'));
    r.data.note_line4.Set(std::string(62, 'n'));
    ASSERT_TRUE(store::AddRecord(s().db, r, *s().list).has_value());
  }
  // Starting at 4 leaves the marks on 1 and 3 alone, so 402 records are marked: those two and the
  // 400 long ones.
  for (int p = 4; p <= s().list->count; ++p) s().marks->Toggle(p);
  s().marks->RecountLastMarked(s().list->count);
  auto faults = std::make_shared<dos::FaultDrive>(s().dos.DriveOn('D'));
  s().dos.Mount('D', faults);
  struct Case {
    const char* what;
    dos::IoOp op;
    int operation;
  };
  const Case cases[] = {{"create", dos::IoOp::Create, 37},
                        {"write", dos::IoOp::Write, 39},
                        {"close", dos::IoOp::Close, 38}};
  for (const Case& c : cases) {
    faults->Clear();
    // The ".CSV" argument aims the fault at the export file, so database files on the same drive
    // are not hit.
    faults->FailNth(c.op, 1, c.op == dos::IoOp::Write ? dos::kDiskWrite : dos::kAccessDenied,
                    ".CSV");
    shell().operations.clear();
    Quiet quiet;
    const retrieval::ExportResult r = retrieval::WriteExport(s(), Options({}), quiet);
    EXPECT_TRUE(r.failed) << c.what;
    // Comparing the whole list shows that a failed write is reported once, without a second report
    // from closing the file.
    EXPECT_EQ(shell().operations, std::vector<int>{c.operation}) << c.what;
    if (c.op == dos::IoOp::Write) {
      EXPECT_LT(r.written, 402) << c.what;
    }
  }
  // A full disk: the write that crosses the line fails.
  faults->Clear();
  // Each long record takes 332 bytes: 306 of values, 18 delimiters and 8 commas. The 400 of them
  // come to 132,800 bytes, well past this limit, so creating succeeds and a later write fails.
  faults->FillAfter(70000);
  shell().operations.clear();
  Quiet quiet;
  EXPECT_TRUE(retrieval::WriteExport(s(), Options({}), quiet).failed);
  EXPECT_EQ(shell().operations, std::vector<int>{39});
  faults->Clear();
}
#endif

TEST_F(ExportTest, ReadOnlyTargetIsRefusedAndKeptUntouched) {
  AddTheRecords();
  {
    std::ofstream old(ts_.root / "d" / "OUT.CSV", std::ios::binary);
    old << "old";
  }
  std::filesystem::permissions(ts_.root / "d" / "OUT.CSV", std::filesystem::perms::owner_read,
                               std::filesystem::perm_options::replace);
  Quiet quiet;
  const retrieval::ExportResult r = retrieval::WriteExport(s(), Options({}), quiet);
  // Permissions are restored before anything is checked, so neither a skip nor a failure leaves a
  // read-only file for the cleanup.
  std::filesystem::permissions(ts_.root / "d" / "OUT.CSV", std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
  // Some users, such as root, may write despite the read-only mode; the refusal cannot be observed
  // then.
  if (Contents("OUT.CSV") != "old") GTEST_SKIP() << "the file system lets this user write anyway";
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(shell().operations, std::vector<int>{37});
}

// --- the dialog ---------------------------------------------------------------------------

TEST_F(ExportTest, DialogWithDefaultsWritesTheDatabasesCsv) {
  AddTheRecords();
  Keys({"E"});
  const retrieval::ExportOutcome out = retrieval::RunExport(s());
  EXPECT_TRUE(out.ran);
  EXPECT_FALSE(out.redraw_whole);
  EXPECT_EQ(out.result.written, 2);
  EXPECT_EQ(Contents("TEST.CSV").substr(0, 8), "\"a \"b\"\",");
}

TEST_F(ExportTest, DialogKeysChooseFieldsAndLineBreaks) {
  AddTheRecords();
  // Key (the first stop), Topic three stops on, "each Record" six further.
  Keys({"Enter", "Tab", "Tab", "Tab", "Enter", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Enter",
        "E"});
  EXPECT_TRUE(retrieval::RunExport(s()).ran);
  // Choosing single fields takes the place of "ALL", so just the key and the topic appear.
  EXPECT_EQ(Contents("TEST.CSV"), "\"a \"b\"\",\"T\x01\xe9\"\r\n\"c,d\",\"T2\"\r\n");
  // Shift-Tab from Key reaches "Include Field Names?"; Key on and off again gives back "ALL".
  // The file is there now: the second "E" answers the question.
  Keys({"Shift-Tab", "Enter", "Down", "Enter", "Enter", "E", "E"});
  EXPECT_TRUE(retrieval::RunExport(s()).ran);
  EXPECT_EQ(Contents("TEST.CSV").substr(0, 7), "\"KEY\",\"");
  // The names line runs straight into the first record because no line break option is on. The
  // "each Record" chosen in the first run is therefore not carried into the second.
  EXPECT_NE(Contents("TEST.CSV").find("\"PARAMETERS\"\"a \"b\"\""), std::string::npos);
}

TEST_F(ExportTest, DialogEditsDelimiterAndFileName) {
  AddTheRecords();
  std::vector<std::string> keys{"Enter"};  // Key only
  // Nine stops lead from Key to "each Record": three to Topic and six more.
  for (int i = 0; i < 9; ++i) keys.push_back("Tab");
  keys.insert(keys.end(), {"Enter", "Tab", "Tab", "Tab"});  // "each Record", on to Delimiter
  keys.insert(keys.end(), {"Backspace", "Enter"});          // empty: no enclosing character
  // Eight presses clear TEST.CSV. The later groups of three and four likewise remove "prn" and
  // "x:\y", since a refused name stays in the field for editing.
  for (int i = 0; i < 8; ++i) keys.push_back("Backspace");  // the field starts at its end
  keys.insert(keys.end(), {"'prn", "Enter"});               // a device: beeps, edited again
  keys.insert(keys.end(), {"Backspace", "Backspace", "Backspace", "'x:\\y", "Enter"});  // a path
  keys.insert(keys.end(),
              {"Backspace", "Backspace", "Backspace", "Backspace", "'out.txt", "Enter", "E"});
  Keys(keys);
  EXPECT_TRUE(retrieval::RunExport(s()).ran);
  // One beep for each refused name; accepting out.txt adds none.
  EXPECT_EQ(device_.beeps, 2);
  EXPECT_EQ(Contents("OUT.TXT"), "a \"b\"\r\nc,d\r\n");
  EXPECT_FALSE(Exists("TEST.CSV"));
}

TEST_F(ExportTest, DialogEscPutsThePreviousNameBack) {
  AddTheRecords();
  std::vector<std::string> keys;
  // To "Export to", where TEST.CSV becomes TEST.qdd, the Database's DataFile: refused.
  for (int i = 0; i < 13; ++i) keys.push_back("Tab");
  // Esc ends only the editing of the name. The dialog stays open, so the "E" that follows still
  // exports, to the restored TEST.CSV.
  keys.insert(keys.end(),
              {"Backspace", "Backspace", "Backspace", "Backspace", "'.qdd", "Enter", "Esc", "E"});
  Keys(keys);
  EXPECT_TRUE(retrieval::RunExport(s()).ran);
  EXPECT_EQ(device_.beeps, 1);
  EXPECT_TRUE(Exists("TEST.CSV"));
}

TEST_F(ExportTest, DialogAsksBeforeOverwriting) {
  AddTheRecords();
  {
    std::ofstream old(ts_.root / "d" / "TEST.CSV", std::ios::binary);
    old << "old";
  }
  // "E" finds the file already there and brings up the question with a beep; "C" then gives up the
  // export and leaves the old bytes in place.
  Keys({"E", "C"});
  EXPECT_FALSE(retrieval::RunExport(s()).ran);
  EXPECT_EQ(Contents("TEST.CSV"), "old");
  EXPECT_EQ(device_.beeps, 1);
  Keys({"E", "E"});
  EXPECT_TRUE(retrieval::RunExport(s()).ran);
  EXPECT_NE(Contents("TEST.CSV"), "old");
}

TEST_F(ExportTest, DialogCancelWritesNothing) {
  AddTheRecords();
  for (const char* cancel : {"C", "Esc"}) {
    // An option is changed first, so both ways out are tried on a dialog that has something to
    // discard.
    Keys({"Enter", cancel});
    EXPECT_FALSE(retrieval::RunExport(s()).ran);
  }
  EXPECT_FALSE(Exists("TEST.CSV"));
}

TEST_F(ExportTest, DialogClicksToggleBoxesButNotAll) {
  AddTheRecords();
  // The Export button is taken from the layout, so its click follows the button if it moves; the
  // box positions are fixed numbers.
  const auto& b = s().tk().layout.dialogs.export_;
  // "ALL" (row 160) is not for clicking; Topic (row 216) and "each Record" (250, 160) are.
  Keys({test_support::ClickToken(84, 164), test_support::ClickToken(84, 220),
        test_support::ClickToken(254, 164),
        test_support::ClickToken(b.export_.x1 + 5, b.export_.y1 + 5)});
  EXPECT_TRUE(retrieval::RunExport(s()).ran);
  EXPECT_EQ(Contents("TEST.CSV"), "\"T\x01\xe9\"\r\n\"T2\"\r\n");
}

#if QUILLDEX_FAULT_LAYER
TEST_F(ExportTest, DialogFailureAsksForTheWholeScreen) {
  AddTheRecords();
  auto faults = std::make_shared<dos::FaultDrive>(s().dos.DriveOn('D'));
  s().dos.Mount('D', faults);
  faults->FailNth(dos::IoOp::Create, 1, dos::kAccessDenied, ".CSV");
  Keys({"E"});
  const retrieval::ExportOutcome out = retrieval::RunExport(s());
  // The report of the failure has been drawn over the screen, so the caller is told to redraw all
  // of it; after a successful export this stays false.
  EXPECT_TRUE(out.redraw_whole);
  EXPECT_EQ(shell().operations, std::vector<int>{37});
}
#endif

}  // namespace
