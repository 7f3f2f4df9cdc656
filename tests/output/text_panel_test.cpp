// Printing through the command interpreter's PRN: into a recording print command, the viewer
// program, Erase, and the Text panel driven by keys.
#include "output/text_panel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "output/listing_programs.h"
#include "output/listing_writer.h"
#if QUILLDEX_FAULT_LAYER
#include "platform/dos/fault_drive.h"
#endif
#include "tests/output/listing_fixture.h"
#include "tests/support/numbered.h"
#include "tests/support/queued_keys.h"

namespace {

namespace fs = std::filesystem;
using output::ListingKind;

// A host script, made executable.
void WriteScript(const fs::path& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body;
  fs::permissions(path, fs::perms::owner_all);
}

class PrintTest : public listing_test::ListingTest {
 protected:
  // A recording print command in the test's directory: it keeps what it is given and ends
  // with the code in the file "code" beside it (0 when there is none).
  fs::path PrinterFile(const char* name) { return temp_->root / name; }

  void SetUp() override {
    ListingTest::SetUp();
    WriteScript(PrinterFile("print"),
                "dir=$(dirname \"$0\")\ncat >> \"$dir/printed\"\n"
                "[ -f \"$dir/code\" ] && exit $(cat \"$dir/code\")\nexit 0\n");
    s().dos.SetEnv("QUILLDEX_PRINT", PrinterFile("print").string());
    const auto comspec = s().dos.DosPathOfHost(QUILLDEX_BUILD_BIN_DIR "/command");
    ASSERT_TRUE(comspec.ok());
    s().environment.Comspec = comspec.value;
    AddFixture();
  }
  std::string Printed() {
    std::ifstream in(PrinterFile("printed"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(PrintTest, TheCopyReachesThePrinterAndIsErasedAfterwards) {
  output::SilentProgress quiet;
  const output::PrintOutcome out = output::PrintListing(s(), ListingKind::kFull, quiet);
  EXPECT_TRUE(out.printed);
  EXPECT_TRUE(out.left_graphics);
  EXPECT_EQ(device_.leaves, 1);
  EXPECT_TRUE(s().tk().graphics_open);  // and back again
  EXPECT_TRUE(shell().operations.empty());
  EXPECT_FALSE(fs::exists(HostFile("TEST.QD$")));
  // What was printed is the listing as a print copy: without the viewing hints.
  const std::string printed = Printed();
  EXPECT_TRUE(printed.starts_with("    \r\n    QuillDex Personal Database v1.02\r\n"));
  EXPECT_NE(printed.find("    This  FULL  listing of [ TEST ]"), std::string::npos);
  EXPECT_EQ(printed.find("If Viewing"), std::string::npos);
  EXPECT_TRUE(printed.ends_with("    \f\r\n    \x1a\r\n"));
}

TEST_F(PrintTest, AFailedPrintIsReportedAndTheCopyStillErased) {
  std::ofstream(PrinterFile("code")) << "3";
  output::SilentProgress quiet;
  const output::PrintOutcome out = output::PrintListing(s(), ListingKind::kItem, quiet);
  EXPECT_FALSE(out.printed);
  EXPECT_EQ(shell().operations, std::vector<int>{output::listing_op::kPrintCopy});
  EXPECT_FALSE(fs::exists(HostFile("TEST.QD$")));
  EXPECT_TRUE(s().tk().graphics_open);
}

#if QUILLDEX_FAULT_LAYER
TEST_F(PrintTest, ACopyThatCannotBeWrittenIsNeverPrinted) {
  auto faults = std::make_shared<dos::FaultDrive>(s().dos.DriveOn('D'));
  s().dos.Mount('D', faults);
  faults->FailNth(dos::IoOp::Write, 1, dos::kDiskWrite, ".QD$");
  output::SilentProgress quiet;
  const output::PrintOutcome out = output::PrintListing(s(), ListingKind::kFull, quiet);
  EXPECT_FALSE(out.left_graphics);
  EXPECT_EQ(shell().operations, std::vector<int>{output::listing_op::kWriteCopy});
  EXPECT_FALSE(fs::exists(PrinterFile("printed")));
  EXPECT_FALSE(fs::exists(HostFile("TEST.QD$")));
}
#endif

TEST_F(PrintTest, ANameWithABlankReachesThePrinterAsOneArgument) {
  // A host directory with a blank in it, reached through the drive letter.
  fs::create_directories(temp_->root / "d" / "MY DIR");
  const std::string directory = s().db.directory;
  s().db.directory = "D:\\MY DIR\\";
  output::SilentProgress quiet;
  const output::PrintOutcome out = output::PrintListing(s(), ListingKind::kItem, quiet);
  s().db.directory = directory;
  EXPECT_TRUE(out.printed);
  EXPECT_NE(Printed().find("Database D:\\MY DIR\\TEST"), std::string::npos);
  EXPECT_FALSE(fs::exists(temp_->root / "d" / "MY DIR" / "TEST.QD$"));
}

class ViewTest : public listing_test::ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    AddFixture();
    // The viewer keeps its argument and whether the screen was given up while it ran.
    WriteScript(HostFile("VIEWER.COM"), "echo \"$1\" > \"$(dirname \"$0\")/viewed\"\n");
    s().settings.ViewerProgram = {"D:\\", "VIEWER.COM"};
  }
};

TEST_F(ViewTest, ViewErasesAndRefusals) {
  // No listing yet: refused.
  EXPECT_EQ(output::ViewListing(s()), output::ViewOutcome::kRefused);
  EXPECT_FALSE(output::EraseListing(s()));
  output::SilentProgress quiet;
  output::WriteListing(s(), ListingKind::kFull, output::ListingUse::kFile, quiet);
  // No viewer: refused.
  s().settings.ViewerProgram = {"D:\\", "NOVIEW.COM"};
  EXPECT_EQ(output::ViewListing(s()), output::ViewOutcome::kRefused);
  s().settings.ViewerProgram = {"D:\\", "VIEWER.COM"};
  EXPECT_EQ(output::ViewListing(s()), output::ViewOutcome::kShown);
  std::ifstream viewed(HostFile("viewed"));
  std::string argument;
  std::getline(viewed, argument);
  EXPECT_EQ(argument, "D:\\TEST.LST");
  EXPECT_EQ(device_.leaves, 1);  // only for the viewer that ran
  EXPECT_TRUE(s().tk().graphics_open);
  // A viewer that is there but cannot be started: the screen comes back all the same.
  fs::permissions(HostFile("VIEWER.COM"), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(output::ViewListing(s()), output::ViewOutcome::kCannotRun);
  EXPECT_TRUE(s().tk().graphics_open);
  EXPECT_TRUE(output::EraseListing(s()));
  EXPECT_FALSE(fs::exists(HostFile("TEST.LST")));
}

TEST_F(ViewTest, ThePanelMakesViewsAndErasesByItsKeys) {
  // Make: Full; View; Erase; Erase again (beep); Make: Item on the list; Make: anything else
  // chooses nothing; Cancel.
  test_support::QueueKeys(device_, {"M", "F", "V", "E", "E", "M", "I", "M", "X", "Esc"});
  output::RunTextPanel(s());
  EXPECT_EQ(device_.beeps, 1);
  EXPECT_TRUE(fs::exists(HostFile("viewed")));
  const std::string listing = ReadHostFile("TEST.LST");
  EXPECT_NE(listing.find("This  ITEM  listing"), std::string::npos);
  EXPECT_TRUE(shell().operations.empty());
}

TEST_F(ViewTest, ThePanelRefusesWhatHasNothingToList) {
  // An empty ItemList refuses Item; Full goes on.
  s().list->Clear();
  test_support::QueueKeys(device_, {"M", "I", "C"});
  output::RunTextPanel(s());
  EXPECT_EQ(device_.beeps, 1);
  EXPECT_FALSE(fs::exists(HostFile("TEST.LST")));
  // A Database without records refuses Make and Print before asking.
  for (int slot : {0, 2, 3}) ASSERT_TRUE(store::DeleteRecordAt(s().db, slot));
  test_support::QueueKeys(device_, {"M", "P", "C"});
  output::RunTextPanel(s());
  EXPECT_EQ(device_.beeps, 3);
  EXPECT_FALSE(fs::exists(HostFile("TEST.LST")));
}

TEST_F(ViewTest, AKeyDuringThePanelsListingStopsItAtTheProgressCount) {
  store::Record r = store::BlankRecord();
  for (int i = 0; i < 250; ++i) {
    r.index.key.Set(test_support::Numbered("R", i));
    Add(r);
  }
  device_.interrupt_at = 1;  // a key at the first look, after 100 records
  test_support::QueueKeys(device_, {"M", "F", "C"});
  output::RunTextPanel(s());
  const std::string listing = ReadHostFile("TEST.LST");
  std::size_t rules = 0;
  for (std::size_t at = listing.find("_["); at != std::string::npos;
       at = listing.find("_[", at + 1)) {
    ++rules;
  }
  EXPECT_EQ(rules, 100u);
  EXPECT_TRUE(listing.ends_with("    \f\r\n    \x1a\r\n"));
}

}  // namespace
