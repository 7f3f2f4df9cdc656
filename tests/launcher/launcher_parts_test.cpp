// The launcher's pieces on a DOS machine of temporary directories.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "launcher/launcher.h"
#include "tests/support/temp_files.h"

namespace {

namespace fs = std::filesystem;

class LauncherParts : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = test_support::MakeTempDir("launcher_parts");
    fs::create_directories(root_ / "home/drive_c/QUILLDEX");
    fs::create_directories(root_ / "d/WORK");
    fs::create_directories(root_ / "d/BIN");
    dos::HostEnvironment host;
    host.variables["QUILLDEX_HOME"] = (root_ / "home").string();
    host.variables["QUILLDEX_DRIVE_D"] = (root_ / "d").string();
    host.working_directory = (root_ / "d/WORK").string();
    dos_ = std::make_unique<dos::Machine>(host);
  }
  void TearDown() override { fs::remove_all(root_); }
  void WriteHost(const std::string& relative, const std::string& bytes) {
    test_support::WriteFile(root_ / relative, bytes);
  }
  fs::path root_;
  std::unique_ptr<dos::Machine> dos_;
};

TEST_F(LauncherParts, CommandLineOptionsAndDbasName) {
  const struct {
    std::vector<std::string> params;
    std::string dbas, a, d;
  } kCases[] = {
      {{}, "QUILLDEX", "", ""},
      {{"mydb", "/a:5-9"}, "D:\\WORK\\MYDB", "/A:5-9", ""},
      {{"/d", "x"}, "D:\\WORK\\X", "", "/D"},
      {{"D:WORK"}, "D:\\WORK\\WORK", "", ""},  // drive without "\": that drive's directory
      {{"\\DATA\\"}, "D:\\DATA\\QUILLDEX", "", ""},
      {{"C:\\NOTES\\"}, "C:\\NOTES\\QUILLDEX", "", ""},
      {{"/A:12345678901234567890"}, "QUILLDEX", "/A:1234567890123", ""},
      {{"d:"}, "D:\\WORK\\QUILLDEX", "", ""},  // a drive alone: its current directory
      {{"c:"}, "C:\\QUILLDEX", "", ""},
      {{"mydb", ""}, "D:\\WORK\\QUILLDEX", "", ""},  // an empty name: the current directory
      {{"..\\other\\mydb"}, "D:\\OTHER\\MYDB", "", ""},
      // Over the DOS limit: passed whole for QDMain to refuse, never cut into another name.
      {{std::string(300, 'x')}, "D:\\WORK\\" + std::string(300, 'X'), "", ""},
      // Neither "/A" nor "/D": a DBasName like any other, made full for QDMain to refuse.
      {{"/x", "/a:5-9", "/d"}, "D:\\WORK\\/X", "/A:5-9", "/D"},
      {{"/"}, "D:\\WORK\\/", "", ""},
      {{"\\/Q"}, "D:\\/Q", "", ""},
  };
  for (const auto& c : kCases) {
    const launcher::CommandLine line = launcher::ParseCommandLine(*dos_, c.params);
    EXPECT_EQ(line.dbas_name, c.dbas) << testing::PrintToString(c.params);
    EXPECT_EQ(line.a_option, c.a) << testing::PrintToString(c.params);
    EXPECT_EQ(line.d_option, c.d) << testing::PrintToString(c.params);
  }
}

TEST_F(LauncherParts, QdMainCommandLineKeepsBlanksOfEmptyOptions) {
  launcher::CommandLine line;
  EXPECT_EQ(launcher::QdMainCommandTail(line, "1995122114302507", "C:\\Q\\QDMain.Exe"),
            "QUILLDEX   L@1995122114302507 I@C:\\Q\\QDMain.Exe");
  // Host directories may hold blanks: such a field reaches QDMain as one parameter.
  line = {"Z:\\HOME\\ANN\\MY NOTES\\DB", "/A:5-9", "/D"};
  const std::string tail =
      launcher::QdMainCommandTail(line, "1995122114302507", "Z:\\Q Q\\QDMain.Exe");
  EXPECT_EQ(
      tail,
      "\"Z:\\HOME\\ANN\\MY NOTES\\DB\" /A:5-9 /D L@1995122114302507 \"I@Z:\\Q Q\\QDMain.Exe\"");
  EXPECT_EQ(dos::Machine::SplitCommandTail(tail),
            (std::vector<std::string>{"Z:\\HOME\\ANN\\MY NOTES\\DB", "/A:5-9", "/D",
                                      "L@1995122114302507", "I@Z:\\Q Q\\QDMain.Exe"}));
  // 21 December 1995 at 14:30:25.07 (a Thursday).
  EXPECT_EQ(launcher::LaunchStamp({1995, 12, 21, 14, 30, 25, 4, 7}), "1995122114302507");
  EXPECT_EQ(launcher::LaunchStamp({2001, 2, 3, 4, 5, 6, 6, 0}), "2001020304050600");
  EXPECT_EQ(launcher::LaunchStamp({2024, 11, 30, 23, 59, 59, 6, 99}), "2024113023595999");
}

