/*
 * Pins down how the settings file is located, created, read and turned into a Settings value. The
 * first tests call single helpers directly; the later ones run ReadSettingsFile on files kept on
 * the fixture's drives. The file tests share one method: read the file, then compare the result
 * with an expected value, usually the whole struct, so that a stray change to an unrelated field
 * fails too. The table of file cases feeds the parameterized test at the end and states
 * differences from the defaults, so changing a default means checking both that table and the
 * default file text.
 */
#include "config/settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dos_fixture.h"

namespace {

using config::DateOrder;
using config::Settings;
using config::SettingsNumber;
using namespace std::string_literals;

// --- the number rule ------------------------------------------------------------------------

TEST(SettingsNumber, AcceptsSixteenBitNumbersAndRejectsTheRest) {
  struct Case {
    const char* text;
    std::optional<int16_t> expected;
  };
  // Two shapes are accepted: up to five digits with a value of at most 32767, or a sign followed
  // by at most three digits. The range is therefore lopsided: -999 passes and -1234 does not,
  // although both would fit in an int16_t.
  const Case cases[] = {
      {"0", 0},
      {"200", 200},
      {"-999", -999},
      {"+12", 12},
      {"9999", 9999},
      {"00000", 0},
      {"29999", 29999},
      {"30000", 30000},
      {"32767", 32767},
      {"32768", std::nullopt},
      {"40000", std::nullopt},
      {"99999", std::nullopt},
      {"-1234", std::nullopt},
      {"+1234", std::nullopt},
      {"000200", std::nullopt},  // six characters, even with leading zeros
      {"3-123", std::nullopt},   // the tail after "3" is digits only
      {"2-123", std::nullopt},
      {"12a", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {" 12", std::nullopt},
      {"12 ", std::nullopt},
      {"1.5", std::nullopt},
  };
  // The comparison is between optionals, so a refused text (nullopt) is kept apart from a valid 0.
  // "00000" must give 0, while "-" must give nothing.
  for (const Case& c : cases) {
    EXPECT_EQ(SettingsNumber(c.text), c.expected) << "text \"" << c.text << "\"";
  }
}

TEST(ColourNames, MatchWithoutRegardToCase) {
  EXPECT_EQ(config::ColourNumber("lightgray"), 7);
  EXPECT_EQ(config::ColourNumber("LIGHTMAGENTA"), 13);
  // A name has to match in full apart from case: an inner blank or another spelling gives no
  // number, not the nearest colour.
  EXPECT_EQ(config::ColourNumber("Light Gray"), std::nullopt);
  EXPECT_EQ(config::ColourNumber("Grey"), std::nullopt);
  // The round trip through 0 to 15 also proves that the sixteen names differ from one another, as
  // a shared name would return the wrong number for one of them.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(config::ColourNumber(config::ColourName(i)), i);
  EXPECT_EQ(config::ColourName(16), "");
}

TEST(EffectiveDateStyle, SlashDReversesAndPrefixesTheDateLabel) {
  Settings uk;
  // Eleven characters is the longest date label the file can supply. With "US " in front it grows
  // to 14, which shows that the prefix does not push the label's end off.
  uk.LineDate = "ABCDEFGHIJK";
  config::ApplyReversedDateStyle(uk);
  EXPECT_EQ(config::EffectiveDateStyle(uk), DateOrder::US);
  EXPECT_EQ(uk.LineDate, "US ABCDEFGHIJK");

  // Before the reversal the effective order is simply the stored one. Reversing US gives UK, and
  // the prefix names the new order: the default label "Date" becomes "UK Date".
  Settings us;
  us.DateStyle = DateOrder::US;
  EXPECT_EQ(config::EffectiveDateStyle(us), DateOrder::US);
  config::ApplyReversedDateStyle(us);
  EXPECT_EQ(config::EffectiveDateStyle(us), DateOrder::UK);
  EXPECT_EQ(us.LineDate, "UK Date");
}

TEST(SettingsFileName, IsTheProgramDirectoryUpperCased) {
  EXPECT_EQ(config::SettingsFileName("c:\\quilldex\\QDMain.Exe"), "C:\\QUILLDEX\\QUILLDEX.INI");
  // With no directory in the program path the result is the bare file name, with no drive or
  // backslash added.
  EXPECT_EQ(config::SettingsFileName("QDMAIN.EXE"), "QUILLDEX.INI");
}

// --- the file -------------------------------------------------------------------------------

using SettingsFile = config_test::DosFixture;

// The exact bytes a newly created file must hold, including CR LF line ends, blank lines and key
// order. Reading this text back must also give the default Settings, so a changed default has to
// be changed here as well. Empty entries such as "ViewerProgram=" are harmless there because an
// empty value leaves its field alone.
const char kDefaultFile[] =
    "[QuillDex]\r\n"
    "\r\n"
    "[General]\r\n"
    "DateStyle=UK\r\n"
    "ViewerProgram=\r\n"
    "DefaultBackupPath=\r\n"
    "ButtonBounceDelay=200\r\n"
    "TransientFileOnDrive=C\r\n"
    "Exclude=YES\r\n"
    "ListingMargin=4\r\n"
    "CompactListings=YES\r\n"
    "\r\n"
    "[Sound]\r\n"
    "BeepFrequency=1500\r\n"
    "BeepLength=20\r\n"
    "\r\n"
    "[Colors]\r\n"
    "BasicBackGround=Blue\r\n"
    "ButtonColor=LightGray\r\n"
    "ButtonTextColor=White\r\n"
    "BrightBorderEdge=LightGray\r\n"
    "DarkBorderEdge=Black\r\n"
    "TextColor=White\r\n"
    "UnderLines=Cyan\r\n"
    "DimmedText=LightGray\r\n"
    "MessageColor=Yellow\r\n"
    "\r\n"
    "[Field Names]\r\n"
    "Line-Topic=\r\n"
    "Line-Supp1=Supp 1:\r\n"
    "Line-Supp2=Supp 2:\r\n"
    "Line-Supp3=Supp 3:\r\n"
    "Line-Key=Key\r\n"
    "Line-Date=Date\r\n"
    "Line-Notes=Note\r\n"
    "SetInsertModeTo=ON\r\n"
    "StartEditingAt=Topic\r\n"
    "\r\n"
    "[Personal Assistant]\r\n"
    "QDPABeepFreq=1500\r\n"
    "QDPABeepLength=20\r\n"
    "QDPARunTimeBeeps=1\r\n"
    "ReloadAlarmsEvery=12\r\n"
    "SoundAlarmFor=32767\r\n";

TEST_F(SettingsFile, MissingFileIsCreatedWithTheDefaultLinesAndRead) {
  Settings settings;
  settings.BeepLength = 99;  // the file supplies the default again
  EXPECT_EQ(config::ReadSettingsFile(dos(), "C:\\QUILLDEX\\QDMAIN.EXE", settings), dos::kOk);
  EXPECT_EQ(ReadHostFile(C("QUILLDEX/QUILLDEX.INI")), std::string(kDefaultFile));
  // BeepLength is back at 20 instead of 99, which proves that the new file was read after it was
  // written and not merely created.
  EXPECT_EQ(settings, Settings{});
}

TEST_F(SettingsFile, ExistingFileIsNeverRewritten) {
  // The file lacks nearly all the known keys, so this also shows that missing entries are not
  // added to a user's file.
  const std::string content = "[QuillDex]\r\nBeepLength=7\r\n";
  WriteHostFile(C("QUILLDEX/QUILLDEX.INI"), content);
  Settings settings;
  EXPECT_EQ(config::ReadSettingsFile(dos(), "C:\\QUILLDEX\\QDMAIN.EXE", settings), dos::kOk);
  EXPECT_EQ(settings.BeepLength, 7);
  EXPECT_EQ(ReadHostFile(C("QUILLDEX/QUILLDEX.INI")), content);
}

TEST_F(SettingsFile, UncreatableFileLeavesTheDefaults) {
  Settings settings;
  // No such directory: the open fails with "path not found" and nothing is created.
  EXPECT_NE(config::ReadSettingsFile(dos(), "D:\\NOPE\\QDMAIN.EXE", settings), dos::kOk);
  EXPECT_EQ(settings, Settings{});
  // The failed attempt must not create the directory as a side effect.
  EXPECT_FALSE(std::filesystem::exists(D("NOPE")));

#if QUILLDEX_FAULT_LAYER
  // A read-only disk: creation is refused.
  dos().SetIoHook([](dos::IoOp op, const std::string&) {
    // The hook fails just the Create operation and returns kOk for the others, so the refusal
    // comes from making the file and not from looking for it.
    return op == dos::IoOp::Create ? dos::kAccessDenied : dos::kOk;
  });
  // The error code reaches the caller unchanged, not as a general failure.
  EXPECT_EQ(config::ReadSettingsFile(dos(), "D:\\QDMAIN.EXE", settings), dos::kAccessDenied);
  EXPECT_EQ(settings, Settings{});
#endif
}

#if QUILLDEX_FAULT_LAYER
TEST_F(SettingsFile, HalfWrittenDefaultFileIsNotLeftBehind) {
  // Creation succeeds here and the write fails, so a file already exists when the error appears.
  // It has to be removed again: an existing file is never rewritten, so a stump left on the disk
  // would keep the default lines from being written on later starts.
  dos().SetIoHook([](dos::IoOp op, const std::string&) {
    return op == dos::IoOp::Write ? dos::kDiskWrite : dos::kOk;
  });
  Settings settings;
  EXPECT_NE(config::ReadSettingsFile(dos(), "D:\\QDMAIN.EXE", settings), dos::kOk);
  EXPECT_EQ(settings, Settings{});
  EXPECT_FALSE(std::filesystem::exists(D("QUILLDEX.INI")));
}
#endif

// Each case: the file's bytes and what must differ from the defaults afterwards.
struct FileCase {
  // Becomes the last part of the test's name, so it must be unique in the table and consist of
  // letters, digits and underscores, as GoogleTest demands.
  const char* name;
  // A std::string and not a char pointer, because some cases contain NUL bytes. Their literals
  // carry the s suffix so that the length is kept past the NUL.
  std::string content;
  // Applied to a fresh default Settings to build the expected value; fields it does not touch must
  // still hold their defaults after the read.
  std::function<void(Settings&)> expect;
};

// GoogleTest finds this function through the argument's namespace and uses it to show the
// parameter. Without it a failing case would be printed as a dump of the struct's raw bytes.
void PrintTo(const FileCase& c, std::ostream* os) {
  *os << c.name;
}

// For input that must be ignored: the expected value stays equal to the defaults.
void Nothing(Settings&) {}

std::string Header(const std::string& body) {
  return "[QuillDex]\r\n" + body;
}

// Many cases carry BeepLength=5, which differs from the default of 20. In a file that must be
// refused it reveals a reader that went on regardless; after a bad line it proves that reading
// continued.
const FileCase kFileCases[] = {
    // Header test: leading blanks and case are ignored, only the first 10 characters count.
    {"HeaderLowerCaseWithBlanksAndTail", "  [quilldex] more text\r\nBeepLength=5\r\n",
     [](Settings& s) { s.BeepLength = 5; }},
    {"HeaderWrong", "[QuillDe]\r\nBeepLength=5\r\n", Nothing},
    {"NoHeader", "BeepLength=5\r\n", Nothing},
    {"EmptyFile", "", Nothing},
    {"HeaderWithNul", "[QUILL\0DEX]\r\nBeepLength=5\r\n"s, Nothing},
    {"NoLineEndsAtAll", "[QuillDex]BeepLength=5", Nothing},
    {"LastLineWithoutLineEnd", Header("BeepLength=5"), [](Settings& s) { s.BeepLength = 5; }},
    {"LfAndCrLineEnds", "[QuillDex]\nBeepLength=5\rTextColor=Red\n",
     [](Settings& s) {
       // A lone LF ends the header and a lone CR ends this number. If CR did not count, the value
       // would run on into "TextColor" and be refused.
       s.BeepLength = 5;
       s.TextColor = 4;
     }},
    {"EndOfFileMark",
     Header("BeepLength=5\r\n\x1a"
            "BeepFrequency=9\r\n"),
     [](Settings& s) { s.BeepLength = 5; }},
    {"BinaryJunk",
     [] {
       // The step 37 is odd, so the low byte runs through all 256 values before it repeats, and
       // 4096 bytes hold each value 16 times, NUL and the end-of-file mark included. The first
       // byte is 11, so the text cannot pass as a header.
       std::string junk;
       for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 37 + 11) & 0xFF);
       return junk;
     }(),
     Nothing},
    {"JunkBodyIsIgnoredLineByLine",
     Header("=Red\r\nNonsense=1\r\nno equals here\r\n\x01\x02\xff=\xfe\r\nBeepLength=5\r\n"),
     [](Settings& s) { s.BeepLength = 5; }},
    // Comments and section headers are skipped; keys count under any section.
    {"CommentsAndSections",
     Header(";BeepLength=5\r\n[BeepLength=6\r\n[Sound]\r\nTextColor=Red\r\n"),
     [](Settings& s) { s.TextColor = 4; }},
    // Key matching: case-free, but no blanks around the key or "=".
    {"KeyAndValueInLowerCase", Header("buttoncolor=lightred\r\n"),
     [](Settings& s) { s.ButtonColor = 12; }},
    {"BlankBeforeEquals", Header("ButtonColor =Red\r\n"), Nothing},
    {"BlankAfterEquals", Header("ButtonColor= Red\r\n"), Nothing},
    {"BlanksAroundLineAreRemoved", Header("   MessageColor=Green   \r\n"),
     [](Settings& s) { s.MessageColor = 2; }},
    {"ColourNameWithBlank", Header("ButtonColor=Light Gray\r\n"), Nothing},
    {"ColourNameWithNul", Header("TextColor=Red\0\r\n"s), Nothing},
    // Labels keep their case and are cut to their lengths.
    {"LabelsKeepCase", Header("Line-Topic=Subject\r\nline-key=Keyword\r\n"),
     [](Settings& s) {
       // The key is matched without regard to case, but the value is stored as typed.
       s.LineTopic = "Subject";
       s.LineKey = "Keyword";
     }},
    {"Supp1LabelCutToSeven", Header("Line-Supp1=MixedCase\r\n"),
     [](Settings& s) { s.LineSupp1 = "MixedCa"; }},
    {"DateLabelCutToEleven", Header("Line-Date=ABCDEFGHIJKLM\r\n"),
     [](Settings& s) { s.LineDate = "ABCDEFGHIJK"; }},
    {"EmptyValueChangesNothing", Header("Line-Notes=\r\nViewerProgram=\r\n"), Nothing},
    {"LabelWithNulKeepsTheByte", Header("Line-Key=A\0B\r\n"s),
     [](Settings& s) { s.LineKey = "A\0B"s; }},
    {"BackupPathUpperCased", Header("DefaultBackupPath=c:\\backup\\\r\n"),
     [](Settings& s) { s.DefaultBackupPath = "C:\\BACKUP\\"; }},
    // Numbers.
    {"ListingMarginLimits", Header("ListingMargin=75\r\n"),
     [](Settings& s) { s.ListingMargin = 60; }},
    {"ListingMarginZero", Header("ListingMargin=0\r\n"), [](Settings& s) { s.ListingMargin = 0; }},
    {"ListingMarginNegative", Header("ListingMargin=-3\r\n"),
     [](Settings& s) { s.ListingMargin = 60; }},
    {"BounceDelayLimit", Header("ButtonBounceDelay=32767\r\n"),
     [](Settings& s) { s.ButtonBounceDelay = 32767; }},
    {"BounceDelayOutOfRange", Header("ButtonBounceDelay=32768\r\nButtonBounceDelay=40000\r\n"),
     Nothing},
    {"SixDigitsIgnored", Header("BeepFrequency=001500\r\nSoundAlarmFor=000001\r\n"), Nothing},
    {"RunTimeBeepsCapped", Header("QDPARunTimeBeeps=5000\r\nReloadAlarmsEvery=-5\r\n"),
     [](Settings& s) {
       // 5000 is a valid number but above this field's limit, so it is lowered to 999 and not
       // ignored. The -5 is stored as it stands, unlike a negative ListingMargin, which becomes
       // 60.
       s.QDPARunTimeBeeps = 999;
       s.ReloadAlarmsEvery = -5;
     }},
    // Drive letter.
    {"DriveLowerCaseWithColon", Header("TransientFileOnDrive=d:\r\n"),
     [](Settings& s) { s.TransientFileOnDrive = 'D'; }},
    {"DriveDigitIgnored", Header("TransientFileOnDrive=1\r\n"), Nothing},
    // Viewer.
    {"ViewerInDirectory", Header("ViewerProgram=c:\\tools\\myview.com\r\n"),
     [](Settings& s) {
       // The path is upper-cased and split after its last backslash, which stays with the
       // directory.
       s.ViewerProgram = {"C:\\TOOLS\\", "MYVIEW.COM"};
     }},
    {"ViewerWithoutDirectory", Header("ViewerProgram=LIST.EXE\r\n"),
     [](Settings& s) {
       s.ViewerProgram = {"", "LIST.EXE"};
     }},
    {"ViewerNameCutToTwelve", Header("ViewerProgram=D:\\LONGVIEWNAME.BAT\r\n"),
     [](Settings& s) {
       // The extension has to be judged before the name is cut to 12 characters: the cut removes
       // ".BAT", and a name without an extension is refused, as the next case shows.
       s.ViewerProgram = {"D:\\", "LONGVIEWNAME"};
     }},
    {"ViewerRejected",
     Header("ViewerProgram=C:\\T\\V.COM /X\r\nViewerProgram=C:\\T\\VIEW\r\n"
            "ViewerProgram=C:\\T.D\\V.COM\r\nViewerProgram=V.TXT\r\nViewerProgram=COM\r\n"),
     Nothing},
    // Editor field.
    {"StartEditingAtNote", Header("StartEditingAt=note\r\n"),
     [](Settings& s) { s.StartEditingAt = config::kEditNote; }},
    {"StartEditingAtSupp3", Header("StartEditingAt=Supp3\r\n"),
     [](Settings& s) { s.StartEditingAt = config::kEditSupp3; }},
    {"StartEditingAtUnknown", Header("StartEditingAt=Body\r\n"), Nothing},
    // Switches move only away from their defaults.
    {"Switches",
     Header("DateStyle=us\r\nExclude=no\r\nCompactListings=NO\r\nSetInsertModeTo=off\r\n"),
     [](Settings& s) {
       // The four words are the opposites of the defaults UK, YES, YES and ON, and they too are
       // matched without regard to case.
       s.DateStyle = DateOrder::US;
       s.Exclude = false;
       s.CompactListings = false;
       s.SetInsertModeTo = false;
     }},
    {"SwitchNotBackByDefaultWord",
     Header("DateStyle=US\r\nDateStyle=UK\r\nExclude=NO\r\nExclude=YES\r\n"),
     [](Settings& s) {
       // The later UK and YES have no effect, so a switch once moved stays moved. The rule that
       // the last valid occurrence holds does not cover these keys.
       s.DateStyle = DateOrder::US;
       s.Exclude = false;
     }},
    // Repeats: the last valid occurrence holds.
    {"LastValidOccurrenceWins",
     Header("BeepFrequency=800\r\nBeepFrequency=x\r\nBeepFrequency=900\r\nBeepFrequency=99999\r\n"
            "TextColor=Red\r\nTextColor=Green\r\nTextColor=Purple\r\n"),
     [](Settings& s) {
       // 800 is replaced by 900, while "x" and 99999 are refused and leave the value before them
       // in place. In the same way Purple is no known colour, so Green (2) stays.
       s.BeepFrequency = 900;
       s.TextColor = 2;
     }},
    // Only 255 characters of a line are read; the cut comes before the blanks are removed.
    {"OverlongValueCut",
     Header("DefaultBackupPath=" + std::string(300, 'x') + "\r\nBeepLength=5\r\n"),
     [](Settings& s) {
       // "DefaultBackupPath=" takes 18 of the 255 characters, which leaves 237 for the value. The
       // other 63 x's are dropped up to the line end and not taken as a new line, so BeepLength
       // after them is still read.
       s.DefaultBackupPath = std::string(255 - 18, 'X');
       s.BeepLength = 5;
     }},
    {"OverlongLeadingBlanksHideTheKey", Header(std::string(250, ' ') + "BeepLength=5\r\n"),
     Nothing},
    {"HugeLineWithoutLineEnd", Header("Line-Notes=" + std::string(1 << 20, 'n')),
     [](Settings& s) { s.LineNotes = std::string(66, 'n'); }},
};

class SettingsFileCases : public config_test::DosFixture,
                          public ::testing::WithParamInterface<FileCase> {};

TEST_P(SettingsFileCases, AppliesExactlyTheValidLines) {
  const FileCase& c = GetParam();
  WriteHostFile(D("QUILLDEX.INI"), c.content);
  Settings settings;
  // The return code is not checked here; the case is judged by the settings and the untouched
  // file.
  config::ReadSettingsFile(dos(), "D:\\QDMAIN.EXE", settings);
  Settings expected;
  c.expect(expected);
  EXPECT_EQ(settings, expected);
  // This holds for files with a wrong header or no content as well: they are not replaced by the
  // default file.
  EXPECT_EQ(ReadHostFile(D("QUILLDEX.INI")), c.content);  // never rewritten
}

INSTANTIATE_TEST_SUITE_P(Lines, SettingsFileCases, ::testing::ValuesIn(kFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
