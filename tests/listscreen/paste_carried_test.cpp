// The PasteBuffer as "Copy up" leaves it, used by the MAIN screen's Paste, and carried with its
// marks and source across a hand-off.
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "mainscreen/main_screen.h"
#include "mainscreen/record_commands.h"
#include "paste_fixture.h"
#include "shell/hand_off.h"
#include "shell/state_file.h"

namespace pastetest {
namespace {

namespace pm = session::paste;

// The source is slot 0, the target slot 1 and the third record slot 2. Three fields are ticked and
// the rest are not, so the test proves both halves of the rule: ticked fields come from the
// buffer, unticked ones stay the target's own.
TEST_F(PasteTest, TheMainScreensPasteTakesABufferCopiedUp) {
  const int source = Add({.topic = "SOURCE",
                          .key = "source key",
                          .day = 24,
                          .month = 12,
                          .year = 1999,
                          .program = "SRC.EXE"});
  const int target = Add({.topic = "TARGET",
                          .key = "target key",
                          .day = 5,
                          .month = 3,
                          .year = 1990,
                          .note1 = "target note"});
  const int other = Add({.topic = "OTHER"});
  // Gives the source a join that the target lacks, so joins carried along by the paste would show
  // in the comparison below.
  JoinDirectly(source, other);
  CopyUp(source);
  MarksOnly({pm::kTopic, pm::kDayAndMonth, pm::kProgram});
  const store::Record was = Read(target);
  // List positions count from 1, so 2 is the target; Add had left the last record added as
  // current.
  s_->list->current = 2;
  mainscreen::MainScreen main(*s_);
  EXPECT_TRUE(mainscreen::PasteRecord(main));

  const store::Record now = Read(target);
  EXPECT_EQ(now.data.topic.Get(), "SOURCE");
  EXPECT_EQ(now.data.program.Get(), "SRC.EXE");
  EXPECT_EQ(now.index.day, 24);
  EXPECT_EQ(now.index.month, 12);
  // Day and month share one mark and the year has its own: 24/12/1999 over 5/3/1990 gives
  // 24/12/1990.
  EXPECT_EQ(now.index.year, 1990);
  EXPECT_EQ(now.index.key, was.index.key);
  EXPECT_EQ(now.data.note_line1, was.data.note_line1);
  EXPECT_EQ(now.data.joins, was.data.joins);  // the source's join is not pasted
  EXPECT_EQ(now.index.add_order, was.index.add_order);
  ExpectSound();
}

// Every mark, the source slot and the buffer's fields come back from the state file and the
// list file as they went out.
TEST_F(PasteTest, TheBufferItsMarksAndItsSourceSurviveAHandOff) {
  // Takes slot 0, so the source gets slot 1 and a source slot that came back as zero would be
  // noticed.
  Add({.topic = "A"});
  const int source = Add({.topic = "SOURCE",
                          .key = "source key",
                          .day = 29,
                          .month = 2,
                          .year = 2000,
                          .supp1 = "S1",
                          .parameters = "/P"});
  CopyUp(source);
  // CopyUp set every mark; this leaves 0, 3, 6 and so on set, a mixed pattern in which a lost or
  // shifted mark shows.
  for (std::size_t m = 0; m < session::kPasteMarks; ++m) {
    s_->carried.paste_marks[m] = static_cast<uint8_t>(m % 3 == 0 ? 1 : 0);
  }

  std::array<uint8_t, shell::kStateFileBytes> state{};
  shell::EncodeStateRecord(shell::CaptureState(*s_), state);
  std::vector<uint8_t> block(session::kItemListBlockBytes);
  // The span has a fixed extent, so the vector must hold exactly kItemListBlockBytes.
  const std::span<uint8_t, session::kItemListBlockBytes> list_file(block.data(), block.size());
  session::EncodeItemListBlock(*s_->list, list_file);

  // A second session receives both blocks. The marks can come only from the state record, since
  // the list decoder is handed nothing but the list.
  session::Session back(*temp_->machine);
  shell::RestoreState(back, shell::DecodeStateRecord(state));
  session::DecodeItemListBlock(list_file, *back.list);
  EXPECT_EQ(back.carried.paste_marks, s_->carried.paste_marks);
  EXPECT_TRUE(back.list->paste_filled());
  EXPECT_EQ(back.list->paste_source, source);
  EXPECT_EQ(back.list->paste_index, s_->list->paste_index);
  EXPECT_EQ(back.list->paste_data, s_->list->paste_data);
}

}  // namespace
}  // namespace pastetest