TEST_F(LauncherParts, QdMainIsFoundInTheCurrentDirectoryFirst) {
  EXPECT_FALSE(launcher::FindQdMain(*dos_, "D:\\BIN;C:\\QUILLDEX").has_value());
  WriteHost("d/BIN/qdmain.exe", "");
  EXPECT_EQ(launcher::FindQdMain(*dos_, "D:\\NONE;D:\\BIN\\").value(), "D:\\BIN\\QDMain.Exe");
  WriteHost("d/QDMAIN.EXE", "");  // an empty entry stands for the root of the current drive
  EXPECT_EQ(launcher::FindQdMain(*dos_, "D:\\NONE;;D:\\BIN").value(), "\\QDMain.Exe");
  EXPECT_EQ(launcher::FindQdMain(*dos_, "D:\\NONE;D:\\BIN;").value(), "D:\\BIN\\QDMain.Exe");
  WriteHost("d/WORK/QDMAIN.EXE", "");
  EXPECT_EQ(launcher::FindQdMain(*dos_, "D:\\BIN").value(), "D:\\WORK\\QDMain.Exe");
}

TEST_F(LauncherParts, TransientDriveFromTheSettingsFile) {
  using namespace std::string_literals;
  const struct {
    std::optional<std::string> ini;  // nullopt: no settings file
    char drive;
  } kCases[] = {
      {std::nullopt, 'C'},
      {"[QuillDex]\r\nTransientFileOnDrive=D\r\n", 'D'},
      {"[quilldex] settings\r\nx=1\r\ntransientfileondrive=e\r\n", 'E'},
      {" [QUILLDEX]\r\nTransientFileOnDrive=D\r\n", 'C'},  // a leading blank is not the header
      {"[QUILLDEX]\r\nTransientFileOnDrive =D\r\n", 'C'},  // blanks are not removed
      {"[QUILLDEX]\r\nTransientFileOnDrive=5\r\nTransientFileOnDrive=D\r\n", 'C'},
      {"[QUILLDEX]\r\n=D\r\nTransientFileOnDrive=F", 'F'},
      // Junk, NUL bytes and an overlong line before the key do not hide it.
      {"[QUILLDEX]\r\n\x01\xff\0=x\r\nTransient\0FileOnDrive=D\r\n"s + std::string(100000, '=') +
           "\r\nTransientFileOnDrive=g\r\n",
       'G'},
      {"[QUILLDEX]\r\nTransientFileOnDrive=\0D\r\n"s, 'C'},
      {"[QUILLDEX]", 'C'},
  };
  for (const auto& c : kCases) {
    fs::remove(root_ / "d/BIN/QUILLDEX.INI");
    if (c.ini) WriteHost("d/BIN/QUILLDEX.INI", *c.ini);
    EXPECT_EQ(launcher::ReadTransientDrive(*dos_, "D:\\BIN\\QDMain.Exe"), c.drive)
        << testing::PrintToString(c.ini);
  }
  fs::remove(root_ / "d/BIN/QUILLDEX.INI");
  launcher::ReadTransientDrive(*dos_, "D:\\BIN\\QDMain.Exe");
  EXPECT_FALSE(fs::exists(root_ / "d/BIN/QUILLDEX.INI"));  // a missing file is not created here
}

TEST(LauncherTexts, DosFailureTexts) {
  const struct {
    dos::Error error;
    bool qdmain;
    const char* text;
  } kCases[] = {
      {2, true, "Program QDMain.Exe not found"},
      {2, false, "Program EDIT.EXE not found"},
      {3, false, "Path not found"},
      {5, true, "Access was denied"},
      {6, false, "Dos problem: Invalid handle"},
      {8, false, "Not enough memory"},
      {10, false, "Dos problem: Invalid environment"},
      {11, false, "Dos problem: Invalid format"},
      {4, false, "Unknown Error"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(launcher::DosFailureText(c.error, c.qdmain, "EDIT.EXE"), c.text) << c.error;
  }
}

TEST(LauncherTexts, DamagedLengthsStayInsideTheirFields) {
  std::vector<uint8_t> record(launcher::kStateRecordBytes, 'x');
  record[0] = 2;
  record[1] = 255;  // longer than the capacity of 50
  record[52] = 3;
  const launcher::HandOffCommand command = launcher::DecodeHandOffCommand(record);
  EXPECT_EQ(command.kind, 2);
  EXPECT_EQ(command.program, std::string(50, 'x'));
  EXPECT_EQ(command.parameters, "xxx");
}

}  // namespace
