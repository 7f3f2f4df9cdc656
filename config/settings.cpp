// Settings: built-in defaults, the number rule, colour names and the rules that turn one
// "key=value" line of QUILLDEX.INI into a setting.
#include "config/settings.h"

#include "config/text.h"

namespace config {

// DateStyle keeps the order set by default or by the file, and the reversal is worked out on each
// call. Code that needs the order in force should ask here instead of reading DateStyle.
DateOrder EffectiveDateStyle(const Settings& settings) {
  if (!settings.DateStyleReversed) return settings.DateStyle;
  return settings.DateStyle == DateOrder::UK ? DateOrder::US : DateOrder::UK;
}

// Leaves DateStyle alone, because EffectiveDateStyle does the reversing from the flag. The label
// is built from the current LineDate, so a second call would turn "US Date" into "US US Date", and
// a settings file read afterwards could overwrite the prefix.
void ApplyReversedDateStyle(Settings& settings) {
  settings.DateStyleReversed = true;
  // The prefix names the order now in force, which is the opposite of the file's.
  std::string label = (settings.DateStyle == DateOrder::UK ? "US " : "UK ") + settings.LineDate;
  // A label from the file has at most 11 characters, and the prefix adds 3, which just fits the
  // 14. The cut matters only for a longer label set some other way.
  if (label.size() > kLineDateMax) label.resize(kLineDateMax);
  settings.LineDate = std::move(label);
}

namespace {

// Digits only, at least one: the value, or nullopt.
std::optional<int> Digits(std::string_view text) {
  // This also turns down a lone "+" or "-", which SignedDigits passes on as empty text.
  if (text.empty()) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // There is no overflow check here: SettingsNumber lets at most five characters through, so the
    // value stays far inside an int.
    value = value * 10 + (c - '0');
  }
  return value;
}

// An optional sign followed by digits.
std::optional<int> SignedDigits(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  std::optional<int> value = Digits(text);
  if (!value) return std::nullopt;
  return negative ? -*value : *value;
}

}  // namespace

// The length picks the rule. Five characters must all be digits, while shorter text may carry a
// sign, so "-999" is accepted and "-1000" is not. Blanks are not trimmed, so " 12" is rejected.
std::optional<int16_t> SettingsNumber(std::string_view text) {
  if (text.size() > 5) return std::nullopt;
  if (text.size() == 5) {
    // Five digits must stay within 16 bits: 00000..29999, or "3" and four digits below 2768.
    // The tail after "3" takes digits only, so "3-123" is not a number.
    const char lead = text[0];
    if (lead == '3') {
      // "32767" leaves the tail 2767 and gives 30000 + 2767 = 32767, the largest int16_t. "32768"
      // leaves 2768 and is rejected before the narrowing cast.
      std::optional<int> tail = Digits(text.substr(1));
      if (!tail || *tail >= 2768) return std::nullopt;
      return static_cast<int16_t>(30000 + *tail);
    }
    // Turns away "40000" and above as well as a sign in first place.
    if (lead < '0' || lead > '2') return std::nullopt;
    std::optional<int> value = Digits(text);
    if (!value) return std::nullopt;
    return static_cast<int16_t>(*value);
  }
  std::optional<int> value = SignedDigits(text);  // at most 4 characters: -999..9999
  if (!value) return std::nullopt;
  return static_cast<int16_t>(*value);
}

namespace {

// The position in the table is the colour number, so the order must not change: "Yellow" at index
// 14 is the default MessageColor.
constexpr std::array<std::string_view, 16> kColourNames = {
    "Black",    "Blue",         "Green",    "Cyan",      "Red",        "Magenta",
    "Brown",    "LightGray",    "DarkGray", "LightBlue", "LightGreen", "LightCyan",
    "LightRed", "LightMagenta", "Yellow",   "White"};

}  // namespace

// Only a whole name matches. A number such as "7" is not taken as a colour.
std::optional<int16_t> ColourNumber(std::string_view name) {
  const std::string wanted = UpperCase(name);
  for (size_t i = 0; i < kColourNames.size(); ++i) {
    if (UpperCase(kColourNames[i]) == wanted) return static_cast<int16_t>(i);
  }
  return std::nullopt;
}

std::string_view ColourName(int colour) {
  // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
  if (colour < 0 || colour >= static_cast<int>(kColourNames.size())) return {};
  return kColourNames[static_cast<size_t>(colour)];
}

