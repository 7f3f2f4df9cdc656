// File services: record files, text files, names, listings, locks, and the errors they give.
// Everything a program may rely on runs on every kind of drive (FilesTest); what only a host
// directory can show (permissions, devices) runs there (HostFilesTest).
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <thread>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/file_lock.h"
#include "tests/platform_dos/fixture.h"

namespace dos::testing {
namespace {

// Each test drives a DOS machine object, dos_, and checks the returned error code, the state of
// the File or TextFile afterwards and the bytes left on the drive, read back with Get. Record
// makes the buffers for this: its fill byte shows in the stored file which write landed where.
// Paths are often given in another case than the stored name, so lookup without regard to case is
// exercised along the way. ASSERT guards steps that later ones build on. The tests that install an
// I/O hook are compiled only when QUILLDEX_FAULT_LAYER is set, and the errno table at the end
// needs no drive at all.
std::vector<uint8_t> Record(uint8_t fill, size_t size = 4) {
  return std::vector<uint8_t>(size, fill);
}

using FilesTest = DriveFixture;
QUILLDEX_ON_EVERY_DRIVE(FilesTest);
using HostFilesTest = DosFixture;

TEST_P(FilesTest, RecordsRoundTripAndReadPastEndIsDiskRead) {
  File f;
  ASSERT_EQ(f.Create(dos_, "D:\\DATA.BIN", 4), kOk);
  for (uint8_t i = 1; i <= 3; ++i) ASSERT_EQ(f.Write(Record(i)), kOk);
  EXPECT_EQ(f.SizeInRecords().value, 3u);
  EXPECT_EQ(f.SizeInBytes().value, 12u);
  // Positions count records, not bytes: with 4-byte records Seek(1) selects bytes 4 to 7, the
  // second write, hence Record(2) below.
  ASSERT_EQ(f.Seek(1), kOk);
  std::vector<uint8_t> got(4);
  ASSERT_EQ(f.Read(got), kOk);
  EXPECT_EQ(got, Record(2));
  // Position 3 equals the record count. Seeking to the end is allowed; only the read that follows
  // fails.
  ASSERT_EQ(f.Seek(3), kOk);
  EXPECT_EQ(f.Read(got), kDiskRead);
  // Truncate cuts at the current position, so this seek decides what survives: position 1 keeps
  // one record of three, the four bytes of value 1.
  ASSERT_EQ(f.Seek(1), kOk);
  ASSERT_EQ(f.Truncate(), kOk);
  EXPECT_EQ(f.SizeInRecords().value, 1u);
  ASSERT_EQ(f.Close(), kOk);
  EXPECT_EQ(f.Close(), kFileNotOpen);
  EXPECT_EQ(Get("DATA.BIN"), std::string(4, '\1'));
}

TEST_P(FilesTest, TruncatedTrailingRecordIsIgnoredAndUnreadable) {
  // Ten bytes hold two whole 4-byte records and two bytes over. Record 2 would need bytes 8 to 11,
  // but only 8 and 9 exist.
  Put("CUT.BIN", std::string(10, 'x'));
  File f;
  ASSERT_EQ(f.Open(dos_, "D:\\cut.bin", 4, File::Mode::Read), kOk);
  EXPECT_EQ(f.SizeInRecords().value, 2u);
  std::vector<uint8_t> got(4);
  ASSERT_EQ(f.Seek(2), kOk);
  EXPECT_EQ(f.Read(got), kDiskRead);
  // The failed read left the position at the record's start.
  ASSERT_EQ(f.Seek(1), kOk);
  EXPECT_EQ(f.Read(got), kOk);
}

TEST_P(FilesTest, OpenAndCreateErrors) {
  MakeDir("Dir");
  struct Case {
    const char* name;
    std::string path;
    bool create;
    // Used only when create is false: Create takes no mode, so the value in the create rows has no
    // effect.
    File::Mode mode;
    Error error;
  };
  // The path with the NUL is built with its length, 9, because a plain literal would end at the
  // NUL and name D:\X instead. The 300-letter name is over the 255 bytes that common host file
  // systems allow for one name.
  const Case cases[] = {
      {"missing file", "D:\\NONE.BIN", false, File::Mode::Read, kFileNotFound},
      {"missing directory", "D:\\NODIR\\X.BIN", false, File::Mode::Read, kPathNotFound},
      {"create in missing directory", "D:\\NODIR\\X.BIN", true, File::Mode::ReadWrite,
       kPathNotFound},
      {"directory opened as a file", "D:\\DIR", false, File::Mode::Read, kAccessDenied},
      {"directory created over", "D:\\DIR", true, File::Mode::ReadWrite, kAccessDenied},
      {"unmapped drive", "Q:\\X.BIN", true, File::Mode::ReadWrite, kPathNotFound},
      {"NUL inside the name", std::string("D:\\X\0.BIN", 9), true, File::Mode::ReadWrite,
       kPathNotFound},
      {"name too long for the host", "D:\\" + std::string(300, 'N'), true, File::Mode::ReadWrite,
       kPathNotFound},
  };
  for (const Case& c : cases) {
    File f;
    const Error e = c.create ? f.Create(dos_, c.path, 4) : f.Open(dos_, c.path, 4, c.mode);
    EXPECT_EQ(e, c.error) << c.name;
    // A failed open or create must leave the File closed, so that a caller need not close it after
    // an error.
    EXPECT_FALSE(f.is_open()) << c.name;
  }
}

TEST_F(HostFilesTest, ReadOnlyFileOpensForReadingOnly) {
  WriteHostFile("d/RO.TXT", "read only");
  chmod(HostFile("d/RO.TXT").c_str(), 0444);
  // The effective user is the one the host's permission check goes by. For root the whole block is
  // skipped, the read included.
  if (geteuid() != 0) {  // root may write anything
    File f;
    EXPECT_EQ(f.Open(dos_, "D:\\RO.TXT", 1, File::Mode::Write), kAccessDenied);
    EXPECT_EQ(f.Open(dos_, "D:\\RO.TXT", 1, File::Mode::Read), kOk);
  }
}

// The path leads to Linux's /dev/full, which opens like an ordinary file, so the failure appears
// at the write and not at the open.
TEST_F(HostFilesTest, FullDiskWriteIsDiskWriteError) {
  File f;
  ASSERT_EQ(f.Open(dos_, "Z:\\DEV\\FULL", 4, File::Mode::Write), kOk);  // ENOSPC on write
  EXPECT_EQ(f.Write(Record(1)), kDiskWrite);
  TextFile t;
  ASSERT_EQ(t.Append(dos_, "Z:\\dev\\full"), kOk);
  // The text writer reports the failure from WriteLine itself; the caller need not wait for Close
  // to learn of it.
  EXPECT_EQ(t.WriteLine("x"), kDiskWrite);
}

TEST_P(FilesTest, WrongModeAndClosedFileErrors) {
  Put("F.BIN", "abcd");
  File f;
  std::vector<uint8_t> buf(4);
  EXPECT_EQ(f.Read(buf), kFileNotOpen);
  ASSERT_EQ(f.Open(dos_, "D:\\F.BIN", 4, File::Mode::Read), kOk);
  EXPECT_EQ(f.Write(buf), kNotOpenForOutput);
  // The File is still open for reading here: opening it again succeeds without a Close in between
  // and puts the new mode in force.
  ASSERT_EQ(f.Open(dos_, "D:\\F.BIN", 4, File::Mode::Write), kOk);
  EXPECT_EQ(f.Read(buf), kNotOpenForInput);
  EXPECT_EQ(f.Write(Record('z')), kOk);
  // A move hands the open file over: the source counts as closed and only the target has something
  // to close.
  File moved = std::move(f);
  EXPECT_FALSE(f.is_open());
  EXPECT_EQ(moved.Close(), kOk);
  EXPECT_EQ(Get("F.BIN"), "zzzz");
}

#if QUILLDEX_FAULT_LAYER
TEST_P(FilesTest, HookSeesEveryOperationOnceAndInjectsFaults) {
  std::map<IoOp, int> counts;
  int writes_to_fail = 2;  // the second write fails as if the disk were full
  // The hook's answer decides the operation: kOk lets it go on, another error refuses it and
  // becomes the caller's result. The lambda refers to locals of this test, so they must live as
  // long as it stays installed.
  dos_.SetIoHook([&](IoOp op, const std::string& host_path) -> Error {
    EXPECT_EQ(host_path, Name("H.BIN"));
    // Counted before the comparison, so the number is that of the current write: 2 on the second,
    // which fails, and 3 on the third, which goes through.
    ++counts[op];
    if (op == IoOp::Write && counts[op] == writes_to_fail) return kDiskWrite;
    return kOk;
  });
  File f;
  ASSERT_EQ(f.Create(dos_, "D:\\H.BIN", 2), kOk);
  EXPECT_EQ(f.Write(Record(1, 2)), kOk);
  EXPECT_EQ(f.Write(Record(2, 2)), kDiskWrite);
  EXPECT_EQ(f.Write(Record(3, 2)), kOk);
  ASSERT_EQ(f.Seek(0), kOk);
  std::vector<uint8_t> got(2);
  ASSERT_EQ(f.Read(got), kOk);
  EXPECT_EQ(f.SizeInRecords().value, 2u);
  ASSERT_EQ(f.Close(), kOk);
  // The refused write did not move the position: the third record landed at bytes 2 and 3, right
  // behind the first.
  EXPECT_EQ(Get("H.BIN"), std::string("\1\1\3\3", 4));
  // Three writes, since a refused one is counted too. Get ran before this comparison, so the equal
  // maps also show that reading the file back does not pass through the hook.
  const std::map<IoOp, int> expected = {{IoOp::Create, 1}, {IoOp::Write, 3}, {IoOp::Seek, 1},
                                        {IoOp::Read, 1},   {IoOp::Size, 1},  {IoOp::Close, 1}};
  EXPECT_EQ(counts, expected);

  // A refused open leaves nothing open and touches nothing.
  dos_.SetIoHook(
      [](IoOp op, const std::string&) { return op == IoOp::Open ? kTooManyOpenFiles : kOk; });
  EXPECT_EQ(f.Open(dos_, "D:\\H.BIN", 2), kTooManyOpenFiles);
  EXPECT_FALSE(f.is_open());
  // The file is still on the drive. Exists asks the hook with an Open as well, and a refusal reads
  // as absence.
  EXPECT_FALSE(dos_.Exists("D:\\H.BIN"));
}

// Positioned transfers report as a Seek and a transfer, fail as those would, and leave the
// position alone; Replace leaves exactly what was written, whatever the file held before.
TEST_P(FilesTest, PositionedTransfersAndReplaceLeaveWhatSeekReadWriteAndCreateWould) {
  Put("P.BIN", "aabbcc");
  std::map<IoOp, int> counts;
  dos_.SetIoHook([&](IoOp op, const std::string&) {
    ++counts[op];
    return kOk;
  });
  File f;
  ASSERT_EQ(f.Open(dos_, "D:\\P.BIN", 2), kOk);
  std::vector<uint8_t> got(2);
  // Record 2 of "aabbcc" is bytes 4 and 5, "cc".
  ASSERT_EQ(f.ReadAt(2, got), kOk);
  EXPECT_EQ(got, Record('c', 2));
  ASSERT_EQ(f.WriteAt(0, Record('z', 2)), kOk);
  ASSERT_EQ(f.Read(got), kOk);  // from where the file was opened: the start
  EXPECT_EQ(got, Record('z', 2));
  EXPECT_EQ(f.ReadAt(3, got), kDiskRead);  // past the end
  ASSERT_EQ(f.Close(), kOk);
  EXPECT_EQ(Get("P.BIN"), "zzbbcc");
  // Two ReadAt calls and one WriteAt make the three seeks; the same two ReadAt calls and the plain
  // Read make the three reads. The ReadAt past the end is counted although it failed.
  const std::map<IoOp, int> expected = {
      {IoOp::Open, 1}, {IoOp::Seek, 3}, {IoOp::Read, 3}, {IoOp::Write, 1}, {IoOp::Close, 1}};
  EXPECT_EQ(counts, expected);

  // A refused positioning is the positioning's failure, and nothing is written.
  dos_.SetIoHook([](IoOp op, const std::string&) { return op == IoOp::Seek ? kDiskRead : kOk; });
  ASSERT_EQ(f.Open(dos_, "D:\\P.BIN", 2), kOk);
  // Starts as true, so that the false checked below can only have come from WriteAt.
  bool positioned = true;
  // The error is the one the hook gave for the seek, even though the call is a write. The flag
  // tells the caller which half failed.
  EXPECT_EQ(f.WriteAt(1, Record('q', 2), &positioned), kDiskRead);
  EXPECT_FALSE(positioned);
  ASSERT_EQ(f.Close(), kOk);
  EXPECT_EQ(Get("P.BIN"), "zzbbcc");
  dos_.SetIoHook(nullptr);

  // Replace: a longer file is cut to what was written, a shorter one grows, a missing one is
  // made; each is reported as a Create.
  for (const std::string& before : {std::string("0123456789"), std::string("01"), std::string()}) {
    SCOPED_TRACE(before);
    // The empty string stands for a missing file, not for an empty one. The pass before left P.BIN
    // behind, so there is a file to erase.
    if (before.empty()) {
      ASSERT_EQ(dos_.Erase("D:\\P.BIN"), kOk);
    } else {
      Put("P.BIN", before);
    }
    int creates = 0;
    dos_.SetIoHook([&](IoOp op, const std::string&) {
      if (op == IoOp::Create) ++creates;
      return kOk;
    });
    ASSERT_EQ(f.Replace(dos_, "D:\\P.BIN", 2), kOk);
    ASSERT_EQ(f.Write(Record('x', 2)), kOk);
    ASSERT_EQ(f.Write(Record('y', 2)), kOk);
    // Going back to overwrite the first record shows that the length follows the furthest byte
    // written, not the position at Close: "xxyy" becomes "wwyy", still four bytes, with the
    // position at byte 2.
    ASSERT_EQ(f.Seek(0), kOk);
    ASSERT_EQ(f.Write(Record('w', 2)), kOk);
    ASSERT_EQ(f.Close(), kOk);
    EXPECT_EQ(Get("P.BIN"), "wwyy");
    EXPECT_EQ(creates, 1);
    // The hook refers to creates, which ends with this pass, so it has to go first. It also keeps
    // the next pass's preparation out of the hook.
    dos_.SetIoHook(nullptr);
  }
}
#endif

TEST_P(FilesTest, TextLinesAcceptEveryLineEndAndStopAtEndOfFileMark) {
  // A CR LF split over the reader's 4096-byte chunks is still one line end.
  const std::string long_line(4095, 'L');
  // A lone CR or LF ends a line, and CR LF counts as one end, so the two pairs after "four" give a
  // single empty line. The byte 0x1A ends the text: "last" is returned though no line end follows
  // it, and "hidden" is not.
  Put("T.TXT", "one\r\ntwo\nthree\rfour\r\n\r\n" + long_line + "\r\nlast\x1Ahidden\n");
  TextFile t;
  ASSERT_EQ(t.OpenRead(dos_, "D:\\T.TXT"), kOk);
  std::vector<std::string> lines;
  std::string line;
  bool at_end = false;
  while (t.ReadLine(line, &at_end) == kOk && !at_end) lines.push_back(line);
  const std::vector<std::string> expected = {"one", "two", "three", "four", "", long_line, "last"};
  EXPECT_EQ(lines, expected);
  // Without a flag to set, the end of the text is reported as kDiskRead; with one, ReadLine
  // returns kOk and sets it.
  EXPECT_EQ(t.ReadLine(line, nullptr), kDiskRead);
  EXPECT_EQ(t.WriteLine("x"), kNotOpenForOutput);
  EXPECT_EQ(t.Close(), kOk);
}

// A file without line ends (binary junk, a huge export) cannot make one line of any size.
TEST_P(FilesTest, OverlongTextLineIsCutAndItsRestSkipped) {
  const size_t max = TextFile::kMaxTextLineBytes;
  // Three lines: one 5000 bytes over the limit, a short one that shows reading resumes right after
  // the skipped rest, and one of exactly max bytes ended by the end of the file.
  Put("LONG.TXT", std::string(max + 5000, 'x') + "\r\nnext\n" + std::string(max, 'y'));
  TextFile t;
  ASSERT_EQ(t.OpenRead(dos_, "D:\\LONG.TXT"), kOk);
  std::string line;
  bool at_end = false;
  // An overlong line is no error: the caller gets kOk and the first max bytes.
  ASSERT_EQ(t.ReadLine(line, &at_end), kOk);
  EXPECT_EQ(line, std::string(max, 'x'));
  ASSERT_EQ(t.ReadLine(line, &at_end), kOk);
  EXPECT_EQ(line, "next");
  ASSERT_EQ(t.ReadLine(line, &at_end), kOk);
  EXPECT_EQ(line.size(), max);  // exactly the longest line kept whole
  ASSERT_EQ(t.ReadLine(line, &at_end), kOk);
  EXPECT_TRUE(at_end);
}

TEST_P(FilesTest, TextWriteUsesCrLfAndAppendDropsEndOfFileMark) {
  TextFile t;
  ASSERT_EQ(t.Create(dos_, "D:\\OUT.TXT"), kOk);
  ASSERT_EQ(t.WriteLine("first"), kOk);
  // Write adds no line end, so this and the next call make one line, "partial".
  ASSERT_EQ(t.Write("par"), kOk);
  ASSERT_EQ(t.WriteLine("tial"), kOk);
  ASSERT_EQ(t.Close(), kOk);
  EXPECT_EQ(Get("OUT.TXT"), "first\r\npartial\r\n");
  Put("EOF.TXT", "old\r\n\x1A");
  // The new text takes the place of the 0x1A. Written behind it, the line would be lost to
  // ReadLine, which stops at the mark.
  ASSERT_EQ(t.Append(dos_, "D:\\eof.txt"), kOk);
  ASSERT_EQ(t.WriteLine("new"), kOk);
  ASSERT_EQ(t.Close(), kOk);
  EXPECT_EQ(Get("EOF.TXT"), "old\r\nnew\r\n");
  // Append needs an existing file; it does not make one.
  EXPECT_EQ(t.Append(dos_, "D:\\NONE.TXT"), kFileNotFound);
}

TEST_P(FilesTest, ExistsEraseRenameAndMakeDirectory) {
  MakeDir("Dir");
  Put("A.TXT", "a");
  Put("B.TXT", "b");
  WriteHostFile("home/drive_c/C.TXT", "c");
  EXPECT_TRUE(dos_.Exists("D:\\a.txt"));
  // Exists answers for files only, so a directory of that name gives false.
  EXPECT_FALSE(dos_.Exists("D:\\DIR"));
  EXPECT_FALSE(dos_.Exists("D:\\NONE.TXT"));

  EXPECT_EQ(dos_.Rename("D:\\A.TXT", "D:\\b.txt"), kAccessDenied);  // the name is taken
  EXPECT_EQ(dos_.Rename("D:\\A.TXT", "C:\\A.TXT"), kNotSameDevice);
  EXPECT_EQ(dos_.Rename("D:\\NONE.TXT", "D:\\X.TXT"), kFileNotFound);
  EXPECT_EQ(dos_.Rename("D:\\A.TXT", "D:\\NODIR\\X.TXT"), kPathNotFound);
  ASSERT_EQ(dos_.Rename("D:\\a.txt", "D:\\DIR\\Moved.TXT"), kOk);
  EXPECT_EQ(Get("Dir/Moved.TXT"), "a");
  EXPECT_FALSE(Has("A.TXT"));

  EXPECT_EQ(dos_.Erase("D:\\B.TXT"), kOk);
  EXPECT_FALSE(Has("B.TXT"));
  EXPECT_EQ(dos_.Erase("D:\\B.TXT"), kFileNotFound);
  EXPECT_EQ(dos_.Erase("D:\\DIR"), kAccessDenied);
  EXPECT_EQ(dos_.Erase("D:\\NODIR\\B.TXT"), kPathNotFound);

  EXPECT_EQ(dos_.MakeDirectory("D:\\NEW"), kOk);
  EXPECT_TRUE(Has("NEW"));
  // The name is taken in another case, so no second directory is made beside NEW.
  EXPECT_EQ(dos_.MakeDirectory("D:\\new"), kAccessDenied);
  EXPECT_EQ(dos_.MakeDirectory("D:\\NODIR\\NEW"), kPathNotFound);
}

// Rename over: the old file of that name is replaced in one step, on either kind of drive.
TEST_P(FilesTest, ReplaceRenamesOverAnExistingFileAndFlushesKeepBytesAndNames) {
  MakeDir("Dir");
  Put("NEW.TFL", "new");
  Put("OLD.QDL", "old");
  EXPECT_EQ(dos_.Replace("D:\\new.tfl", "D:\\old.qdl"), kOk);
  EXPECT_EQ(Get("OLD.QDL"), "new");
  EXPECT_FALSE(Has("NEW.TFL"));
  EXPECT_EQ(dos_.Replace("D:\\OLD.QDL", "D:\\FRESH.QDL"), kOk);  // to a free name too
  EXPECT_EQ(Get("FRESH.QDL"), "new");
  EXPECT_EQ(dos_.Replace("D:\\FRESH.QDL", "D:\\DIR"), kAccessDenied);
  EXPECT_EQ(dos_.Replace("D:\\DIR", "D:\\FRESH.QDL"), kAccessDenied);
  EXPECT_EQ(dos_.Replace("D:\\NONE", "D:\\FRESH.QDL"), kFileNotFound);
  EXPECT_EQ(dos_.Replace("D:\\FRESH.QDL", "C:\\FRESH.QDL"), kNotSameDevice);
  // Four refused calls later the file still has its name and its bytes.
  EXPECT_EQ(Get("FRESH.QDL"), "new");

  File f;
  ASSERT_EQ(f.Create(dos_, "D:\\FLUSHED.BIN", 1), kOk);
  const uint8_t bytes[] = {1, 2, 3};
  // The record size is 1, yet a single Write takes all three bytes.
  ASSERT_EQ(f.Write(bytes), kOk);
  EXPECT_EQ(f.Flush(), kOk);
  ASSERT_EQ(f.Close(), kOk);
  EXPECT_EQ(Get("FLUSHED.BIN"), std::string("\x01\x02\x03"));
  TextFile text;
  ASSERT_EQ(text.Create(dos_, "D:\\Dir\\FLUSHED.TXT"), kOk);
  ASSERT_EQ(text.WriteLine("line"), kOk);
  EXPECT_EQ(text.Flush(), kOk);
  ASSERT_EQ(text.Close(), kOk);
  EXPECT_EQ(Get("Dir/FLUSHED.TXT"), "line\r\n");

  // The names a directory holds are put on the disk by the path of one of its files, made or
  // just erased.
  EXPECT_EQ(dos_.SyncDirectoryOf("D:\\DIR\\FLUSHED.TXT"), kOk);
  // No GONE.TMP was made in this test: only the directory part of the path has to exist, as the
  // NODIR case below confirms.
  EXPECT_EQ(dos_.SyncDirectoryOf("D:\\DIR\\GONE.TMP"), kOk);
  EXPECT_EQ(dos_.SyncDirectoryOf("D:\\FLUSHED.BIN"), kOk);
  EXPECT_EQ(dos_.SyncDirectoryOf("D:\\NODIR\\GONE.TMP"), kPathNotFound);
}

TEST_P(FilesTest, ListMatchesDosWildcardsSorted) {
  for (const char* name : {"b.qdl", "A.QDL", "c.txt", "README", "long.name.qdl", "ab"}) {
    Put(name, "12345");
  }
  MakeDir("Sub.QDL");
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  };
  // A name is matched as base and extension, split at its last dot. A bare "*" takes every name,
  // but other patterns without an extension want names without one: "A?" finds AB and not A.QDL.
  // In the row with "L*.*.Q?L" the base is LONG.NAME and the extension QDL.
  const Case cases[] = {
      {"D:\\*.QDL", {"A.QDL", "B.QDL", "LONG.NAME.QDL", "SUB.QDL"}},
      {"D:\\?.qdl", {"A.QDL", "B.QDL"}},
      {"D:\\*", {"A.QDL", "AB", "B.QDL", "C.TXT", "LONG.NAME.QDL", "README", "SUB.QDL"}},
      {"D:\\A?", {"AB"}},  // '?' may match nothing at the end; no extension wanted
      {"D:\\*.", {"AB", "README"}},
      {"D:\\c.*", {"C.TXT"}},
      {"D:\\*.X", {}},
      {"D:\\A*B*", {"AB"}},
      {"D:\\*E*D*", {"README"}},
      {"D:\\L*.*.Q?L", {"LONG.NAME.QDL"}},  // dots before the last belong to the base
      // Many stars before a letter no name has: answered at once, not after every split.
      {"D:\\******************************Z.QDL", {}},
  };
  for (const Case& c : cases) {
    const Result<std::vector<DirEntry>> got = dos_.List(c.pattern);
    // No match is not an error: "*.X" gives kOk and an empty list, while a missing directory
    // fails.
    ASSERT_TRUE(got.ok()) << c.pattern;
    std::vector<std::string> names;
    for (const DirEntry& e : got.value) names.push_back(e.name);
    // The vectors are compared in order, so this checks the sorting as well as the upper-case form
    // of the names.
    EXPECT_EQ(names, c.names) << c.pattern;
  }
  const Result<std::vector<DirEntry>> qdl = dos_.List("D:\\*.QDL");
  // Has to hold before the indexing below. In sorted order A.QDL is entry 0, with the 5 bytes put
  // into it, and the directory SUB.QDL is entry 3.
  ASSERT_EQ(qdl.value.size(), 4u);
  EXPECT_EQ(qdl.value[0].size_bytes, 5u);
  EXPECT_TRUE(qdl.value[3].is_directory);
  EXPECT_EQ(dos_.List("D:\\NODIR\\*.*").error, kPathNotFound);
  ASSERT_EQ(dos_.ChangeDirectory("D:\\SUB.QDL"), kOk);
  EXPECT_TRUE(dos_.List("D:").ok());
}

TEST_P(FilesTest, FreeSpaceOfMappedDrivesOnly) {
  EXPECT_TRUE(dos_.FreeSpace('D').ok());
  EXPECT_GT(dos_.FreeSpace('D').value, 0u);
  // Asking for space on an unmapped drive gives kInvalidDrive, while creating a file there gives
  // kPathNotFound, as in OpenAndCreateErrors.
  EXPECT_EQ(dos_.FreeSpace('Q').error, kInvalidDrive);
}

TEST_P(FilesTest, NamesDifferingOnlyInCaseAreListedOnceAsALookupFindsThem) {
  // The contents are 1, 2 and 3 bytes long, so a size tells which file was chosen. Capitals come
  // first in byte order, which makes it ABC, aBc, abc: the exact upper-case name is also the
  // first.
  Put("abc", "1");
  Put("ABC", "22");
  Put("aBc", "333");
  const Result<std::vector<DirEntry>> listed = dos_.List("D:\\A*");
  ASSERT_EQ(listed.value.size(), 1u);
  EXPECT_EQ(listed.value[0].name, "ABC");
  EXPECT_EQ(listed.value[0].size_bytes, 2u);  // the exact name's file
  TextFile t;
  std::string line;
  ASSERT_EQ(t.OpenRead(dos_, "D:\\Abc"), kOk);  // no exact match: the first in byte order
  ASSERT_EQ(t.ReadLine(line, nullptr), kOk);
  EXPECT_EQ(line, "22");
}

// Host behaviour a program may rely on: an open file outlives its name, and two opens of one
// file share its bytes, each at its own position.
TEST_P(FilesTest, OpenFilesShareBytesAndOutliveTheirName) {
  File writer, reader;
  std::vector<uint8_t> got(2);
  ASSERT_EQ(writer.Create(dos_, "D:\\SHARED.BIN", 2), kOk);
  ASSERT_EQ(writer.Write(Record(1, 2)), kOk);
  ASSERT_EQ(reader.Open(dos_, "D:\\shared.bin", 2, File::Mode::Read), kOk);
  ASSERT_EQ(reader.Read(got), kOk);
  EXPECT_EQ(got, Record(1, 2));
  // Only the name goes: both open files go on working on the same bytes until they are closed.
  ASSERT_EQ(dos_.Erase("D:\\SHARED.BIN"), kOk);
  EXPECT_FALSE(dos_.Exists("D:\\SHARED.BIN"));
  ASSERT_EQ(writer.Write(Record(2, 2)), kOk);
  // The reader stood at record 1 after its first read, so it now gets the record just written,
  // without a flush or a reopen.
  ASSERT_EQ(reader.Read(got), kOk);
  EXPECT_EQ(got, Record(2, 2));
  EXPECT_EQ(reader.SizeInRecords().value, 2u);
  EXPECT_EQ(writer.Close(), kOk);
  EXPECT_EQ(reader.Close(), kOk);
  EXPECT_FALSE(Has("SHARED.BIN"));
}

TEST_P(FilesTest, WritePastTheEndLeavesAGapOfZeros) {
  File f;
  ASSERT_EQ(f.Create(dos_, "D:\\GAP.BIN", 2), kOk);
  // Seeking past the end is allowed. Record 2 starts at byte 4, so the write fills bytes 4 and 5,
  // and the four before them read as zeros.
  ASSERT_EQ(f.Seek(2), kOk);
  ASSERT_EQ(f.Write(Record(7, 2)), kOk);
  EXPECT_EQ(f.SizeInRecords().value, 3u);
  ASSERT_EQ(f.Close(), kOk);
  // The length is given because the literal starts with a NUL and would otherwise make an empty
  // string.
  EXPECT_EQ(Get("GAP.BIN"), std::string("\0\0\0\0\7\7", 6));
}

TEST_P(FilesTest, RenamedDirectoryTakesItsFilesAndNeverMovesIntoItself) {
  Put("Old/F.TXT", "f");
  ASSERT_EQ(dos_.Rename("D:\\OLD", "D:\\NEW"), kOk);
  EXPECT_EQ(Get("NEW/F.TXT"), "f");
  EXPECT_FALSE(Has("Old"));
  MakeDir("NEW/Inner");
  // The target lies below the directory being moved, which would cut the tree off from the root;
  // it is refused and F.TXT stays where it was.
  EXPECT_EQ(dos_.Rename("D:\\NEW", "D:\\NEW\\INNER\\NEW"), kAccessDenied);
  EXPECT_EQ(Get("NEW/F.TXT"), "f");
}

TEST_P(FilesTest, ReplaceRenamesAFileWholeOverAnotherButNeverADirectory) {
  Put("OLD.INI", "old");
  Put("NEW.TMP", "new");
  MakeDir("Dir");
  ASSERT_EQ(dos_.Replace("D:\\new.tmp", "D:\\OLD.INI"), kOk);
  EXPECT_EQ(Get("OLD.INI"), "new");
  EXPECT_FALSE(Has("NEW.TMP"));
  // The refused calls leave OLD.INI in place, which the last Replace relies on for its source.
  EXPECT_EQ(dos_.Replace("D:\\OLD.INI", "D:\\DIR"), kAccessDenied);
  EXPECT_EQ(dos_.Replace("D:\\DIR", "D:\\X.INI"), kAccessDenied);
  EXPECT_EQ(dos_.Replace("D:\\NONE.TMP", "D:\\OLD.INI"), kFileNotFound);
  EXPECT_EQ(dos_.Replace("D:\\OLD.INI", "C:\\OLD.INI"), kNotSameDevice);
  ASSERT_EQ(dos_.Replace("D:\\OLD.INI", "D:\\FREE.INI"), kOk);  // a free name too
  EXPECT_EQ(Get("FREE.INI"), "new");
}

TEST_P(FilesTest, EachDriveKeepsItsCurrentDirectory) {
  Put("Sub/F.TXT", "f");
  ASSERT_EQ(dos_.ChangeDirectory("D:\\SUB"), kOk);
  EXPECT_EQ(dos_.CurrentDirectory('D').value, "D:\\SUB");
  // Without a backslash after the colon the name is relative to the drive's current directory. NEW
  // does not exist, yet its host path is given, with the directory in its stored spelling, Sub.
  EXPECT_EQ(dos_.HostPath("D:NEW", true).value, Name("Sub/NEW"));
  EXPECT_EQ(dos_.ChangeDirectory("D:\\NONE"), kPathNotFound);
  EXPECT_EQ(dos_.ChangeDirectory("D:F.TXT"), kPathNotFound);  // a file
  // Both failed changes left the current directory as it was.
  EXPECT_EQ(dos_.CurrentDirectory('D').value, "D:\\SUB");
  // With D: current, a path may drop the drive: "f.txt" is looked up in SUB, and a leading
  // backslash starts at D:'s root.
  ASSERT_EQ(dos_.SetCurrentDrive('D'), kOk);
  EXPECT_TRUE(dos_.Exists("f.txt"));
  EXPECT_TRUE(dos_.Exists("\\SUB\\F.TXT"));
}

TEST_P(FilesTest, LocksExcludeEachOtherUntilReleased) {
  Put("DB.QDL", "x");
  FileLock first, second;
  ASSERT_EQ(first.TryLockFile(dos_, "D:\\db.qdl"), kOk);
  // Two FileLock objects exclude each other even within one process, and the case of the path
  // makes no difference.
  EXPECT_EQ(second.TryLockFile(dos_, "D:\\DB.QDL"), kLockViolation);
  EXPECT_FALSE(second.held());
  first.Release();
  EXPECT_EQ(second.TryLockFile(dos_, "D:\\DB.QDL"), kOk);
  // A released lock object can be used again, and a failed attempt leaves it holding nothing.
  EXPECT_EQ(first.TryLockFile(dos_, "D:\\NONE.QDL"), kFileNotFound);
  EXPECT_FALSE(first.held());

  // The directory lock (of D:'s root here) waits for its holder instead of failing.
  FileLock guard;
  ASSERT_EQ(guard.LockDirectoryOf(dos_, "D:\\NEW.QDL"), kOk);  // the file need not exist
  FileLock root;
  // Locking a directory's own path meets the lock that LockDirectoryOf takes, but the Try form
  // fails at once where the other waits.
  EXPECT_EQ(root.TryLockFile(dos_, "D:\\"), kLockViolation);
  FileLock waiter;
  // Starts with an error that is not expected, so that kOk can only come from the thread.
  Error waited = kInvalidFunction;
  std::thread other([&] { waited = waiter.LockDirectoryOf(dos_, "D:\\DB.QDL"); });
  // Must come before the join, or the thread would wait for the lock while this one waits for the
  // thread. Whether the thread asks before or after the release, it ends up with the lock.
  guard.Release();
  // The thread writes waited and waiter, so they may be read only after the join.
  other.join();
  EXPECT_EQ(waited, kOk);
  EXPECT_TRUE(waiter.held());
  // The thread that took the lock has ended, but the lock is still held: it belongs to the waiter
  // object, not to the thread.
  EXPECT_EQ(root.TryLockFile(dos_, "D:\\"), kLockViolation);
}

TEST(ErrnoTable, MapsHostErrorsToDosErrors) {
  // The host gives ENOENT for a missing file and for a missing directory on the way to it, and the
  // table makes both kFileNotFound. The kPathNotFound that other tests expect for a missing
  // directory therefore cannot come from ENOENT through this table alone.
  const std::pair<int, Error> cases[] = {
      {ENOENT, kFileNotFound},     {ENOTDIR, kPathNotFound}, {ENAMETOOLONG, kPathNotFound},
      {EACCES, kAccessDenied},     {EPERM, kAccessDenied},   {EROFS, kAccessDenied},
      {EISDIR, kAccessDenied},     {EEXIST, kAccessDenied},  {EMFILE, kTooManyOpenFiles},
      {ENFILE, kTooManyOpenFiles}, {ENOSPC, kDiskWrite},     {EXDEV, kNotSameDevice},
      {ENOMEM, kOutOfMemory},      {ENOEXEC, kBadFormat},
  };
  // The second argument is the fallback: an errno the table lacked would come back as 99, and the
  // message names the errno.
  for (const auto& [host, dos_error] : cases) EXPECT_EQ(FromErrno(host, 99), dos_error) << host;
  EXPECT_EQ(FromErrno(EIO, kDiskRead), kDiskRead);  // unknown: the caller's fallback
}

}  // namespace
}  // namespace dos::testing
