// The state file's 2897 bytes and the list file's 65,032 bytes, field by field.
#include "shell/state_file.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "session/item_list.h"

namespace {

using shell::StateRecord;

// Encodes a filled record, looks for each field at a literal byte offset, then decodes the bytes
// and compares the whole record. Since the offsets are spelled out here, resizing or reordering a
// field fails the test instead of quietly changing the file format.
TEST(StateFileLayout, FieldsLandAtTheirOffsets) {
  StateRecord r;
  r.kind = 3;
  r.program.Set("QDZIPBAK.BAT");
  r.parameters.Set("C:\\BACKUPS\\MYDB.ZBK C:\\DATA\\MYDB");
  r.directory.Set("C:\\DATA\\");
  r.name.Set("MYDB");
  r.transfer_destination.Set("D:\\OTHER");
  r.clipboard.Set("clip");
  r.backup_path.Set("C:\\BACKUPS\\");
  r.autoget = 1;
  r.resorted_files = 0;
  r.modified = 1;
  r.paste_loaded = 1;
  r.insert_mode = 0;
  r.free_space_report = 1;
  r.search_count = 2;
  r.searches[0].options = {1, 2, 3};
  r.searches[0].words[0].Set("ALPHA");
  // The last word of the last search and, below, the last mark of each kind pin the far ends of
  // the arrays, where a wrong element size adds up to the largest shift.
  r.searches[15].words[8].Set("OMEGA");
  r.paste_marks[0] = 1;
  r.paste_marks[12] = 1;
  r.replace_marks[4] = 1;

  std::array<uint8_t, shell::kStateFileBytes> b{};
  shell::EncodeStateRecord(r, b);
  // A text is stored as a length byte followed by its characters, so the length sits at the offset
  // itself and the characters start one byte later.
  auto text_at = [&](std::size_t offset) {
    return std::string(reinterpret_cast<const char*>(&b[offset + 1]), b[offset]);
  };
  EXPECT_EQ(b[0], 3);
  EXPECT_EQ(text_at(1), "QDZIPBAK.BAT");
  EXPECT_EQ(text_at(52), "C:\\BACKUPS\\MYDB.ZBK C:\\DATA\\MYDB");
  EXPECT_EQ(text_at(128), "C:\\DATA\\");
  EXPECT_EQ(text_at(208), "MYDB");
  EXPECT_EQ(text_at(217), "D:\\OTHER");
  EXPECT_EQ(text_at(262), "clip");
  EXPECT_EQ(text_at(325), "C:\\BACKUPS\\");
  // Six flags fill bytes 376 to 381 in the order they were set above, and search_count follows as
  // the seventh byte, 382.
  const std::array<uint8_t, 7> flags = {1, 0, 1, 1, 0, 1, 2};
  for (std::size_t i = 0; i < flags.size(); ++i) EXPECT_EQ(b[376 + i], flags[i]) << i;
  EXPECT_EQ(b[383], 1);
  EXPECT_EQ(b[385], 3);
  EXPECT_EQ(text_at(386), "ALPHA");
  // A search takes 156 bytes: 3 options and 9 words of 17 bytes. The last word therefore starts at
  // 383 + 2340 + 3 + 136 = 2862 and ends just before the paste marks at 2879.
  EXPECT_EQ(text_at(383 + 15 * 156 + 3 + 8 * 17), "OMEGA");
  EXPECT_EQ(b[2879], 1);
  EXPECT_EQ(b[2891], 1);
  EXPECT_EQ(b[2896], 1);

  EXPECT_EQ(shell::DecodeStateRecord(b), r);
}

// Every byte of a record read back is kept, also those after a text's length that carry no
// meaning, so that a record read and written again is the same record.
TEST(StateFileLayout, AnyRecordReadAndWrittenBackIsUnchanged) {
  // The fixed seed gives the same bytes on every run, so a failing round can be repeated. Random
  // bytes also give length bytes larger than their field and flags other than 0 and 1, which must
  // survive too.
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    std::array<uint8_t, shell::kStateFileBytes> in{};
    for (uint8_t& byte : in) byte = static_cast<uint8_t>(random());
    std::array<uint8_t, shell::kStateFileBytes> out{};
    shell::EncodeStateRecord(shell::DecodeStateRecord(in), out);
    ASSERT_EQ(in, out) << "round " << round;
  }
}

// List entries are two bytes wide, low byte first, so the second entry starts at byte 2 and the
// fields after the entries start at 64000.
TEST(ListFileLayout, BlockCarriesListRetraceStackAndPasteBuffer) {
  auto list = std::make_unique<session::ItemList>();
  list->Append(4);
  list->Append(9);
  list->current = 2;
  list->PushRetrace(4);
  list->paste_source = 9;
  list->paste_data.topic.Set("PASTE");
  std::vector<uint8_t> b(session::kItemListBlockBytes);
  const std::span<uint8_t, session::kItemListBlockBytes> block(b.data(), b.size());
  session::EncodeItemListBlock(*list, block);
  EXPECT_EQ(b[0], 4);
  EXPECT_EQ(b[2], 9);
  EXPECT_EQ(b[64000], 2);       // current
  EXPECT_EQ(b[64002], 2);       // count
  EXPECT_EQ(b[64004], 9);       // PasteBuffer source
  EXPECT_EQ(b[64006], 1);       // retrace depth
  EXPECT_EQ(b[64008], 4);       // retrace[0]
  EXPECT_EQ(b[64578 + 21], 5);  // the PasteBuffer's Topic length
  auto back = std::make_unique<session::ItemList>();
  session::DecodeItemListBlock(block, *back);
  EXPECT_EQ(back->count, 2);
  EXPECT_EQ(back->current, 2);
  // Entries are numbered from 1: Entry(2) is the 9 that was appended second.
  EXPECT_EQ(back->Entry(2), 9);
  EXPECT_EQ(back->retrace_depth, 1);
  EXPECT_TRUE(back->paste_filled());
  EXPECT_EQ(back->paste_data.topic.Get(), "PASTE");
}

}  // namespace