namespace {

// A new key needs an enumerator here, a row in kKeys, and a place in ColourField, NumberField or
// the switch of ParseSettingsLine. Without that last step the line is recognised but ignored.
enum class Key {
  DateStyle,
  ViewerProgram,
  DefaultBackupPath,
  ButtonBounceDelay,
  TransientFileOnDrive,
  Exclude,
  ListingMargin,
  CompactListings,
  BeepFrequency,
  BeepLength,
  BasicBackGround,
  ButtonColor,
  ButtonTextColor,
  BrightBorderEdge,
  DarkBorderEdge,
  TextColor,
  UnderLines,
  DimmedText,
  MessageColor,
  LineTopic,
  LineSupp1,
  LineSupp2,
  LineSupp3,
  LineKey,
  LineDate,
  LineNotes,
  SetInsertModeTo,
  StartEditingAt,
  QDPABeepFreq,
  QDPABeepLength,
  QDPARunTimeBeeps,
  ReloadAlarmsEvery,
  SoundAlarmFor
};

struct KeyName {
  std::string_view upper;  // the key as it is compared: upper case
  Key key;
};

// The spelling must be upper case, because FindKey compares exactly against a key that
// ParseSettingsLine has already upper-cased. The field label keys keep their hyphen.
constexpr std::array<KeyName, 33> kKeys = {{
    {"DATESTYLE", Key::DateStyle},
    {"VIEWERPROGRAM", Key::ViewerProgram},
    {"DEFAULTBACKUPPATH", Key::DefaultBackupPath},
    {"BUTTONBOUNCEDELAY", Key::ButtonBounceDelay},
    {"TRANSIENTFILEONDRIVE", Key::TransientFileOnDrive},
    {"EXCLUDE", Key::Exclude},
    {"LISTINGMARGIN", Key::ListingMargin},
    {"COMPACTLISTINGS", Key::CompactListings},
    {"BEEPFREQUENCY", Key::BeepFrequency},
    {"BEEPLENGTH", Key::BeepLength},
    {"BASICBACKGROUND", Key::BasicBackGround},
    {"BUTTONCOLOR", Key::ButtonColor},
    {"BUTTONTEXTCOLOR", Key::ButtonTextColor},
    {"BRIGHTBORDEREDGE", Key::BrightBorderEdge},
    {"DARKBORDEREDGE", Key::DarkBorderEdge},
    {"TEXTCOLOR", Key::TextColor},
    {"UNDERLINES", Key::UnderLines},
    {"DIMMEDTEXT", Key::DimmedText},
    {"MESSAGECOLOR", Key::MessageColor},
    {"LINE-TOPIC", Key::LineTopic},
    {"LINE-SUPP1", Key::LineSupp1},
    {"LINE-SUPP2", Key::LineSupp2},
    {"LINE-SUPP3", Key::LineSupp3},
    {"LINE-KEY", Key::LineKey},
    {"LINE-DATE", Key::LineDate},
    {"LINE-NOTES", Key::LineNotes},
    {"SETINSERTMODETO", Key::SetInsertModeTo},
    {"STARTEDITINGAT", Key::StartEditingAt},
    {"QDPABEEPFREQ", Key::QDPABeepFreq},
    {"QDPABEEPLENGTH", Key::QDPABeepLength},
    {"QDPARUNTIMEBEEPS", Key::QDPARunTimeBeeps},
    {"RELOADALARMSEVERY", Key::ReloadAlarmsEvery},
    {"SOUNDALARMFOR", Key::SoundAlarmFor},
}};

// A blank before the "=" stays part of the key, so "BeepLength =20" finds nothing.
std::optional<Key> FindKey(std::string_view upper_key) {
  for (const KeyName& k : kKeys) {
    if (k.upper == upper_key) return k.key;
  }
  return std::nullopt;
}

// The result is both a test and a destination: null tells ParseSettingsLine that the key is not a
// colour, otherwise the number is stored through the pointer into s.
int16_t* ColourField(Key key, Settings& s) {
  switch (key) {
    case Key::BasicBackGround:
      return &s.BasicBackGround;
    case Key::ButtonColor:
      return &s.ButtonColor;
    case Key::ButtonTextColor:
      return &s.ButtonTextColor;
    case Key::BrightBorderEdge:
      return &s.BrightBorderEdge;
    case Key::DarkBorderEdge:
      return &s.DarkBorderEdge;
    case Key::TextColor:
      return &s.TextColor;
    case Key::UnderLines:
      return &s.UnderLines;
    case Key::DimmedText:
      return &s.DimmedText;
    case Key::MessageColor:
      return &s.MessageColor;
    default:
      return nullptr;
  }
}

// Works like ColourField for the plain int16_t settings. ListingMargin is left out because it is a
// uint8_t with its own limits.
int16_t* NumberField(Key key, Settings& s) {
  switch (key) {
    case Key::ButtonBounceDelay:
      return &s.ButtonBounceDelay;
    case Key::BeepFrequency:
      return &s.BeepFrequency;
    case Key::BeepLength:
      return &s.BeepLength;
    case Key::QDPABeepFreq:
      return &s.QDPABeepFreq;
    case Key::QDPABeepLength:
      return &s.QDPABeepLength;
    case Key::QDPARunTimeBeeps:
      return &s.QDPARunTimeBeeps;
    case Key::ReloadAlarmsEvery:
      return &s.ReloadAlarmsEvery;
    case Key::SoundAlarmFor:
      return &s.SoundAlarmFor;
    default:
      return nullptr;
  }
}

// Copies the text, since value is only a view into a line that ends with ParseSettingsLine. Text
// over the limit is cut, not refused: "Supplement" as Line-Supp1 is kept as "Supplem".
void SetLabel(std::string& label, std::string_view value, size_t max_length) {
  label.assign(value.substr(0, max_length));
}

// ViewerProgram: a path ending in ".COM", ".EXE" or ".BAT" right after its first ".".
bool ApplyViewerProgram(std::string_view value, Settings& s) {
  // The first "." must stand exactly three characters before the end, so a path with a dot in a
  // directory name, such as "C:\A.B\VIEW.EXE", is refused.
  const size_t dot = value.find('.');
  if (dot == std::string_view::npos || value.size() != dot + 4) return false;
  const std::string_view extension = value.substr(dot + 1);
  // Upper-case comparison is enough, because ParseSettingsLine upper-cases the value before
  // calling.
  if (extension != "COM" && extension != "EXE" && extension != "BAT") return false;
  const size_t slash = value.rfind('\\');
  // "C:\UTIL\LIST.COM" splits into "C:\UTIL\" and "LIST.COM". Without a backslash the whole value
  // is the name and the directory becomes empty, replacing the one found at start-up, so Found()
  // is then false.
  const size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
  s.ViewerProgram.Directory.assign(value.substr(0, std::min(name_start, kTextMax)));
  s.ViewerProgram.Name.assign(value.substr(name_start, kViewerNameMax));
  return true;
}

// Expects value in upper case. The editor's field numbers have gaps, hence a table instead of a
// position. An unknown name leaves StartEditingAt as it was.
bool ApplyStartEditingAt(std::string_view value, Settings& s) {
  struct Field {
    std::string_view name;
    uint8_t number;
  };
  constexpr std::array<Field, 7> kFields = {{{"TOPIC", kEditTopic},
                                             {"KEY", kEditKey},
                                             {"DATE", kEditDate},
                                             {"NOTE", kEditNote},
                                             {"SUPP1", kEditSupp1},
                                             {"SUPP2", kEditSupp2},
                                             {"SUPP3", kEditSupp3}}};
  for (const Field& f : kFields) {
    if (f.name == value) {
      s.StartEditingAt = f.number;
      return true;
    }
  }
  return false;
}

}  // namespace

