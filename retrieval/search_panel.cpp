/*
 * Runs a panel that collects the scope, the fields, the unmatched switch and the keywords, then
 * hands them to KeywordSearch as one SearchQuery. SearchPanel::Run loops over keys and clicks: the
 * option boxes change marked_, the keyword editor and the pick lists change fields_, Recall
 * changes both, and Search reads both. A search with keywords enters the carried history before it
 * runs, and Recall steps back through that history. The functions after the class convert between
 * SearchQuery and its stored form, keep the history within its size and drop damaged entries.
 */
#include "retrieval/search_panel.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "retrieval/pick_chooser.h"
#include "ui/button.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/draw.h"
#include "ui/input.h"
#include "ui/status.h"
#include "ui/text_field.h"

namespace retrieval {
namespace {

namespace kc = ui::keycode;
namespace ex = ui::edit_exit;

// Option boxes 1..7: scope 1-2, fields 3-6, unmatched 7.
constexpr int kBoxes = 7;
// Box numbers 1 to 6 double as the values of SearchScope and SearchFields: Search casts a box
// number to SearchFields, and Recall uses both enum values as indexes into marked_. Renumbering
// the boxes would also change the meaning of option bytes already stored.
constexpr int kEntireBox = 1, kCurrentBox = 2, kKeyBox = 3, kEntireRecordBox = 6, kUnmatchedBox = 7;
constexpr int kBoxSize = 10;
// Entry 0 is a filler, so that a box number indexes its label directly.
constexpr std::array<std::string_view, kBoxes + 1> kLabels = {"",
                                                              "SEARCH ENTIRE DATABASE",
                                                              "SEARCH CURRENT LIST ONLY",
                                                              "KEY LINE ONLY",
                                                              "\"TOPIC\" FIELD",
                                                              "BOTH OF THESE",
                                                              "ENTIRE RECORD",
                                                              "UNMATCHED"};
// Indexed by box - kKeyBox, so the order follows boxes 3 to 6.
constexpr std::array<std::string_view, 4> kSpeeds = {"fast", "slow", "slower", "slowest"};
constexpr std::string_view kFootnote = "same as Boolean 'AND' with previous result";
constexpr char kCursorMark = '\x10';

// The option rows inside the options panel: scope and unmatched on the left, the fields with
// their speeds on the right.
constexpr int kRowTop = 88, kRowStep = 15;
constexpr int kLeftBoxX = 56, kRightBoxX = 330, kLabelGap = 14, kSpeedX = 456;

// The keyword fields, one under the other at 20-pixel spacing.
constexpr int kKeywordX = 234, kKeywordTop = 190, kKeywordStep = 20;
constexpr int kHeadingX = 226, kHeadingY = 172;

// Corners are inclusive. Box 5 sits in the right column at row 2: y is 88 + 2 * 15 = 118, giving
// (330, 118)-(339, 127). Box 1 keeps the starting values, and box 7 takes row 3 on the left,
// leaving row 2 there empty.
ui::Rect BoxRect(int box) {
  int x = kLeftBoxX, row = 0;
  if (box == kCurrentBox) row = 1;
  if (box == kUnmatchedBox) row = 3;
  if (box >= kKeyBox && box <= kEntireRecordBox) {
    x = kRightBoxX;
    row = box - kKeyBox;
  }
  const int y = kRowTop + row * kRowStep;
  return {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + kBoxSize - 1),
          static_cast<int16_t>(y + kBoxSize - 1)};
}

// Tests the raw stored byte before it is cast to the enum and later used as a box number.
bool ValidScope(uint8_t b) {
  return b == 1 || b == 2;
}
bool ValidFields(uint8_t b) {
  return b >= 3 && b <= 6;
}

// While the panel is open, marked_ and fields_ hold the whole query and the drawing methods only
// show it. Between actions one box of 1-2 and one of 3-6 is marked; Act and Recall both have to
// keep this so.
class SearchPanel {
 public:
  explicit SearchPanel(session::Session& s)
      : s_(s),
        tk_(s.tk()),
        buttons_(s.tk().layout.dialogs.keyword_search),
        recall_pointer_(s.carried.stored_search_count) {
    for (int k = 0; k < kMaxKeywords; ++k) {
      ui::TextField& f = fields_[static_cast<std::size_t>(k)];
      f.x = kKeywordX;
      f.y = kKeywordTop + k * kKeywordStep;
      f.max_length = static_cast<int>(kKeywordLength);
    }
    // Placed within the heading strip, so that DrawHeading(false) wipes the button along with the
    // text.
    ok_ = ui::MakeButton(kHeadingX + 80, kHeadingY - 4, kHeadingX + 104, kHeadingY + 10, "ok");
  }
  session::GetOutcome Run();

