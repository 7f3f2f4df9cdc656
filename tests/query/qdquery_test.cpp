// qdquery run in-process over a small Database: the questions as a table, the formats, the
// import with its refusals, and the round trip of an export through an import.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#if QUILLDEX_FAULT_LAYER
#include "platform/dos/fault_drive.h"
#endif
#include "query/run_query.h"
#include "retrieval/get_panel.h"
#include "retrieval/search_panel.h"
#include "session/joins.h"
#include "store/chains.h"
#include "store/check.h"
#include "store/journal.h"
#if QUILLDEX_FAULT_LAYER
#include "tests/support/fault_sweep.h"
#endif
#include "tests/support/lookup_fields.h"
#include "tests/support/queued_keys.h"
#include "tests/support/session_fixture.h"
#include "tests/support/temp_files.h"

namespace {

namespace fs = std::filesystem;

// One row of the table below. Zero means a date part that is not given: 25, 12, 0 is exported as
// 0000-12-25, and three zeros as no date at all. The texts are bytes of the PC character set, as
// stored, so an e acute is \x82 here and not UTF-8.
struct Fixture {
  std::string topic, key;
  int day = 0, month = 0, year = 0;
  std::string supp1 = {}, note1 = {};
};

// Twelve records (RecordNumbers 1 to 12 in this order), the fifth deleted, 3 and 7 joined.
// The clock (QUILLDEX_CLOCK is not set here) is not used: no question below depends on today.
const std::vector<Fixture> kRecords = {
    {"Telephone", "Smith, Ann", 1, 3, 1996, "0171 222", "Works at the bank"},
    {"TELEX", "Smithers & Co.", 15, 3, 1996, "", "Invoice paid"},
    {"Birthday", "Ann's birthday", 25, 12, 0, "", "Cake (chocolate)"},
    {"Tax", "VAT return", 31, 1, 1997, "", "Invoice 1996"},
    {"Gone", "Deleted one", 2, 2, 1996},
    {"Telephone", "Jones, Bob", 0, 0, 0, "0161 333", ""},
    {"Birthday", "Bob's birthday", 25, 12, 1995, "", ""},
    {"Notes", "London trip", 10, 6, 1996, "", "Londoner's guide; maps"},
    {"Notes", "Paris trip", 10, 6, 1997, "", ""},
    {"Tax", "Tax year 1995", 0, 0, 1995, "", "paid"},
    {"Misc", "Caf\x82 au lait", 1, 1, 1996, "", ""},
    {"Misc", "smith-like", 2, 1, 1996, "", ""},
};

// Each test gets its own Database, filled through the store and then closed, so that a run of
// qdquery opens it by name as a separate program would. A test that needs the session itself
// reopens the Database first and closes it again at the end or before an import.
class QdQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session::Session& s = *ts_.session;
    for (const Fixture& f : kRecords) {
      store::Record r = store::BlankRecord();
      r.data.topic.Set(f.topic);
      r.index.key.Set(f.key);
      r.index.day = static_cast<uint8_t>(f.day);
      r.index.month = static_cast<uint8_t>(f.month);
      r.index.year = static_cast<int16_t>(f.year);
      r.data.supp1.Set(f.supp1);
      r.data.note_line1.Set(f.note1);
      ASSERT_TRUE(store::AddRecord(s.db, r, *s.list).has_value());
    }
    // JoinRecords counts records from 0, so 2 and 6 are RecordNumbers 3 and 7.
    ASSERT_EQ(session::JoinRecords(s.db, 2, 6), session::JoinResult::kJoined);
    // DeleteRecord takes the list's current entry. Positions count from 1 and the list holds the
    // records in the order they were added, so this is "Gone".
    s.list->current = 5;
    ASSERT_TRUE(store::DeleteRecord(s.db, *s.list));
    // An import is refused while a session has the Database open, so it must be closed before the
    // tests run any.
    ASSERT_TRUE(store::CloseDatabase(s.db));
  }
  query::QueryRun Q(std::vector<std::string> args) {
    args.insert(args.begin(), "D:\\TEST");
    return query::RunQdQuery(*ts_.machine, args);
  }
  // The record numbers a question finds, in their order.
  std::vector<int> Found(std::vector<std::string> args) {
    // The options go at the end, where they also close an open list of --search words. With a
    // single column, each line after the header is just a RecordNumber that stoi can read.
    args.insert(args.end(), {"--format", "tsv", "--fields", "record"});
    const query::QueryRun run = Q(args);
    // Finding nothing is a valid answer here and gives an empty vector, whether or not a header
    // was written. A failed run would give one too, so it is reported separately.
    EXPECT_NE(run.exit_code, query::kFailed) << run.err;
    std::vector<int> records;
    std::istringstream lines(run.out);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) records.push_back(std::stoi(line));
    return records;
  }
  // The three files are joined in a fixed order, and the fault sweep cuts the string apart again
  // by offset, so the order must not change on its own. The journal, TEST.QDJ, is not part of it.
  std::string Files() const {
    std::string bytes;
    for (const char* ext : {"TEST.QDL", "TEST.QDI", "TEST.QDD"}) {
      bytes += test_support::ReadFile(ts_.root / "d" / ext);
    }
    return bytes;
  }
  // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
  // before a run opens it.
  void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(ts_.root / "d" / name, std::ios::binary) << bytes;
  }

  test_support::TempSession ts_{"quilldex_qdquery"};
};

