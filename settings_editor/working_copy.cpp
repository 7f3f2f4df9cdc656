/*
 * Carries the settings from the main program's reader into the editor's values and back out as
 * file lines. FromSettings replaces what the editor cannot hold, RestoreDefaults resets one group,
 * and BuildLines lays the values over the default lines. Defaults come largely from a freshly
 * built WorkingCopy, but the fallbacks for numbers are written out again in FromSettings, so both
 * places must agree. The key tables and the fixed line numbers must keep the order of the arrays
 * and of the default file.
 */
#include "settings_editor/working_copy.h"

#include "config/text.h"

namespace qdini {
namespace {

// A number the reader kept, or the default when it lies outside what the editor holds.
int InRange(int value, int low, int high, int fallback) {
  // Both ends count as valid, and a value outside is replaced rather than moved to the nearest
  // end: a ListingMargin of 61 becomes 4, not 60.
  return value < low || value > high ? fallback : value;
}

// The result is one more than the index into kFirstFieldNames: kEditSupp1 gives 5, which
// BuildLines writes from entry 4, "Supp1". A value without its own case counts as Topic.
int FirstFieldOf(uint8_t editor_field) {
  switch (editor_field) {
    case config::kEditKey:
      return 2;
    case config::kEditDate:
      return 3;
    case config::kEditNote:
      return 4;
    case config::kEditSupp1:
      return 5;
    case config::kEditSupp2:
      return 6;
    case config::kEditSupp3:
      return 7;
    default:
      return 1;
  }
}

constexpr std::array<std::string_view, 7> kFirstFieldNames{"Topic", "Key",   "Date", "Note",
                                                           "Supp1", "Supp2", "Supp3"};

constexpr std::array<std::string_view, kColourElements> kColourKeys{
    "BasicBackGround=", "ButtonColor=", "ButtonTextColor=", "BrightBorderEdge=", "DarkBorderEdge=",
    "TextColor=",       "UnderLines=",  "DimmedText=",      "MessageColor="};

// Follows WorkingCopy::labels, with the Supp lines ahead of Key, which is not the order of
// kFirstFieldNames.
constexpr std::array<std::string_view, 7> kLabelKeys{
    "Line-Topic=", "Line-Supp1=", "Line-Supp2=", "Line-Supp3=",
    "Line-Key=",   "Line-Date=",  "Line-Notes="};

// Line ends and the end-of-file mark would cut a line short when it is read back.
std::string WithoutLineBreaks(std::string_view text) {
  std::string kept;
  for (char c : text) {
    if (c != '\r' && c != '\n' && c != '\x1a') kept += c;
  }
  return kept;
}

std::string Line(std::string_view key, std::string_view value) {
  std::string line(key);
  line += WithoutLineBreaks(value);
  return line;
}

std::string Line(std::string_view key, int value) {
  std::string line(key);
  line += std::to_string(value);
  return line;
}

}  // namespace

bool LabelMayBeEmpty(int label) {
  return label == kLabelTopic;
}

WorkingCopy FromSettings(const config::Settings& s) {
  WorkingCopy c;
  c.us_dates = s.DateStyle == config::DateOrder::US;
  c.transient_drive = s.TransientFileOnDrive;
  c.exclude = s.Exclude;
  c.bounce_delay = InRange(s.ButtonBounceDelay, 0, 32767, 200);
  c.listing_margin = InRange(s.ListingMargin, 0, 60, 4);
  c.compact_listings = s.CompactListings;
  // Without a program name the text stays empty, so a save writes a bare "ViewerProgram=".
  if (!s.ViewerProgram.Name.empty()) {
    c.viewer_program = s.ViewerProgram.FullName().substr(0, kPathTextMax);
  }
  c.backup_path = s.DefaultBackupPath.substr(0, kPathTextMax);
  c.beep_frequency = InRange(s.BeepFrequency, 0, 32767, 1500);
  c.beep_length = InRange(s.BeepLength, 0, 32767, 20);
  c.colours = {s.BasicBackGround,  s.ButtonColor,    s.ButtonTextColor,
               s.BrightBorderEdge, s.DarkBorderEdge, s.TextColor,
               s.UnderLines,       s.DimmedText,     s.MessageColor};
  const std::array<const std::string*, 7> labels{&s.LineTopic, &s.LineSupp1, &s.LineSupp2,
                                                 &s.LineSupp3, &s.LineKey,   &s.LineDate,
                                                 &s.LineNotes};
  const WorkingCopy defaults;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    // The cut comes before the trim, so leading blanks use up the limit: with 7 characters
    // allowed, two blanks and "Supp 1:" shrink to "Supp".
    std::string label = config::TrimRight(config::TrimLeft(labels[i]->substr(0, kLabelMax[i])));
    if (label.empty() && !LabelMayBeEmpty(static_cast<int>(i))) label = defaults.labels[i];
    c.labels[i] = label;
  }
  c.insert_mode = s.SetInsertModeTo;
  c.first_field = FirstFieldOf(s.StartEditingAt);
  c.alarm_frequency = InRange(s.QDPABeepFreq, 0, 32767, 1500);
  c.alarm_length = InRange(s.QDPABeepLength, 0, 32767, 20);
  c.launch_beeps = InRange(s.QDPARunTimeBeeps, 0, 999, 1);
  c.reload_minutes = InRange(s.ReloadAlarmsEvery, 5, 1440, 12);
  c.expire_beeps = InRange(s.SoundAlarmFor, 0, 32767, 32767);
  return c;
}

