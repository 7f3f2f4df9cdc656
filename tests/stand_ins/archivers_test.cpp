// pkzip and pkunzip as the backup and restore use them: a round trip of the three database
// files, host and DOS paths, and what a missing input or a damaged archive does.
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/stand_ins/drive_fixture.h"
#include "tests/support/numbered.h"

namespace {

using test_support::ProcessRun;

class ArchiversTest : public stand_ins_test::DriveFixture {
 protected:
  void SetUp() override {
    DriveFixture::SetUp();
    for (int i = 0; i < 256; ++i) binary_ += static_cast<char>(i);
    for (int i = 0; i < 5000; ++i) repetitive_ += test_support::Numbered("record ", i % 7) + "\r\n";
    Write("DB/MYDB.QDL", binary_);
    Write("DB/MYDB.QDI", repetitive_);
    Write("DB/MYDB.QDD", "");
  }

  // The names held in an archive, in order, as another ZIP reader sees them.
  std::vector<std::string> Names(const std::string& path) {
    std::vector<std::string> names;
    zip_t* zip = zip_open(Host(path).c_str(), ZIP_RDONLY, nullptr);
    if (zip == nullptr) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
      names.emplace_back(zip_get_name(zip, static_cast<zip_uint64_t>(i), 0));
    }
    zip_discard(zip);
    return names;
  }

  std::string binary_, repetitive_;
};

TEST_F(ArchiversTest, RoundTripKeepsEveryByteAndReplacesOldFiles) {
  Write("BACK/MYDB.ZBK", "an old archive that is not even a ZIP file");
  const ProcessRun zipped = Run(
      "pkzip", {"C:\\BACK\\MYDB.ZBK", "C:\\DB\\MYDB.QDL", "C:\\DB\\MYDB.QDI", "C:\\DB\\MYDB.QDD"});
  EXPECT_EQ(zipped.exit_code, 0) << zipped.out;
  EXPECT_EQ(zipped.out, "  Adding: MYDB.QDL\n  Adding: MYDB.QDI\n  Adding: MYDB.QDD\n");
  EXPECT_EQ(Names("BACK/MYDB.ZBK"), (std::vector<std::string>{"MYDB.QDL", "MYDB.QDI", "MYDB.QDD"}));
  EXPECT_LT(Read("BACK/MYDB.ZBK")->size(), repetitive_.size() / 4) << "compressed";

  // The destination holds a stale copy under a lower-case host name: it is replaced, not doubled.
  Write("DEST/mydb.qdl", "stale");
  const ProcessRun unzipped = Run("pkunzip", {Host("BACK/MYDB.ZBK"), Host("DEST")});
  EXPECT_EQ(unzipped.exit_code, 0) << unzipped.out;
  EXPECT_EQ(unzipped.out, " Inflating: MYDB.QDL\n Inflating: MYDB.QDI\n Inflating: MYDB.QDD\n");
  EXPECT_EQ(Read("DEST/mydb.qdl"), binary_);
  EXPECT_EQ(Read("DEST/MYDB.QDI"), repetitive_);
  EXPECT_EQ(Read("DEST/MYDB.QDD"), "");
  EXPECT_FALSE(Read("DEST/MYDB.QDL")) << "a second file beside mydb.qdl";
}

