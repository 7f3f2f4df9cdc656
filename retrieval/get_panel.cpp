/*
 * Drives a Get from the choice of method to the retrieval. RunGet() builds a GetPanel, whose Run()
 * loops over WaitChoice() until a choice starts a scan into the session's list or cancels. Dates
 * pass through a nested loop in Pick(), which works on a PickerState and leaves its texts in
 * picked_ for the date scans. Both loops use the same seven buttons, so SetLabels() must put on
 * the matching labels before either waits. Input that fits no button comes back as kNone, with the
 * key, or 0 for a click, in last_key_.
 */
#include "retrieval/get_panel.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "config/settings.h"
#include "config/text.h"
#include "retrieval/date_picker.h"
#include "retrieval/get_scans.h"
#include "retrieval/retrieval.h"
#include "session/record_fields.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/draw.h"
#include "ui/input.h"
#include "ui/status.h"
#include "ui/text_field.h"

namespace retrieval {
namespace {

namespace kc = ui::keycode;

constexpr std::array<const char*, 7> kGetLabels = {"Topic",  "Key",        "Date", "datE range",
                                                   "Record", "recd raNge", "All"};
constexpr std::array<const char*, 7> kPickerLabels = {
    "Undated", "pick Day", "all dAys", "pick Mth", "all mThs", "set Year", "Ok"};
// WaitChoice() casts a button's index straight to this type, so the order here must agree with
// Buttons() and both label arrays: 0 to 6 are the relabelled buttons, 7 is Help and 8 is Cancel.
// kNone, 9, stands for no button.
enum Choice { kTopic, kKey, kDate, kDateRange, kRecord, kRecordRange, kAll, kHelp, kCancel, kNone };
// The same buttons under the picker's labels.
enum PickerChoice { kUndated, kPickDay, kAllDays, kPickMonth, kAllMonths, kSetYear, kOk };

constexpr std::array<const char*, 11> kGetHelp = {
    "GET BY TOPIC OR KEY:  Enter the EXACT characters you",
    "want to match on, from column 1 (case-insensitive).",
    "GETTING BY DATE/DATE RANGE:  Click on a day & month,",
    "then (if required) click \"set Year\" to input a year.",
    "If not using a mouse, Tab between the month and day ",
    "calendars and use arrow keys to select.  To accept a",
    "date & Get, click \"Ok\".  For a range, set TWO dates.",
    "Ranges must be fully specified (no * in Year field).",
    "GET BY RECORD:  Enter absolute record number to be",
    "retrieved.  If not deleted it will show on the List.",
    "To Get by RECORD RANGE, enter start and end numbers."};
constexpr std::array<const char*, 10> kDateHelp = {
    "Dates are matched exactly as entered, but an '*' in",
    "any field (DD, MM, or YYYY) matches ALL values in",
    "that field.  Year values must be typed in manually.",
    "\"Undated\" overrides DD/MM settings to Get items with",
    "NO day or month (but with any year you enter): click",
    "again to restore settings.  \"all dAys\" overrides day",
    "with an '*'; \"pick Day\" restores setting.  Likewise ",
    "for \"all mThs/pick Mth\".  \"set Year\" to input a year",
    "(or '*', or null).  When GETTING BY RANGE, set first",
    "date, click \"Ok\", set up next date, then \"Ok\" again."};
constexpr const char* kHelpExit = "Click or hit any key to exit Help and return to Get";
constexpr std::array<const char*, 12> kMonthNames = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Where the panel's pieces stand inside the record area.
constexpr int kRecNoX = 263, kRecNoY = 95, kRecNoGap = 56;
// Both date displays share a row: the first covers x 100 to 211 with its closing bracket, "to"
// follows at 212 and the second starts at 236.
constexpr int kDateLabelX = 55, kDateRowY = 190, kDateDisplayX = 100, kSecondDateX = 236;
constexpr int kDayLeft = 55, kDayTop = 215;
constexpr int kMonthLeft = 270, kMonthTop = 210;
// Lies between the calendars, where Show() draws an arrow towards the one that has the focus.
constexpr int kMarkerX = 246, kMarkerY = 235;

std::string Trim(std::string_view text) {
  return config::TrimRight(config::TrimLeft(text));
}

// `end` is the last pixel column the label covers. A label of five 8-pixel characters ending at
// 100 starts at 101 - 40 = 61.
void DrawLabelEndingAt(ui::Toolkit& tk, int end, int y, std::string_view label) {
  ui::DrawText(tk, end + 1 - 8 * static_cast<int>(label.size()), y, label, tk.colours.UnderLines);
}

ui::TextField Field(int x, int y, int max_length) {
  ui::TextField f;
  f.x = x;
  f.y = y;
  f.max_length = max_length;
  return f;
}

// One date on the display: its day, month and year fields.
struct DateFields {
  ui::TextField day, month, year;
};

// Only the places of day and month are exchanged, so the rest of the panel can use the fields by
// meaning. With x = 100 the two short fields stand at 108 and 140 and the year at 172, clear of
// the brackets and dashes that DrawDateDisplay() puts at 100, 124, 164 and 204.
DateFields DateFieldsAt(int x, bool day_first) {
  DateFields d{Field(0, kDateRowY, 2), Field(0, kDateRowY, 2), Field(x + 72, kDateRowY, 4)};
  (day_first ? d.day : d.month).x = x + 8;
  (day_first ? d.month : d.day).x = x + 40;
  return d;
}

// Serves a single Get. It keeps references to the session and to the toolkit's buttons, so both
// must outlive it.
class GetPanel {
 public:
  // Members are initialised in the order they are declared: b_ needs tk_, and dates_ needs
  // day_first_, so those declarations must not be moved behind their users. A null asked_date
  // means the caller does not want the date.
  GetPanel(session::Session& s, std::optional<DateTexts>* asked_date)
      : s_(s),
        asked_date_(asked_date),
        tk_(s.tk()),
        b_(tk_.layout.dialogs.get),
        day_first_(config::EffectiveDateStyle(s.settings) == config::DateOrder::UK),
        topic_(session::MakeRecordFields(config::DateOrder::UK)[session::field::kTopic]),
        key_(session::MakeRecordFields(config::DateOrder::UK)[session::field::kKey]),
        first_(Field(kRecNoX, kRecNoY, 5)),
        last_(Field(kRecNoX + kRecNoGap, kRecNoY, 5)),
        dates_{DateFieldsAt(kDateDisplayX, day_first_), DateFieldsAt(kSecondDateX, day_first_)} {}