// Looks up the key, then tries the colour fields, the number fields and finally the keys with
// rules of their own. Section headings play no part, so a key works wherever it stands in the
// file. When the result is false, settings are unchanged.
bool ParseSettingsLine(std::string_view raw_line, Settings& s) {
  const size_t equals = raw_line.find('=');
  if (equals == std::string_view::npos || equals == 0) return false;
  const std::optional<Key> key = FindKey(UpperCase(raw_line.substr(0, equals)));
  if (!key) return false;

  // Every value but a field label is taken in upper case.
  const bool is_label = UpperCase(raw_line.substr(0, 5)) == "LINE-";
  // Upper-casing replaces characters one for one, so the position of "=" found in raw_line still
  // holds. The string must outlive value, which is a view into it.
  const std::string line = is_label ? std::string(raw_line) : UpperCase(raw_line);
  const std::string_view value = std::string_view(line).substr(equals + 1);
  // An empty value is ignored, so "ViewerProgram=" in the default file keeps the viewer found at
  // start-up, and a label cannot be blanked from the file.
  if (value.empty()) return false;

  if (int16_t* colour = ColourField(*key, s)) {
    std::optional<int16_t> number = ColourNumber(value);
    if (!number) return false;
    *colour = *number;
    return true;
  }
  if (int16_t* field = NumberField(*key, s)) {
    // QDPARunTimeBeeps alone has a ceiling, so 5000 is stored as 999.
    std::optional<int16_t> number = SettingsNumber(value);
    if (!number) return false;
    *field = *key == Key::QDPARunTimeBeeps && *number > 999 ? int16_t{999} : *number;
    return true;
  }
  switch (*key) {
    case Key::ListingMargin: {
      std::optional<int16_t> number = SettingsNumber(value);
      if (!number) return false;
      // Anything outside 0..60 becomes 60, negative numbers included: both "-1" and "61" give 60.
      // The test comes before the narrowing to uint8_t, which would wrap a negative number.
      s.ListingMargin = *number < 0 || *number > 60 ? 60 : static_cast<uint8_t>(*number);
      return true;
    }
    // The four switches move only away from their defaults; other values leave them as they are.
    case Key::DateStyle:
      // Any other word, even an unknown one, still counts as accepted.
      if (value == "US") s.DateStyle = DateOrder::US;
      return true;
    case Key::SetInsertModeTo:
      if (value == "OFF") s.SetInsertModeTo = false;
      return true;
    case Key::Exclude:
      if (value == "NO") s.Exclude = false;
      return true;
    case Key::CompactListings:
      if (value == "NO") s.CompactListings = false;
      return true;
    case Key::TransientFileOnDrive:
      // Only the first character counts, so "d:\temp" selects drive D. It can be read without a
      // length check because empty values were turned away above.
      if (value[0] < 'A' || value[0] > 'Z') return false;
      s.TransientFileOnDrive = value[0];
      return true;
    case Key::ViewerProgram:
      return ApplyViewerProgram(value, s);
    case Key::StartEditingAt:
      return ApplyStartEditingAt(value, s);
    case Key::DefaultBackupPath:
      // Not a field label, so the path arrives in upper case.
      SetLabel(s.DefaultBackupPath, value, kTextMax);
      return true;
    case Key::LineTopic:
      SetLabel(s.LineTopic, value, kLineTopicMax);
      return true;
    case Key::LineSupp1:
      SetLabel(s.LineSupp1, value, kLineSuppMax);
      return true;
    case Key::LineSupp2:
      SetLabel(s.LineSupp2, value, kLineSuppMax);
      return true;
    case Key::LineSupp3:
      SetLabel(s.LineSupp3, value, kLineSuppMax);
      return true;
    case Key::LineKey:
      SetLabel(s.LineKey, value, kLineKeyMax);
      return true;
    case Key::LineDate:
      // The limit is shorter than kLineDateMax to leave room for the prefix of
      // ApplyReversedDateStyle.
      SetLabel(s.LineDate, value, kLineDateFromFile);
      return true;
    case Key::LineNotes:
      SetLabel(s.LineNotes, value, kLineNotesMax);
      return true;
    default:
      return false;
  }
}