 private:
  void DrawAll();
  void DrawBox(int box);
  void MoveCursor(int to);
  void Act(int box);
  void DrawHeading(bool editing);
  void EditKeywords();
  void Recall();
  bool PickLists();
  session::GetOutcome Search();
  int FieldsBox() const;

  session::Session& s_;
  ui::Toolkit& tk_;
  // These buttons belong to the shared layout and not to the panel, so their clicked flags outlive
  // it.
  decltype(ui::DialogButtons::keyword_search)& buttons_;
  // Index 0 is unused; the panel opens with the entire database and the key line marked.
  std::array<bool, kBoxes + 1> marked_{false, true, false, true, false, false, false, false};
  int cursor_ = kEntireBox;
  std::array<ui::TextField, kMaxKeywords> fields_;
  ui::Button ok_;
  // The position, counted from 1, of the search the next Recall shows. It starts at the newest,
  // and 0 means start over from there.
  int recall_pointer_;
};

void SearchPanel::DrawAll() {
  ui::PointerHidden hidden(tk_);
  const ui::OtherPanels& p = tk_.layout.panels;
  ui::FillRect(tk_, tk_.layout.main.below_top_panels, tk_.colours.BasicBackGround);
  ui::DrawPanel(tk_, p.search_options);
  ui::DrawPanel(tk_, p.search_keywords);
  const uint8_t text = tk_.colours.TextColor;
  for (int box = 1; box <= kBoxes; ++box) {
    const ui::Rect r = BoxRect(box);
    ui::DrawText(tk_, r.x1 + kLabelGap, r.y1 + 1, kLabels[static_cast<std::size_t>(box)], text);
    if (box >= kKeyBox && box <= kEntireRecordBox) {
      ui::DrawText(tk_, kSpeedX, r.y1 + 1, kSpeeds[static_cast<std::size_t>(box - kKeyBox)],
                   tk_.colours.DimmedText);
    }
    DrawBox(box);
  }
  const ui::Rect current = BoxRect(kCurrentBox);
  // A character cell is 8 pixels wide. The label has 24 characters, so the star lands at 56 + 14 +
  // 192 + 4 = 266, just after it.
  const int star_x = current.x1 + kLabelGap + 8 * static_cast<int>(kLabels[kCurrentBox].size()) + 4;
  ui::DrawText(tk_, star_x, current.y1 + 1, "*", text);
  const int foot_y = p.search_options.rect.y2 + 4;
  ui::DrawText(tk_, kLeftBoxX, foot_y, "*", text);
  ui::DrawText(tk_, kLeftBoxX + 12, foot_y, kFootnote, tk_.colours.DimmedText);
  for (ui::Button* b : {&buttons_.pick_lists, &buttons_.recall, &buttons_.keywords,
                        &buttons_.search, &buttons_.cancel}) {
    ui::DrawButton(tk_, *b);
  }
  DrawHeading(false);
  for (const ui::TextField& f : fields_) ui::DrawField(tk_, f);
  // Moving the cursor to where it already is simply draws its mark, which the fill above removed.
  MoveCursor(cursor_);
}

void SearchPanel::DrawBox(int box) {
  const ui::Rect r = BoxRect(box);
  ui::PointerHidden hidden(tk_);
  // The fill comes first because it is what removes an old X when the box is no longer marked.
  ui::FillRect(tk_, r, tk_.colours.BasicBackGround);
  ui::DrawRectangle(tk_, r, tk_.colours.UnderLines);
  if (marked_[static_cast<std::size_t>(box)]) {
    ui::DrawText(tk_, r.x1 + 1, r.y1 + 1, "X", tk_.colours.TextColor);
  }
}

void SearchPanel::MoveCursor(int to) {
  ui::PointerHidden hidden(tk_);
  const ui::Rect from = BoxRect(cursor_);
  // The old mark has to go before cursor_ changes, since its place is known only through cursor_.
  ui::EraseCells(tk_, from.x1 - 10, from.y1 + 1, 1);
  cursor_ = to;
  const ui::Rect r = BoxRect(cursor_);
  ui::DrawText(tk_, r.x1 - 10, r.y1 + 1, std::string(1, kCursorMark), tk_.colours.TextColor);
}

// Box 7 toggles; a box of a group is marked and the others of its group cleared.
void SearchPanel::Act(int box) {
  if (box == kUnmatchedBox) {
    marked_[kUnmatchedBox] = !marked_[kUnmatchedBox];
    DrawBox(box);
    return;
  }
  // Box 5 gives the group 3 to 6, box 2 the group 1 to 2. Acting on a box that is already marked
  // leaves it marked, so a group can't end up empty.
  const int first = box <= kCurrentBox ? kEntireBox : kKeyBox;
  const int last = box <= kCurrentBox ? kCurrentBox : kEntireRecordBox;
  for (int b = first; b <= last; ++b) {
    marked_[static_cast<std::size_t>(b)] = b == box;
    DrawBox(b);
  }
}

// Gives the first marked box of 3 to 6, with the key line as the fallback, so the cast in Search
// gets a number in that range.
int SearchPanel::FieldsBox() const {
  for (int b = kKeyBox; b <= kEntireRecordBox; ++b) {
    if (marked_[static_cast<std::size_t>(b)]) return b;
  }
  return kKeyBox;
}

// One strip serves both states. It is cleared from x 224 to 346 and y 168 to 183, which covers the
// "ok" button at (306, 168)-(330, 182).
void SearchPanel::DrawHeading(bool editing) {
  ui::PointerHidden hidden(tk_);
  ui::FillRect(tk_, {kHeadingX - 2, kHeadingY - 4, kHeadingX + 120, kHeadingY + 11},
               tk_.colours.BasicBackGround);
  if (editing) {
    ui::DrawText(tk_, kHeadingX, kHeadingY, "F2/Esc or", tk_.colours.TextColor);
    ui::DrawButton(tk_, ok_);
  } else {
    ui::DrawText(tk_, kHeadingX, kHeadingY, "Keywords", tk_.colours.TextColor);
  }
}

// Edits one field at a time until the user leaves. Esc puts back the texts held on entry; F2, the
// "ok" button and a quit request keep what was typed. A quit is not reported from here: Run sees
// it at its next wait.
void SearchPanel::EditKeywords() {
  std::array<std::string, kMaxKeywords> saved;
  for (int k = 0; k < kMaxKeywords; ++k) saved[k] = fields_[k].text;
  DrawHeading(true);
  tk_.click_column = ui::kNone16;
  int at = 0;
  for (;;) {
    ui::TextField& field = fields_[static_cast<std::size_t>(at)];
    const uint8_t code = ui::EditField(tk_, field);
    ui::DrawField(tk_, field);
    if (code == ex::kEsc) {
      for (int k = 0; k < kMaxKeywords; ++k) {
        fields_[k].text = saved[k];
        ui::DrawField(tk_, fields_[k]);
      }
      break;
    }
    if (code == ex::kDone || ui::QuitRequested(tk_)) break;
    if (code == ex::kNext || code == ex::kEnter) {
      // Both directions wrap. Adding kMaxKeywords - 1 steps back without going negative: with
      // eight fields, 0 becomes 7.
      at = (at + 1) % kMaxKeywords;
    } else if (code == ex::kPrevious) {
      at = (at + kMaxKeywords - 1) % kMaxKeywords;
    } else if (code >= ex::kFirstZone && code < ex::kPrevious) {
      const int x = tk_.mouse.press_x, y = tk_.mouse.press_y;
      // The button is tested before the row is worked out, because any press is otherwise turned
      // into a field number.
      if (x >= ok_.x1 && x <= ok_.x2 && y >= ok_.y1 && y <= ok_.y2) break;
      // Each field owns a 20-pixel band that begins 8 pixels above its top. A press at y 215 gives
      // (215 - 190 + 8) / 20 = 1, the second field; presses above or below the fields go to the
      // nearest end.
      at = std::clamp((y - kKeywordTop + 8) / kKeywordStep, 0, kMaxKeywords - 1);
      if (y - kKeywordTop + 8 < 0) at = 0;
    }
  }
  tk_.click_column = ui::kNone16;
  DrawHeading(false);
}

// Shows stored searches from newest to oldest, one a call. With three stored, the calls show the
// 3rd, 2nd and 1st, then the 3rd again. An empty history only beeps.
void SearchPanel::Recall() {
  const int count = s_.carried.stored_search_count;
  if (count <= 0) {
    ui::Beep(tk_);
    return;
  }
  if (recall_pointer_ <= 0) recall_pointer_ = count;
  const SearchQuery q =
      StoredQuery(s_.carried.searches[static_cast<std::size_t>(recall_pointer_ - 1)]);
  --recall_pointer_;
  // Everything is cleared first, so that the two group boxes set next are the only ones marked in
  // their groups. StoredQuery has already replaced option bytes that are out of range, so both
  // indexes are valid.
  marked_.fill(false);
  marked_[static_cast<std::size_t>(q.scope)] = true;
  marked_[static_cast<std::size_t>(q.fields)] = true;
  marked_[kUnmatchedBox] = q.unmatched;
  for (int b = 1; b <= kBoxes; ++b) DrawBox(b);
  MoveCursor(static_cast<int>(q.scope));
  for (int k = 0; k < kMaxKeywords; ++k) {
    // Fields beyond the stored keywords are emptied; otherwise words typed earlier would join the
    // recalled search.
    fields_[k].text = k < static_cast<int>(q.keywords.size()) ? q.keywords[k] : std::string();
    ui::DrawField(tk_, fields_[k]);
  }
}

// The chooser works on the keyword texts; the panel is drawn again whatever it did.
bool SearchPanel::PickLists() {
  KeywordTexts texts;
  for (int k = 0; k < kMaxKeywords; ++k) texts[k] = fields_[k].text;
  const bool going_on = RunPickChooser(s_, texts);
  for (int k = 0; k < kMaxKeywords; ++k) fields_[k].text = texts[k];
  // When the chooser says not to go on, Run closes this panel as cancelled, so there is nothing to
  // redraw for.
  if (going_on) DrawAll();
  return going_on;
}

// Tidies the fields through KeywordFromField and shows the result, then gathers those that are not
// empty, so gaps between fields vanish: texts in fields 1 and 4 become keywords 0 and 1.
session::GetOutcome SearchPanel::Search() {
  SearchQuery q;
  for (ui::TextField& f : fields_) {
    f.text = KeywordFromField(f.text);
    ui::DrawField(tk_, f);
    if (!f.text.empty()) q.keywords.push_back(f.text);
  }
  // With no keyword left the panel closes without a search, and the history stays as it was.
  if (q.keywords.empty()) return {};
  q.scope = marked_[kCurrentBox] ? SearchScope::kCurrentList : SearchScope::kEntireDatabase;
  q.fields = static_cast<SearchFields>(FieldsBox());
  q.unmatched = marked_[kUnmatchedBox];
  // Remembered before the search runs, so one that finds nothing can still be recalled and
  // changed.
  RememberSearch(s_.carried, q);
  ui::ShowStatus(tk_, ui::status::kWait);
  return {KeywordSearch(s_.db, *s_.list, q, s_.settings.Exclude), false};
}

// Cancel, a quit request and Search leave the loop, as does a pick-list chooser that says not to
// go on. Keywords and Recall return to it with the query changed.
session::GetOutcome SearchPanel::Run() {
  ui::Dialog dialog(tk_, tk_.layout.main.below_top_panels, ui::Dialog::Under::kKeep);
  DrawAll();
  ui::FlushInput(tk_);
  const std::array<ui::Button*, 5> all = {&buttons_.pick_lists, &buttons_.recall,
                                          &buttons_.keywords, &buttons_.search, &buttons_.cancel};
  ui::Button* chosen = nullptr;
  for (;;) {
    chosen = nullptr;
    // The flags are cleared each round so that a button used in an earlier round, or an earlier
    // panel, does not count as clicked again.
    for (ui::Button* b : all) b->clicked = false;
    ui::WaitForInput(tk_);
    if (ui::QuitRequested(tk_)) return {false, true};
    if (ui::KeyWaiting(tk_)) {
      const ui::KeyCode code = ui::ReadKeyCode(tk_);
      if (code == kc::kTab || code == kc::kDown) {
        // Boxes run from 1 to 7, so 7 % 7 + 1 wraps to 1; the other direction needs its own test
        // for 1.
        MoveCursor(cursor_ % kBoxes + 1);
      } else if (code == kc::kShiftTab || code == kc::kUp) {
        MoveCursor(cursor_ == 1 ? kBoxes : cursor_ - 1);
      } else if (code == kc::kLeft || code == kc::kRight) {
        // Left and Right jump between the first and last box only; from the others they do
        // nothing.
        if (cursor_ == kEntireBox)
          MoveCursor(kUnmatchedBox);
        else if (cursor_ == kUnmatchedBox)
          MoveCursor(kEntireBox);
      } else if (code == kc::kEnter) {
        Act(cursor_);
      } else {
        // Keys that do not move or mark are offered to the buttons, and the first that answers
        // wins.
        for (ui::Button* b : all) {
          if (!ui::AnswersTo(*b, code)) continue;
          ui::PressButton(tk_, *b);
          chosen = b;
          break;
        }
      }
    } else {
      bool on_box = false;
      for (int box = 1; box <= kBoxes && !on_box; ++box) {
        if (!ui::ClickInside(tk_.mouse, BoxRect(box))) continue;
        MoveCursor(box);
        Act(box);
        on_box = true;
      }
      // A click spent on an option box must not be tested against the buttons and the keyword area
      // as well.
      if (on_box) continue;
      for (ui::Button* b : all) {
        if (!ui::ClickButton(tk_, *b)) continue;
        chosen = b;
        break;
      }
      // Tested after the buttons, so a press anywhere else in the keyword panel opens the editor.
      if (chosen == nullptr && ui::ClickInside(tk_.mouse, tk_.layout.panels.search_keywords.rect)) {
        chosen = &buttons_.keywords;
      }
    }
    if (chosen == &buttons_.cancel) return {false, true};
    if (chosen == &buttons_.search) return Search();
    if (chosen == &buttons_.keywords) EditKeywords();
    if (chosen == &buttons_.recall) Recall();
    if (chosen == &buttons_.pick_lists && !PickLists()) return {false, true};
  }
}

}  // namespace