  // The labels belong to buttons in the toolkit's layout, which live on after the panel, so they
  // are left with the Get wording.
  ~GetPanel() { SetLabels(kGetLabels); }

  // The returned pair is found, then cancelled. A break inside the switch means that no retrieval
  // ran and the panel waits again; once a scan has run the method returns, whether or not it found
  // something.
  session::GetOutcome Run() {
    SetLabels(kGetLabels);
    Draw();
    for (;;) {
      // Texts from an abandoned attempt must not show up in the next one.
      topic_.text.clear();
      key_.text.clear();
      first_.text.clear();
      last_.text.clear();
      const Choice choice = WaitChoice();
      switch (choice) {
        case kCancel:
          return {false, true};
        case kHelp:
          ShowHelp(kGetHelp);
          Draw();
          break;
        case kTopic:
        case kKey: {
          ui::TextField& field = choice == kTopic ? topic_ : key_;
          const uint8_t code = ui::EditField(tk_, field);
          if (ui::QuitRequested(tk_)) return {false, true};
          // An empty text is a prefix of every topic, so it leads back to the choices rather than
          // to a scan.
          if (code == ui::edit_exit::kEsc || field.text.empty()) break;
          field.text = config::UpperCase(field.text);
          Wait();
          return {choice == kTopic ? TopicScan(s_.db, *s_.list, field.text)
                                   : KeyScan(s_.db, *s_.list, field.text),
                  false};
        }
        case kAll: {
          // All is a key scan too, with this pattern in place of a typed key.
          key_.text = "*.*";
          Wait();
          const bool found = KeyScan(s_.db, *s_.list, key_.text);
          if (!found) key_.text.clear();
          return {found, false};
        }
        case kRecord: {
          const uint8_t code = ui::EditField(tk_, first_);
          if (ui::QuitRequested(tk_)) return {false, true};
          if (code == ui::edit_exit::kEsc || first_.text.empty()) break;
          first_.text = Trim(first_.text);
          // One record is fetched as a range with equal ends: "7" asks for 7 to 7.
          last_.text = first_.text;
          Wait();
          return {RecordRangeFetch(s_.db, *s_.list, first_.text, last_.text), false};
        }
        case kRecordRange:
          if (EditRange()) {
            Wait();
            return {RecordRangeFetch(s_.db, *s_.list, first_.text, last_.text), false};
          }
          // Removes the dash and whatever was typed, since this way back does not redraw the whole
          // panel.
          ClearRange();
          break;
        case kDate:
          if (Pick(0, false)) {
            DateTexts& date = picked_[0];
            for (std::string* text : {&date.day, &date.month, &date.year}) {
              *text = config::UpperCase(*text);
            }
            // Stored before the retrieval, so the caller learns the date even when no record
            // matches it.
            if (asked_date_ != nullptr) *asked_date_ = date;
            Wait();
            return {DateGet(s_.db, *s_.list, picked_[0], s_.today), false};
          }
          Draw();
          break;
        case kDateRange:
          // Cancelling the first date skips the second picker. Cancelling the second drops both
          // dates and returns to the panel.
          if (Pick(0, true) && Pick(1, true)) {
            Wait();
            return {DateRangeScan(s_.db, *s_.list, picked_[0], picked_[1]), false};
          }
          Draw();
          break;
        case kNone:
          break;
      }
      // Catches a request to end that came up during help, the picker or a range edit, and reports
      // it as a cancel.
      if (ui::QuitRequested(tk_)) return {false, true};
    }
  }

