// The stand-ins run in this process on a drive in memory: pkunzip reads its archive through the
// DOS layer, and the interpreter comes back from a batch file that would loop for ever when its
// caller bounds the lines.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/memory_drive.h"
#include "stand_ins/archivers.h"
#include "stand_ins/interpreter.h"
#include "tests/support/temp_files.h"

namespace {

class InMemoryTest : public ::testing::Test {
 protected:
  std::shared_ptr<dos::MemoryDrive> drive_ = std::make_shared<dos::MemoryDrive>();
  dos::Machine dos_{dos::HostEnvironment{}, {{'C', drive_}}};
};

TEST_F(InMemoryTest, PkunzipUnpacksAnArchiveHeldOnADriveInMemory) {
  const std::filesystem::path dir = test_support::MakeTempDir("stand_ins_memory", "zip");
  const std::string host = (dir / "A.ZIP").string();
  zip_t* zip = zip_open(host.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
  ASSERT_NE(zip, nullptr);
  const std::string data(3000, 'q');
  zip_file_add(zip, "DB/T.QDI", zip_source_buffer(zip, data.data(), data.size(), 0), 0);
  ASSERT_EQ(zip_close(zip), 0);
  std::ifstream in(host, std::ios::binary);
  drive_->PutFile("BACK/A.ZIP", std::string(std::istreambuf_iterator<char>(in), {}));
  std::filesystem::remove_all(dir);
  drive_->MakeDirectories("OUT");

  EXPECT_EQ(stand_ins::PkunzipMain(dos_, {"C:\\BACK\\A.ZIP", "C:\\OUT"}), 0);
  EXPECT_EQ(drive_->FileContents("OUT/T.QDI"), data);

  drive_->PutFile("BACK/BAD.ZIP", "PK\x03\x04 not really");
  EXPECT_EQ(stand_ins::PkunzipMain(dos_, {"C:\\BACK\\BAD.ZIP", "C:\\OUT"}), 3);
}

TEST_F(InMemoryTest, BoundedBatchLinesEndALoopAndCountEveryLine) {
  const auto print = [](std::string_view) { return stand_ins::PrintResult::Printed; };
  drive_->PutFile("A", "a");
  drive_->PutFile("LOOP.BAT", ":top\r\nGOTO top\r\n");
  drive_->PutFile("THIRD.BAT", "REM one\r\nREM two\r\nCOPY C:\\A C:\\B\r\n");
  stand_ins::Interpreter looping(dos_, print);
  looping.LimitBatchLines(1000);
  looping.RunCommandLine("LOOP.BAT");  // comes back

  for (const auto& [limit, copied] : {std::pair<size_t, bool>{2, false}, {3, true}}) {
    SCOPED_TRACE(limit);
    dos_.Erase("C:\\B");
    stand_ins::Interpreter interpreter(dos_, print);
    interpreter.LimitBatchLines(limit);
    interpreter.RunCommandLine("THIRD.BAT");
    EXPECT_EQ(drive_->Contains("B"), copied);
  }
}

// A batch file that starts itself again with its parameter doubled ("%0 %1%1") grows the line
// at every turn: it stays within the bound of an expanded line, and the loop ends where its
// caller bounds the lines, rather than when the host's memory runs out.
TEST_F(InMemoryTest, ABatchFileThatDoublesItsParameterStaysWithinTheLineBound) {
  const auto print = [](std::string_view) { return stand_ins::PrintResult::Printed; };
  drive_->PutFile("X.BAT", "%0 %1%1\r\n");
  stand_ins::Interpreter interpreter(dos_, print);
  interpreter.LimitBatchLines(100);
  interpreter.RunCommandLine("X.BAT AB");  // 2^100 bytes of parameter without the bound
}

}  // namespace
