// What the editor reads from a settings file (the main program's reader, bad files included),
// the 44 lines it saves and their reading back, and saves that are refused or cut short.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "config/settings.h"
#if QUILLDEX_FAULT_LAYER
#include "platform/dos/fault_drive.h"
#endif
#include "settings_editor/settings_io.h"
#include "settings_editor/working_copy.h"
#include "tests/settings_editor/editor_fixture.h"
#if QUILLDEX_FAULT_LAYER
#include "tests/support/fault_sweep.h"
#include "tests/support/flush_count.h"
#endif

namespace qdini_test {
namespace {

using qdini::WorkingCopy;

// Checks the settings editor's reading and saving against real files in a temporary directory. The
// load tests write raw bytes, load them and compare the whole working copy with the defaults plus
// the expected changes; the round trip saves copies and reads them back through both the editor's
// loader and the main program's reader. The save tests put a faulty or recording drive in front of
// D: for the length of a save, then read the host's file directly and expect the old or the new
// content whole. The drive tests are built only with the fault layer.
constexpr char kHeader[] = "[QuillDex]\r\n";

std::vector<std::string> DefaultLines() {
  const auto& lines = config::DefaultSettingsLines();
  return {lines.begin(), lines.end()};
}

using LoadTest = EditorFixture;

// The whole copy is compared, so a case also fails when a line disturbs a setting it does not
// name. An empty function as the expectation means that the file must leave the defaults
// untouched, as with a reload interval of 3 or a beep length of -5.
TEST_F(LoadTest, FilesAreReadAsTheMainProgramReadsThem) {
  const std::string long_key(300, 'k');
  struct Case {
    const char* name;
    std::string bytes;
    std::function<void(WorkingCopy&)> expect;  // applied to the defaults
  };
  const std::vector<Case> cases = {
      {"margin over 60 is what the reader makes of it",
       std::string(kHeader) + "listingmargin=75\r\n",
       [](WorkingCopy& c) { c.listing_margin = 60; }},
      {"reload interval in range", std::string(kHeader) + "ReloadAlarmsEvery=60\r\n",
       [](WorkingCopy& c) { c.reload_minutes = 60; }},
      {"reload interval under 5", std::string(kHeader) + "ReloadAlarmsEvery=3\r\n",
       [](WorkingCopy&) {}},
      {"launch beeps capped by the reader", std::string(kHeader) + "QDPARunTimeBeeps=5000\r\n",
       [](WorkingCopy& c) { c.launch_beeps = 999; }},
      {"negative and unnumbered beeps",
       std::string(kHeader) + "BeepLength=-5\r\nBeepFrequency=abc\r\n", [](WorkingCopy&) {}},
      {"comments, unknown keys, values in any case",
       std::string(kHeader) + "; note\r\nColour=Red\r\ntextcolor=lightred\r\nDateStyle=us\r\n"
                              "StartEditingAt=supp2\r\nLine-Key=  Title \r\nLine-Supp1=\r\n",
       [](WorkingCopy& c) {
         // Index 5 is the text colour, and "lightred" is 12 in whatever case it is written. The
         // blanks around Title are dropped, the unknown key Colour is passed over, and the empty
         // Line-Supp1 leaves that label at its default.
         c.colours[5] = 12;
         c.us_dates = true;
         c.first_field = 6;
         c.labels[qdini::kLabelKey] = "Title";
       }},
      {"a line over 128 characters is not cut into the next",
       std::string(kHeader) + "Line-Key=" + long_key + "\r\nLine-Notes=Next\r\n",
       [&](WorkingCopy& c) {
         // The value has 300 characters, of which the Key label keeps 48. The rest must not spill
         // over, so Line-Notes is still read as a line of its own.
         c.labels[qdini::kLabelKey] = long_key.substr(0, 48);
         c.labels[qdini::kLabelNotes] = "Next";
       }},
      {"viewer and backup path",
       std::string(kHeader) + "ViewerProgram=c:\\bin\\look.com\r\nDefaultBackupPath=d:\\safe\r\n",
       [](WorkingCopy& c) {
         // Both paths come back in upper case, however the file spells them.
         c.viewer_program = "C:\\BIN\\LOOK.COM";
         c.backup_path = "D:\\SAFE";
       }},
      {"a viewer the reader refuses", std::string(kHeader) + "ViewerProgram=notes.txt\r\n",
       [](WorkingCopy&) {}},
      {"header not [QuillDex]: ignored whole", "[Other]\r\nTextColor=Red\r\n", [](WorkingCopy&) {}},
      {"UTF-8 byte order mark before the header", "\xEF\xBB\xBF[QuillDex]\r\nTextColor=Red\r\n",
       [](WorkingCopy&) {}},
      {"empty file", "", [](WorkingCopy&) {}},
      {"binary", std::string("\0\x01\xff\x1a[QuillDex]\r\nTextColor=Red", 26), [](WorkingCopy&) {}},
      {"no line ends", std::string(kHeader) + std::string(200000, 'x'), [](WorkingCopy&) {}},
      {"10 MB line between two good ones",
       std::string(kHeader) + "TextColor=Red\r\n" + std::string(10 << 20, '=') +
           "\r\nDimmedText=Brown\r\n",
       [](WorkingCopy& c) {
         // Red is 4 and Brown is 6, at the places of the text and the dimmed text. The huge line
         // between them must cost neither neighbour its value.
         c.colours[5] = 4;
         c.colours[7] = 6;
       }},
  };
  for (const Case& c : cases) {
    WriteIni(c.bytes);
    const qdini::Loaded loaded = qdini::LoadSettingsFile(*dos_, kIni);
    WorkingCopy want;
    c.expect(want);
    // Bad content is not a failed read: the loader reports success and falls back to defaults
    // where it has to.
    EXPECT_FALSE(loaded.read_failed) << c.name;
    EXPECT_EQ(loaded.copy, want) << c.name;
    // Loading must not rewrite a file that exists, however damaged, or the user's text would be
    // lost before anything was saved.
    EXPECT_EQ(ReadIni(), c.bytes) << c.name << ": reading changed the file";
  }
}

TEST_F(LoadTest, MissingFileIsMadeWithTheDefaultsAndAnUnreadableOneFails) {
  qdini::Loaded loaded = qdini::LoadSettingsFile(*dos_, kIni);
  EXPECT_FALSE(loaded.read_failed);
  EXPECT_EQ(loaded.copy, WorkingCopy{});
  // Loading a missing file has a lasting effect: the defaults are now on the disk, with CR LF
  // after each line.
  EXPECT_EQ(ReadIni(), FileOf(DefaultLines()));

  std::filesystem::remove(root_ / "d" / "QUILLDEX.INI");
  // A directory under the file's name cannot be read as a file, nor can a new file be made in its
  // place, so the load has to fail.
  std::filesystem::create_directory(root_ / "d" / "QUILLDEX.INI");
  loaded = qdini::LoadSettingsFile(*dos_, kIni);
  EXPECT_TRUE(loaded.read_failed);
}

// A copy with every value away from its default, at the ends of the ranges.
WorkingCopy EveryValueChanged() {
  WorkingCopy c;
  c.us_dates = true;
  c.transient_drive = 'Z';
  c.exclude = false;
  // 32767 is the largest signed 16-bit number; the zeros further down are the other end.
  c.bounce_delay = 32767;
  c.listing_margin = 0;
  c.compact_listings = false;
  c.viewer_program = "D:\\TOOLS\\SHOW.EXE";
  c.backup_path = "Z:\\TMP\\SAFE PLACE";
  c.beep_frequency = 0;
  c.beep_length = 32767;
  // The nine places follow the order in which the round trip below lists the main program's
  // colours, from BasicBackGround to MessageColor.
  c.colours = {0, 15, 2, 13, 9, 4, 11, 8, 6};
  // In the order Topic, Supp1, Supp2, Supp3, Key, Date, Notes. The Key text has 48 characters, the
  // most the reader keeps of it, so one character lost or added would show.
  c.labels = {"Subject of it all", "Who:", "Where:", "When:", std::string(48, 'K'), "Dated (UK)",
              std::string(62, 'n')};
  c.insert_mode = false;
  c.first_field = 7;
  c.alarm_frequency = 32767;
  c.alarm_length = 0;
  c.launch_beeps = 999;
  c.reload_minutes = 1440;
  c.expire_beeps = 0;
  return c;
}

TEST_F(LoadTest, EverySavedValueIsReadBackWithTheSameMeaning) {
  // The defaults and the extremes first, then one copy for each of the seven starting fields.
  std::vector<WorkingCopy> copies{WorkingCopy{}, EveryValueChanged()};
  for (int first = 1; first <= 7; ++first) {
    WorkingCopy c;
    c.first_field = first;
    // Nine colours in a row, shifted by one from copy to copy. The last copy, with first at 7,
    // runs from 7 to 15 and so stays within the sixteen colours.
    c.colours = {first,     first + 1, first + 2, first + 3, first + 4,
                 first + 5, first + 6, first + 7, first + 8};
    // The shortest interval the reader accepts; the extremes above have 1440.
    c.reload_minutes = 5;
    copies.push_back(c);
  }
  // The editor numbers the starting fields 1 to 7, while the main program has its own codes. Index
  // 0 only fills the place so that first_field can be used directly: 5 gives kEditSupp1.
  const std::array<uint8_t, 8> kEditorField{0,
                                            config::kEditTopic,
                                            config::kEditKey,
                                            config::kEditDate,
                                            config::kEditNote,
                                            config::kEditSupp1,
                                            config::kEditSupp2,
                                            config::kEditSupp3};
  for (const WorkingCopy& copy : copies) {
    // ASSERT, since after a failed save the checks below would be reading the file of the copy
    // before.
    ASSERT_EQ(qdini::SaveSettingsFile(*dos_, kIni, copy), dos::kOk);
    EXPECT_EQ(qdini::BuildLines(copy).size(), 44u);
    EXPECT_EQ(ReadIni(), FileOf(qdini::BuildLines(copy)));
    EXPECT_EQ(qdini::LoadSettingsFile(*dos_, kIni).copy, copy);
    // And what the main program takes from it.
    config::Settings s;
    // Reading back through the editor alone could hide a mistake made alike in both directions.
    // The main program's reader is therefore asked too, and compared field by field.
    ASSERT_EQ(config::ReadSettingsFileNamed(*dos_, kIni, s), dos::kOk);
    EXPECT_EQ(s.DateStyle, copy.us_dates ? config::DateOrder::US : config::DateOrder::UK);
    EXPECT_EQ(s.TransientFileOnDrive, copy.transient_drive);
    EXPECT_EQ(s.ButtonBounceDelay, copy.bounce_delay);
    EXPECT_EQ(s.ListingMargin, copy.listing_margin);
    EXPECT_EQ(s.Exclude, copy.exclude);
    EXPECT_EQ(s.CompactListings, copy.compact_listings);
    EXPECT_EQ(s.BeepFrequency, copy.beep_frequency);
    EXPECT_EQ(s.BeepLength, copy.beep_length);
    EXPECT_EQ((std::array<int, 9>{s.BasicBackGround, s.ButtonColor, s.ButtonTextColor,
                                  s.BrightBorderEdge, s.DarkBorderEdge, s.TextColor, s.UnderLines,
                                  s.DimmedText, s.MessageColor}),
              copy.colours);
    EXPECT_EQ((std::array<std::string, 7>{s.LineTopic, s.LineSupp1, s.LineSupp2, s.LineSupp3,
                                          s.LineKey, s.LineDate, s.LineNotes}),
              copy.labels);
    EXPECT_EQ(s.SetInsertModeTo, copy.insert_mode);
    EXPECT_EQ(s.StartEditingAt, kEditorField[static_cast<std::size_t>(copy.first_field)]);
    EXPECT_EQ(s.QDPABeepFreq, copy.alarm_frequency);
    EXPECT_EQ(s.QDPABeepLength, copy.alarm_length);
    EXPECT_EQ(s.QDPARunTimeBeeps, copy.launch_beeps);
    EXPECT_EQ(s.ReloadAlarmsEvery, copy.reload_minutes);
    EXPECT_EQ(s.SoundAlarmFor, copy.expire_beeps);
    EXPECT_EQ(s.DefaultBackupPath, copy.backup_path);
    // An empty viewer is saved as such, and the main program then falls back to its own
    // QDView.Com.
    EXPECT_EQ(s.ViewerProgram.FullName(),
              copy.viewer_program.empty() ? "QDView.Com" : copy.viewer_program);
  }
}

TEST_F(LoadTest, LineBreaksInATextNeverReachTheFile) {
  WorkingCopy c;
  // Carriage return and character 0x1A, the old DOS end-of-file mark, are dropped from the text,
  // and the letters on either side close up.
  c.labels[qdini::kLabelKey] = "Ti\rtle\x1a";
  // Written as it is, the line feed would start a line reading TextColor=Red, which the next load
  // would take for a setting. With it removed, those words stay a harmless part of the path.
  c.backup_path = "D:\\A\nTextColor=Red";
  const std::vector<std::string> lines = qdini::BuildLines(c);
  EXPECT_EQ(lines[32], "Line-Key=Title");
  EXPECT_EQ(lines[5], "DefaultBackupPath=D:\\ATextColor=Red");
}

using SaveTest = EditorFixture;

#if QUILLDEX_FAULT_LAYER
TEST_F(SaveTest, ASaveCutShortLeavesTheOldFileWhole) {
  const std::string old = std::string(kHeader) + "TextColor=Red\r\n";
  // Runs twice, for a cut after write 1 and one after write 44, the number of lines in the file.
  for (int cut_after = 1; cut_after <= 44; cut_after += 43) {
    WriteIni(old);
    // Wraps the real drive and takes its place as D:, so the save goes through the fault drive
    // without knowing it.
    auto faults = std::make_shared<dos::FaultDrive>(dos_->DriveOn('D'));
    dos_->Mount('D', faults);
    // The name filter limits the count to writes on the work file.
    faults->CutAfterWrite(cut_after, ".IN$");
    EXPECT_NE(qdini::SaveSettingsFile(*dos_, kIni, EveryValueChanged()), dos::kOk);
    // Puts the real drive back, so the next round wraps that one and not a fault drive inside
    // another.
    dos_->Mount('D', faults->inner());
    EXPECT_EQ(ReadIni(), old) << cut_after;
    // After a cut the save has no chance to tidy up, so a leftover work file is removed before the
    // next round.
    std::filesystem::remove(root_ / "d" / "QUILLDEX.IN$");
  }
  // A failed write (a full disk) erases its work file and keeps the old one.
  auto faults = std::make_shared<dos::FaultDrive>(dos_->DriveOn('D'));
  dos_->Mount('D', faults);
  // The tenth write to the work file reports an error while the machine runs on, so here the save
  // can clean up and must pass on the same error code.
  faults->FailNth(dos::IoOp::Write, 10, dos::kDiskWrite, ".IN$");
  EXPECT_EQ(qdini::SaveSettingsFile(*dos_, kIni, EveryValueChanged()), dos::kDiskWrite);
  EXPECT_EQ(ReadIni(), old);
  EXPECT_FALSE(HasWorkFile());
}

// The work file's bytes are on the disk before it takes the settings file's name: a cut just
// after the rename must not leave that name on a file whose bytes never got there.
TEST_F(SaveTest, TheWorkFileIsOnTheDiskBeforeItTakesTheName) {
  WriteIni(std::string(kHeader) + "TextColor=Red\r\n");
  auto drive = std::make_shared<test_support::FlushCountingDrive>(dos_->DriveOn('D'));
  dos_->Mount('D', drive);
  ASSERT_EQ(qdini::SaveSettingsFile(*dos_, kIni, EveryValueChanged()), dos::kOk);
  const std::vector<std::string> events = drive->events();
  const auto flushed = std::find(events.begin(), events.end(), "flush");
  const auto renamed = std::find(events.begin(), events.end(), "rename QUILLDEX.IN$");
  // If the rename were missing, renamed would be the end of the list and any flush would pass the
  // comparison below.
  ASSERT_NE(renamed, events.end());
  // A missing flush fails here as well, because flushed is then the end of the list and lies
  // behind the rename.
  EXPECT_LT(flushed, renamed);
}

// Every fault of the sweep (tests/support/fault_sweep.h) at every n of a save: the save says
// it failed, and the settings file is the old one or the new one, whole; the work file is gone
// unless the power went.
TEST_F(SaveTest, EveryFaultLeavesTheOldOrTheNewFileWhole) {
  const std::string old = std::string(kHeader) + "TextColor=Red\r\n";
  WriteIni(old);
  // One save without a fault supplies the bytes that count as the new file in the trials below.
  ASSERT_EQ(qdini::SaveSettingsFile(*dos_, kIni, EveryValueChanged()), dos::kOk);
  const std::string saved = ReadIni();
  for (const test_support::Fault fault : test_support::kEveryFault) {
    int trials = 0, olds = 0, news = 0;
    // Moves the fault one operation further with each trial. The number of operations need not be
    // known: the loop ends when a save finishes before the fault's turn comes.
    for (int n = 1;; ++n) {
      // Keeps the sweep from running on without end should a fault fire at every n.
      ASSERT_LT(n, 500);
      WriteIni(old);
      // A cut in the trial before may have left its work file; without this it would be blamed on
      // the present one.
      std::filesystem::remove(root_ / "d" / "QUILLDEX.IN$");
      auto faults = std::make_shared<dos::FaultDrive>(dos_->DriveOn('D'));
      dos_->Mount('D', faults);
      const test_support::FaultAt at(*faults, fault, n);
      const dos::Error result = qdini::SaveSettingsFile(*dos_, kIni, EveryValueChanged());
      // Takes the fault drive away before the results are looked at, so the next trial starts from
      // the real drive.
      dos_->Mount('D', faults->inner());
      // Nothing was injected this time, so the trial is not counted and the next kind of fault
      // begins.
      if (!at.fired()) break;
      SCOPED_TRACE(std::string(test_support::FaultName(fault)) + " at " +
                   testing::PrintToString(n));
      ++trials;
      const std::string now = ReadIni();
      // Success may be reported in spite of the fault, but only if the new file is in place whole.
      if (result == dos::kOk) {
        EXPECT_EQ(now, saved) << "a save said done that is not";
      }
      if (now == old) {
        ++olds;
      } else {
        ++news;
        // Whatever is not the old file must equal the new one byte for byte; a mixture or a
        // shortened file fails here.
        EXPECT_EQ(now, saved);
      }
      // After a power cut nothing can run to erase the work file, so that kind of fault is let
      // off.
      if (fault != test_support::Fault::kCut) {
        EXPECT_FALSE(HasWorkFile());
      }
    }
    // The counts decide nothing; they show how many points of a save each fault reached and how
    // often each file survived.
    std::printf("qdini save, %-28s trials %3d old %3d new %3d\n", test_support::FaultName(fault),
                trials, olds, news);
  }
}

TEST_F(SaveTest, AFileThatMayNotBeWrittenIsRefusedUnchanged) {
  const std::string old = std::string(kHeader) + "TextColor=Red\r\n";
  WriteIni(old);
  auto faults = std::make_shared<dos::FaultDrive>(dos_->DriveOn('D'));
  dos_->Mount('D', faults);
  // The refusal is placed on the settings file's own name and not on the work file, so it takes
  // effect only because the save opens the old file as well.
  faults->FailNth(dos::IoOp::Open, 1, dos::kAccessDenied, "QUILLDEX.INI");
  EXPECT_EQ(qdini::SaveSettingsFile(*dos_, kIni, WorkingCopy{}), dos::kAccessDenied);
  EXPECT_EQ(ReadIni(), old);
  EXPECT_FALSE(HasWorkFile());
}
#endif

TEST_F(SaveTest, AReadOnlyFileOnTheHostIsRefusedUnchanged) {
  // Root may write to a read-only file, so the refusal would not come about and the test would
  // fail for no reason.
  if (::geteuid() == 0) GTEST_SKIP() << "file modes do not hold for root";
  const std::string old = std::string(kHeader) + "TextColor=Red\r\n";
  WriteIni(old);
  // The directory stays writable, and a rename needs no more than that to replace the file. The
  // refusal therefore has to come from the save's own look at the file, not from the host stopping
  // the rename.
  std::filesystem::permissions(root_ / "d" / "QUILLDEX.INI", std::filesystem::perms::owner_read);
  EXPECT_EQ(qdini::SaveSettingsFile(*dos_, kIni, WorkingCopy{}), dos::kAccessDenied);
  EXPECT_EQ(ReadIni(), old);
  EXPECT_FALSE(HasWorkFile());
}

}  // namespace
}  // namespace qdini_test