 private:
  // Accepts at most as many labels as there are choice buttons, and starts from the first one.
  void SetLabels(std::span<const char* const> labels) {
    for (std::size_t i = 0; i < labels.size(); ++i) ui::SetLabel(b_.choices[i], labels[i]);
    b_.choices[kOk].extra_keys = {};
    // Enter answers the last button only while it reads "Ok"; under the Get labels the same button
    // means All and must not react to it. The comparison is by address, so the picker's own array
    // has to be passed, not a copy.
    if (labels.data() == kPickerLabels.data()) b_.choices[kOk].extra_keys = {kc::kEnter, 0};
  }

  // Puts the buttons in the order of Choice, which lets WaitChoice() use an index as its result.
  std::array<ui::Button*, 9> Buttons() {
    std::array<ui::Button*, 9> buttons{};
    for (std::size_t i = 0; i < 7; ++i) buttons[i] = &b_.choices[i];
    buttons[kHelp] = &b_.help;
    buttons[kCancel] = &b_.cancel;
    return buttons;
  }

  void Draw() {
    ui::PointerHidden hidden(tk_);
    ui::DrawPanel(tk_, tk_.layout.main.record);
    const config::Settings& set = s_.settings;
    // The labels end at the right edge of their fields, 8 pixels for each character the field can
    // hold.
    DrawLabelEndingAt(tk_, topic_.x + 8 * topic_.max_length, 115, set.LineTopic);
    DrawLabelEndingAt(tk_, key_.x + 8 * key_.max_length, 165, set.LineKey);
    ui::DrawText(tk_, kRecNoX, kRecNoY + 20, "RecNo", tk_.colours.UnderLines);
    ui::DrawText(tk_, kDateLabelX, kDateRowY, "Date", tk_.colours.UnderLines);
    DrawDateDisplay(false);
    for (ui::Button* b : Buttons()) ui::DrawButton(tk_, *b);
  }

  // Draws one date for a single Get and two with "to" between them for a range, using the texts
  // now in dates_; Show() fills those first.
  void DrawDateDisplay(bool range) {
    ui::PointerHidden hidden(tk_);
    for (int i = 0; i < (range ? 2 : 1); ++i) {
      const int x = i == 0 ? kDateDisplayX : kSecondDateX;
      ui::DrawText(tk_, x, kDateRowY, "[", tk_.colours.TextColor);
      ui::DrawText(tk_, x + 24, kDateRowY, "-    -", tk_.colours.TextColor);
      ui::DrawText(tk_, x + 104, kDateRowY, "]", tk_.colours.TextColor);
      ui::DrawField(tk_, dates_[i].day);
      ui::DrawField(tk_, dates_[i].month);
      ui::DrawField(tk_, dates_[i].year);
    }
    if (range) ui::DrawText(tk_, kDateDisplayX + 112, kDateRowY, "to", tk_.colours.TextColor);
  }