struct QueryCase {
  std::vector<std::string> args;
  std::vector<int> records;
};

// --key and --topic match the beginning of the field in either case: "tel" finds Telephone, TELEX
// and Telephone, records 1, 2 and 6, and "smith" finds 1, 2 and 12, while "SMITH," with its comma
// leaves only 1. A range includes whole dates between its ends: 1 and 15 March and 1 and 2 January
// 1996 fall in it. The deleted record, dated 2 February 1996, would too, but must not appear.
TEST_F(QdQueryTest, QuestionsFindWhatThePanelsFind) {
  // Several --search words are alternatives: "paid" or "tax" finds 2 by its note, 4 by its Topic
  // and 10 by both. --unmatched gives the live records that the search leaves out, so eleven less
  // 2 and 10. Further options narrow what the earlier ones found: "birthday" finds 3 and 7, and
  // --key bob leaves 7. Expected numbers are compared in order, not as a set.
  const std::vector<QueryCase> cases = {
      {{}, {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12}},  // --all is the default
      {{"--key", "smith"}, {1, 2, 12}},
      {{"--key", "SMITH,"}, {1}},
      {{"--topic", "tel"}, {1, 2, 6}},
      {{"--topic", "telex"}, {2}},
      {{"--date", "25/12/1995"}, {7}},
      {{"--date", "25/12/*"}, {3, 7}},
      {{"--date", "25/12"}, {3}},  // no year asked: the records of that day without one
      {{"--date", "*/03/1996"}, {1, 2}},
      {{"--date", "12/25/1995", "--us"}, {7}},
      {{"--range", "19960101-19960331"}, {1, 2, 11, 12}},
      {{"--range", "19960331-19960101"}, {1, 2, 11, 12}},  // swapped ends
      {{"--records", "3-6"}, {3, 4, 6}},                   // the deleted fifth left out
      {{"--records", "9"}, {9}},
      {{"--search", "lond"}, {8}},
      {{"--search", "paid", "tax"}, {2, 4, 10}},
      {{"--search", "invoice", "--in", "key"}, {}},
      {{"--search", "smith", "--in", "key"}, {1, 2, 12}},
      {{"--search", "0171", "--in", "supp"}, {1}},
      {{"--search", "chocolate", "--in", "notes"}, {3}},
      {{"--search", "paid", "--unmatched", "--in", "notes"}, {1, 3, 4, 6, 7, 8, 9, 11, 12}},
      // Narrowing, in the order given.
      {{"--topic", "notes", "--date", "10/06/1996"}, {8}},
      {{"--search", "birthday", "--key", "bob"}, {7}},
      {{"--records", "1-12", "--search", "smith", "--in", "key"}, {1, 2, 12}},
      {{"--key", "nobody"}, {}},
  };
  for (const QueryCase& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    EXPECT_EQ(Found(c.args), c.records);
  }
}