// The keywords go to words[1] onwards and words[0] stays blank: two keywords fill words[1] and
// words[2]. Keywords beyond kMaxKeywords are left out.
session::StoredSearch StoreSearch(const SearchQuery& query) {
  session::StoredSearch stored;
  stored.options = {static_cast<uint8_t>(query.scope), static_cast<uint8_t>(query.fields),
                    static_cast<uint8_t>(query.unmatched ? 1 : 0)};
  // Blanking every word first lets StoredQuery skip the unused ones as empty.
  for (auto& w : stored.words) w.Blank();
  for (std::size_t k = 0; k < query.keywords.size() && k < kMaxKeywords; ++k) {
    stored.words[k + 1].Set(query.keywords[k]);
  }
  return stored;
}

// An option byte out of range leaves the default of SearchQuery in place, each byte judged by
// itself. Only 1 counts as unmatched. Blank words are skipped, so the keywords come out without
// gaps.
SearchQuery StoredQuery(const session::StoredSearch& stored) {
  SearchQuery q;
  if (ValidScope(stored.options[0])) q.scope = static_cast<SearchScope>(stored.options[0]);
  if (ValidFields(stored.options[1])) q.fields = static_cast<SearchFields>(stored.options[1]);
  q.unmatched = stored.options[2] == 1;
  for (int k = 1; k <= kMaxKeywords; ++k) {
    const std::string w = KeywordFromField(stored.words[static_cast<std::size_t>(k)].Get());
    if (!w.empty()) q.keywords.push_back(w);
  }
  return q;
}

