// The maintenance programs and the sorter given hostile names as their arguments: blanks,
// quotes, shell syntax, "..", device names, PC characters above 127, 255 characters. Each run
// ends with its own message and exit code, runs nothing the syntax would run, and writes no
// file: neither on the drive (the Database D:\TEST beside them stays byte for byte) nor
// beside it.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/temp_files.h"
#include "tools_fixture.h"

namespace tools_test {
namespace {

namespace fs = std::filesystem;

struct HostileName {
  std::string name;
  bool names_test = false;  // it is D:\TEST all the same (DOS stays at the root on "..")
};

const std::vector<HostileName>& HostileNames() {
  static const std::vector<HostileName> names = {
      {"two words"},
      {"\"quoted\""},
      {"$(touch PWNED)"},
      {"`touch PWNED`"},
      {"x;touch PWNED"},
      {"a|touch PWNED"},
      {".."},
      {"D:\\..\\..\\TEST", true},
      {"..\\..\\OUTSIDE"},
      {"../../OUTSIDE"},
      {"CON"},
      {"PRN"},
      {"NUL"},
      {"AUX"},
      {"COM1"},
      {"LPT1"},
      {"D:\\NUL\\TEST"},
      {"Caf\xC3\xA9"},
      {"\xE2\x82\xAC"},
      {std::string(255, 'n')},
      {""},
      {"*"},
      {"D:\\TEST\\..\\TEST", true},
      {"%PATH%"},
  };
  return names;
}

// Every name under the test's directory (relative), with a file's bytes.
std::map<std::string, std::string> Everything(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    if (entry.is_symlink()) {  // the programs linked in: their target is enough
      files[name] = fs::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      files[name] = test_support::ReadFile(entry.path());
    } else {
      files[name] = "(directory)";
    }
  }
  return files;
}

// The names made, changed or gone ("" when none).
std::string Changes(const std::map<std::string, std::string>& before,
                    const std::map<std::string, std::string>& now) {
  std::string changes;
  for (const auto& [name, bytes] : now) {
    const auto it = before.find(name);
    if (it == before.end())
      changes += " made " + name;
    else if (it->second != bytes)
      changes += " changed " + name;
  }
  for (const auto& [name, bytes] : before) {
    if (!now.contains(name)) changes += " gone " + name;
  }
  return changes;
}

class HostileNamesTest : public ToolsTest {};

TEST_F(HostileNamesTest, EveryProgramRefusesOrHandlesAHostileNameAndWritesNothingElsewhere) {
  const Image image = RandomImage(3, {.slots = 20});
  WriteImage(D(), "TEST", image);
  fs::create_directories(D() / "BACK");
  const auto before = Everything(root_);
  const std::string database_only = " changed d/TEST.QDD changed d/TEST.QDI changed d/TEST.QDL";
  const std::string restored = " made d/BACK/TEST.QDD made d/BACK/TEST.QDI made d/BACK/TEST.QDL";
  struct Use {
    const char* program;
    std::vector<std::string> (*args)(const std::string& name);
  };
  const std::vector<Use> uses = {
      {"qdtrim", [](const std::string& n) { return std::vector<std::string>{n}; }},
      {"qdsort",
       [](const std::string& n) {
         return std::vector<std::string>{n, "K"};
       }},
      {"qdsort",
       [](const std::string& n) {
         return std::vector<std::string>{"D:\\TEST", n};
       }},
      {"qdreset", [](const std::string& n) { return std::vector<std::string>{n}; }},
      {"qdrestor",
       [](const std::string& n) {
         return std::vector<std::string>{n, "D:\\BACK"};
       }},
      {"qdrestor",
       [](const std::string& n) {
         return std::vector<std::string>{"D:\\BACK\\MYDB", n};
       }},
  };
  for (const Use& use : uses) {
    for (const HostileName& hostile : HostileNames()) {
      const std::vector<std::string> args = use.args(hostile.name);
      SCOPED_TRACE(std::string(use.program) + " " + testing::PrintToString(args));
      const auto run = Run(use.program, args, "n");
      EXPECT_GE(run.exit_code, 0);
      EXPECT_LT(run.exit_code, 64) << run.out;  // its own exit code, not a signal
      EXPECT_FALSE(run.out.empty());
      const std::string changes = Changes(before, Everything(root_));
      // Only a name that is D:\TEST may change it (or restore it into D:\BACK), and nothing
      // else changes.
      if (!(hostile.names_test && args[0] == hostile.name &&
            (changes == database_only || changes == restored))) {
        EXPECT_EQ(changes, "") << run.out;
      }
      for (const char* ext : {".QDL", ".QDI", ".QDD"})
        fs::remove(D() / "BACK" / (std::string("TEST") + ext));
      WriteImage(D(), "TEST", image);
    }
  }
}

}  // namespace
}  // namespace tools_test
