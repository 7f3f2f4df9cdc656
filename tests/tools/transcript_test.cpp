// Golden console transcripts of the three maintenance programs: arguments and keys in, the
// lines and the exit code out, with standard output a file (plain lines, no screen codes).
#include <algorithm>
#include <functional>

#include "tests/support/temp_files.h"
#include "tools/reset.h"
#include "tools/restore.h"
#include "tools/trim.h"
#include "tools_fixture.h"

namespace tools_test {
namespace {

std::string I(const std::string& text) {
  // Blank lines get no indent, so they are expected to be truly empty in the output.
  return text.empty() ? text : "     " + text;
}

std::vector<std::string> Indented(const std::vector<std::string_view>& lines) {
  std::vector<std::string> out;
  // Each view is copied into a string, so the result does not depend on how long the source text
  // lives.
  for (std::string_view line : lines) out.push_back(I(std::string(line)));
  return out;
}

// The QDTRIM cases pass false, the QDRESET and QDRESTOR cases true: ErrorLines("E", true) gives an
// empty line, the indented E and another empty line.
std::vector<std::string> ErrorLines(const std::string& line, bool empty_after) {
  std::vector<std::string> out = {"", I(line)};
  if (empty_after) out.push_back("");
  return out;
}

// One run of a program. setup prepares a fresh D: before the program starts, empty keys mean no
// standard input is given, and lines must match the whole output, except where a "*" entry takes
// the place of a stretch of it.
struct Transcript {
  const char* name;
  const char* program;
  std::vector<std::string> args;
  std::string keys;                                         // standard input
  std::function<void(const std::filesystem::path&)> setup;  // D:'s host directory
  std::vector<std::string> lines;
  int exit_code;
};

class TranscriptTest : public ToolsTest {};

TEST_F(TranscriptTest, EveryUsageTextErrorAndOutcome) {
  // Three slots with the middle one deleted, which is why a trim reports 3 records before and 2
  // after.
  const Image three = SimpleImage({true, false, true});
  const auto database = [&](const std::filesystem::path& d) { WriteImage(d, "TEST", three); };
  const auto backup = [&](const std::filesystem::path& d) {
    std::filesystem::create_directories(d / "BACK");
    WriteImage(d / "BACK", "MYDB", three);
  };
  const auto in_use = [&](const std::filesystem::path& d) {
    // A copy is claimed, so that three stays closed for the other cases.
    Image claimed = three;
    claimed.lookup.in_use = 32766;
    WriteImage(d, "TEST", claimed);
  };
  const auto nothing = [](const std::filesystem::path&) {};
  // The usage rows take their text from the programs' own functions, so they check the indent, the
  // blank lines and the exit code 0, not the wording. The other rows spell their lines out. The
  // loop rebuilds the drive for every row, so rows do not depend on their order.
  const std::vector<Transcript> cases = {
      {"trim usage", "qdtrim", {}, "", nothing, Indented(tools::TrimUsage()), 0},
      {"trim error 0",
       "qdtrim",
       {"D:\\TEST"},
       "",
       [&](const std::filesystem::path& d) {
         database(d);
         // An empty file is enough: the conflict is about the name existing, not about what it
         // holds.
         test_support::WriteFile(d / "TEST.TFI", "");
       },
       ErrorLines("QDTRIM Error: Name conflict - tempfile <DBasName>.TFL, I, or D, already exists",
                  false),
       1},
      {"trim error 1",
       "qdtrim",
       {"D:\\NONE"},
       "",
       nothing,
       ErrorLines("QDTRIM Error: Database not found, file missing, or sharing violation", false),
       1},
      {"trim error 1, a file missing",
       "qdtrim",
       {"D:\\TEST"},
       "",
       [&](const std::filesystem::path& d) {
         database(d);
         std::filesystem::remove(d / "TEST.QDD");
       },
       ErrorLines("QDTRIM Error: Database not found, file missing, or sharing violation", false),
       1},
      {"trim in use",
       "qdtrim",
       {"D:\\TEST"},
       "",
       in_use,
       {"", I("Database seems to be in use - halting.")},
       1},
      {"trim sizes",
       "qdtrim",
       {"d:\\test.xyz"},
       "",
       [&](const std::filesystem::path& d) {
         database(d);
         // Five bytes cannot match the index size for three slots. The argument d:\test.xyz still
         // reaches this check, which shows that small letters and a foreign extension lead to
         // TEST.
         test_support::WriteFile(d / "TEST.QDI", "short");
       },
       {"", I("Database corrupt (file sizes incorrect) - halting.")},
       1},
      {"trim",
       "qdtrim",
       {"D:\\TEST"},
       "",
       database,
       Indented({"(Hit any key to cancel...", "Pass 1 of 2:     3 records processed",
                 "(Hit any key to cancel...", "Pass 2 of 2:     3 records processed",
                 "Updating look-up table (file D:\\TEST.QDL) ...", "",
                 "Deleting old files, replacing with new...", "Database trimmed.",
                 "Database did contain  3 records", "Database now contains 2 records", "",
                 "If greater shrinkage is required, run QuillDex,",
                 "delete some more records, and try this program again.", ""}),
       0},
      {"reset usage", "qdreset", {}, "", nothing, Indented(tools::ResetUsage()), 0},
      {"reset error 0",
       "qdreset",
       {"D:\\TEST"},
       "",
       [&](const std::filesystem::path& d) {
         in_use(d);
         // The Database is claimed, so the reset would have something to clear, yet the existing
         // TEST.TFL must stop it.
         test_support::WriteFile(d / "TEST.TFL", "");
       },
       ErrorLines("QDRESET Error: Name conflict - tempfile <DBasName>.TFL already exists", true),
       1},
      {"reset error 1",
       "qdreset",
       {"D:\\NONE"},
       "",
       nothing,
       ErrorLines("QDRESET Error: Database not found, file missing, or sharing violation", true),
       1},
      {"reset error 2, a short LookupFile",
       "qdreset",
       {"D:\\TEST"},
       "",
       [&](const std::filesystem::path& d) {
         database(d);
         // The file exists but is too short to hold the flag at byte 1470, so the read/write error
         // is expected instead of "not found".
         test_support::WriteFile(d / "TEST.QDL", "short");
       },
       ErrorLines("QDRESET Error: Some Read/Write problem with <DBasName>.QDL", true),
       1},
      {"reset",
       "qdreset",
       {"D:\\TEST", "ignored"},
       "",
       in_use,
       Indented({"", "Database reset.", "",
                 "If access problems persist, you will need to recover from a", "backup.", ""}),
       0},
      {"restore usage",
       "qdrestor",
       {"D:\\BACK\\MYDB"},
       "",
       nothing,
       Indented(tools::RestoreUsage()),
       0},
      {"restore error 0",
       "qdrestor",
       {"D:\\BACK\\MYDB", "D:\\"},
       "",
       [](const std::filesystem::path& d) { std::filesystem::create_directories(d / "BACK"); },
       ErrorLines("QDRESTOR Error: Can't find the source database", true),
       1},
      {"restore error 1",
       "qdrestor",
       {"D:\\BACK\\MYDB", "D:\\"},
       "",
       [&](const std::filesystem::path& d) {
         backup(d);
         // home lies beside d under the temporary root, so ".." leads to it. Only the link is
         // deleted, and the SetUp before the next case makes it again.
         std::filesystem::remove(d / ".." / "home" / "drive_c" / "QUILLDEX" / "PKUNZIP.EXE");
         // An empty archive will do, because the missing PKUnZip is reported before the archive is
         // read. The plain copies are there too, yet no Z or U question is expected first.
         test_support::WriteFile(d / "BACK" / "MYDB.ZBK", "");
       },
       ErrorLines("QDRESTOR Error: Zipped data exists, but can't find PkUnZip.Exe in your PATH",
                  true),
       1},
      {"restore error 2",
       "qdrestor",
       {"D:\\BACK\\MYDB", "D:\\"},
       "x",
       [&](const std::filesystem::path& d) {
         backup(d);
         // Only the presence of both kinds matters here: the key "x" is neither Z nor U, so the
         // run ends before either is used.
         test_support::WriteFile(d / "BACK" / "MYDB.ZBK", "");
       },
       {"", I("Zipped AND unzipped files both present!"),
        I("Restore the [Z]ipped data, or the [U]nzipped?  (Z/U) "), "",
        I("QDRESTOR Error: You must choose zipped or unzipped: type Z or U"), ""},
       1},
      {"restore error 3, PKUnZip failing",
       "qdrestor",
       {"D:\\BACK\\MYDB", "D:\\"},
       "",
       [&](const std::filesystem::path& d) {
         backup(d);
         // A real archive is needed, since the restore must accept its names and get as far as
         // running PKUnZip.
         ASSERT_EQ(Run("pkzip", {"D:\\BACK\\MYDB.ZBK", "D:\\BACK\\MYDB.QDL", "D:\\BACK\\MYDB.QDI",
                                 "D:\\BACK\\MYDB.QDD"})
                       .exit_code,
                   0);
         // With the plain copies gone no Z or U question comes, and the output starts with the
         // decompressing.
         for (const char* ext : {".QDL", ".QDI", ".QDD"}) {
           std::filesystem::remove(d / "BACK" / (std::string("MYDB") + ext));
         }
         std::string zip = test_support::ReadFile(d / "BACK" / "MYDB.ZBK");
         // XOR with a non-zero mask changes the byte whatever it was. The names and the directory
         // stay intact, so the failure comes from PKUnZip itself and not from the check of the
         // names.
         zip[60] = static_cast<char>(zip[60] ^ 0x55);  // inside the first entry's data
         test_support::WriteFile(d / "BACK" / "MYDB.ZBK", zip);
       },
       {"", "", I("Decompressing .........."), "", "", "*", "",
        I("QDRESTOR Error: Restore failed, DOS error 3"), ""},
       1},
      {"restore error 5",
       "qdrestor",
       {"D:\\NODIR\\MYDB", "D:\\"},
       "",
       nothing,
       ErrorLines("QDRESTOR Error: Invalid source directory or drive", true),
       1},
      {"restore error 6",
       "qdrestor",
       {"D:\\BACK\\MYDB", "D:\\BACK\\MYDB.QDL"},
       "",
       backup,
       ErrorLines("QDRESTOR Error: Invalid destination directory or drive", true),
       1},
      {"restore error 6, no such drive",
       "qdrestor",
       {"D:\\BACK\\MYDB", "Q:\\"},
       "",
       backup,
       ErrorLines("QDRESTOR Error: Invalid destination directory or drive", true),
       1},
      {"restore cancelled",
       "qdrestor",
       {"D:\\BACK\\MYDB", "D:\\"},
       "n",
       [&](const std::filesystem::path& d) {
         backup(d);
         // The same name in the destination brings up the question, which the key "n" answers.
         // Cancelling is no error, so the exit code is 0.
         WriteImage(d, "MYDB", three);
       },
       {I("A database of this name exists in destination directory"), "",
        I("Do you want to complete the Restore operation?  (type Y or N) "),
        I("Restore cancelled.")},
       0},
      {"restore plain",
       "qdrestor",
       {"D:\\BACK\\MYDB", "D:\\"},
       "",
       backup,
       {I("Copying .........."), "", "", "        1 file(s) copied", "        1 file(s) copied",
        "        1 file(s) copied", "", I("Restore completed."), "", ""},
       0},
  };
  for (const Transcript& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(D());
    std::filesystem::create_directories(D());
    // Rebuilds the whole root, not just D:, because a case may also have changed home, as the one
    // that deletes PKUNZIP.EXE does. c.setup has to follow, or its files would be wiped.
    TearDown();
    SetUp();
    c.setup(D());
    const auto run = Run(c.program, c.args, c.keys);
    // "*" stands for the lines of the program run in between, which are its own.
    std::vector<std::string> lines = Lines(run.out);
    if (const auto star = std::find(c.lines.begin(), c.lines.end(), "*"); star != c.lines.end()) {
      // For the failing PKUnZip case the star is at index 5 of 9 entries, so before is 5 and after
      // is 3. An output of 20 lines loses the 12 at indexes 5 to 16 and gets "*" in their place,
      // which makes 9 again.
      const std::size_t before = static_cast<std::size_t>(star - c.lines.begin());
      const std::size_t after = c.lines.size() - before - 1;
      // A shorter output is left as it is and fails the comparison below; erasing from it would
      // need a range whose end lies before its start. With exactly before + after lines nothing is
      // erased, so "*" also matches no lines at all.
      if (lines.size() >= before + after) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(before),
                    lines.end() - static_cast<std::ptrdiff_t>(after));
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(before), "*");
      }
    }
    // EXPECT rather than ASSERT, so the exit code and the remaining cases are still checked after
    // a mismatch.
    EXPECT_EQ(lines, c.lines) << run.out;
    EXPECT_EQ(run.exit_code, c.exit_code);
  }
}

}  // namespace
}  // namespace tools_test