// The compressed backup and its restore as the suite runs them: the launcher has the command
// interpreter run the delivered QDZIPBAK.BAT from C:\QUILLDEX with the archive and the DBasName
// (the DOS layer hands the tail over split at blanks); the restore runs pkunzip with the archive
// and the destination directory.
TEST_F(ArchiversTest, BackupBatchAndRestoreAsTheSuiteRunThem) {
  std::ifstream batch(std::string(QUILLDEX_SOURCE_DIR) + "/data/QDZIPBAK.BAT", std::ios::binary);
  Write("QUILLDEX/QDZIPBAK.BAT", std::string(std::istreambuf_iterator<char>(batch), {}));
  std::filesystem::create_symlink(test_support::ProgramPath("pkzip"), Host("QUILLDEX/PKZIP.EXE"));
  std::filesystem::create_directories(drive_c_ / "BACK");
  const ProcessRun backup =
      Run("command", {"/C", "QDZIPBAK.BAT", "C:\\BACK\\MYDB.ZBK", "C:\\DB\\MYDB"},
          {{"QUILLDEX_PATH", "C:\\QUILLDEX"}}, Host("QUILLDEX"));
  EXPECT_EQ(backup.exit_code, 0) << backup.out;
  EXPECT_EQ(backup.out, "  Adding: MYDB.QDL\n  Adding: MYDB.QDI\n  Adding: MYDB.QDD\n");
  EXPECT_EQ(Names("BACK/MYDB.ZBK"), (std::vector<std::string>{"MYDB.QDL", "MYDB.QDI", "MYDB.QDD"}));

  std::filesystem::create_directories(drive_c_ / "DEST");
  const ProcessRun restore = Run("pkunzip", {"C:\\BACK\\MYDB.ZBK", "C:\\DEST"});
  EXPECT_EQ(restore.exit_code, 0) << restore.out;
  EXPECT_EQ(Read("DEST/MYDB.QDL"), binary_);
  EXPECT_EQ(Read("DEST/MYDB.QDI"), repetitive_);
  EXPECT_EQ(Read("DEST/MYDB.QDD"), "");
}

// When PKZIP fails the batch file leaves its message on the screen and pauses, and the old
// archive is kept.
TEST_F(ArchiversTest, BackupBatchShowsAFailureAndPauses) {
  std::ifstream batch(std::string(QUILLDEX_SOURCE_DIR) + "/data/QDZIPBAK.BAT", std::ios::binary);
  Write("QUILLDEX/QDZIPBAK.BAT", std::string(std::istreambuf_iterator<char>(batch), {}));
  std::filesystem::create_symlink(test_support::ProgramPath("pkzip"), Host("QUILLDEX/PKZIP.EXE"));
  Write("BACK/MYDB.ZBK", "the old archive");
  const ProcessRun backup =
      Run("command", {"/C", "C:\\QUILLDEX\\QDZIPBAK.BAT", "C:\\BACK\\MYDB.ZBK", "C:\\DB\\NONE"},
          {{"QUILLDEX_PATH", "C:\\QUILLDEX"}});
  EXPECT_NE(backup.exit_code, 0);
  EXPECT_EQ(backup.out,
            "File not found: C:\\DB\\NONE.QDL\n"
            "\n"
            "PKZIP COULD NOT MAKE THE BACKUP ARCHIVE C:\\BACK\\MYDB.ZBK\n"
            "The database itself is unchanged; the old archive, if any, is kept.\n"
            "Press any key to continue . . .\n");
  EXPECT_EQ(Read("BACK/MYDB.ZBK"), "the old archive");
}

TEST_F(ArchiversTest, MissingInputLeavesOldArchiveAlone) {
  Write("BACK/OLD.ZBK", "old");
  const ProcessRun run =
      Run("pkzip", {"C:\\BACK\\OLD.ZBK", "C:\\DB\\MYDB.QDL", "C:\\DB\\NONE.QDI"});
  EXPECT_NE(run.exit_code, 0);
  EXPECT_EQ(run.out, "File not found: C:\\DB\\NONE.QDI\n");
  EXPECT_EQ(Read("BACK/OLD.ZBK"), "old");
}

// Names are used as written, and an option (which these archivers do not have) is refused
// before anything is read or written.
TEST_F(ArchiversTest, NamesAsWrittenAndOptionsRefused) {
  Write("BACK/OLD.ZBK", "old");
  const ProcessRun plain = Run("pkzip", {"C:\\BACK\\NOEXT", "C:\\DB\\MYDB.QDL"});
  EXPECT_EQ(plain.exit_code, 0) << plain.out;
  EXPECT_EQ(Names("BACK/NOEXT"), (std::vector<std::string>{"MYDB.QDL"}));
  EXPECT_FALSE(Read("BACK/NOEXT.ZIP"));
  EXPECT_EQ(Run("pkunzip", {"C:\\BACK\\NOEXT.ZIP", "C:\\WORK"}).exit_code, 2);

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-a", "C:\\BACK\\OLD.ZBK", "C:\\DB\\MYDB.QDL"},
        std::vector<std::string>{"C:\\BACK\\OLD.ZBK", "", "C:\\DB\\MYDB.QDL"}}) {
    const ProcessRun run = Run("pkzip", args);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "Usage: PKZIP archive file...\n");
  }
  EXPECT_EQ(Read("BACK/OLD.ZBK"), "old");
  EXPECT_EQ(Run("pkunzip", {"-o", "C:\\BACK\\NOEXT", "C:\\WORK"}).exit_code, 1);
  EXPECT_EQ(Run("pkunzip", {"C:\\BACK\\NOEXT", ""}).exit_code, 1);
  EXPECT_FALSE(Read("WORK/MYDB.QDL"));
}