// The same questions asked in the Get and Search panels, keys in, give the same lists.
TEST_F(QdQueryTest, TheShellAndThePanelsGiveTheSameList) {
  session::Session& s = *ts_.session;
  test_support::BeepCountingDevice device;
  test_support::MakeTestToolkit(s, device);
  // SetUp closed the Database, and the panels work on the open session. The questions asked
  // through Found below run while it is open, which reading allows.
  ASSERT_TRUE(store::ReopenDatabase(s.db));
  const std::vector<std::string> to_entire = {"Down", "Down", "Down", "Down", "Down", "Enter"};
  struct Case {
    std::vector<std::string> keys;
    bool search;
    std::vector<std::string> args;
  };
  std::vector<Case> cases = {
      {{"'K", "'smith", "Enter"}, false, {"--key", "smith"}},
      {{"'T", "'tel", "Enter"}, false, {"--topic", "tel"}},
      {{"'A"}, false, {"--all"}},
      {{"W", "'smith", "F2", "S"}, true, {"--search", "smith", "--in", "key"}},
      {{}, true, {"--search", "lond", "paid"}},
  };
  // The last case gets its keys here, first the moves through the panel and then the two words
  // with Tab between them. cases.back() ties this to the table's order: a case added after it
  // would receive these keys instead.
  cases.back().keys = to_entire;
  for (const char* key : {"W", "'lond", "Tab", "'paid", "F2", "S"})
    cases.back().keys.push_back(key);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    test_support::QueueKeys(device, c.keys);
    const session::GetOutcome out = c.search ? retrieval::RunSearch(s) : retrieval::RunGet(s);
    ASSERT_TRUE(out.found);
    std::vector<int> panel;
    for (int position = 1; position <= s.list->count; ++position) {
      // Entries count records from 0 and RecordNumbers from 1.
      panel.push_back(s.list->Entry(position) + 1);
    }
    EXPECT_EQ(Found(c.args), panel);
  }
  store::CloseDatabase(s.db);
}

// As with grep, finding nothing has an exit code of its own, apart from failure. The text format
// then writes nothing, but json still writes an empty array, so that the output remains a valid
// document. --help and --version are run without Q because they need no Database name.
TEST_F(QdQueryTest, ExitCodesFollowGrep) {
  EXPECT_EQ(Q({"--key", "smith"}).exit_code, query::kFound);
  EXPECT_EQ(Q({"--key", "zzz"}).exit_code, query::kNothingFound);
  EXPECT_EQ(Q({"--key", "zzz"}).out, "");
  EXPECT_EQ(Q({"--key", "zzz", "--format", "json"}).out, "[]\n");
  const query::QueryRun help = query::RunQdQuery(*ts_.machine, {"--help"});
  EXPECT_EQ(help.exit_code, query::kFound);
  EXPECT_NE(help.out.find("--search"), std::string::npos);
  EXPECT_EQ(query::RunQdQuery(*ts_.machine, {"--version"}).out, "qdquery 1.02\n");
}

