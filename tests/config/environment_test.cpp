/*
 * Checks how the configuration code finds programs along the DOS path, completes file names and
 * formats date and time. Tests write files into the fixture's C: and D: directories, build a
 * machine with the wanted path or clock, and compare the DOS names and texts that come back.
 * Rebuilding the machine changes its variables but keeps the files, so one test can look at the
 * same files through several paths.
 */
#include "config/environment.h"

#include <gtest/gtest.h>

#include "config/clock_text.h"
#include "dos_fixture.h"

namespace {

using config::Settings;

class Environment : public config_test::DosFixture {
 protected:
  // Replaces the machine, so this has to come before any dos() call that should see the new path.
  void UsePath(const std::string& dos_path) {
    MakeMachine({{"QUILLDEX_PATH", dos_path}, {"COMSPEC", "C:\\QUILLDEX\\COMMAND.COM"}});
  }
};

TEST_F(Environment, FindOnPathSearchesCurrentDirectoryFirstThenEachEntry) {
  WriteHostFile(D("BIN/TOOL.EXE"), "x");
  WriteHostFile(D("TOOLS/TOOL.EXE"), "x");
  WriteHostFile(D("TOOLS/OTHER.EXE"), "x");
  UsePath("D:\\BIN;D:\\TOOLS\\");

  EXPECT_EQ(config::FindOnPath(dos(), "tool.exe"), "D:\\BIN\\tool.exe");  // entry gets its "\"
  // The directory given with the name is ignored: only OTHER.EXE is looked for, and D:\BIN has
  // none, so the second entry supplies it.
  EXPECT_EQ(config::FindOnPath(dos(), "X:\\ANY\\OTHER.EXE"), "D:\\TOOLS\\OTHER.EXE");
  EXPECT_EQ(config::FindOnPath(dos(), "NONE.EXE"), std::nullopt);

  WriteHostFile(C("QUILLDEX/TOOL.EXE"), "x");
  // D:\BIN still holds a TOOL.EXE, but the copy in the current directory now wins.
  EXPECT_EQ(config::FindOnPath(dos(), "TOOL.EXE"), "C:\\QUILLDEX\\TOOL.EXE");
}

TEST_F(Environment, EmptyPathEntrySearchesTheRootOfTheCurrentDrive) {
  WriteHostFile(C("ROOTONLY.COM"), "x");
  UsePath("D:\\BIN;;D:\\TOOLS");
  // The empty entry between the two semicolons contributes just "\", so the result carries no
  // drive letter.
  EXPECT_EQ(config::FindOnPath(dos(), "ROOTONLY.COM"), "\\ROOTONLY.COM");
  UsePath("D:\\BIN");
  EXPECT_EQ(config::FindOnPath(dos(), "ROOTONLY.COM"), std::nullopt);
}

TEST_F(Environment, DirectoriesAreNotFiles) {
  std::filesystem::create_directories(D("BIN/FAKE.EXE"));
  UsePath("D:\\BIN");
  EXPECT_FALSE(config::FileExists(dos(), "D:\\BIN\\FAKE.EXE"));
  EXPECT_EQ(config::FindOnPath(dos(), "FAKE.EXE"), std::nullopt);
}

TEST_F(Environment, UnarchiverIsSearchedOnlyWhenTheArchiverIsFound) {
  WriteHostFile(D("BIN/PKUNZIP.EXE"), "x");
  WriteHostFile(C("QUILLDEX/QDVIEW.COM"), "x");
  WriteHostFile(D("BIN/QDSORT.EXE"), "x");
  UsePath("D:\\BIN");

  Settings settings;
  settings.BeepLength = 1;  // replaced by the defaults
  config::Environment env = config::InitEnvironment(dos(), settings);
  EXPECT_FALSE(env.Archiver.Found());
  // PKUNZIP.EXE does lie in D:\BIN; it goes unreported because no PKZIP.EXE was found. Adding that
  // file below makes both turn up, each in its own directory.
  EXPECT_FALSE(env.Unarchiver.Found());
  EXPECT_EQ(env.Sorter.Directory, "D:\\BIN\\");
  EXPECT_FALSE(env.HelpFile.Found());
  EXPECT_EQ(settings.ViewerProgram.Directory, "C:\\QUILLDEX\\");
  EXPECT_EQ(settings.ViewerProgram.Name, "QDView.Com");
  EXPECT_EQ(settings.BeepLength, 20);
  EXPECT_EQ(env.Comspec, "C:\\QUILLDEX\\COMMAND.COM");
  EXPECT_EQ(env.Path, "D:\\BIN");
  EXPECT_EQ(env.DefaultDatabase, "C:\\QUILLDEX\\QUILLDEX");

  WriteHostFile(D("TOOLS/PKZIP.EXE"), "x");
  UsePath("D:\\TOOLS;D:\\BIN");
  env = config::InitEnvironment(dos(), settings);
  EXPECT_EQ(env.Archiver.Directory, "D:\\TOOLS\\");
  EXPECT_EQ(env.Archiver.Name, "PKZip");
  EXPECT_EQ(env.Unarchiver.Directory, "D:\\BIN\\");
}

TEST_F(Environment, FullPathFollowsTheDriveAndDirectoryRules) {
  std::filesystem::create_directories(D("SUB"));
  // Sets the current directory of D: while C: stays the current drive, so "d:mydb" resolves below
  // D:\SUB but "mydb" below C:\QUILLDEX.
  ASSERT_EQ(dos().ChangeDirectory("D:\\SUB"), dos::kOk);
  struct Case {
    const char* spec;
    const char* full;
  };
  const Case cases[] = {
      {"\\data\\mydb", "C:\\DATA\\MYDB"},
      {"d:\\x\\y", "D:\\X\\Y"},
      {"d:mydb", "D:\\SUB\\MYDB"},
      {"mydb", "C:\\QUILLDEX\\MYDB"},
      {"sub\\mydb", "C:\\QUILLDEX\\SUB\\MYDB"},
      {"c:", "C:\\QUILLDEX\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(config::FullPath(dos(), c.spec), c.full) << c.spec;

  ASSERT_EQ(dos().ChangeDirectory("C:\\"), dos::kOk);
  EXPECT_EQ(config::FullPath(dos(), "mydb"), "C:\\MYDB");  // no doubled "\" at the root
}

TEST_F(Environment, TodayAndNowFollowTheClockAndTheDateOrder) {
  Settings settings;  // the clock is 2024-03-05 09:07:30
  EXPECT_EQ(config::TodayText(dos(), settings), "05-03-2024");
  settings.DateStyle = config::DateOrder::US;
  EXPECT_EQ(config::TodayText(dos(), settings), "03-05-2024");
  // Swaps the order in the settings themselves: US becomes day first again, so 5 March changes
  // from 03-05 back to 05-03.
  config::ApplyReversedDateStyle(settings);
  EXPECT_EQ(config::TodayText(dos(), settings), "05-03-2024");
  EXPECT_EQ(config::NowText(dos()), "09:07");

  MakeMachine({{"QUILLDEX_CLOCK", "1999-12-31T23:59:00"}});
  EXPECT_EQ(config::TodayText(dos(), Settings{}), "31-12-1999");
  EXPECT_EQ(config::NowText(dos()), "23:59");
}

}  // namespace