TEST_F(ArchiversTest, BadOrMissingArchiveWritesNothing) {
  Write("BACK/BAD.ZBK", "PK\x03\x04 this is not really a ZIP archive");
  const ProcessRun bad = Run("pkunzip", {"C:\\BACK\\BAD.ZBK", "C:\\DEST\\"});
  EXPECT_NE(bad.exit_code, 0);
  const ProcessRun missing = Run("pkunzip", {"C:\\BACK\\NONE.ZBK", "C:\\WORK"});
  EXPECT_NE(missing.exit_code, 0);
  EXPECT_EQ(missing.out, "Archive not found: C:\\BACK\\NONE.ZBK\n");

  // An archive whose data was damaged after it was made: the entry is not written.
  ASSERT_EQ(Run("pkzip", {"C:\\BACK\\X.ZBK", "C:\\DB\\MYDB.QDI"}).exit_code, 0);
  std::string archive = *Read("BACK/X.ZBK");
  archive[archive.size() / 3] ^= 0x55;
  Write("BACK/X.ZBK", archive);
  const ProcessRun damaged = Run("pkunzip", {"C:\\BACK\\X.ZBK", "C:\\WORK"});
  EXPECT_NE(damaged.exit_code, 0);
  EXPECT_FALSE(Read("WORK/MYDB.QDI"));
}

TEST_F(ArchiversTest, EntryNamesBecomePlainFileNamesInTheDirectory) {
  std::filesystem::create_directories(drive_c_ / "BACK");
  zip_t* zip = zip_open(Host("BACK/EVIL.ZIP").c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
  ASSERT_NE(zip, nullptr);
  const std::string data = "payload";
  // The last two are UTF-8 names, as other ZIP tools write them: one the PC set has, one not.
  for (const char* name :
       {"../../OUTSIDE.TXT", "SUB/INNER.TXT", "SUB/", "CAF\u00c9.TXT", "\u20ac.TXT"}) {
    if (std::string(name).back() == '/') {
      zip_dir_add(zip, name, 0);
    } else {
      zip_file_add(zip, name, zip_source_buffer(zip, data.data(), data.size(), 0),
                   ZIP_FL_ENC_UTF_8);
    }
  }
  ASSERT_EQ(zip_close(zip), 0);
  const ProcessRun run = Run("pkunzip", {"C:\\BACK\\EVIL.ZIP", "C:\\DEST"});
  EXPECT_EQ(run.exit_code, 2) << "DEST does not exist yet";
  std::filesystem::create_directories(drive_c_ / "DEST");
  const ProcessRun again = Run("pkunzip", {"C:\\BACK\\EVIL.ZIP", "C:\\DEST"});
  EXPECT_EQ(again.exit_code, 3) << again.out;
  EXPECT_NE(again.out.find("Skipping ?.TXT: not a file name\n"), std::string::npos) << again.out;
  EXPECT_EQ(Read("DEST/OUTSIDE.TXT"), data);
  EXPECT_EQ(Read("DEST/INNER.TXT"), data);
  EXPECT_EQ(Read("DEST/CAF\u00c9.TXT"), data);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(drive_c_ / "DEST"), {}), 3);
  EXPECT_FALSE(std::filesystem::exists(root_ / "home" / "OUTSIDE.TXT"));
  EXPECT_FALSE(std::filesystem::exists(drive_c_ / "DEST" / "SUB"));
}

}  // namespace
