// Scripted record-editor sessions: a record in the files, keys and clicks into Mod, the
// record as stored (or left) afterwards.
#include <string>
#include <vector>

#include "main_fixture.h"
#include "store/day_of_year.h"
#include "tests/support/numbered.h"

namespace maintest {
namespace {

using config::DateOrder;

const std::string k62d(62, 'd');
// The cases replace its last letter with z to see whether the end of a full line survives. X typed
// at the front and then Enter splits the text behind the X, so all 62 characters, z included, fit
// on the next line and what stood there moves down one more.
const std::string k62a(62, 'a');

// One row of the table: the record before, the keys, and the record expected after. The rows use
// designated initialisers, which must follow the order of declaration, so a new field has to go
// where the existing rows still compile. A text or date part left out of after is still compared,
// with the default of Texts, so a row also states which fields must stay empty.
struct EditorCase {
  const char* name;
  DateOrder style = DateOrder::UK;
  bool reversed = false;  // "/D"
  // The field the cursor starts in, so the first keys of a row mean nothing without it. For
  // kEditDate that is the first part in the order in force: the day for UK, the month for US.
  uint8_t start_at = config::kEditTopic;
  Texts before{};
  std::vector<std::string> keys{};
  Texts after{};
  // The expected return value of ModifyShownRecord. It is false for a session given up with Esc,
  // where after repeats before so that a partly written record would show.
  bool stored = true;
  // The exact number of beeps in the whole session, so a row that leaves it at 0 also requires
  // that no key was refused.
  int beeps = 0;
};

// In the key scripts an apostrophe types the rest of the string, @x,y is a click at that pixel,
// and other strings name a key. The cursor enters a field behind its text, so "T" followed by '1
// gives "T1", and a row that types at the front presses Home first. Each script has to end with
// something that closes the editor: F2, Enter on Supp3, a click outside the zones, Quit or Esc.
const EditorCase kCases[] = {
    {.name = "TabVisitsTheTwelveFieldsInOrderAndEnterOnSupp3Stores",
     .keys = {"'T",    "Tab", "'K",  "Tab", "'5",  "Tab", "'6",  "Tab",
              "'1995", "Tab", "'n1", "Tab", "'n2", "Tab", "'n3", "Tab",
              "'n4",   "Tab", "'s1", "Tab", "'s2", "Tab", "'s3", "Enter"},
     .after = {"T", "K", 5, 6, 1995, "n1", "n2", "n3", "n4", "s1", "s2", "s3"}},
    {.name = "ShiftTabFromTopicGoesToSupp3AndTabFromSupp3ToTopic",
     .before = {.topic = "T"},
     .keys = {"Shift-Tab", "'c", "Shift-Tab", "'b", "Tab", "Tab", "'X", "F2"},
     .after = {.topic = "TX", .supp2 = "b", .supp3 = "c"}},
    {.name = "UpAndDownMoveLikeShiftTabAndTab",
     .before = {.topic = "T"},
     .keys = {"Down", "'k", "Up", "'1", "F2"},
     .after = {.topic = "T1", .key = "k"}},
    {.name = "UsOrderTakesTheMonthFirst",
     .style = DateOrder::US,
     .start_at = config::kEditDate,
     .keys = {"'12", "Tab", "'25", "Tab", "'1999", "F2"},
     .after = {.day = 25, .month = 12, .year = 1999}},
    {.name = "ReversedUkActsAsUs",
     .reversed = true,
     .start_at = config::kEditDate,
     .keys = {"'12", "Tab", "'25", "F2"},
     .after = {.day = 25, .month = 12}},
    {.name = "ReversedUsActsAsUk",
     .style = DateOrder::US,
     .reversed = true,
     .start_at = config::kEditDate,
     .keys = {"'25", "Tab", "'12", "F2"},
     .after = {.day = 25, .month = 12}},
    {.name = "UsMonthAbove12BeepsOnTheFirstPart",
     .style = DateOrder::US,
     .start_at = config::kEditDate,
     .keys = {"'13", "Tab", "Backspace", "Backspace", "'4", "Tab", "'30", "F2"},
     .after = {.day = 30, .month = 4},
     .beeps = 1},
    {.name = "UkDay31InAprilBeepsOnTabAndUpClearsBothParts",
     .start_at = config::kEditDate,
     .before = {.day = 1, .month = 1, .year = 1990},
     .keys = {"Backspace", "Backspace", "'31", "Tab", "Backspace", "Backspace", "'4", "Tab", "Up",
              "F2"},
     .after = {.year = 1990},
     .beeps = 1},
    {.name = "AClickOnTheDateZoneAlsoClearsAnInvalidPair",
     .start_at = config::kEditDate,
     .keys = {"'30", "Tab", "'2", "@600,150", "'1", "Tab", "'1", "F2"},
     .after = {.day = 1, .month = 1},
     .beeps = 0},
    {.name = "F2OnAnInvalidPairBeeps",
     .start_at = config::kEditDate,
     .keys = {"'30", "Tab", "'2", "F2", "Backspace", "'3", "F2"},
     .after = {.day = 30, .month = 3},
     .beeps = 1},
    {.name = "Day29FebruaryIsAcceptedInAnyYear",
     .start_at = config::kEditDate,
     .keys = {"'29", "Tab", "'2", "Tab", "'2023", "F2"},
     .after = {.day = 29, .month = 2, .year = 2023}},
    {.name = "DayWithoutMonthIsStoredAsNoDate",
     .start_at = config::kEditDate,
     .keys = {"Tab", "Tab", "'2001", "Shift-Tab", "Shift-Tab", "'7", "F2"},
     .after = {.year = 2001}},
    {.name = "DateShownAsTwoDigitsIsEditedAsText",
     .start_at = config::kEditDate,
     .before = {.day = 5, .month = 6, .year = 95},
     .keys = {"Tab", "Tab", "Backspace", "'6", "F2"},
     .after = {.day = 5, .month = 6, .year = 96}},
    {.name = "StartEditingAtNoteStartsOnNoteLine1",
     .start_at = config::kEditNote,
     .keys = {"'N", "F2"},
     .after = {.note1 = "N"}},
    {.name = "EnterMidLineMovesTheRestToTheNextLine",
     .start_at = config::kEditNote,
     .before = {.note2 = "hello world", .note3 = "next"},
     .keys = {"Tab", "Home", "Right", "Right", "Right", "Right", "Right", "Right", "Enter", "'>",
              "F2"},
     .after = {.note2 = "hello ", .note3 = ">worldnext"}},
    {.name = "EnterPushesFullLinesOnDownwards",
     .start_at = config::kEditNote,
     .before = {.note1 = k62a.substr(0, 61) + "z", .note2 = "b"},
     .keys = {"Home", "'X", "Enter", "F2"},
     .after = {.note1 = "X", .note2 = k62a.substr(0, 61) + "z", .note3 = "b"}},
    {.name = "TextPushedPastNoteLine4IsLost",
     .start_at = config::kEditNote,
     .before = {.note3 = "ccc", .note4 = k62d},
     .keys = {"Tab", "Tab", "Home", "Enter", "F2"},
     .after = {.note3 = "", .note4 = "ccc" + k62d.substr(0, 59)}},
    {.name = "TypingIntoAFullLineLosesWhatItPushesOffUnlessEnterMovesIt",
     .start_at = config::kEditNote,
     .before = {.note4 = k62d},
     .keys = {"Tab", "Tab", "Tab", "Home", "'X", "F2"},
     .after = {.note4 = "X" + k62d.substr(0, 61)}},
    {.name = "BackspaceAtLineStartJoinsItToTheLineAbove",
     .start_at = config::kEditNote,
     .before = {.note2 = "abc", .note3 = "def"},
     .keys = {"Tab", "Tab", "Home", "Backspace", "'X", "F2"},
     .after = {.note2 = "abcXdef", .note3 = ""}},
    {.name = "BackspaceAtStartOfNoteLine1MovesNothing",
     .start_at = config::kEditNote,
     .before = {.note1 = "abc", .note2 = "def"},
     .keys = {"Home", "Backspace", "'X", "F2"},
     .after = {.note1 = "Xabc", .note2 = "def"}},
    {.name = "AClickOnAZoneGoesToItsField",
     .before = {.topic = "T", .supp2 = "s"},
     .keys = {"@500,100", "'Q", "@100,200", "'n", "F2"},
     .after = {.topic = "T", .note1 = "n", .supp2 = "sQ"}},
    {.name = "AClickOutsideTheZonesStores", .keys = {"'T", "@100,400"}, .after = {.topic = "T"}},
    // A request to end the program stores as F2 does; where F2 would be refused, the part of
    // the date that fails is put back as it was.
    {.name = "AQuitStoresWhatWasTypedAsF2Does",
     .before = {.topic = "T"},
     .keys = {"'opic", "Tab", "'k", "Down", "Down", "Down", "Down", "'n1", "Quit"},
     .after = {.topic = "Topic", .key = "k", .note1 = "n1"}},
    {.name = "AQuitOnAnImpossibleDateKeepsTheDateTheRecordHad",
     .start_at = config::kEditDate,
     .before = {.topic = "T", .day = 1, .month = 1, .year = 1990},
     .keys = {"Shift-Tab", "Shift-Tab", "'ext", "Tab", "Tab", "Backspace", "Backspace", "'31",
              "Tab", "Backspace", "Backspace", "'4", "Quit"},
     .after = {.topic = "Text", .day = 1, .month = 1, .year = 1990}},
    {.name = "AQuitOnAYearThatIsNoNumberKeepsTheYearTheRecordHad",
     .start_at = config::kEditDate,
     .before = {.day = 1, .month = 1, .year = 1990},
     .keys = {"Backspace", "Backspace", "'02", "Tab", "Tab", "Backspace", "'x", "Quit"},
     .after = {.day = 2, .month = 1, .year = 1990}},
    {.name = "EscAfterEditsInSeveralFieldsRestoresTheWholeRecord",
     .before = {"Topic", "Key", 3, 4, 1999, "n1", "n2", "n3", "n4", "s1", "s2", "s3", "P.EXE", "p"},
     .keys = {"'zz", "Tab", "'yy", "Tab", "Backspace", "'9", "Tab", "Tab", "Tab", "Enter", "Tab",
              "Tab", "Tab", "'q", "Esc"},
     .after = {"Topic", "Key", 3, 4, 1999, "n1", "n2", "n3", "n4", "s1", "s2", "s3", "P.EXE", "p"},
     .stored = false},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EditorCase. Without it a failure would print the bytes of the struct instead of the case name.
void PrintTo(const EditorCase& c, std::ostream* os) {
  *os << c.name;
}

// GoogleTest builds a new fixture for each row, so settings, records and beeps do not carry over
// from one row to the next.
class EditorSession : public MainTest, public testing::WithParamInterface<EditorCase> {};

// The keys are queued before the editor is called, since ModifyShownRecord runs the whole session
// and returns only when it has stored or given up.
TEST_P(EditorSession, KeysGiveTheStoredRecord) {
  const EditorCase& c = GetParam();
  settings_.DateStyle = c.style;
  // Must follow the assignment of DateStyle, because it turns round the order it finds there: UK
  // then acts as US, and US as UK.
  if (c.reversed) config::ApplyReversedDateStyle(settings_);
  settings_.StartEditingAt = c.start_at;
  // Comes after the settings are complete, so that the context is made with them and not with the
  // defaults.
  RemakeContext();
  const int slot = Add(c.before);
  DrawScreen();
  Keys(c.keys);
  EXPECT_EQ(mainscreen::ModifyShownRecord(*ctx_), c.stored);
  // Reads the record back from the files, so text that reached only the screen does not pass.
  ExpectTexts(TextsOf(Read(slot)), c.after);
  EXPECT_EQ(device_->beeps, c.beeps);
  // What the panel shows afterwards is the record as stored.
  const session::RecordFields& f = ctx_->screen.fields;
  // After Esc this has to be "Topic" again, not the "Topiczz" that was typed.
  EXPECT_EQ(f[session::field::kTopic].text, c.after.topic);
  EXPECT_EQ(f[session::field::kNoteLine1].text, c.after.note1);
  ExpectSound();
}

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters and digits, without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Keys, EditorSession, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class EditorTest : public MainTest {};

TEST_F(EditorTest, ChangingTheDateMovesTheRecordToItsNewChainAndShowsTwoDigits) {
  settings_.StartEditingAt = config::kEditDate;
  RemakeContext();
  const int slot = Add(Texts{.topic = "t", .day = 1, .month = 1});
  DrawScreen();
  // Two Backspaces are needed for each part because the panel shows day 1 and month 1 as "01".
  Keys({"Backspace", "Backspace", "'9", "Tab", "Backspace", "Backspace", "'3", "F2"});
  ASSERT_TRUE(mainscreen::ModifyShownRecord(*ctx_));
  // DayOfYear takes the month first, so this is 9 March. The record is the only one added, so it
  // must itself be the head of that day's chain.
  EXPECT_EQ(db_->lookup.chain_head[store::DayOfYear(3, 9)], slot);
  // The typed "9" comes back as "09", which shows that the panel was filled again from the stored
  // date and did not keep the typed text.
  EXPECT_EQ(ctx_->screen.fields.Day().text, "09");
  EXPECT_EQ(ctx_->screen.fields.Month().text, "03");
  ExpectSound();
}

// A day typed into the day field and the record stored from each field the cursor can then be
// in: a day the month lacks is refused with a beep and the editor stays open where the date can
// be corrected (the corrections store day 1, or December from the month field).
TEST_F(EditorTest, StoringFromAnyFieldRefusesADayTheMonthLacks) {
  // A route from the day field to the key or click that stores, with the keys that repair the date
  // if storing is refused.
  struct Way {
    const char* name;
    std::vector<std::string> keys;        // from the day field, after typing the day
    std::vector<std::string> correction;  // typed after the refusal beep
    bool fixes_month;                     // the correction sets December, not day 1
  };
  // Works for routes ending in different fields because a refusal puts the cursor in the day
  // field. The exception is F2 in the month field, where it stays in the month, so that route has
  // its own correction.
  const std::vector<std::string> day_one = {"Backspace", "Backspace", "'1", "F2"};
  // The year field is reached by a click on a note line and Shift-Tab, because Tab out of the
  // month field would check the pair and beep before F2 was pressed.
  const Way ways[] = {
      {"F2 in the day field", {"F2"}, day_one, false},
      {"F2 in the month field", {"Tab", "F2"}, {"Backspace", "Backspace", "'12", "F2"}, true},
      {"F2 in the year field", {"@100,200", "Shift-Tab", "F2"}, day_one, false},
      {"F2 in Key", {"Shift-Tab", "F2"}, day_one, false},
      {"F2 in Topic after a click", {"@100,100", "F2"}, day_one, false},
      {"F2 in a note line after a click", {"@100,200", "F2"}, day_one, false},
      {"Enter on Supp3", {"Shift-Tab", "Shift-Tab", "Shift-Tab", "Enter"}, day_one, false},
      {"a click outside the zones", {"@100,400"}, day_one, false},
  };
  struct Pair {
    int day, month;
    bool possible;
  };
  // 29 February counts as possible although the records are dated 1990, which is no leap year: the
  // check looks at day and month without the year.
  const Pair pairs[] = {{31, 4, false},  {31, 6, false}, {31, 9, false},
                        {31, 11, false}, {30, 2, false}, {29, 2, true},
                        {30, 4, true},   {31, 12, true}, {31, 1, true}};
  settings_.StartEditingAt = config::kEditDate;
  RemakeContext();
  for (const Way& way : ways) {
    for (const Pair& pair : pairs) {
      // All pairs run for every way inside one test, so a failure needs this text to tell which
      // combination it came from.
      SCOPED_TRACE(std::string(way.name) + test_support::Numbered(", ", pair.day) + "/" +
                   std::to_string(pair.month));
      const int slot = Add(Texts{.topic = "T", .day = 1, .month = pair.month, .year = 1990});
      DrawScreen();
      // The device lives through all the rounds, so its count must start again for each one.
      device_->beeps = 0;
      std::vector<std::string> keys = {"Backspace", "Backspace",
                                       test_support::Numbered("'", pair.day)};
      keys.insert(keys.end(), way.keys.begin(), way.keys.end());
      // With a possible date the last key of the way already ends the session, and nothing would
      // be left to read the correction.
      if (!pair.possible) keys.insert(keys.end(), way.correction.begin(), way.correction.end());
      Keys(keys);
      ASSERT_TRUE(mainscreen::ModifyShownRecord(*ctx_));
      const Texts stored = TextsOf(Read(slot));
      // For 31/4, F2 in Key gives 1/4 after the correction, while F2 in the month field keeps the
      // day and gives 31/12. A possible pair such as 30/4 is stored as typed by either way.
      const int want_day = pair.possible || way.fixes_month ? pair.day : 1;
      const int want_month = !pair.possible && way.fixes_month ? 12 : pair.month;
      EXPECT_EQ(stored.day, want_day);
      EXPECT_EQ(stored.month, want_month);
      EXPECT_EQ(stored.year, 1990);
      EXPECT_EQ(device_->beeps, pair.possible ? 0 : 1);
    }
  }
  settings_.DateStyle = DateOrder::US;  // the month first: F2 there checks the day after it
  RemakeContext();
  const int slot = Add(Texts{.day = 30, .month = 1});
  DrawScreen();
  device_->beeps = 0;
  // The month "01" is replaced by 2, and F2 refuses 30 February with the one beep. The cursor
  // stays in the month field, which now holds a single digit, so one Backspace clears it before 3
  // is typed.
  Keys({"Backspace", "Backspace", "'2", "F2", "Backspace", "'3", "F2"});
  ASSERT_TRUE(mainscreen::ModifyShownRecord(*ctx_));
  EXPECT_EQ(TextsOf(Read(slot)).day, 30);
  EXPECT_EQ(TextsOf(Read(slot)).month, 3);
  EXPECT_EQ(device_->beeps, 1);
  ExpectSound();
}

// (In join and select mode the command loop refuses Mod before the editor.)
TEST_F(EditorTest, ModWithoutAnItemHasNothingToEdit) {
  // No keys are queued here, so the refusal has to come before the editor waits for input.
  EXPECT_FALSE(mainscreen::ModifyShownRecord(*ctx_));  // empty ItemList
  EXPECT_EQ(device_->beeps, 1);
}

}  // namespace
}  // namespace maintest
