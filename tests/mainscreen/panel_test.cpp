// The MAIN screen's record and joins panels as pixels, and what showing another record
// reads and redraws.
#include "main_fixture.h"
#include "retrieval/finder.h"
#include "session/paste.h"
#include "ui/status.h"

namespace maintest {
namespace {

using namespace mainscreen;

class PanelTest : public MainTest {
 protected:
  const ui::Colours& C() const { return tk_->colours; }
};

TEST_F(PanelTest, FullRecordIsDrawnAtTheDocumentedPlaces) {
  settings_.LineTopic = "Topic:";
  RemakeContext();
  const int joined = Add("Other record");
  const int slot = Add(Texts{"Topic text", "Key text", 21, 12, 1995, "note one", "note two",
                             "note three", "note four", "s1", "s2", "s3", "EDIT.EXE", "x"});
  const int second = Add("Second join");
  JoinDirectly(slot, joined);
  JoinDirectly(slot, second);
  MakeCurrent(slot);
  DrawScreen();
  const uint8_t text = C().TextColor, under = C().UnderLines, bg = C().BasicBackGround;

  // Fields in TextColor at their positions.
  EXPECT_TRUE(AnyPixel(55, 95, 62, 102, text));     // Topic
  EXPECT_TRUE(AnyPixel(55, 145, 62, 152, text));    // Key
  EXPECT_TRUE(AnyPixel(472, 145, 487, 152, text));  // day "21"
  EXPECT_TRUE(AnyPixel(512, 145, 527, 152, text));  // month "12"
  EXPECT_TRUE(AnyPixel(552, 145, 583, 152, text));  // year "1995"
  for (int y : {195, 215, 235, 255}) EXPECT_TRUE(AnyPixel(55, y, 62, y + 7, text)) << y;
  for (int y : {85, 100, 115}) EXPECT_TRUE(AnyPixel(424, y, 439, y + 7, text)) << y;
  // Date separators: dashes at x 496 and 536, whole after the date fields were drawn.
  EXPECT_TRUE(AnyPixel(496, 145, 503, 152, text));
  EXPECT_TRUE(AnyPixel(536, 145, 543, 152, text));

  // Labels in UnderLines, right-aligned to end at their x.
  EXPECT_LE(RightmostPixel(150, 115, 240, 122, under), 215);  // "Topic:" ends at 215
  EXPECT_GE(RightmostPixel(150, 115, 240, 122, under), 208);
  EXPECT_FALSE(AnyPixel(100, 115, 167, 122, under));  // and starts at 216 - 48 = 168
  EXPECT_TRUE(AnyPixel(168, 115, 175, 122, under));
  EXPECT_LE(RightmostPixel(400, 165, 444, 172, under), 439);  // "Key"
  EXPECT_GE(RightmostPixel(400, 165, 444, 172, under), 436);
  EXPECT_LE(RightmostPixel(540, 165, 600, 172, under), 584);  // "Date"
  EXPECT_GE(RightmostPixel(540, 165, 600, 172, under), 581);
  EXPECT_LE(RightmostPixel(540, 275, 600, 282, under), 586);  // "Note"
  EXPECT_TRUE(AnyPixel(360, 85, 367, 92, under));             // "Supp 1:"

  // Underlines.
  EXPECT_EQ(Pixel(55, 107), under);
  EXPECT_EQ(Pixel(214, 107), under);
  EXPECT_EQ(Pixel(215, 107), bg);
  EXPECT_EQ(Pixel(438, 157), under);
  EXPECT_EQ(Pixel(439, 157), bg);
  EXPECT_EQ(Pixel(472, 157), under);
  EXPECT_EQ(Pixel(583, 157), under);
  for (int y : {207, 227, 247, 267}) {
    EXPECT_EQ(Pixel(55, y), under) << y;
    EXPECT_EQ(Pixel(584, y), under) << y;
    EXPECT_EQ(Pixel(585, y), bg) << y;
  }
  // The raised Supp panel: lit top edge, shaded bottom edge.
  EXPECT_EQ(Pixel(400, 80), C().BrightBorderEdge);
  EXPECT_EQ(Pixel(400, 128), C().DarkBorderEdge);
  // The Program marker.
  EXPECT_TRUE(AnyPixel(445, 164, 452, 171, under));
  // The item counter: item 2 of 3.
  EXPECT_TRUE(AnyPixel(379, 31, 386, 38, text));
  EXPECT_FALSE(AnyPixel(347, 31, 378, 38, text));
  EXPECT_TRUE(AnyPixel(435, 31, 442, 38, text));

  // Joins panel: row 1 highlighted (TextColor), row 2 dimmed, rows 3-8 bullets only.
  const int y1 = 310, y2 = 323;
  EXPECT_EQ(Pixel(36, y1), ui::colour::kDarkGray);  // bullet, DarkBorderEdge being black
  EXPECT_EQ(Pixel(44, y1), ui::colour::kBlack);     // its shadow
  EXPECT_EQ(Pixel(39, 312), text);                  // centre of row 1
  EXPECT_EQ(Pixel(40, 314), text);
  EXPECT_TRUE(AnyPixel(56, y1, 63, y1 + 7, text));
  EXPECT_EQ(Pixel(39, 325), C().DimmedText);
  EXPECT_TRUE(AnyPixel(56, y2, 63, y2 + 7, C().DimmedText));
  EXPECT_EQ(Pixel(39, 338), ui::colour::kDarkGray);
  EXPECT_FALSE(AnyPixel(56, 336, 311, 343, C().DimmedText));
}

TEST_F(PanelTest, ProgramMarkerIsErasedForARecordWithoutProgram) {
  Add(Texts{.topic = "with", .program = "A.EXE"});
  Add("without");
  MakeCurrent(items_->Entry(1));
  DrawScreen();
  EXPECT_TRUE(AnyPixel(445, 164, 452, 171, C().UnderLines));
  StepItem(*ctx_, Direction::kNext);
  EXPECT_FALSE(AnyPixel(445, 164, 452, 171, C().UnderLines));
}

TEST_F(PanelTest, StepReadsOnlyTheRecordAndItsJoinsAndRedrawsOnlyWhatChanged) {
  const int a = Add(Texts{.topic = "Same", .key = "first"});
  const int b = Add(Texts{.topic = "Same", .key = "second"});
  const int c = Add("joined");
  JoinDirectly(b, c);
  MakeCurrent(a);
  DrawScreen();
  // A mark inside the Topic field's area: the Topic is the same in both records.
  device_->screen().PutPixel(215, 96, ui::colour::kLightMagenta);
  device_->screen().PutPixel(440, 146, ui::colour::kLightMagenta);  // inside the Key's area

#if QUILLDEX_FAULT_LAYER
  int reads = 0;
  machine_->SetIoHook([&](dos::IoOp op, const std::string&) {
    if (op == dos::IoOp::Read) ++reads;
    return dos::kOk;
  });
#endif
  StepItem(*ctx_, Direction::kNext);
  EXPECT_EQ(CurrentItemSlot(*ctx_), b);
#if QUILLDEX_FAULT_LAYER
  EXPECT_EQ(reads, 3);  // IndexEntry and DataRecord of b, the DataRecord of c
#endif
  EXPECT_EQ(Pixel(215, 96), ui::colour::kLightMagenta);
  EXPECT_EQ(Pixel(440, 146), C().BasicBackGround);
}

TEST_F(PanelTest, AddedIsShownAfterAddAndErasedWhenEditingStarts) {
  Add("first");
  DrawScreen();
  ASSERT_TRUE(AddBlankRecord(*ctx_));
  EXPECT_EQ(items_->count, 2);
  EXPECT_EQ(items_->current, 2);
  EXPECT_EQ(items_->retrace_depth, 1);
  EXPECT_EQ(items_->retrace[0], items_->Entry(2));
  EXPECT_TRUE(AnyPixel(263, 95, 302, 102, C().MessageColor));
  EXPECT_EQ(ctx_->screen.joins.count, 0);
  Keys({"Esc"});
  EXPECT_FALSE(ModifyShownRecord(*ctx_));
  EXPECT_FALSE(AnyPixel(255, 95, 310, 102, C().MessageColor));
  ExpectSound();
}

TEST_F(PanelTest, EmptyItemListShowsTheEmptyPanel) {
  DrawScreen();
  EXPECT_FALSE(AnyPixel(55, 95, 214, 102, C().TextColor));
  EXPECT_TRUE(AnyPixel(379, 31, 386, 38, C().TextColor));  // "    0"
  EXPECT_EQ(ctx_->screen.joins.count, 0);
}

TEST_F(PanelTest, RedateWritesTodayIntoTheCurrentItem) {
  EXPECT_FALSE(RedateToToday(*ctx_));  // nothing to redate: a beep
  EXPECT_EQ(device_->beeps, 1);
  const int slot = Add(Texts{.topic = "t", .day = 3, .month = 4, .year = 1900});
  DrawScreen();
  ASSERT_TRUE(RedateToToday(*ctx_));
  const store::Record r = Read(slot);
  EXPECT_EQ(r.index.day, 21);
  EXPECT_EQ(r.index.month, 12);
  EXPECT_EQ(r.index.year, 1995);
  EXPECT_EQ(ctx_->screen.fields[session::field::kFirstDatePart].text, "21");
  EXPECT_EQ(ctx_->screen.fields[session::field::kYear].text, "1995");
  ExpectSound();
}

TEST_F(PanelTest, PasteTakesOnlyTheTickedFieldsAndNeverTheJoins) {
  const int other = Add("other");
  const int target = Add(Texts{"target", "tkey", 1, 2, 2000, "n1"});
  JoinDirectly(target, other);
  items_->paste_source = static_cast<int16_t>(other);
  items_->paste_index.key.Set("pasted key");
  items_->paste_index.day = 9;
  items_->paste_index.month = 10;
  items_->paste_index.year = 1977;
  items_->paste_data.topic.Set("pasted topic");
  items_->paste_data.joins.fill(static_cast<int16_t>(target));
  session::PasteChecks& checks = session_->carried.paste_marks;
  checks = {};
  checks[session::paste::kDayAndMonth] = 1;
  checks[session::paste::kTopic] = 1;
  MakeCurrent(target);
  DrawScreen();
  ASSERT_TRUE(CanPaste(*ctx_));
  ASSERT_TRUE(PasteRecord(*ctx_));
  store::Record r = Read(target);
  EXPECT_EQ(r.data.topic.Get(), "pasted topic");
  EXPECT_EQ(r.index.key.Get(), "tkey");
  EXPECT_EQ(r.index.day, 9);
  EXPECT_EQ(r.index.month, 10);
  EXPECT_EQ(r.index.year, 2000);
  EXPECT_EQ(JoinsOf(target), std::vector<int16_t>{static_cast<int16_t>(other)});

  checks = {};
  checks[session::paste::kYear] = 1;
  ASSERT_TRUE(PasteRecord(*ctx_));
  r = Read(target);
  EXPECT_EQ(r.index.year, 1977);
  EXPECT_EQ(r.index.day, 9);
  ExpectSound();
}

TEST_F(PanelTest, FreeSpaceReportWaitsForAnyInput) {
  settings_.DefaultBackupPath = "D:\\BACKUP";
  RemakeContext();
  DrawScreen();
  Keys({"x"});
  FreeSpaceReport(*ctx_);
  EXPECT_TRUE(AnyPixel(149, 185, 292, 192, ui::colour::kRed));
  EXPECT_TRUE(AnyPixel(317, 185, 400, 192, C().BasicBackGround));
  EXPECT_EQ(session_->last_activity, activity::kFreeSpace);
  EXPECT_EQ(tk_->mouse.max_x, 639);  // released
}

// A Get of one date leaves the asked texts in the record panel's date fields until a record is
// loaded into them.
TEST_F(PanelTest, GetByDateKeepsTheAskedDateInTheDateFields) {
  Texts t{.topic = "new year"};
  t.day = 1;
  t.month = 1;
  t.year = 1990;
  Add(t);
  mainscreen::MainScreen* screen = ctx_.get();
  session_->screens.main = std::move(ctx_);
  retrieval::Finder finder(*session_);
  Keys({"'D", "'O"});  // the picker opens on 01/01 with any year
  EXPECT_TRUE(finder.Get().found);
  session::RecordFields& f = screen->screen.fields;
  EXPECT_EQ(f.Day().text, "01");
  EXPECT_EQ(f.Month().text, "01");
  EXPECT_EQ(f[session::field::kYear].text, "*");

  // Other Gets leave them alone.
  f[session::field::kYear].text = "kept";
  Keys({"'K", "'new", "Enter"});
  EXPECT_FALSE(finder.Get().found);
  EXPECT_EQ(f[session::field::kYear].text, "kept");

  ASSERT_TRUE(mainscreen::ShowRecord(*screen));
  EXPECT_EQ(f[session::field::kYear].text, "1990");
}

}  // namespace
}  // namespace maintest
