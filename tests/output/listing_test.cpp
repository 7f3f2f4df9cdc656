// Listings byte for byte: FULL and ITEM, compact and spaced, with and without a margin, the
// page breaks, a key during a long listing and the failures of the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "output/listing_text.h"
#include "output/listing_writer.h"
#if QUILLDEX_FAULT_LAYER
#include "platform/dos/fault_drive.h"
#endif
#include "tests/output/listing_fixture.h"
#if QUILLDEX_FAULT_LAYER
#include "tests/support/fault_sweep.h"
#endif
#include "tests/support/numbered.h"
#include "ui/input.h"

namespace {

using listing_test::kLongKey;
using listing_test::Lines;
using listing_test::Pad;
using output::ListingEnd;
using output::ListingKind;
using output::ListingUse;

const std::string kRule(70, '_');
std::string RecordRule(const std::string& number) {
  return std::string(50, '_') + "[" + number + "]" + std::string(13, '_');
}

const std::vector<std::string> kLegend = {
    "",
    "LISTING FORMAT -",
    "",
    "*--Date--*            (1-10)",
    "*--Key----------------(1-48)-------------------*  *--Topic--(51-70)--*",
    "",
    "*--NoteLine1----------(1-62)---------------------------------*",
    "*--NoteLine2----------(1-62)---------------------------------*",
    "*--NoteLine3----------(1-62)---------------------------------*",
    "*--NoteLine4----------(1-62)---------------------------------*",
    "SEE:    *---*, *---*, *---*, *---*, *---*, *---*, *---*, *---* (Joins)",
    "*--Supp1--(1-20)---*     *--Supp2--(26-45)--*     *--Supp3--(51-70)--*",
    "PGM:   *--Program-------------------(8-47)----*",
    "ARG:  \"*--Parameters----------------(8-57)--------------*\"",
    "",
    kRule,
};

class ListingFileTest : public listing_test::ListingTest {
 protected:
  output::ListingResult Write(ListingKind kind, ListingUse use = ListingUse::kFile) {
    output::SilentProgress quiet;
    return output::WriteListing(s(), kind, use, quiet);
  }
};

TEST_F(ListingFileTest, FullCompactListingWithAMargin) {
  AddFixture();
  s().settings.ListingMargin = 4;
  s().settings.CompactListings = true;
  const output::ListingResult result = Write(ListingKind::kFull);
  EXPECT_EQ(result.end, ListingEnd::kDone);
  EXPECT_EQ(result.records, 3);
  EXPECT_TRUE(shell().operations.empty());
  const std::string expected = Lines(
      {
          "",
          "QuillDex Personal Database v1.02",
          "Database D:\\TEST",
          kRule,
          "",
          "This  FULL  listing of [ TEST ] created at 14:30 on 21-12-1995",
          "",
          "If Viewing use PgDn, PgUp, and arrow keys to navigate in file, and Esc",
          "If the listing disappears, try left arrow key, then PgUp and Home keys",
          kRule,
          "\f",
          // slot 0: every field
          "05/03/1995",
          Pad("Alpha key", 50) + "Letters",
          "",
          "First note",
          "Third note",
          "SEE:        3",
          Pad(Pad("S one", 25) + "S two", 50) + "S three",
          "CMD: EDITOR.EXE   -r",
          RecordRule("    1"),
          // slot 1 is deleted; slot 2 is blank: its rule alone
          RecordRule("    3"),
          // slot 3: a year alone, a 48-character Key, the program name cut after three
          "00/00/0005",
          kLongKey + "  Topic 3",
          "CMD: LONGNAME.TEX   ",
          RecordRule("    4"),
          "\f",
          "\x1a",
      },
      4);
  EXPECT_EQ(ReadHostFile("TEST.LST"), expected);
}

TEST_F(ListingFileTest, ItemSpacedPrintCopyWithoutAMargin) {
  AddFixture();
  s().settings.ListingMargin = 0;
  s().settings.CompactListings = false;
  // List order, a stale item naming the deleted slot, and marks that change nothing.
  s().list->Clear();
  for (int16_t slot : {3, 2, 1, 0}) s().list->Append(slot);
  s().marks->Toggle(1);
  const output::ListingResult result = Write(ListingKind::kItem, ListingUse::kPrint);
  EXPECT_EQ(result.end, ListingEnd::kDone);
  EXPECT_EQ(result.records, 4);
  std::vector<std::string> lines = {
      "",
      "QuillDex Personal Database v1.02",
      "Database D:\\TEST",
      kRule,
      "",
      "This  ITEM  listing of [ TEST ] created at 14:30 on 21-12-1995",
      kRule,
  };
  lines.insert(lines.end(), kLegend.begin(), kLegend.end());
  const std::vector<std::string> records = {
      "\f",
      // slot 3
      "00/00/0005",
      kLongKey + "  Topic 3",
      "",
      "",
      "",
      "",
      "",
      "",
      std::string(50, ' '),
      "PGM:   C:\\TOOLS\\LONGNAME.TEXT",
      "",
      RecordRule("    4"),
      // slot 2, blank: ten empty lines, the blank Supp line and the rule
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      std::string(50, ' '),
      "",
      "",
      RecordRule("    3"),
      // slot 1, deleted: the rule alone
      RecordRule("    2"),
      // slot 0
      "05/03/1995",
      Pad("Alpha key", 50) + "Letters",
      "",
      "First note",
      "",
      "Third note",
      "",
      "SEE:        3",
      Pad(Pad("S one", 25) + "S two", 50) + "S three",
      "PGM:   C:\\UTIL\\EDITOR.EXE",
      "ARG:  \"-r\"",
      RecordRule("    1"),
      "\f",
      "\x1a",
  };
  lines.insert(lines.end(), records.begin(), records.end());
  EXPECT_EQ(ReadHostFile("TEST.QD$"), Lines(lines, 0));
}

// Record blocks of one record each: the date forms and the compact program names.
TEST(ListingRecordTest, DatesAndProgramNames) {
  struct Case {
    const char* what;
    int day, month, year;
    config::DateOrder order;
    bool reversed;
    const char* date_line;
  };
  const Case cases[] = {
      {"a year of 5", 7, 8, 5, config::DateOrder::UK, false, "07/08/0005"},
      {"day and month 0 with a year", 0, 0, 1990, config::DateOrder::UK, false, "00/00/1990"},
      {"month first", 7, 8, 1990, config::DateOrder::US, false, "08/07/1990"},
      {"reversed to month first", 7, 8, 1990, config::DateOrder::US, true, "[US] 08/07/1990"},
      {"reversed to day first", 7, 8, 1990, config::DateOrder::UK, true, "[UK] 07/08/1990"},
  };
  for (const Case& c : cases) {
    output::ListingStyle style;
    style.margin = 0;
    style.compact = true;
    style.order = c.order;
    style.reversed = c.reversed;
    output::ListingText text(style);
    store::IndexEntry index;
    index.status = store::kStatusLive;
    index.day = static_cast<uint8_t>(c.day);
    index.month = static_cast<uint8_t>(c.month);
    index.year = static_cast<int16_t>(c.year);
    output::AppendRecord(text, 0, index, store::DataRecord{});
    EXPECT_EQ(text.bytes(), Lines({c.date_line, RecordRule("    1")}, 0)) << c.what;
  }
  EXPECT_EQ(output::CompactProgramName("C:\\UTIL\\EDITOR.EXE"), "EDITOR.EXE");
  EXPECT_EQ(output::CompactProgramName("EDIT.BATCH"), "EDIT.BAT");
  EXPECT_EQ(output::CompactProgramName("C:\\A\\LONGPROGRAMNAME"), "LONGPROGRAMN");
  EXPECT_EQ(output::CompactProgramName("X.Y.COMMAND"), "X.Y.C");
}

TEST(ListingTextTest, MarginsOver60AndTheLineCap) {
  config::Settings settings;
  settings.ListingMargin = 75;  // a value the settings file would not give, taken as 60
  const output::ListingStyle style = output::StyleFromSettings(settings);
  EXPECT_EQ(style.margin, 60);
  output::ListingText text(style);
  text.Line(std::string(300, 'x'));
  text.FormFeedLine();
  EXPECT_EQ(text.bytes(), std::string(60, ' ') + std::string(195, 'x') + "\r\n" +
                              std::string(60, ' ') + "\f\r\n");
  EXPECT_EQ(text.page_lines(), 0);
}

// Pages of the records' lines as the file breaks them, counted in record rules.
std::vector<int> RecordsPerPage(const std::string& bytes) {
  std::vector<int> pages;
  std::size_t at = bytes.find("\f\r\n");  // the header's
  for (;;) {
    const std::size_t next = bytes.find("\f\r\n", at + 1);
    if (next == std::string::npos) break;
    int rules = 0;
    for (std::size_t r = bytes.find("_[", at); r != std::string::npos && r < next;
         r = bytes.find("_[", r + 1)) {
      ++rules;
    }
    pages.push_back(rules);
    at = next;
  }
  return pages;
}

TEST_F(ListingFileTest, ItemListingOf120BreaksPagesAfterMoreThan50Lines) {
  // Compact records of a Key alone take two lines: 26 records make the first 52 lines of a
  // page, and the 27th starts the next.
  store::Record r = store::BlankRecord();
  r.index.key.Set("Key only");
  const int slot = Add(r);
  s().list->Clear();
  for (int i = 0; i < 120; ++i) s().list->Append(static_cast<int16_t>(slot));
  s().settings.ListingMargin = 2;
  EXPECT_EQ(Write(ListingKind::kItem).records, 120);
  const std::string bytes = ReadHostFile("TEST.LST");
  EXPECT_EQ(RecordsPerPage(bytes), (std::vector<int>{26, 26, 26, 26, 16}));
  // The breaks keep the margin, as every line does.
  EXPECT_EQ(bytes.find("\r\n\f\r\n"), std::string::npos);
  EXPECT_TRUE(bytes.ends_with("  \f\r\n  \x1a\r\n"));
}

TEST_F(ListingFileTest, AKeyDuringALongListingEndsItWithTheTrailer) {
  store::Record r = store::BlankRecord();
  for (int i = 0; i < 250; ++i) {
    r.index.key.Set(test_support::Numbered("R", i));
    Add(r);
  }
  device_.interrupt_at = 2;  // at the 200th record
  output::ListingResult result;
  {
    class ScreenProgress : public output::ListingProgress {
     public:
      explicit ScreenProgress(ui::Toolkit& tk) : tk_(tk) {}
      void ShowDone(int records) override { shown.push_back(records); }
      bool Interrupted() override {
        if (!ui::InputWaiting(tk_)) return false;
        ui::FlushInput(tk_);
        return true;
      }
      std::vector<int> shown;

     private:
      ui::Toolkit& tk_;
    } progress(s().tk());
    result = output::WriteListing(s(), ListingKind::kFull, ListingUse::kFile, progress);
    EXPECT_EQ(progress.shown, (std::vector<int>{100, 200}));
  }
  EXPECT_EQ(result.end, ListingEnd::kInterrupted);
  EXPECT_EQ(result.records, 200);
  EXPECT_FALSE(ui::KeyWaiting(s().tk()));  // the key was taken
  const std::string bytes = ReadHostFile("TEST.LST");
  EXPECT_NE(bytes.find("    R199\r\n"), std::string::npos);
  EXPECT_EQ(bytes.find("R200"), std::string::npos);
  EXPECT_TRUE(bytes.ends_with(RecordRule("  200") + "\r\n    \f\r\n    \x1a\r\n"));
}

#if QUILLDEX_FAULT_LAYER
// Every fault of the sweep (tests/support/fault_sweep.h) at every n of a FULL listing into
// its file and the Database's: a fault that made something fail is reported once and the
// listing ends failed, never with the trailer of a whole listing unless only the close
// failed. Each trial has a session of its own, since the store does nothing more with a
// Database after a failure it reported.
TEST_F(ListingFileTest, EveryFaultOfAListingIsReportedAndEndsItFailed) {
  for (const test_support::Fault fault : test_support::kEveryFault) {
    int trials = 0;
    for (int n = 1;; ++n) {
      ASSERT_LT(n, 500);
      TearDown();
      SetUp();
      AddFixture();
      auto faults = std::make_shared<dos::FaultDrive>(s().dos.DriveOn('D'));
      s().dos.Mount('D', faults);
      const test_support::FaultAt at(*faults, fault, n);
      shell().operations.clear();
      const ListingEnd end = Write(ListingKind::kFull, ListingUse::kFile).end;
      s().dos.Mount('D', faults->inner());
      if (!at.fired()) break;
      SCOPED_TRACE(std::string(test_support::FaultName(fault)) + " at " +
                   testing::PrintToString(n));
      ++trials;
      if (end != ListingEnd::kFailed) {
        EXPECT_TRUE(shell().operations.empty()) << "a reported failure the listing called done";
        continue;
      }
      EXPECT_EQ(shell().operations.size(), 1u) << testing::PrintToString(shell().operations);
      // Only a failed close may follow the whole listing.
      if (shell().operations != std::vector<int>{output::listing_op::kCloseList}) {
        EXPECT_FALSE(ReadHostFile("TEST.LST").ends_with("\x1a\r\n"));
      }
    }
    std::printf("listing, %-28s trials %3d\n", test_support::FaultName(fault), trials);
    EXPECT_GT(trials, 0);
  }
}

TEST_F(ListingFileTest, FileFailuresAreReportedWithTheirOperationNumbers) {
  AddFixture();
  struct Case {
    const char* what;
    dos::IoOp op;
    const char* suffix;
    ListingUse use;
    int reported;
  };
  const Case cases[] = {
      {"the listing cannot be created", dos::IoOp::Create, ".LST", ListingUse::kFile, 9},
      {"a write of the listing fails", dos::IoOp::Write, ".LST", ListingUse::kFile, 11},
      {"the print copy cannot be created", dos::IoOp::Create, ".QD$", ListingUse::kPrint, 49},
      {"a write of the print copy fails", dos::IoOp::Write, ".QD$", ListingUse::kPrint, 51},
  };
  for (const Case& c : cases) {
    auto faults = std::make_shared<dos::FaultDrive>(s().dos.DriveOn('D'));
    s().dos.Mount('D', faults);
    faults->FailNth(c.op, 1, c.op == dos::IoOp::Write ? dos::kDiskWrite : dos::kAccessDenied,
                    c.suffix);
    shell().operations.clear();
    EXPECT_EQ(Write(ListingKind::kFull, c.use).end, ListingEnd::kFailed) << c.what;
    EXPECT_EQ(shell().operations, std::vector<int>{c.reported}) << c.what;
    s().dos.Mount('D', faults->inner());
  }
  // Nothing half written was handed out as done: the failed write left no trailer behind.
  EXPECT_FALSE(ReadHostFile("TEST.LST").ends_with("\x1a\r\n"));
}
#endif

}  // namespace
