// The window module as qdmain finds it: in the suite's own directory, found from the program's
// file, and nowhere else (not the current directory, not the library path). A module that is
// missing, not a library, or not the suite's ends the program as it ends when graphics cannot
// be started, with the reason, before the Database is touched.
#include <dlfcn.h>

#include <cstdio>
#include <functional>

#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

class WindowModuleTest : public E2eTest {
 protected:
  void SetUp() override {
    E2eTest::SetUp();
    // A window is asked for, and there is no display to open it on.
    unset_ = {"QUILLDEX_LAUNCHER", "QUILLDEX_VIDEO", "DISPLAY", "WAYLAND_DISPLAY"};
    env_["SDL_VIDEODRIVER"] = "no-such-driver";
  }
  // qdmain copied into a directory of its own, <root>/<name>; its path.
  std::string LoneQdMain(const std::string& name) {
    const fs::path dir = root_ / name;
    fs::create_directories(dir);
    fs::copy_file(test_support::ProgramPath("qdmain"), dir / "qdmain");
    return (dir / "qdmain").string();
  }
  ProcessRun RunQdMain(const std::string& path) {
    const test_support::Script lines{(root_ / "script").string(), ""};
    return test_support::RunProgram(
        path, {"D:\\TEST", kLaunch},
        {.cwd = (root_ / "d").string(), .env = env_, .unset = unset_, .script = lines});
  }
  static std::string RealModule() { return test_support::ProgramPath("quilldex-sdl.so"); }
};

// The C library's file: a real library, without the module's entry point.
std::string SomeOtherLibrary() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&std::fclose), &info) == 0 || !info.dli_fname) return "";
  return info.dli_fname;
}

TEST_F(WindowModuleTest, AModuleThatCannotBeHadEndsTheProgramAsGraphicsThatCannotStart) {
  // The real module where a search by name would look: the current directory and the
  // library path. Neither counts.
  fs::copy_file(RealModule(), root_ / "d" / "quilldex-sdl.so");
  env_["LD_LIBRARY_PATH"] = fs::path(RealModule()).parent_path().string();
  const std::string other = SomeOtherLibrary();
  ASSERT_FALSE(other.empty());
  struct Case {
    const char* name;
    std::function<void(const fs::path& module)> place;  // puts what is beside the program
    const char* reason;
  } const cases[] = {
      {"missing", [](const fs::path&) {}, "The window module cannot be loaded: "},
      {"not_a_library", [](const fs::path& m) { test_support::WriteFile(m, "MZ"); },
       "The window module cannot be loaded: "},
      {"another_library", [&](const fs::path& m) { fs::create_symlink(other, m); },
       "The window module is not the suite's: "},
  };
  for (const Case& c : cases) {
    const std::string qdmain = LoneQdMain(c.name);
    const fs::path module = fs::path(qdmain).parent_path() / "quilldex-sdl.so";
    c.place(module);
    const ProcessRun run = RunQdMain(qdmain);
    EXPECT_EQ(run.exit_code, 1) << c.name << ": " << run.out;
    EXPECT_TRUE(run.out.starts_with(c.reason)) << c.name << ": " << run.out;
    EXPECT_TRUE(run.out.ends_with("\nProgram Aborted\n")) << c.name << ": " << run.out;
    // The reason names the file looked for, beside the program.
    const std::string named = c.name == std::string("another_library") ? other : module.string();
    EXPECT_NE(run.out.find(named), std::string::npos) << c.name << ": " << run.out;
    EXPECT_FALSE(Exists("d/TEST.QDL")) << c.name;
  }
}

TEST_F(WindowModuleTest, TheModuleBesideTheProgramIsTheOneLoaded) {
  const std::string qdmain = LoneQdMain("suite");
  fs::copy_file(RealModule(), fs::path(qdmain).parent_path() / "quilldex-sdl.so");
  const ProcessRun run = RunQdMain(qdmain);
  // SDL itself found no display: its message, not the loader's.
  EXPECT_EQ(run.exit_code, 1) << run.out;
  EXPECT_EQ(run.out.find("window module"), std::string::npos) << run.out;
  ASSERT_GT(run.out.size(), std::string("Program Aborted\n").size());
  EXPECT_TRUE(run.out.ends_with("\nProgram Aborted\n")) << run.out;
  EXPECT_FALSE(Exists("d/TEST.QDL"));
}

}  // namespace
}  // namespace e2e