TEST_F(QdQueryTest, BadQuestionsAndNamesAreRefusedWithOneLine) {
  // A name that exists on the drive but is a directory, for the D:\ADIR case below.
  fs::create_directories(ts_.root / "d" / "ADIR");
  // Each row is a full argument list, since the last three vary the Database name itself. Records
  // given as 7-3 are refused, unlike a date range with swapped ends, which is accepted. 31/02 is a
  // day no year has, and 00/05 names a month without a day.
  const std::vector<std::vector<std::string>> cases = {
      {"D:\\TEST", "--colour"},
      {"D:\\TEST", "--key"},
      {"D:\\TEST", "--records", "7-3"},
      {"D:\\TEST", "--records", "abc"},
      {"D:\\TEST", "--records", "0"},
      {"D:\\TEST", "--date", "31/02"},
      {"D:\\TEST", "--date", "00/05"},
      {"D:\\TEST", "--range", "1996-1997"},
      {"D:\\TEST", "--search", "a", "b", "c", "d", "e", "f", "g", "h", "i"},
      {"D:\\TEST", "--in", "everywhere", "--search", "x"},
      {"D:\\TEST", "--format", "xml"},
      {"D:\\TEST", "--fields", "key,colour"},
      {"D:\\TEST", "--raw", "--format", "json"},
      {"D:\\ADIR"},
      {"D:\\PRN"},
      {"D:\\NOSUCH"},
  };
  const std::string before = Files();
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(args.back());
    const query::QueryRun run = query::RunQdQuery(*ts_.machine, args);
    EXPECT_EQ(run.exit_code, query::kFailed);
    EXPECT_TRUE(run.err.starts_with("qdquery: ")) << run.err;
    // The message carries no line break, not even at its end.
    EXPECT_EQ(run.err.find('\n'), std::string::npos) << run.err;
  }
  EXPECT_EQ(Files(), before);
}

// In csv, lines end in CR LF and a field is quoted only where it needs it: the comma in "Smith,
// Ann" brings quotes, while "Smithers & Co." has none. A missing year is written 0000, and a
// record without a date has an empty csv field but null in JSON. Joins list the RecordNumbers at
// the other end, so record 3 shows 7.
TEST_F(QdQueryTest, FormatsWriteFieldsAsAsked) {
  EXPECT_EQ(Q({"--records", "3", "--format", "csv", "--fields", "record,key,date,joins"}).out,
            "record,key,date,joins\r\n3,Ann's birthday,0000-12-25,7\r\n");
  EXPECT_EQ(Q({"--records", "2", "--format", "csv", "--fields", "key,note1"}).out,
            "key,note1\r\nSmithers & Co.,Invoice paid\r\n");
  EXPECT_EQ(Q({"--records", "1", "--format", "csv", "--fields", "key"}).out,
            "key\r\n\"Smith, Ann\"\r\n");
  EXPECT_EQ(Q({"--records", "6", "--format", "jsonl", "--fields", "record,date,key,joins"}).out,
            "{\"record\":6,\"date\":null,\"key\":\"Jones, Bob\",\"joins\":[]}\n");
  // The PC character set becomes UTF-8, or stays as stored with --raw.
  EXPECT_EQ(Q({"--records", "11", "--format", "tsv", "--fields", "key"}).out,
            "key\nCaf\xC3\xA9 au lait\n");
  EXPECT_EQ(Q({"--records", "11", "--format", "tsv", "--fields", "key", "--raw"}).out,
            "key\nCaf\x82 au lait\n");
  // Aligned text columns: the record number right-aligned, the last column not padded.
  EXPECT_EQ(Q({"--records", "9-10"}).out,
            " 9  1997-06-10  Paris trip     Notes\n10  1995-00-00  Tax year 1995  Tax\n");
}

