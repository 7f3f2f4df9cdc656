// Paths no DOS program could mean and places the host will not let us into: every file
// service gives the DOS error and nothing runs, throws or touches anything else.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "tests/platform_dos/fixture.h"

namespace dos::testing {
namespace {

using BadInputTest = DosFixture;
using BadPathTest = DriveFixture;
QUILLDEX_ON_EVERY_DRIVE(BadPathTest);

// What each service gives for one bad path.
struct Outcome {
  // ExpectOutcome compares these one by one with what the services return. They are filled by
  // position, so a new field must go in at the same place in every initialiser.
  Error open, create, text_open, erase, rename_from, rename_to, make_dir, change_dir, list, run;
  bool exists;
};

// Needs D:\GOOD.TXT to exist, so that a failing rename onto the path can be blamed on the path.
// EXPECT rather than ASSERT lets one bad path report all the services that answer wrongly.
void ExpectOutcome(Machine& dos, const std::string& path, const Outcome& want) {
  File f;
  EXPECT_EQ(f.Open(dos, path, 4, File::Mode::Read), want.open) << path;
  EXPECT_EQ(f.Create(dos, path, 4), want.create) << path;
  // Checked after two failed calls on the same object: neither a refused Open nor a refused Create
  // may leave it holding a file.
  EXPECT_FALSE(f.is_open()) << path;
  TextFile t;
  EXPECT_EQ(t.OpenRead(dos, path), want.text_open) << path;
  EXPECT_EQ(dos.Exists(path), want.exists) << path;
  EXPECT_EQ(dos.Erase(path), want.erase) << path;
  EXPECT_EQ(dos.Rename(path, "D:\\NEW.TXT"), want.rename_from) << path;
  EXPECT_EQ(dos.Rename("D:\\GOOD.TXT", path), want.rename_to) << path;
  EXPECT_EQ(dos.MakeDirectory(path), want.make_dir) << path;
  EXPECT_EQ(dos.ChangeDirectory(path), want.change_dir) << path;
  // Here the bad path stands as the directory part and the pattern itself is valid.
  EXPECT_EQ(dos.List(path + "\\*.*").error, want.list) << path;
  EXPECT_EQ(dos.Run(path, "/C ECHO x").error, want.run) << path;
}

TEST_P(BadPathTest, PathsTheHostCannotHoldGiveDosErrors) {
  Put("GOOD.TXT", "kept");
  const Outcome path_not_found = {kPathNotFound, kPathNotFound, kPathNotFound, kPathNotFound,
                                  kPathNotFound, kPathNotFound, kPathNotFound, kPathNotFound,
                                  kPathNotFound, kPathNotFound, false};
  // On an unmapped letter just ChangeDirectory answers differently, with kInvalidDrive. Renaming
  // from D: to it gives kPathNotFound, not kNotSameDevice.
  Outcome unmapped = path_not_found;
  unmapped.rename_to = kPathNotFound;
  unmapped.change_dir = kInvalidDrive;
  // The length 10 keeps the NUL and what follows it; without it the string would end at "D:\A".
  // The last case has 200 bytes in CP437, but \xC9 takes three bytes in UTF-8, so the host would
  // need a name of 600.
  const struct {
    const char* what;
    std::string path;
    Outcome outcome;
  } cases[] = {
      {"unmapped drive", "Q:\\X.TXT", unmapped},
      {"NUL in a name", std::string("D:\\A\0B.TXT", 10), path_not_found},
      {"'/' in a name", "D:\\A/B.TXT", path_not_found},
      {"dots only", "D:\\...", path_not_found},
      {"name longer than the host's", "D:\\" + std::string(300, 'N'), path_not_found},
      {"cp437 name too long in UTF-8", "D:\\" + std::string(200, '\xC9'), path_not_found},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectOutcome(dos_, c.path, c.outcome);
  }
  // GOOD.TXT was the source of a rename in every case, so finding it under its old name shows that
  // no refused rename moved it.
  EXPECT_EQ(Get("GOOD.TXT"), "kept");
  EXPECT_EQ(dos_.List("D:\\*.*").value.size(), 1u);  // nothing was made
}

// Directories below D: nested deeper than the host's longest path (made with relative
// calls, which have no such limit); Machine calls use absolute host paths.
class DeepTreeTest : public DosFixture {
 protected:
  // Each name of 240 is acceptable to the host by itself; it is the sum that is too long: 2 + 20 *
  // 241 = 4822 characters.
  static constexpr int kLevels = 20;
  const std::string level_name_ = std::string(240, 'L');