  Choice WaitChoice() {
    while (ui::KeyWaiting(tk_)) ui::ReadKeyCode(tk_);
    // Keys typed ahead were dropped above; refreshing the mouse state and zeroing its count does
    // the same for earlier presses, so only new input can choose.
    ui::QueryMouse(tk_);
    tk_.mouse.press_count = 0;
    for (;;) {
      ui::WaitForInput(tk_);
      // Reported as Cancel so that both Run() and Pick() leave their loops.
      if (ui::QuitRequested(tk_)) return kCancel;
      const std::array<ui::Button*, 9> buttons = Buttons();
      if (ui::KeyWaiting(tk_)) {
        const ui::KeyCode code = ui::ReadKeyCode(tk_);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
          if (ui::AnswersTo(*buttons[i], code)) {
            ui::PressButton(tk_, *buttons[i]);
            return static_cast<Choice>(i);
          }
        }
        // Run() ignores such a key, while Pick() offers it to the calendars.
        last_key_ = code;
        return kNone;
      }
      last_key_ = 0;
      for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (ui::ClickButton(tk_, *buttons[i])) {
          buttons[i]->clicked = false;
          return static_cast<Choice>(i);
        }
      }
      // A press beside the buttons still ends the wait, because it may have hit a calendar or the
      // year field, which Click() tests. Input without a press keeps the loop waiting.
      if (tk_.mouse.press_count > 0) return kNone;
    }
  }

  void Wait() { ui::ShowStatus(tk_, ui::status::kWait); }

  // The text goes over the record area, 16 pixels to a line, and the area is restored when the
  // dialog object is destroyed. The inner block ends before the wait so that the pointer is
  // visible again by then.
  template <std::size_t N>
  void ShowHelp(const std::array<const char*, N>& lines) {
    const ui::Box box{tk_.layout.main.record.rect, 0};
    ui::Dialog dialog(tk_, box.rect, ui::Dialog::Under::kRestore);
    {
      ui::PointerHidden hidden(tk_);
      ui::DrawBox(tk_, box);
      int y = box.rect.y1 + 10;
      for (const char* line : lines) {
        ui::DrawText(tk_, box.rect.x1 + 90, y, line, tk_.colours.ButtonTextColor);
        y += 16;
      }
      ui::DrawText(tk_, box.rect.x1 + 90, box.rect.y2 - 22, kHelpExit, tk_.colours.ButtonTextColor);
    }
    dialog.WaitForAnyInput();
  }

  // "recd raNge": the two fields edited in turn; true when both were filled.
  bool EditRange() {
    ui::DrawText(tk_, kRecNoX + 44, kRecNoY, "-", tk_.colours.TextColor);
    ui::TextField* fields[2] = {&first_, &last_};
    int at = 0;
    for (;;) {
      const uint8_t code = ui::EditField(tk_, *fields[at]);
      if (code == ui::edit_exit::kEsc || ui::QuitRequested(tk_)) return false;
      // Next and previous both switch to the other field, as there are only two. Any other way out
      // moves from the first field to the second, and from the second it finishes.
      if (code == ui::edit_exit::kNext || code == ui::edit_exit::kPrevious) {
        at = 1 - at;
      } else if (at == 0) {
        at = 1;
      } else {
        break;
      }
    }
    first_.text = Trim(first_.text);
    last_.text = Trim(last_.text);
    // Checked after trimming, so a field holding only blanks counts as empty and the range is
    // refused.
    return !first_.text.empty() && !last_.text.empty();
  }

  void ClearRange() {
    ui::PointerHidden hidden(tk_);
    // Covers both fields and the dash: from x 263 to 263 + 56 + 40 = 359, the end of five
    // characters in the second field.
    ui::FillRect(tk_, {kRecNoX, kRecNoY, kRecNoX + kRecNoGap + 40, kRecNoY + 12},
                 tk_.colours.BasicBackGround);
  }