// Exports, imports into a new Database, exports that one and compares the two texts. The fields
// leave out record and joins, because the copy numbers its records afresh: with the deleted fifth
// gone, the old record 6 becomes the fifth.
TEST_F(QdQueryTest, ExportedRecordsComeBackByteForByteThroughAnImport) {
  for (const std::string format : {"csv", "jsonl"}) {
    SCOPED_TRACE(format);
    const std::string fields =
        "key,topic,date,supp1,supp2,supp3,note1,note2,note3,note4,program,"
        "parameters";
    const query::QueryRun exported = Q({"--format", format, "--fields", fields});
    ASSERT_EQ(exported.exit_code, query::kFound) << exported.err;
    Put("OUT." + format, exported.out);
    // A target for each format, so that the second import does not add to the first one's records.
    // An import makes a Database that is not there yet, while a question about a missing one
    // fails.
    const std::string target = format == "csv" ? "D:\\COPYC" : "D:\\COPYJ";
    const query::QueryRun imported =
        query::RunQdQuery(*ts_.machine, {target, "--import", "D:\\OUT." + format});
    ASSERT_EQ(imported.exit_code, query::kFound) << imported.err;
    EXPECT_EQ(imported.out, "11 records imported\n");
    const query::QueryRun again =
        query::RunQdQuery(*ts_.machine, {target, "--format", format, "--fields", fields});
    EXPECT_EQ(again.out, exported.out);
    // Equal exports show only that the fields agree; this looks at the structure of the stored
    // files as well.
    const store::DatabaseCheck check = store::CheckDatabase(*ts_.machine, target);
    EXPECT_TRUE(check.readable && check.report.sound());
  }
}

TEST_F(QdQueryTest, AFailedImportKeepsNothing) {
  const std::string header = "key,topic,date\n";
  struct Case {
    std::string name, text, message;
  };
  const std::vector<Case> cases = {
      {"no header", "", "line 1, column 1: no header line"},
      {"unknown field", "key,colour\nx,y\n", "line 1, column 5: unknown field name \"colour\""},
      {"too long", header + "ok,ok,\n" + std::string(49, 'k') + ",t,\n",
       "line 3, column 1: longer than the 48 characters of key"},
      {"bad date", header + "a,b,1996-02-30\n", "line 2, column 5: a date is YYYY-MM-DD"},
      {"half a date", header + "a,b,1996-00-05\n", "line 2, column 5: a date"},
      {"no PC character", header + "\xE2\x82\xAC,b,\n", "line 2, column 1: not UTF-8, or"},
      {"invalid UTF-8", header + "\xC3(,b,\n", "line 2, column 1: not UTF-8"},
      {"line break", header + "\"two\nlines\",b,\n", "line 2, column 1: a line break"},
      {"unclosed quote", header + "\"open,b,\n", "line 2, column 1: a quoted field is not closed"},
      {"short row", header + "a,b\n", "line 2, column 1: not as many fields"},
      {"10 MB in one field", header + "a," + std::string(10 << 20, 't') + ",\n",
       "line 2, column 3: longer than the 20 characters of topic"},
  };
  const std::string before = Files();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put("IN.CSV", c.text);
    const query::QueryRun run = Q({"--import", "D:\\IN.CSV"});
    EXPECT_EQ(run.exit_code, query::kFailed);
    // Some of the expected texts are only the beginning of the message, hence a search and not a
    // comparison.
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(Files(), before);
  }
  // The same long Key goes in cut with --truncate; a BOM and CR LF line ends are read.
  Put("IN.CSV", "\xEF\xBB\xBFkey,topic,date\r\n" + std::string(60, 'k') + ",t,1996-02-29\r\n");
  // Left in place, the BOM would become part of the first field name, and "key" would be unknown.
  // The 60 characters are cut to 48. 29 February is accepted because 1996 is a leap year, while
  // the 30th was refused above.
  const query::QueryRun cut = Q({"--import", "D:\\IN.CSV", "--truncate"});
  EXPECT_EQ(cut.exit_code, query::kFound) << cut.err;
  // No other Key begins with "kkk", so this finds the imported record alone.
  EXPECT_EQ(Q({"--key", "kkk", "--format", "tsv", "--fields", "key,date"}).out,
            "key\tdate\n" + std::string(48, 'k') + "\t1996-02-29\n");
}

