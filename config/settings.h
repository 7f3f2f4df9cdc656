// The suite's preferences: the in-memory Settings with their built-in defaults, the reader of
// the settings file "QUILLDEX.INI", the writer of the default file, and the number rule that
// is reused for every number the user types.
//
// Library `config` at a glance (all state is passed explicitly, nothing global):
//
//   config/settings.h      Settings (fields named by their INI keys), ProgramLocation,
//                          DateOrder, EffectiveDateStyle, ApplyReversedDateStyle,
//                          SettingsNumber, ColourName/ColourNumber, ParseSettingsLine,
//                          SettingsFileName, ReadSettingsFile, ReadSettingsFileNamed,
//                          WriteDefaultSettingsFile, DefaultSettingsLines (the 44 lines).
//   config/environment.h   Environment (COMSPEC, PATH, archiver, unarchiver, sorter, help
//                          file, default database), InitEnvironment, FindOnPath, FileExists,
//                          FullPath.
//   config/text.h          UpperCase, TrimLeft, TrimRight, TwoDigits, ValidDatabaseName,
//                          ValidFileName, CountSelected, the DOS name characters.
//   config/clock_text.h    TodayText, NowText.
//
// Start-up order in QDMain:  Settings s; Environment e = InitEnvironment(dos, s);
//   (command line) ReadSettingsFile(dos, programPath, s);  (if "/D") ApplyReversedDateStyle(s).
//
// Texts are byte strings in the IBM PC character set. Upper-casing touches only a..z.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace config {

enum class DateOrder : uint8_t { US = 0, UK = 1 };  // UK = DD-MM-YYYY, US = MM-DD-YYYY

// A program (or data file) found at start-up: the directory it was found in (ending in "\",
// empty when not found) and the name it is called by.
struct ProgramLocation {
  std::string Directory;
  std::string Name;
  bool Found() const { return !Directory.empty(); }
  std::string FullName() const { return Directory + Name; }
  bool operator==(const ProgramLocation&) const = default;
};

// Field numbers of the record editor that StartEditingAt selects.
inline constexpr uint8_t kEditTopic = 1, kEditKey = 2, kEditDate = 3, kEditNote = 6,
                         kEditSupp1 = 10, kEditSupp2 = 11, kEditSupp3 = 12;

// Longest texts kept.
inline constexpr size_t kSettingsLineMax = 255;  // characters of a settings line that are read
inline constexpr size_t kTextMax = 255;
inline constexpr size_t kViewerNameMax = 12;
inline constexpr size_t kLineTopicMax = 20, kLineSuppMax = 7, kLineKeyMax = 48, kLineDateMax = 14,
                        kLineDateFromFile = 11, kLineNotesMax = 66;

// Every preference, initialised to the built-in defaults. Colours are VGA colour numbers 0-15.
struct Settings {
  // [General]
  DateOrder DateStyle = DateOrder::UK;
  ProgramLocation ViewerProgram{"", "QDView.Com"};  // directory from the start-up search
  std::string DefaultBackupPath;
  int16_t ButtonBounceDelay = 200;  // ms a button is shown pressed
  char TransientFileOnDrive = 'C';
  bool Exclude = true;  // punctuation counts as blanks when cutting words
  uint8_t ListingMargin = 4;
  bool CompactListings = true;
  // [Sound]
  int16_t BeepFrequency = 1500;  // Hz
  int16_t BeepLength = 20;       // ms
  // [Colors]
  int16_t BasicBackGround = 1;
  int16_t ButtonColor = 7;
  int16_t ButtonTextColor = 15;
  int16_t BrightBorderEdge = 7;
  int16_t DarkBorderEdge = 0;
  int16_t TextColor = 15;
  int16_t UnderLines = 3;
  int16_t DimmedText = 7;
  int16_t MessageColor = 14;
  // [Field Names] (keys Line-Topic, Line-Supp1, ...)
  std::string LineTopic;
  std::string LineSupp1 = "Supp 1:";
  std::string LineSupp2 = "Supp 2:";
  std::string LineSupp3 = "Supp 3:";
  std::string LineKey = "Key";
  std::string LineDate = "Date";  // with "/D": "US " or "UK " in front (ApplyReversedDateStyle)
  std::string LineNotes = "Note";
  bool SetInsertModeTo = true;  // true = insert, false = overwrite
  uint8_t StartEditingAt = kEditTopic;
  // [Personal Assistant] (kept for the alarm program only)
  int16_t QDPABeepFreq = 1500;
  int16_t QDPABeepLength = 20;
  int16_t QDPARunTimeBeeps = 1;
  int16_t ReloadAlarmsEvery = 12;
  int16_t SoundAlarmFor = 32767;
  // Not from the file: the "/D" command-line option reverses DateStyle for the run.
  bool DateStyleReversed = false;

  bool operator==(const Settings&) const = default;
};

// The date order in force: DateStyle, reversed when the run was started with "/D".
DateOrder EffectiveDateStyle(const Settings& settings);

// "/D": marks the run as reversed and puts "US " (DateStyle UK) or "UK " (DateStyle US) in
// front of the Date label (at most 14 characters in all). Call once, after ReadSettingsFile.
void ApplyReversedDateStyle(Settings& settings);

// The number rule for settings and for numbers typed by the user: at most 5 characters,
// 16 bits, never above 32767. nullopt when the text is rejected.
std::optional<int16_t> SettingsNumber(std::string_view text);

// The 16 VGA colour names, matched without regard to case. ColourNumber("lightgray") == 7.
std::optional<int16_t> ColourNumber(std::string_view name);
std::string_view ColourName(int colour);  // "Black" .. "White"; "" outside 0..15

// Applies one "key=value" line (already trimmed) to settings. Returns true when the line
// named a key and its value was accepted (even when the value leaves the setting as it was,
// as "DateStyle=UK" does); false when it was ignored.
bool ParseSettingsLine(std::string_view line, Settings& settings);

// Directory part of programPath (up to and including its last "\") + "QUILLDEX.INI", upper-cased.
std::string SettingsFileName(std::string_view programPath);

// Reads the settings file beside the program programPath into settings (a missing file is
// first created with the default lines). QDMain calls it only when it was given an "I@" path;
// without one the built-in defaults hold. Returns the DOS result of the last file operation;
// whatever happens, settings hold the defaults or what the file supplied. Never fails loudly.
dos::Error ReadSettingsFile(dos::Machine& dos, std::string_view programPath, Settings& settings);
// The same for a settings file named directly (the settings editor knows the file's path).
dos::Error ReadSettingsFileNamed(dos::Machine& dos, std::string_view fileName, Settings& settings);

// Writes the 44 default lines, each ended by CR LF, to a file opened for writing. Stops at the
// first line that fails and returns its error. Does not close the file.
dos::Error WriteDefaultSettingsFile(dos::TextFile& file);

// The 44 lines of the default settings file, in order (lines 2, 12, 16, 27, 38 are empty).
inline constexpr size_t kDefaultSettingsLineCount = 44;
const std::array<std::string_view, kDefaultSettingsLineCount>& DefaultSettingsLines();

}  // namespace config