bool SoundSearch(const session::StoredSearch& stored) {
  if (!ValidScope(stored.options[0]) || !ValidFields(stored.options[1]) || stored.options[2] > 1) {
    return false;
  }
  // Covers words[0] too, although StoredQuery does not read it.
  return std::all_of(stored.words.begin(), stored.words.end(),
                     [](const store::Text<16>& w) { return w.length <= kKeywordLength; });
}

void DropDamagedSearches(session::CarriedState& carried) {
  // The count is carried data as well, so it is brought within the array before it bounds the
  // loop.
  const int count = std::clamp(carried.stored_search_count, 0, session::kStoredSearches);
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    const session::StoredSearch& stored = carried.searches[static_cast<std::size_t>(i)];
    // Packing in place works because kept never passes i, so no entry is overwritten before it is
    // read. With the third of four damaged, the fourth moves into its slot and the count becomes
    // 3.
    if (SoundSearch(stored)) carried.searches[static_cast<std::size_t>(kept++)] = stored;
  }
  carried.stored_search_count = kept;
}

void RememberSearch(session::CarriedState& carried, const SearchQuery& query) {
  int& count = carried.stored_search_count;
  count = std::clamp(count, 0, session::kStoredSearches);
  if (count == session::kStoredSearches) {
    // With sixteen stored, entries 1 to 15 move down to 0 to 14, the count drops to 15, and the
    // new search takes index 15.
    std::move(carried.searches.begin() + 1, carried.searches.end(), carried.searches.begin());
    --count;
  }
  carried.searches[static_cast<std::size_t>(count)] = StoreSearch(query);
  ++count;
}

// A new panel is built for each call, so marks and keywords start afresh and only the history
// carries over.
session::GetOutcome RunSearch(session::Session& s) {
  return SearchPanel(s).Run();
}

}  // namespace retrieval