  // The date picker for date `which` (0 or 1); true when it ended with "Ok".
  bool Pick(int which, bool range) {
    SetLabels(kPickerLabels);
    PickerState state = OpenPicker(range, day_first_);
    state.RefreshTexts();
    // The first date empties both displays. The second leaves the first standing, so the user sees
    // the start of the range while setting its end.
    if (which == 0) {
      for (DateFields& d : dates_) d.day.text = d.month.text = d.year.text = "";
    }
    Show(state, which, range);
    bool accepted = false;
    for (;;) {
      const Choice choice = WaitChoice();
      if (choice == kCancel) break;
      if (choice == kHelp) {
        ShowHelp(kDateHelp);
      } else if (choice == kNone) {
        // A key that does not move the calendar, like a click that hits nothing, goes back to
        // waiting without a redraw.
        if (last_key_ != 0) {
          if (!MoveOnCalendar(state, last_key_)) continue;
        } else if (!Click(state, which)) {
          continue;
        }
      } else if (static_cast<int>(choice) == kOk) {
        // A refused "Ok" beeps and keeps the picker open with the date as it was.
        if (Acceptable(state, which, range)) {
          accepted = true;
          break;
        }
        ui::Beep(tk_);
        continue;
      } else if (static_cast<int>(choice) == kSetYear) {
        SetYear(state, which);
      } else if (!Switch(state, static_cast<PickerChoice>(choice), range)) {
        ui::Beep(tk_);
        continue;
      }
      Show(state, which, range);
    }
    // The first date's texts must be in place before the second picker runs, because Acceptable()
    // reads the first year from here. They are stored after Cancel as well, but Run() uses them
    // only when this method returns true.
    picked_[which] = state.texts;
    SetLabels(kGetLabels);
    return accepted && !ui::QuitRequested(tk_);
  }

  // A single date may hold wildcards, so it always passes. In a range each year must read as a
  // number, and for the second date both years are tested.
  bool Acceptable(const PickerState& state, int which, bool range) {
    if (!range) return true;
    if (which == 0) return config::SettingsNumber(state.texts.year).has_value();
    return config::SettingsNumber(picked_[0].year).has_value() &&
           config::SettingsNumber(state.texts.year).has_value();
  }

  // Undated, pick Day, all dAys, pick Mth, all mThs: false when it does not apply.
  bool Switch(PickerState& state, PickerChoice choice, bool range) {
    // Ranges take no wildcards or undated entries; the false makes Pick() beep.
    if (range) return false;
    if (choice == kUndated) {
      // Only the switch changes. The chosen day and month stay in the state, so a second press can
      // bring them back.
      state.undated = !state.undated;
    } else if (state.undated) {
      // While undated is on, day and month are overridden, so their buttons are refused until it
      // is switched off.
      return false;
    } else if (choice == kPickDay || choice == kAllDays) {
      state.all_days = choice == kAllDays;
    } else {
      state.all_months = choice == kAllMonths;
    }
    state.RefreshTexts();
    return true;
  }

  void SetYear(PickerState& state, int which) {
    ui::TextField& year = dates_[which].year;
    const std::string before = state.texts.year;
    year.text.clear();
    // Esc brings the earlier year back; every other exit keeps what was typed, even an empty year.
    if (ui::EditField(tk_, year) == ui::edit_exit::kEsc) {
      year.text = before;
    }
    state.texts.year = year.text;
  }

  // A click on a calendar or on the year field; false when it hit nothing of the picker's.
  bool Click(PickerState& state, int which) {
    const int x = tk_.mouse.press_x, y = tk_.mouse.press_y;
    const ui::Rect day_area{kDayLeft, kDayTop, kDayLeft + 7 * kDayCellWidth,
                            kDayTop + 5 * kDayCellHeight};
    const ui::Rect month_area{kMonthLeft, kMonthTop, kMonthLeft + 4 * kMonthCellWidth,
                              kMonthTop + 3 * kMonthCellHeight};
    const ui::TextField& year = dates_[which].year;
    if (ui::ClickInside(tk_.mouse, day_area)) {
      // The focus moves to the days even when the press hit a cell without a valid day. That case
      // beeps but still returns true, so the marker is redrawn.
      state.day_focus = true;
      const std::optional<int> day = DayAtClick(state, x, y, kDayLeft, kDayTop);
      if (!day) {
        ui::Beep(tk_);
      } else {
        state.day = *day;
        state.RefreshTexts();
      }
      return true;
    }
    if (ui::ClickInside(tk_.mouse, month_area)) {
      state.day_focus = false;
      ChooseMonth(state, MonthAtClick(x, y, kMonthLeft, kMonthTop));
      return true;
    }
    // The year's area is four characters of 8 pixels wide and 12 pixels high.
    if (ui::ClickInside(tk_.mouse,
                        {static_cast<int16_t>(year.x), static_cast<int16_t>(year.y),
                         static_cast<int16_t>(year.x + 32), static_cast<int16_t>(year.y + 12)})) {
      SetYear(state, which);
      return true;
    }
    return false;
  }