  void SetUp() override {
    DosFixture::SetUp();
    const int top = open(HostFile("d").c_str(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
    ASSERT_GE(top, 0);
    int dir = top;
    // Goes down one level per round. The child is opened relative to its parent, so the parent may
    // be closed only after that; one descriptor stays open between rounds.
    for (int i = 0; i < kLevels; ++i) {
      ASSERT_EQ(mkdirat(dir, level_name_.c_str(), 0755), 0);
      const int next = openat(dir, level_name_.c_str(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
      ASSERT_GE(next, 0);
      close(dir);
      dir = next;
    }
    close(dir);
  }
  void TearDown() override {
    // Remove the levels from the bottom with relative calls; remove_all could not.
    for (int depth = kLevels; depth > 0; --depth) {
      int dir = open(HostFile("d").c_str(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
      // Takes depth - 1 steps, so dir ends as the parent of the level to remove: 19 steps for
      // level 20, none for level 1. If SetUp stopped early, openat fails on a missing level, dir
      // becomes -1 and that depth is skipped.
      for (int i = 0; i + 1 < depth && dir >= 0; ++i) {
        const int next = openat(dir, level_name_.c_str(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
        close(dir);
        dir = next;
      }
      if (dir >= 0) {
        // Removes empty directories only. With X.TXT left in level 3, levels 3 to 1 stay, and
        // their paths are short enough for ordinary calls.
        unlinkat(dir, level_name_.c_str(), AT_REMOVEDIR);
        close(dir);
      }
    }
    DosFixture::TearDown();
  }
  // Gives no trailing backslash, so callers append "\\NAME"; DosPath(0) is plain "D:".
  std::string DosPath(int levels) const {
    std::string path = "D:";
    for (int i = 0; i < levels; ++i) path += "\\" + level_name_;
    return path;
  }
};

TEST_F(DeepTreeTest, PathLongerThanTheHostAllowsIsPathNotFound) {
  const std::string deep = DosPath(kLevels);
  // Guards the test itself: with a shorter path the errors below would prove nothing about the
  // limit.
  ASSERT_GT(deep.size(), 4096u);
  EXPECT_EQ(dos_.HostPath(deep).error, kPathNotFound);
  File f;
  EXPECT_EQ(f.Create(dos_, deep + "\\X.TXT", 4), kPathNotFound);
  EXPECT_EQ(dos_.ChangeDirectory(deep), kPathNotFound);
  // The refused ChangeDirectory must leave the drive's current directory as it was.
  EXPECT_EQ(dos_.CurrentDirectory('D').value, "D:\\");
  EXPECT_EQ(dos_.MakeDirectory(deep + "\\NEW"), kPathNotFound);
  EXPECT_EQ(dos_.List(deep + "\\*.*").error, kPathNotFound);
  EXPECT_EQ(dos_.Run(deep + "\\X.EXE", "").error, kPathNotFound);
  // Within the host's limit the same tree works.
  EXPECT_EQ(dos_.ChangeDirectory(DosPath(3)), kOk);
  EXPECT_EQ(f.Create(dos_, DosPath(3) + "\\X.TXT", 4), kOk);
}

// Runs checks in a child process that has given up root, so that permissions apply (tests
// run as root here). The checks return what went wrong, or nothing.
std::string AsUnprivilegedUser(const std::function<std::string()>& checks) {
  // Without root, permissions apply already and no child is needed.
  if (geteuid() != 0) return checks();
  // The child has its own copy of memory, so its findings come back through this pipe.
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return "no pipe";
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipe_fds[0]);
    std::string result = "cannot drop root";
    // The user goes last: once root is given up, the groups can no longer be changed. If any step
    // fails, the checks don't run and the message set above is reported.
    if (setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0) result = checks();
    [[maybe_unused]] const ssize_t n = write(pipe_fds[1], result.data(), result.size());
    // Leaves without running destructors or exit handlers, which would otherwise tear down the
    // parent's fixture and flush its buffers a second time.
    _exit(0);
  }
  // The read loop ends at end of file, which comes only when no write end is open, this one
  // included.
  close(pipe_fds[1]);
  std::string result;
  char buffer[512];
  ssize_t n;
  while ((n = read(pipe_fds[0], buffer, sizeof buffer)) > 0) result.append(buffer, n);
  close(pipe_fds[0]);
  // Waits after reading: a child with more to say than the pipe holds would block while the parent
  // waited.
  waitpid(pid, nullptr, 0);
  return result;
}

TEST_F(BadInputTest, DirectoriesTheUserMayNotReadGiveAccessDenied) {
  MakeHostDir("d/Shut");      // no permissions at all
  MakeHostDir("d/Blind");     // may be passed through, not listed
  MakeHostDir("d/ReadOnly");  // may be listed, not written
  WriteHostFile("d/Blind/Known.TXT", "k");
  WriteHostFile("d/ReadOnly/FILE.TXT", "r");
  // Modes are set after the files are written. They refuse the owner as well as others, so the
  // checks hold with or without the change of user.
  chmod(HostFile("d/Shut").c_str(), 0);
  chmod(HostFile("d/Blind").c_str(), 0311);
  chmod(HostFile("d/ReadOnly").c_str(), 0555);
  chmod(HostFile("d/ReadOnly/FILE.TXT").c_str(), 0444);
  // Opens the way down to the test directories, so that a refusal comes from the directory under
  // test and not from one above it.
  chmod(tmp_.c_str(), 0755);
  chmod(HostFile("d").c_str(), 0777);
  chmod(HostFile("work").c_str(), 0777);
  const std::string problems = AsUnprivilegedUser([this]() -> std::string {
    std::string out;
    // Collects text instead of using EXPECT, whose failures would be lost with the child process.
    const auto expect = [&out](const char* what, Error got, Error want) {
      if (got != want) {
        out +=
            std::string(what) + ": " + std::to_string(got) + " not " + std::to_string(want) + "\n";
      }
    };
    Machine dos(Host());
    File f;
    TextFile t;
    expect("open in shut dir", f.Open(dos, "D:\\SHUT\\X.TXT", 1, File::Mode::Read), kAccessDenied);
    expect("chdir shut", dos.ChangeDirectory("D:\\SHUT"), kAccessDenied);
    expect("list shut", dos.List("D:\\SHUT\\*.*").error, kAccessDenied);
    expect("exact name in blind dir", f.Open(dos, "D:\\BLIND\\Known.TXT", 1, File::Mode::Read),
           kOk);
    // The exact name opens with search permission alone. A name in another case has to be looked
    // up in the directory's listing, which Blind refuses.
    expect("other case in blind dir", f.Open(dos, "D:\\BLIND\\KNOWN.TXT", 1, File::Mode::Read),
           kAccessDenied);
    expect("list blind", dos.List("D:\\BLIND\\*.*").error, kAccessDenied);
    expect("write read-only file", f.Open(dos, "D:\\READONLY\\FILE.TXT", 1, File::Mode::Write),
           kAccessDenied);
    expect("read read-only file", f.Open(dos, "D:\\READONLY\\FILE.TXT", 1, File::Mode::Read), kOk);
    expect("create in read-only dir", t.Create(dos, "D:\\READONLY\\NEW.TXT"), kAccessDenied);
    // On the host, removing a name needs write permission on the directory; the file's own mode
    // doesn't decide it.
    expect("erase in read-only dir", dos.Erase("D:\\READONLY\\FILE.TXT"), kAccessDenied);
    expect("mkdir in read-only dir", dos.MakeDirectory("D:\\READONLY\\NEW"), kAccessDenied);
    expect("rename in read-only dir", dos.Rename("D:\\READONLY\\FILE.TXT", "D:\\READONLY\\B"),
           kAccessDenied);
    if (dos.Exists("D:\\SHUT\\X.TXT")) out += "exists in shut dir\n";
    return out;
  });
  EXPECT_EQ(problems, "");
}

}  // namespace
}  // namespace dos::testing