// A JSON line the parser takes apart but whose number fits no type is refused like any bad line,
// not thrown out of the program.
TEST_F(QdQueryTest, AJsonNumberOutOfRangeIsRefused) {
  const std::string before = Files();
  // 7e7777 is correct JSON, but the largest double is about 1.8e308, so it is the conversion that
  // fails and not the syntax.
  Put("IN.JSONL", "{\"key\":\"a\",\"record\":7e7777}\n");
  const query::QueryRun run = Q({"--import", "D:\\IN.JSONL"});
  EXPECT_EQ(run.exit_code, query::kFailed);
  EXPECT_NE(run.err.find("line 1, column 1: a number out of range"), std::string::npos) << run.err;
  EXPECT_EQ(Files(), before);
}

// A Database of 32,000 records takes no more: the import stops before anything is stored.
TEST_F(QdQueryTest, AFullDatabaseTakesNoImport) {
  session::Session& s = *ts_.session;
  ASSERT_TRUE(store::ReopenDatabase(s.db));
  store::Record r = store::BlankRecord();
  r.index.key.Set("filler");
  s.list->Clear();
  {
    // One group: appended records need no before-images, so the journal is put on the disk
    // once rather than per add.
    store::AtomicGroup group(s.db);
    while (s.db.slot_count < 32000) ASSERT_TRUE(store::AddRecord(s.db, r, *s.list).has_value());
  }
  // The group has ended with its block, before the close. The Database must be closed here, or the
  // import would be refused as in use and never get as far as finding it full.
  ASSERT_TRUE(store::CloseDatabase(s.db));
  const std::string before = Files();
  Put("IN.CSV", "key\none\n");
  const query::QueryRun run = Q({"--import", "D:\\IN.CSV"});
  EXPECT_EQ(run.exit_code, query::kFailed);
  EXPECT_NE(run.err.find("line 2, column 1: the Database is full"), std::string::npos) << run.err;
  EXPECT_EQ(Files(), before);
}

// What the formats write is read back by an independent reader: Python's csv and json modules.
TEST_F(QdQueryTest, CsvAndJsonAreReadBackByPython) {
  // Anything but 0 means that python3 did not start or a module did not load. The test is then
  // skipped rather than failed, as that says nothing about the formats.
  if (std::system("python3 -c 'import csv, json' 2>/dev/null") != 0) {
    GTEST_SKIP() << "python3 with its csv and json modules is not installed";
  }
  const fs::path dir = ts_.root / "d";
  for (const std::string format : {"csv", "json", "jsonl"}) {
    // No --fields is given, so this covers the fields each format writes by default.
    std::ofstream(dir / ("all." + format), std::ios::binary) << Q({"--format", format}).out;
  }
  // csv gives text only, so the script converts before comparing: record to a number, an empty
  // date to None, and the JSON joins to numbers with spaces between. Rows are counted from 0 over
  // the eleven live records, so array[2] is record 3, but after the gap left by the fifth array[4]
  // is record 6 and array[9] is record 11.
  std::ofstream(dir / "check.py") << R"(import csv, json, sys
rows = list(csv.DictReader(open(sys.argv[1] + "/all.csv", newline="", encoding="utf-8")))
array = json.load(open(sys.argv[1] + "/all.json", encoding="utf-8"))
lines = [json.loads(l) for l in open(sys.argv[1] + "/all.jsonl", encoding="utf-8")]
assert len(rows) == len(array) == len(lines) == 11, (len(rows), len(array), len(lines))
assert array == lines
for row, obj in zip(rows, array):
    assert int(row["record"]) == obj["record"]
    assert (row["date"] or None) == obj["date"]
    assert row["joins"] == " ".join(str(n) for n in obj["joins"])
    for name in ("key", "topic", "supp1", "note1", "program", "parameters"):
        assert row[name] == obj[name], (name, row[name], obj[name])
assert array[0]["key"] == "Smith, Ann" and array[2]["joins"] == [7]
assert array[9]["key"] == "Caf\u00e9 au lait" and array[4]["date"] is None
print("ok")
)";
  const std::string command =
      "python3 '" + (dir / "check.py").string() + "' '" + dir.string() + "'";
  // An assertion that fails in the script ends Python with a non-zero status, which is all that is
  // seen here.
  EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST_F(QdQueryTest, AnImportIsRefusedWhileAnotherProgramHasTheDatabase) {
  // The session plays the other program. It runs in the same process, yet its claim on the
  // Database must stop the import all the same.
  session::Session& s = *ts_.session;
  ASSERT_TRUE(store::ReopenDatabase(s.db));  // this test's session claims it again
  Put("IN.CSV", "key\nx\n");
  const query::QueryRun run = Q({"--import", "D:\\IN.CSV"});
  EXPECT_EQ(run.exit_code, query::kFailed);
  EXPECT_NE(run.err.find("in use"), std::string::npos) << run.err;
  // A question still reads it.
  EXPECT_EQ(Found({"--key", "smith,"}), std::vector<int>{1});
  store::CloseDatabase(s.db);
}

