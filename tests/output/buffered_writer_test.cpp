// The shared writer of listings and exports: large pieces, every byte in order, and a failed
// write that stops everything after it.
#include "output/buffered_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#if QUILLDEX_FAULT_LAYER
#include "platform/dos/fault_drive.h"
#endif
#include "platform/dos/memory_drive.h"

namespace {

// Writes text through output::BufferedWriter onto an in-memory drive M: and compares the drive's
// file with what was handed over. With the fault layer compiled in, a FaultDrive wraps the same
// MemoryDrive, so writes can be counted or made to fail while memory_ still shows what landed. The
// members are built in declaration order, each from the one before, so that order must stay.
class BufferedWriterTest : public ::testing::Test {
 protected:
  std::shared_ptr<dos::MemoryDrive> memory_ = std::make_shared<dos::MemoryDrive>();
#if QUILLDEX_FAULT_LAYER
  std::shared_ptr<dos::FaultDrive> faults_ = std::make_shared<dos::FaultDrive>(memory_);
  dos::Machine dos_{dos::HostEnvironment{}, { { 'M', faults_ } }};
#else
  dos::Machine dos_{dos::HostEnvironment{}, {{'M', memory_}}};
#endif
};

TEST_F(BufferedWriterTest, WritesInPiecesOfTheBufferAndKeepsEveryByteInOrder) {
  output::BufferedWriter writer;
  ASSERT_EQ(writer.Create(dos_, "M:\\OUT.LST"), dos::kOk);
  std::string expected;
  for (int i = 0; i < 20000; ++i) {
    // Lengths cycle from 0 to 36, so empty lines occur and the buffer's limits fall at varying
    // places within lines.
    std::string line(static_cast<size_t>(i % 37), static_cast<char>('a' + i % 26));
    ASSERT_EQ(writer.WriteLine(line), dos::kOk);
    expected += line;
    expected += "\r\n";
  }
#if QUILLDEX_FAULT_LAYER
  const int writes_before_finish = faults_->count(dos::IoOp::Write);
  // Integer division counts full buffers only: the remainder stays in memory until Finish.
  EXPECT_EQ(static_cast<size_t>(writes_before_finish),
            expected.size() / output::BufferedWriter::kBufferBytes);
  EXPECT_EQ(writer.bytes_written(),
            writes_before_finish * uint64_t{output::BufferedWriter::kBufferBytes});
#endif
  ASSERT_EQ(writer.Finish(), dos::kOk);
  EXPECT_EQ(memory_->FileContents("OUT.LST"), expected);
}

#if QUILLDEX_FAULT_LAYER
TEST_F(BufferedWriterTest, AFailedWriteIsReportedAgainAndNothingFollowsIt) {
  output::BufferedWriter writer;
  ASSERT_EQ(writer.Create(dos_, "M:\\OUT.LST"), dos::kOk);
  faults_->FailNth(dos::IoOp::Write, 2, dos::kDiskWrite);
  // A piece exactly fills the buffer, so each Write reaches the drive at once and returns that
  // write's own result.
  const std::string piece(output::BufferedWriter::kBufferBytes, 'x');
  EXPECT_EQ(writer.Write(piece), dos::kOk);         // the first piece lands
  EXPECT_EQ(writer.Write(piece), dos::kDiskWrite);  // the second does not
  EXPECT_EQ(writer.WriteLine("more"), dos::kDiskWrite);
  EXPECT_EQ(writer.Finish(), dos::kDiskWrite);
  EXPECT_EQ(memory_->FileContents("OUT.LST")->size(), piece.size());
}
#endif

TEST_F(BufferedWriterTest, AbandonLeavesOnlyWhatWasAlreadyWritten) {
  output::BufferedWriter writer;
  ASSERT_EQ(writer.Create(dos_, "M:\\OUT.LST"), dos::kOk);
  ASSERT_EQ(writer.WriteLine("kept only in the buffer"), dos::kOk);
  writer.Abandon();
  EXPECT_FALSE(writer.is_open());
  // The line and its CR LF are 25 bytes, too few to force a write, so only the empty file from
  // Create remains.
  EXPECT_EQ(memory_->FileContents("OUT.LST"), "");
}

TEST_F(BufferedWriterTest, CreatingWhereNoDirectoryIsFails) {
  output::BufferedWriter writer;
  EXPECT_EQ(writer.Create(dos_, "M:\\NOWHERE\\OUT.LST"), dos::kPathNotFound);
  // The writer never opened, yet it keeps the error from Create and returns it here.
  EXPECT_EQ(writer.Write("x"), dos::kPathNotFound);
}

}  // namespace
