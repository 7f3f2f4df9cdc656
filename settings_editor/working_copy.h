// The settings editor's working copy: the values the five panels edit, taken from what the
// main program's reader made of the file, and the 44 lines a save writes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"

namespace qdini {

enum class Group { kGeneral = 0, kSound = 1, kColors = 2, kFieldNames = 3, kAssistant = 4 };
inline constexpr int kGroupCount = 5;

// Longest texts the panels edit.
inline constexpr std::size_t kPathTextMax = 62;
inline constexpr std::size_t kNotesLabelMax = 62;

// Colour elements in the order of the settings file and of the Colors panel.
inline constexpr int kColourElements = 9;

struct WorkingCopy {
  // General
  bool us_dates = false;
  char transient_drive = 'C';
  bool exclude = true;
  int bounce_delay = 200;
  int listing_margin = 4;
  bool compact_listings = true;
  std::string viewer_program;
  std::string backup_path;
  // Sound
  int beep_frequency = 1500;
  int beep_length = 20;
  // Colors: BasicBackGround, ButtonColor, ButtonTextColor, BrightBorderEdge, DarkBorderEdge,
  // TextColor, UnderLines, DimmedText, MessageColor
  std::array<int, kColourElements> colours{1, 7, 15, 7, 0, 15, 3, 7, 14};
  // Field names: Topic, Supp1, Supp2, Supp3, Key, Date, Notes
  std::array<std::string, 7> labels{"", "Supp 1:", "Supp 2:", "Supp 3:", "Key", "Date", "Note"};
  bool insert_mode = true;
  int first_field = 1;  // 1 Topic, 2 Key, 3 Date, 4 Note, 5 Supp1, 6 Supp2, 7 Supp3
  // Personal Assistant
  int alarm_frequency = 1500;
  int alarm_length = 20;
  int launch_beeps = 1;
  int reload_minutes = 12;
  int expire_beeps = 32767;

  bool operator==(const WorkingCopy&) const = default;
};

// Indexes into WorkingCopy::labels.
inline constexpr int kLabelTopic = 0, kLabelSupp1 = 1, kLabelSupp2 = 2, kLabelSupp3 = 3,
                     kLabelKey = 4, kLabelDate = 5, kLabelNotes = 6;
// The longest text each label field holds, in the order of WorkingCopy::labels.
inline constexpr std::array<std::size_t, 7> kLabelMax{20, 7, 7, 7, 48, 11, kNotesLabelMax};

// The settings the main program's reader produced, as the editor's values. Values the
// reader keeps but the editor's fields cannot hold (a reload interval under 5, a negative
// beep) become the group's default, as the editor would take them when typed.
WorkingCopy FromSettings(const config::Settings& settings);

// Puts one group back to its built-in defaults.
void RestoreDefaults(WorkingCopy& copy, Group group);

// The 44 lines of the settings file with the copy's values in place, in the order of the
// default file. Every line is one the reader takes back with the same meaning.
std::vector<std::string> BuildLines(const WorkingCopy& copy);

// Whether a label may be left empty: the file cannot say "no label" for a field whose default
// label is not empty (an empty value there leaves the default), so only Topic's may be.
bool LabelMayBeEmpty(int label);

}  // namespace qdini