#if QUILLDEX_FAULT_LAYER
// Every fault of the sweep (tests/support/fault_sweep.h) at every n of an import of three
// records: a run the fault reached fails with the store's report (its operation number) or
// the file's, or imports every record; what the files then hold is counted, and once the next
// start has rolled the journal back they are the old or the new Database.
TEST_F(QdQueryTest, EveryFaultInAnImportFailsWithTheReport) {
  Put("IN.CSV", "key,topic,date\nk1,t1,1996-02-01\nk2,t2,\nk3,t3,1996-03-01\n");
  // These two states are what every trial is measured against: the files as SetUp left them, and
  // as an import without faults leaves them.
  const std::string before = Files();
  ASSERT_EQ(Q({"--import", "D:\\IN.CSV"}).exit_code, query::kFound);
  const std::string after = Files();
  // Cuts the string from Files() back into its files: 2048 bytes, then 12 entries of 58 bytes, 696
  // in all, then the rest from 2744. The deleted record keeps its entry and counts among the 12. A
  // change to kRecords or to the order in Files() has to be followed here. The journal is removed
  // first, so that one left by the previous trial is not applied to the restored files.
  const auto put_back = [&] {
    std::filesystem::remove(ts_.root / "d" / "TEST.QDJ");
    test_support::WriteFile(ts_.root / "d" / "TEST.QDL", before.substr(0, 2048));
    test_support::WriteFile(ts_.root / "d" / "TEST.QDI", before.substr(2048, 12 * 58));
    test_support::WriteFile(ts_.root / "d" / "TEST.QDD", before.substr(2048 + 12 * 58));
  };
  put_back();
  ASSERT_EQ(Files(), before);
  for (const test_support::Fault fault : test_support::kEveryFault) {
    int trials = 0, failed = 0, olds = 0, news = 0, part_written = 0;
    int next_olds = 0, next_news = 0;
    // The number of operations in an import is not known beforehand, so n grows until a run ends
    // without reaching its fault. The limit of 500 stops a sweep that would never get there.
    for (int n = 1;; ++n) {
      ASSERT_LT(n, 500);
      put_back();
      // A new wrapper around D:'s own drive for each trial, so no state of an earlier fault is
      // carried over. The inner drive is mounted again straight after the run, before the next
      // trial wraps it, and the rollback below works without faults.
      auto faults = std::make_shared<dos::FaultDrive>(ts_.machine->DriveOn('D'));
      ts_.machine->Mount('D', faults);
      const test_support::FaultAt at(*faults, fault, n);
      const query::QueryRun run = Q({"--import", "D:\\IN.CSV"});
      ts_.machine->Mount('D', faults->inner());
      // The import had fewer than n operations, so this was a run without a fault. It is left out
      // of the counts, and the sweep goes on to the next kind.
      if (!at.fired()) break;
      SCOPED_TRACE(std::string(test_support::FaultName(fault)) + " at " +
                   testing::PrintToString(n));
      ++trials;
      const std::string now = Files();
      if (run.exit_code == query::kFound) {
        EXPECT_EQ(now, after) << "an import said done that is not";
      } else {
        ++failed;
        EXPECT_EQ(run.exit_code, query::kFailed);
        const bool store_report = run.err.find("(operation ") != std::string::npos;
        const bool file_report = run.err.find("cannot read D:\\IN.CSV") != std::string::npos;
        // An unreadable LookupFile is a damaged Database.
        const bool damaged = run.err == "qdquery: the Database is damaged";
        EXPECT_TRUE(store_report || file_report || damaged) << run.err;
      }
      // A failed run may leave any of the three states: a fault after the last write can find the
      // new Database already complete, and one in the middle leaves files that are neither. Only a
      // run that reports success must not leave them part written.
      if (now == before) {
        ++olds;
      } else if (now == after) {
        ++news;
      } else {
        ++part_written;
        EXPECT_NE(run.exit_code, query::kFound);
      }
      // The next start: the leftover journal rolled back before anything is read.
      EXPECT_NE(store::RollBackJournal(*ts_.machine, "D:\\TEST"), store::Rollback::kFailed);
      // The program ended at its report, leaving its claim's InUse in the LookupFile.
      using test_support::WithoutInUse;
      // The claim of the ended run is still in the files, and would make them differ from both
      // states although the records agree. It is taken out on both sides of the comparison.
      const std::string next = WithoutInUse(Files());
      if (next == WithoutInUse(before)) {
        ++next_olds;
      } else if (next == WithoutInUse(after)) {
        ++next_news;
      } else {
        ADD_FAILURE() << "after the next start's rollback, neither the old nor the new Database";
      }
    }
    // The counts are for the reader of the test's output; nothing is asserted about them.
    std::printf(
        "qdquery import, %-28s trials %3d failed %3d old %3d new %3d part written %d; after the "
        "next start's rollback: old %3d new %3d\n",
        test_support::FaultName(fault), trials, failed, olds, news, part_written, next_olds,
        next_news);
  }
}
#endif

