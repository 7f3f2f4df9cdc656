// The suite installed into a temporary prefix, as `cmake --install build --prefix DIR` installs
// it for a user, and run from there with no path of the build tree: the launcher must find
// qdmain in lib/quilldex and the data files in share/quilldex, the database program its help
// file through C:\QUILLDEX\ as it does from the build, and the graphical programs their window
// module in lib/quilldex.
#include <filesystem>
#include <set>
#include <string>

#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

class InstalledSuite : public E2eTest {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new fs::path(test_support::MakeTempDir("quilldex_install"));
    const ProcessRun run = test_support::RunProgram(
        QUILLDEX_CMAKE_COMMAND, {"--install", QUILLDEX_BUILD_DIR, "--prefix", prefix_->string()},
        {});
    install_exit_ = run.exit_code;
    install_output_ = new std::string(run.out);
  }
  static void TearDownTestSuite() {
    fs::remove_all(*prefix_);
    delete prefix_;
    delete install_output_;
  }
  void SetUp() override {
    E2eTest::SetUp();
    ASSERT_EQ(install_exit_, 0) << *install_output_;
  }

  static fs::path Installed(const std::string& relative) { return *prefix_ / relative; }
  ProcessRun RunInstalled(const std::string& program, const std::vector<std::string>& args,
                          const std::string& script = "") {
    const test_support::Script lines{(root_ / "script").string(), script};
    return test_support::RunProgram(
        Installed("bin/" + program).string(), args,
        {.cwd = (root_ / "d").string(), .env = env_, .unset = unset_, .script = lines});
  }
  // The names in an installed directory, each up to its first dot (".1.gz").
  static std::set<std::string> Names(const std::string& relative) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(Installed(relative))) {
      const std::string name = entry.path().filename().string();
      names.insert(name.substr(0, name.find('.')));
    }
    return names;
  }

  static fs::path* prefix_;
  static int install_exit_;
  static std::string* install_output_;
};

fs::path* InstalledSuite::prefix_ = nullptr;
int InstalledSuite::install_exit_ = -1;
std::string* InstalledSuite::install_output_ = nullptr;

// The text of one help record as the install delivered it.
std::string HelpLine(const fs::path& help_file, int subject, int line) {
  const std::string help = test_support::ReadFile(help_file);
  const std::string record = help.substr(static_cast<size_t>((10 * (subject - 1) + line) * 48), 48);
  return record.substr(1, static_cast<uint8_t>(record[0]));
}

TEST_F(InstalledSuite, LauncherRunsTheInstalledSuiteAndTheRecordIsKept) {
  // A record added, the help on Get (a subject of the installed help file), and eXit.
  const ProcessRun run =
      RunInstalled("quilldex", {"D:\\TEST"}, "key A\nkey F1\nkey G\nsnap get\nkey C\nkey X\n");
  EXPECT_EQ(run.exit_code, 0) << run.out;
  const store::LoadedDatabase db = LoadDatabase("D:\\TEST");
  ASSERT_TRUE(db.readable) << db.error;
  EXPECT_EQ(db.image.data.size(), 1u);
  ASSERT_TRUE(db.image.lookup.has_value());
  EXPECT_EQ(db.image.lookup->in_use, 32767);
  // C:\QUILLDEX\ follows the installed suite, each file from its own directory.
  const fs::path suite = root_ / "home/drive_c/QUILLDEX";
  EXPECT_EQ(fs::read_symlink(suite / "QDMAIN.EXE"), Installed("lib/quilldex/qdmain"));
  EXPECT_EQ(fs::read_symlink(suite / "QDINI.EXE"), Installed("bin/qdini"));
  EXPECT_EQ(fs::read_symlink(suite / "QUILLDEX.HLP"), Installed("share/quilldex/QUILLDEX.HLP"));
  EXPECT_NE(Read("trace").find("EXEC C:\\QUILLDEX\\QDMain.Exe D:\\TEST "), std::string::npos)
      << Read("trace");
  const Snapshot get = Snap("get");
  ASSERT_TRUE(get.ok);
  EXPECT_TRUE(ShowsText(get, 208, 92, HelpLine(Installed("share/quilldex/QUILLDEX.HLP"), 3, 0), 8,
                        kBoxFace));
}

// The graphical programs find the window module in lib/quilldex, from bin/ and from
// lib/quilldex alike: asked for a window where there is no display, each gets as far as SDL,
// which says why it cannot open one.
TEST_F(InstalledSuite, GraphicalProgramsLoadTheInstalledWindowModule) {
  ASSERT_TRUE(fs::exists(Installed("lib/quilldex/quilldex-sdl.so")));
  unset_ = {"QUILLDEX_LAUNCHER", "QUILLDEX_VIDEO", "DISPLAY", "WAYLAND_DISPLAY"};
  env_["SDL_VIDEODRIVER"] = "no-such-driver";
  const struct {
    const char* program;  // below the prefix
    std::vector<std::string> args;
  } cases[] = {
      {"bin/qdini", {"D:\\"}},
      {"lib/quilldex/qdmain", {"D:\\TEST", kLaunch}},
  };
  for (const auto& c : cases) {
    const test_support::Script lines{(root_ / "script").string(), ""};
    const ProcessRun run = test_support::RunProgram(
        Installed(c.program).string(), c.args,
        {.cwd = (root_ / "d").string(), .env = env_, .unset = unset_, .script = lines});
    EXPECT_EQ(run.exit_code, 1) << c.program << ": " << run.out;
    EXPECT_NE(run.out.find("no-such-driver"), std::string::npos) << c.program << ": " << run.out;
    EXPECT_EQ(run.out.find("window module"), std::string::npos) << c.program << ": " << run.out;
  }
}

// Every program in bin/ has its manual page and every page its program: the pages come from one
// source and the programs from the install rules, which could drift apart.
TEST_F(InstalledSuite, EveryProgramHasAManualPageAndEveryPageAProgram) {
  EXPECT_EQ(Names("bin"), Names("share/man/man1"));
  for (const auto& page : fs::directory_iterator(Installed("share/man/man1"))) {
    EXPECT_EQ(page.path().extension(), ".gz") << page.path();
  }
  EXPECT_EQ(Names("bin"), (std::set<std::string>{"qdini", "qdquery", "qdreset", "qdrestor",
                                                 "qdtrim", "quilldex", "ynquery"}));
}

// --help and --version answer on every program a user starts and start nothing: before them
// the launcher made a Database named --HELP.
TEST_F(InstalledSuite, EveryProgramAnswersHelpAndVersion) {
  for (const std::string& program : Names("bin")) {
    const ProcessRun version = RunInstalled(program, {"--version"});
    EXPECT_EQ(version.exit_code, 0) << program;
    EXPECT_EQ(version.out, program + " 1.02\n") << program;
    const ProcessRun help = RunInstalled(program, {"--help"});
    EXPECT_EQ(help.exit_code, 0) << program;
    EXPECT_NE(help.out.find('\n'), std::string::npos) << program << ": " << help.out;
    EXPECT_TRUE(fs::is_empty(root_ / "d")) << program;
    EXPECT_FALSE(Exists("home/drive_c")) << program;
  }
}

}  // namespace
}  // namespace e2e
