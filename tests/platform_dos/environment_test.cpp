// The DOS environment, the clock and the prefix.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/dos/dos.h"
#include "tests/platform_dos/fixture.h"

namespace dos::testing {
namespace {

using EnvironmentTest = DosFixture;

// The host variables are changed in a local copy, so each change needs a Rebuild before dos_ can
// show it.
TEST_F(EnvironmentTest, ComspecAndPathDefaultsAndOverrides) {
  EXPECT_EQ(dos_.GetEnv("COMSPEC"), "C:\\QUILLDEX\\COMMAND.COM");
  EXPECT_EQ(dos_.GetEnv("path"), "C:\\QUILLDEX;Z:\\USR\\BIN;Z:\\BIN");
  HostEnvironment host = Host();
  host.variables["COMSPEC"] = "C:\\OTHER\\SHELL.COM";
  // Three entries, the middle one empty and dropped. /usr/bin becomes Z:\USR\BIN, while Tools lies
  // under the C: directory and so is named by C: rather than by Z:. C:\QUILLDEX is put in front.
  host.variables["PATH"] = "/usr/bin::" + tmp_ + "/home/drive_c/Tools";
  host.variables["Editor"] = "caf\xc3\xa9";  // UTF-8 on the host, CP437 in DOS
  Rebuild(host);
  EXPECT_EQ(dos_.GetEnv("comspec"), "C:\\OTHER\\SHELL.COM");
  EXPECT_EQ(dos_.GetEnv("PATH"), "C:\\QUILLDEX;Z:\\USR\\BIN;C:\\TOOLS");
  EXPECT_EQ(dos_.GetEnv("EDITOR"), "caf\x82");
  EXPECT_EQ(dos_.GetEnv("NOT_SET"), std::nullopt);
  host.variables["PATH"] = "bin:/usr/bin:.:";  // relative entries name no fixed place
  Rebuild(host);
  EXPECT_EQ(dos_.GetEnv("PATH"), "C:\\QUILLDEX;Z:\\USR\\BIN");
  // Replaces the whole search path: it is taken as DOS text, the host PATH is not consulted and
  // C:\QUILLDEX is not added.
  host.variables["QUILLDEX_PATH"] = "C:\\QD;D:\\";
  Rebuild(host);
  EXPECT_EQ(dos_.GetEnv("PATH"), "C:\\QD;D:\\");
  host.variables["COMSPEC"] = tmp_ + "/home/drive_c/Tools/sh.com";  // a host path
  Rebuild(host);
  EXPECT_EQ(dos_.GetEnv("COMSPEC"), "C:\\TOOLS\\SH.COM");
}

TEST_F(EnvironmentTest, FixedClockDoesNotAdvanceAndKnowsTheWeekday) {
  struct Case {
    const char* clock;
    // day_of_week counts from Sunday as 0: 1995-12-21 was a Thursday, so 4, and 2024-03-03 a
    // Sunday, so 0.
    int year, month, day, hour, minute, second, day_of_week;
  };
  const Case cases[] = {
      {"1995-12-21T14:30:25", 1995, 12, 21, 14, 30, 25, 4},
      {"2000-02-29T00:00:00", 2000, 2, 29, 0, 0, 0, 2},
      {"1980-01-01T23:59:59", 1980, 1, 1, 23, 59, 59, 2},
      {"2024-03-03T08:05:09", 2024, 3, 3, 8, 5, 9, 0},
  };
  for (const Case& c : cases) {
    HostEnvironment host = Host();
    host.variables["QUILLDEX_CLOCK"] = c.clock;
    Rebuild(host);
    const DateTime t = dos_.Now();
    EXPECT_EQ(t.year, c.year) << c.clock;
    EXPECT_EQ(t.month, c.month) << c.clock;
    EXPECT_EQ(t.day, c.day) << c.clock;
    EXPECT_EQ(t.hour, c.hour) << c.clock;
    EXPECT_EQ(t.minute, c.minute) << c.clock;
    EXPECT_EQ(t.second, c.second) << c.clock;
    EXPECT_EQ(t.day_of_week, c.day_of_week) << c.clock;
    EXPECT_EQ(t.hundredths, 0) << c.clock;
  }
  // Not a valid time of that form: the host clock.
  for (const char* bad : {"2001-02-29T00:00:00", "1995-12-21 14:30:25", "yesterday"}) {
    HostEnvironment host = Host();
    host.variables["QUILLDEX_CLOCK"] = bad;
    Rebuild(host);
    // The refused values are a 29 February in a common year, a blank in place of the T, and plain
    // text. The years in them lie before 2024, so a later year shows that they were not used.
    EXPECT_GE(dos_.Now().year, 2024) << bad;
  }
}

// A shell that entered a directory through a symbolic link says so in PWD; getcwd gives the
// link's target. The drive table is matched against the path the user took.
TEST_F(EnvironmentTest, WorkingDirectoryIsTheOneTheShellEnteredThroughLinks) {
  MakeHostDir("real/Sub");
  ASSERT_EQ(symlink(HostFile("real").c_str(), HostFile("link").c_str()), 0);
  const char* old_pwd = getenv("PWD");
  // Copies the value, because setenv below may invalidate the pointer from getenv. After that
  // old_pwd only tells whether PWD was set at all.
  const std::string saved_pwd = old_pwd ? old_pwd : "";
  // The process is now in real/Sub, whichever name it came by. PWD is believed only if it is
  // absolute and leads to that same directory; otherwise the resolved path is used.
  ASSERT_EQ(chdir(HostFile("link/Sub").c_str()), 0);
  const struct {
    std::string pwd, expected;
  } cases[] = {
      {HostFile("link/Sub"), HostFile("link/Sub")},
      {HostFile("link"), HostFile("real/Sub")},  // another directory: not believed
      {"link/Sub", HostFile("real/Sub")},        // not absolute
      {"", HostFile("real/Sub")},
  };
  for (const auto& c : cases) {
    setenv("PWD", c.pwd.c_str(), 1);
    EXPECT_EQ(HostEnvironment::FromProcess().working_directory, c.expected) << c.pwd;
  }
  if (old_pwd) {
    setenv("PWD", saved_pwd.c_str(), 1);
  } else {
    // A PWD that was unset must be unset again; setting it to an empty string would not be the
    // same.
    unsetenv("PWD");
  }
  // With QUILLDEX_HOME under the link, the start drive is C: again.
  HostEnvironment host = Host();
  host.variables["QUILLDEX_HOME"] = HostFile("link");
  // Both paths go through the link, so the working directory lies under the C: directory as text.
  // Its resolved form, real/drive_c, would not match.
  host.working_directory = HostFile("link/drive_c");
  MakeHostDir("real/drive_c");
  Rebuild(host);
  EXPECT_EQ(dos_.CurrentDirectory().value, "C:\\");
}

// Gives an empty string for a missing path or one that is no link. readlink adds no terminating
// NUL, so the length has to come from n.
std::string LinkTarget(const std::string& path) {
  char buffer[4096];
  const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
  return n < 0 ? "" : std::string(buffer, static_cast<size_t>(n));
}

TEST_F(EnvironmentTest, SetUpPrefixMakesLinksIdempotentlyAndKeepsSettings) {
  HostEnvironment host = Host();
  // SetUpPrefix has to make the missing parent directories as well as the links.
  host.variables["QUILLDEX_HOME"] = tmp_ + "/fresh/home";  // nothing exists yet
  Rebuild(host);
  ASSERT_EQ(dos_.SetUpPrefix(tmp_ + "/bin", tmp_ + "/data"), kOk);
  const std::string prefix = HostFile("fresh/home/drive_c/QUILLDEX");
  EXPECT_EQ(LinkTarget(prefix + "/QDMAIN.EXE"), HostFile("bin/qdmain"));
  EXPECT_EQ(LinkTarget(prefix + "/COMMAND.COM"), HostFile("bin/command"));
  EXPECT_EQ(LinkTarget(prefix + "/QDVIEW.COM"), HostFile("bin/qdview"));
  EXPECT_EQ(LinkTarget(prefix + "/QUILLDEX.HLP"), HostFile("data/QUILLDEX.HLP"));
  EXPECT_EQ(LinkTarget(prefix + "/QDZIPBAK.BAT"), HostFile("data/QDZIPBAK.BAT"));

  // The settings are an ordinary file among the links. The two later calls must leave its contents
  // alone, even while the second one redirects links.
  WriteHostFile("fresh/home/drive_c/QUILLDEX/QUILLDEX.INI", "[QUILLDEX]\r\n");
  ASSERT_EQ(dos_.SetUpPrefix(tmp_ + "/bin", tmp_ + "/data"), kOk);   // again: no change
  // A link that exists but points elsewhere is replaced: QDMAIN.EXE moves from bin to bin2.
  ASSERT_EQ(dos_.SetUpPrefix(tmp_ + "/bin2", tmp_ + "/data"), kOk);  // a rebuilt tree
  EXPECT_EQ(LinkTarget(prefix + "/QDMAIN.EXE"), HostFile("bin2/qdmain"));
  EXPECT_EQ(ReadHostFile("fresh/home/drive_c/QUILLDEX/QUILLDEX.INI"), "[QUILLDEX]\r\n");
  // The count also shows that repeated calls left no stray or duplicate entries behind.
  EXPECT_EQ(dos_.List("C:\\QUILLDEX\\*.*").value.size(), 16u);  // 15 links + settings
}

}  // namespace
}  // namespace dos::testing