// Hostile names as the Database and as the import file: each run ends with its message,
// nothing the shell syntax would run is run, and no file anywhere is made or changed.
TEST_F(QdQueryTest, HostileNamesAreRefusedAndWriteNothing) {
  // Maps each path below the root to its contents, with directories included so that a newly made
  // one shows up as well. It covers the whole root and not just D:'s directory, because some of
  // the names climb out with "..".
  const auto everything = [&] {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(ts_.root)) {
      files[entry.path().string()] =
          entry.is_regular_file() ? test_support::ReadFile(entry.path()) : "(directory)";
    }
    return files;
  };
  const auto before = everything();
  // Shell syntax, paths that climb, DOS device names with and without a directory, wildcards,
  // UTF-8 where DOS bytes are expected, a very long name and an empty one.
  const std::vector<std::string> names = {"two words",
                                          "\"quoted\"",
                                          "$(touch PWNED)",
                                          "`touch PWNED`",
                                          "x;touch PWNED",
                                          "..",
                                          "..\\..\\OUTSIDE",
                                          "../../OUTSIDE",
                                          "CON",
                                          "PRN",
                                          "NUL",
                                          "AUX",
                                          "COM1",
                                          "LPT1",
                                          "D:\\NUL\\TEST",
                                          "Caf\xC3\xA9",
                                          std::string(255, 'n'),
                                          "",
                                          "*",
                                          "%PATH%"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const query::QueryRun as_database = query::RunQdQuery(*ts_.machine, {name, "--all"});
    EXPECT_NE(as_database.exit_code, query::kFound) << as_database.out;
    EXPECT_FALSE(as_database.err.empty());
    // Here the Database is the good one and only the import file has the odd name, so the failure
    // must come from that file.
    const query::QueryRun as_import = Q({"--import", name});
    EXPECT_EQ(as_import.exit_code, query::kFailed);
    EXPECT_FALSE(as_import.err.empty());
    // Compared as a plain condition, so that a failure does not print the contents of every file.
    EXPECT_TRUE(everything() == before);
  }
}

}  // namespace