// The values repeat the initialisers in Settings, so that reading a freshly written file changes
// nothing; a new default has to be entered in both places. The table is static, which keeps the
// returned reference valid after the call.
const std::array<std::string_view, kDefaultSettingsLineCount>& DefaultSettingsLines() {
  static constexpr std::array<std::string_view, kDefaultSettingsLineCount> kLines = {
      "[QuillDex]",
      "",
      "[General]",
      "DateStyle=UK",
      "ViewerProgram=",
      "DefaultBackupPath=",
      "ButtonBounceDelay=200",
      "TransientFileOnDrive=C",
      "Exclude=YES",
      "ListingMargin=4",
      "CompactListings=YES",
      "",
      "[Sound]",
      "BeepFrequency=1500",
      "BeepLength=20",
      "",
      "[Colors]",
      "BasicBackGround=Blue",
      "ButtonColor=LightGray",
      "ButtonTextColor=White",
      "BrightBorderEdge=LightGray",
      "DarkBorderEdge=Black",
      "TextColor=White",
      "UnderLines=Cyan",
      "DimmedText=LightGray",
      "MessageColor=Yellow",
      "",
      "[Field Names]",
      "Line-Topic=",
      "Line-Supp1=Supp 1:",
      "Line-Supp2=Supp 2:",
      "Line-Supp3=Supp 3:",
      "Line-Key=Key",
      "Line-Date=Date",
      "Line-Notes=Note",
      "SetInsertModeTo=ON",
      "StartEditingAt=Topic",
      "",
      "[Personal Assistant]",
      "QDPABeepFreq=1500",
      "QDPABeepLength=20",
      "QDPARunTimeBeeps=1",
      "ReloadAlarmsEvery=12",
      "SoundAlarmFor=32767",
  };
  return kLines;
}

}  // namespace config
