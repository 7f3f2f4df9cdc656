/*
 * Runs the numbered item panels from lists of items. A builder for each group describes its items
 * as texts, a kind and accessors into the working copy; ItemsOf picks the builder and stacks the
 * items down the screen. RunItemPanel draws them, waits for a key or click and hands the chosen
 * item to EditItem. An edit that is not left by Esc goes through the accessor into the working
 * copy, then ShowLive passes it to the toolkit and DrawValue reads it back. Items hold no values
 * themselves, so a panel shows what the copy holds.
 */
#include "settings_editor/item_panels.h"

#include <functional>
#include <string>
#include <vector>

#include "config/settings.h"
#include "config/text.h"
#include "settings_editor/editor_layout.h"
#include "settings_editor/panel_frame.h"
#include "ui/buttons.h"
#include "ui/draw.h"
#include "ui/input.h"
#include "ui/text_field.h"

namespace qdini {
namespace {

enum class Kind { kSwitch, kNumber, kText, kDrive, kDigit };

// The kind decides which accessors must be set: flag and shown for a switch, number for a number
// or digit, text for a text. A drive has none, because its code uses transient_drive directly.
// Calling an empty std::function throws, so a new kind needs its own case in both ValueText and
// EditItem.
struct Item {
  std::vector<std::string> lines;
  Kind kind = Kind::kSwitch;
  // Where the value stands: on line value_line (0 = the first) at value_x.
  int value_line = 0;
  int value_x = kItemValueX;
  int max_length = 5;
  // Both bounds are allowed values. The fallback is stored without a range check when an entry is
  // refused, so it has to lie within them.
  int low = 0, high = 32767, fallback = 0;  // numbers and digits
  std::function<int&(WorkingCopy&)> number;
  std::function<bool&(WorkingCopy&)> flag;
  std::function<std::string&(WorkingCopy&)> text;
  std::function<std::string(const WorkingCopy&)> shown;  // a switch's value as shown
  int label = -1;                                        // a label: its index
  int top = 0;                                           // y of the item's first line
};

// The value may stand below the last text: VIEWER PROGRAM has two lines and value_line 2, which
// makes three lines.
int TextLines(const Item& item) {
  return std::max(static_cast<int>(item.lines.size()), item.value_line + 1);
}

// A one-line item at top 72 covers y 68 to 86 and the next item's area starts at 90, so areas do
// not overlap and a click finds at most one item.
ui::Rect ItemArea(const Item& item) {
  return {kItemLeft, static_cast<int16_t>(item.top - 4), kItemRight,
          static_cast<int16_t>(item.top + 10 * TextLines(item) + 4)};
}

int ValueY(const Item& item) {
  return item.top + 10 * item.value_line;
}

// Mind the order fallback, high, low, max_length: the listing margin's 4, 60, 0, 2 means default
// 4, range 0-60 and two characters to type.
Item Number(std::vector<std::string> lines, std::function<int&(WorkingCopy&)> field, int fallback,
            int high = 32767, int low = 0, int max_length = 5) {
  Item item;
  item.lines = std::move(lines);
  item.kind = Kind::kNumber;
  item.number = std::move(field);
  item.fallback = fallback;
  item.high = high;
  item.low = low;
  item.max_length = max_length;
  return item;
}

Item Switch(std::vector<std::string> lines, std::function<bool&(WorkingCopy&)> field,
            std::function<std::string(const WorkingCopy&)> shown) {
  Item item;
  item.lines = std::move(lines);
  item.kind = Kind::kSwitch;
  item.flag = std::move(field);
  item.shown = std::move(shown);
  return item;
}

Item Text(std::vector<std::string> lines, std::function<std::string&(WorkingCopy&)> field,
          int max_length, int value_line, int value_x) {
  Item item;
  item.lines = std::move(lines);
  item.kind = Kind::kText;
  item.text = std::move(field);
  item.max_length = max_length;
  item.value_line = value_line;
  item.value_x = value_x;
  return item;
}

// The order of the list gives the numbers on the screen and the digits that choose the items, so
// inserting an item renumbers those after it.
std::vector<Item> GeneralItems() {
  std::vector<Item> items;
  items.push_back(Switch(
      {"Date format", "UK:    DD/MM/YYYY", "US:    MM/DD/YYYY"},
      [](WorkingCopy& c) -> bool& { return c.us_dates; },
      [](const WorkingCopy& c) { return std::string(c.us_dates ? "US" : "UK"); }));
  Item drive;
  drive.lines = {"Writing transient", "file to drive", "in root directory"};
  drive.kind = Kind::kDrive;
  drive.max_length = 1;
  items.push_back(drive);
  items.push_back(Switch(
      {"In Search, ignore", "(){}[]<>,;.'\"/=*", "Set this On?"},
      [](WorkingCopy& c) -> bool& { return c.exclude; },
      [](const WorkingCopy& c) { return std::string(c.exclude ? "YES" : " NO"); }));
  items.push_back(Number(
      {"Button delay", "[0-32767, 0=fast]", "Click Test to try"},
      [](WorkingCopy& c) -> int& { return c.bounce_delay; }, 200));
  items.push_back(Number(
      {"Listing Margin", "Left margin indent", "for printed output"},
      [](WorkingCopy& c) -> int& { return c.listing_margin; }, 4, 60, 0, 2));
  items.push_back(Switch(
      {"Listing files can", "be compact/spaced", "Compact?"},
      [](WorkingCopy& c) -> bool& { return c.compact_listings; },
      [](const WorkingCopy& c) { return std::string(c.compact_listings ? "YES" : " NO"); }));
  items.push_back(Text(
      {"VIEWER PROGRAM", "Path\\Name of preferred program to view listings"},
      [](WorkingCopy& c) -> std::string& { return c.viewer_program; },
      static_cast<int>(kPathTextMax), 2, kItemTextX));
  items.push_back(Text(
      {"BACKUP PATH", "Initial setting for internal Backup directory"},
      [](WorkingCopy& c) -> std::string& { return c.backup_path; }, static_cast<int>(kPathTextMax),
      2, kItemTextX));
  return items;
}

std::vector<Item> SoundItems() {
  return {
      Number(
          {"Beep FREQUENCY  (0-32767)",
           "Sets the pitch of QuillDex's \"beeps\" in Hz (cycles/sec)"},
          [](WorkingCopy& c) -> int& { return c.beep_frequency; }, 1500),
      Number(
          {"Beep DURATION   (0-32767)", "Sets the length of beeps in milliseconds (approximately)"},
          [](WorkingCopy& c) -> int& { return c.beep_length; }, 20)};
}

// Seven labels, the cursor position and the insert mode make nine items, as many as the digits 1
// to 9 can reach; a tenth could be chosen by click alone.
std::vector<Item> FieldNameItems() {
  std::vector<Item> items;
  for (int label :
       {kLabelTopic, kLabelKey, kLabelDate, kLabelNotes, kLabelSupp1, kLabelSupp2, kLabelSupp3}) {
    // The label is captured by value, since the accessor is called long after the loop variable is
    // gone.
    Item item = Text(
        {}, [label](WorkingCopy& c) -> std::string& { return c.labels[label]; },
        static_cast<int>(kLabelMax[label]), 0, kItemTextX);
    item.label = label;
    items.push_back(item);
  }
  Item first;
  first.lines = {"Initial edit cursor position:     (1-7)"};
  first.kind = Kind::kDigit;
  first.max_length = 1;
  // Character columns are 8 pixels wide; column 31 is the middle of the five blanks left in the
  // text before "(1-7)".
  first.value_x = kItemTextX + 31 * 8;
  first.low = 1;
  first.high = 7;
  first.fallback = 1;
  first.number = [](WorkingCopy& c) -> int& { return c.first_field; };
  items.push_back(first);
  Item insert = Switch(
      {"Default insert mode:"}, [](WorkingCopy& c) -> bool& { return c.insert_mode; },
      [](const WorkingCopy& c) { return std::string(c.insert_mode ? "ON " : "OFF"); });
  insert.value_x = kItemTextX + 21 * 8;
  items.push_back(insert);
  return items;
}

std::vector<Item> AssistantItems() {
  std::vector<Item> items;
  items.push_back(Number(
      {"QDPA Beep FREQUENCY  (0-32767)",
       "Sets the pitch of QDPA.Exe's \"beeps\" in Hz (cycles/sec)"},
      [](WorkingCopy& c) -> int& { return c.alarm_frequency; }, 1500));
  items.push_back(Number(
      {"QDPA Beep DURATION   (0-32767)",
       "Sets the length of beeps in milliseconds (approximately)"},
      [](WorkingCopy& c) -> int& { return c.alarm_length; }, 20));
  items.push_back(Number(
      {"Reload interval (5-1440)", "How often alarm list is", "refreshed (in minutes)"},
      [](WorkingCopy& c) -> int& { return c.reload_minutes; }, 12, 1440, 5, 4));
  // The fallback equals the upper bound here, so an empty entry stores 32767 beeps.
  Item expire = Number(
      {"Expire alarm after         beeps"}, [](WorkingCopy& c) -> int& { return c.expire_beeps; },
      32767);
  expire.value_x = kItemTextX + 20 * 8;
  items.push_back(expire);
  Item launch = Number(
      {"Beep     times on program launch"}, [](WorkingCopy& c) -> int& { return c.launch_beeps; },
      1, 999, 0, 3);
  // Three digits fill columns 5 to 7 of the gap, which runs from 4 to 8; a longer field would
  // touch the word "times".
  launch.value_x = kItemTextX + 5 * 8;
  items.push_back(launch);
  return items;
}

// Groups without a case get the assistant's items. That would include Colors, which OpenGroup
// sends to its own panel instead.
std::vector<Item> ItemsOf(Group group) {
  std::vector<Item> items;
  switch (group) {
    case Group::kGeneral:
      items = GeneralItems();
      break;
    case Group::kSound:
      items = SoundItems();
      break;
    case Group::kFieldNames:
      items = FieldNameItems();
      break;
    default:
      items = AssistantItems();
      break;
  }
  // General is the tallest list: eight items of three lines start at 72, 114 and so on down to
  // 366. The last area ends at 400, above the buttons at 420, which leaves no room for another
  // such item.
  int top = kItemTop;
  for (Item& item : items) {
    item.top = top;
    top += 10 * TextLines(item) + 12;
  }
  return items;
}

// The copy is not const because the accessors return references that EditItem writes through;
// nothing is changed here.
std::string ValueText(const Item& item, WorkingCopy& c) {
  switch (item.kind) {
    case Kind::kSwitch:
      return item.shown(c);
    case Kind::kNumber:
    case Kind::kDigit:
      return std::to_string(item.number(c));
    case Kind::kDrive:
      return std::string(1, c.transient_drive);
    case Kind::kText:
      return item.text(c);
  }
  return {};
}

// The field gets its own text, so typing does not touch the working copy until EditItem stores the
// result.
ui::TextField FieldOf(const Item& item, WorkingCopy& c) {
  ui::TextField field;
  field.x = item.value_x;
  field.y = ValueY(item);
  field.max_length = item.max_length;
  field.text = ValueText(item, c);
  return field;
}

void DrawValue(Editor& e, const Item& item) {
  ui::TextField field = FieldOf(item, e.copy);
  // A switch's field is as wide as its text, so both of its texts need the same length for the new
  // one to cover the old: " NO" beside "YES", "ON " beside "OFF".
  if (item.kind == Kind::kSwitch) field.max_length = static_cast<int>(field.text.size());
  ui::DrawField(e.tk, field);
  // The hint is drawn over an empty field and is no part of the value; the label in the copy stays
  // empty.
  if (item.label == kLabelTopic && field.text.empty()) {
    ui::DrawText(e.tk, field.x, field.y, "Topic - unlabelled", e.tk.colours.DimmedText);
  }
}

void DrawItem(Editor& e, const Item& item, int number) {
  ui::DrawText(e.tk, kItemNumberX, item.top, std::to_string(number), e.tk.colours.MessageColor);
  int y = item.top;
  for (const std::string& line : item.lines) {
    ui::DrawText(e.tk, kItemTextX, y, line, e.tk.colours.TextColor);
    y += 10;
  }
  DrawValue(e, item);
}

// A typed number: digits only, by the settings number rule, within the item's range.
std::optional<int> TypedNumber(const Item& item, const std::string& text) {
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    // Signs and blanks are refused here, whatever the settings number rule would make of them.
    if (c < '0' || c > '9') return std::nullopt;
  }
  const std::optional<int16_t> value = config::SettingsNumber(text);
  // For the reload interval, 5 and 1440 pass, while 4 and 1441 are refused and EditItem stores 12.
  if (!value || *value < item.low || *value > item.high) return std::nullopt;
  return *value;
}

// A switch flips and returns without a field. For the other kinds, Esc drops the typed text and
// the last DrawValue shows the old value again; other exits store the entry. A refused entry does
// not bring the old value back but stores a default and beeps.
void EditItem(Editor& e, const Item& item) {
  WorkingCopy& c = e.copy;
  if (item.kind == Kind::kSwitch) {
    item.flag(c) = !item.flag(c);
    ShowLive(e);
    DrawValue(e, item);
    return;
  }
  ui::TextField field = FieldOf(item, c);
  if (item.label == kLabelTopic) ui::DrawField(e.tk, field);  // not "unlabelled" while typed
  const uint8_t exit = ui::EditField(e.tk, field);
  if (exit != ui::edit_exit::kEsc) {
    bool refused = false;
    const std::string& typed = field.text;
    switch (item.kind) {
      case Kind::kNumber:
      case Kind::kDigit:
        if (const std::optional<int> value = TypedNumber(item, typed)) {
          item.number(c) = *value;
        } else {
          item.number(c) = item.fallback;
          refused = true;
        }
        break;
      case Kind::kDrive: {
        // An empty entry becomes 0, which fails the letter test below and so ends as drive C with
        // a beep.
        const char letter = typed.empty() ? 0 : typed[0];
        const char upper = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 32) : letter;
        if (upper >= 'A' && upper <= 'Z') {
          c.transient_drive = upper;
        } else {
          c.transient_drive = 'C';
          refused = true;
        }
        break;
      }
      case Kind::kText: {
        std::string text = typed;
        if (item.label >= 0) {
          // Blanks at either end do not survive a save: they are gone at once.
          text = config::TrimRight(config::TrimLeft(text));
          if (text.empty() && !LabelMayBeEmpty(item.label)) {
            // The default is the label that a newly made WorkingCopy starts with, so it needs no
            // second table here.
            text = WorkingCopy{}.labels[static_cast<std::size_t>(item.label)];
            refused = true;
          }
        }
        // Labels arrive here trimmed; the viewer program and backup path are stored just as typed,
        // and may be empty.
        item.text(c) = text;
        break;
      }
      case Kind::kSwitch:
        break;
    }
    // Must come before the beep: when a beep frequency is refused, the beep already sounds at the
    // restored 1500.
    ShowLive(e);
    if (refused) ui::Beep(e.tk);
  }
  DrawValue(e, item);
}