  // Copies the picker's texts into the display fields before drawing, so it has to follow each
  // change of the state.
  void Show(const PickerState& state, int which, bool range) {
    ui::PointerHidden hidden(tk_);
    dates_[which].day.text = state.texts.day;
    dates_[which].month.text = state.texts.month;
    dates_[which].year.text = state.texts.year;
    DrawDateDisplay(range);
    for (ui::Button* b : Buttons()) ui::DrawButton(tk_, *b);
    const ui::Colours& c = tk_.colours;
    for (int d = 1; d <= 31; ++d) {
      // Seven days to a row: day 17 gives column 16 % 7 = 2 and row 16 / 7 = 2, both counted from
      // 0.
      const int x = kDayLeft + ((d - 1) % 7) * kDayCellWidth;
      const int y = kDayTop + ((d - 1) / 7) * kDayCellHeight;
      uint8_t colour = d == state.day ? c.TextColor : c.DimmedText;
      // Comes after the choice above and overrides it, so a day the month does not have is never
      // shown as selected.
      if (d > LastDayOfMonth(state.month)) colour = c.UnderLines;
      ui::DrawText(tk_, x, y, ui::RightAligned(d, 2), colour);
    }
    for (int m = 1; m <= 12; ++m) {
      // Four months to a row: month 7 gives column 6 % 4 = 2 and row 6 / 4 = 1, with its number 11
      // pixels below its name.
      const int x = kMonthLeft + ((m - 1) % 4) * kMonthCellWidth + 12;
      const int y = kMonthTop + ((m - 1) / 4) * kMonthCellHeight;
      const uint8_t colour = m == state.month ? c.TextColor : c.DimmedText;
      ui::DrawText(tk_, x, y, kMonthNames[static_cast<std::size_t>(m - 1)], colour);
      ui::DrawText(tk_, x + 4, y + 11, ui::RightAligned(m, 2), colour);
    }
    ui::FillRect(tk_, {kMarkerX, kMarkerY, kMarkerX + 8, kMarkerY + 12}, c.BasicBackGround);
    ui::DrawText(tk_, kMarkerX, kMarkerY, state.day_focus ? "<" : ">", c.TextColor);
  }

  session::Session& s_;
  std::optional<DateTexts>* asked_date_;
  ui::Toolkit& tk_;
  decltype(ui::DialogButtons::get)& b_;
  bool day_first_;
  ui::TextField topic_, key_, first_, last_;
  // dates_ is what the screen shows, while picked_ holds the finished texts for the scans.
  std::array<DateFields, 2> dates_;
  std::array<DateTexts, 2> picked_;
  // Valid after WaitChoice() returned kNone: the unmatched key, or 0 when it was a mouse press.
  ui::KeyCode last_key_ = 0;
};

}  // namespace

session::GetOutcome RunGet(session::Session& s) {
  return GetPanel(s, nullptr).Run();
}

session::GetOutcome RunGet(session::Session& s, DateTexts* asked_date) {
  std::optional<DateTexts> asked;
  const session::GetOutcome outcome = GetPanel(s, &asked).Run();
  // Copied only when a date was asked for, so a cancelled Get leaves the caller's texts alone.
  if (asked && asked_date != nullptr) *asked_date = *asked;
  return outcome;
}

session::GetOutcome RunGet(session::Session& s, std::optional<DateTexts>& asked_date) {
  // Emptied first, so that a value from an earlier call is not mistaken for this Get's date.
  asked_date.reset();
  return GetPanel(s, &asked_date).Run();
}

}  // namespace retrieval