void RestoreDefaults(WorkingCopy& copy, Group group) {
  // A default-built copy supplies the values, and the other groups keep their edits. A field added
  // to WorkingCopy needs a line in its group's case, or restoring leaves it as it was.
  const WorkingCopy d;
  switch (group) {
    case Group::kGeneral:
      copy.us_dates = d.us_dates;
      copy.transient_drive = d.transient_drive;
      copy.exclude = d.exclude;
      copy.bounce_delay = d.bounce_delay;
      copy.listing_margin = d.listing_margin;
      copy.compact_listings = d.compact_listings;
      copy.viewer_program = d.viewer_program;
      copy.backup_path = d.backup_path;
      break;
    case Group::kSound:
      copy.beep_frequency = d.beep_frequency;
      copy.beep_length = d.beep_length;
      break;
    case Group::kColors:
      copy.colours = d.colours;
      break;
    case Group::kFieldNames:
      copy.labels = d.labels;
      copy.insert_mode = d.insert_mode;
      copy.first_field = d.first_field;
      break;
    case Group::kAssistant:
      copy.alarm_frequency = d.alarm_frequency;
      copy.alarm_length = d.alarm_length;
      copy.launch_beeps = d.launch_beeps;
      copy.reload_minutes = d.reload_minutes;
      copy.expire_beeps = d.expire_beeps;
      break;
  }
}

std::vector<std::string> BuildLines(const WorkingCopy& c) {
  // Starting from the default lines keeps the ones not assigned below (0-2, 11, 12, 15, 16, 26,
  // 27, 37 and 38) as they are there. The indexes are unchecked, so the default list must hold at
  // least 44 lines.
  std::vector<std::string> lines(config::DefaultSettingsLines().begin(),
                                 config::DefaultSettingsLines().end());
  lines[3] = c.us_dates ? "DateStyle=US" : "DateStyle=UK";
  lines[4] = Line("ViewerProgram=", c.viewer_program);
  lines[5] = Line("DefaultBackupPath=", c.backup_path);
  lines[6] = Line("ButtonBounceDelay=", c.bounce_delay);
  // The drive letter is made a string first; a bare char would pick the int overload and write 'C'
  // as 67.
  lines[7] = Line("TransientFileOnDrive=", std::string(1, c.transient_drive));
  lines[8] = c.exclude ? "Exclude=YES" : "Exclude=NO";
  lines[9] = Line("ListingMargin=", c.listing_margin);
  lines[10] = c.compact_listings ? "CompactListings=YES" : "CompactListings=NO";
  lines[13] = Line("BeepFrequency=", c.beep_frequency);
  lines[14] = Line("BeepLength=", c.beep_length);
  for (std::size_t i = 0; i < kColourKeys.size(); ++i) {
    lines[17 + i] = Line(kColourKeys[i], config::ColourName(c.colours[i]));
  }
  for (std::size_t i = 0; i < kLabelKeys.size(); ++i) {
    lines[28 + i] = Line(kLabelKeys[i], config::TrimRight(config::TrimLeft(c.labels[i])));
  }
  lines[35] = c.insert_mode ? "SetInsertModeTo=ON" : "SetInsertModeTo=OFF";
  // A first_field outside 1 to 7 falls back to entry 0, "Topic", which also keeps the array index
  // in bounds.
  lines[36] = Line("StartEditingAt=",
                   kFirstFieldNames[static_cast<std::size_t>(
                       c.first_field >= 1 && c.first_field <= 7 ? c.first_field - 1 : 0)]);
  lines[39] = Line("QDPABeepFreq=", c.alarm_frequency);
  lines[40] = Line("QDPABeepLength=", c.alarm_length);
  lines[41] = Line("QDPARunTimeBeeps=", c.launch_beeps);
  lines[42] = Line("ReloadAlarmsEvery=", c.reload_minutes);
  lines[43] = Line("SoundAlarmFor=", c.expire_beeps);
  return lines;
}

}  // namespace qdini