void TestGroup(Editor& e, Group group) {
  switch (group) {
    case Group::kGeneral:
      break;  // the button's own press shows the delay in force
    case Group::kSound:
      ui::Beep(e.tk);
      break;
    case Group::kAssistant:
      // Goes to the device directly, because ui::Beep would not use the alarm's own values. The
      // pause is as long as the beep but at least 50, so with a length of 20 the six beeps still
      // stay apart.
      for (int i = 0; i < 6; ++i) {
        e.tk.device.Beep(e.copy.alarm_frequency, e.copy.alarm_length);
        e.tk.device.Delay(std::max(e.copy.alarm_length, 50));
      }
      break;
    default:
      break;
  }
}

}  // namespace

void RunItemPanel(Editor& e, Group group) {
  // Opening the panel is enough to clear the mark, even if nothing is then changed.
  e.restored[static_cast<std::size_t>(group)] = false;
  const std::vector<Item> items = ItemsOf(group);
  // Esc accepts here. Edits are already in the working copy, so this panel has no way to cancel
  // them together.
  ui::Button accept = AcceptButton(true);
  ui::Button test = SecondButton("Test");
  // Without a test the button is neither drawn nor asked about keys and clicks.
  const bool has_test = group != Group::kFieldNames;
  const auto draw = [&] {
    DrawPanelFrame(e.tk, "CLICK ON THE SECTION YOU WANT TO EDIT or TYPE ITS NUMBER");
    for (std::size_t i = 0; i < items.size(); ++i) DrawItem(e, items[i], static_cast<int>(i) + 1);
    ui::DrawButton(e.tk, accept);
    if (has_test) ui::DrawButton(e.tk, test);
  };
  draw();
  for (;;) {
    const Input in = WaitInput(e.tk);
    // Leaves the panel alone; whether to ask about saving is decided on the main screen.
    if (in.quit) return;
    int chosen = -1;
    if (in.key) {
      if (ui::AnswersTo(accept, in.code)) {
        ui::PressButton(e.tk, accept);
        return;
      }
      if (has_test && ui::AnswersTo(test, in.code)) {
        ui::PressButton(e.tk, test);
        TestGroup(e, group);
        continue;
      }
      // The key "3" gives index 2. A "9" on Sound's two items gives 8, which the range check below
      // turns away.
      if (in.code >= '1' && in.code <= '9') chosen = in.code - '1';
    } else {
      if (ui::ClickButton(e.tk, accept)) return;
      if (has_test && ui::ClickButton(e.tk, test)) {
        TestGroup(e, group);
        continue;
      }
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (ui::ClickInside(e.tk.mouse, ItemArea(items[i]))) chosen = static_cast<int>(i);
      }
    }
    if (chosen < 0 || chosen >= static_cast<int>(items.size())) continue;
    EditItem(e, items[static_cast<std::size_t>(chosen)]);
  }
}

}  // namespace qdini
