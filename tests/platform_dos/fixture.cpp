/*
 * Gives each test a host directory tree of its own, builds a Machine on it from a HostEnvironment,
 * and takes the tree down afterwards. The directories are made before Rebuild, since the
 * environment names them as drives, home and working directory. DriveFixture adds a choice of
 * storage for D:. When memory_ is set, its helpers go to that drive, otherwise to the host
 * directory d, so one test body can run on both.
 */
#include "tests/platform_dos/fixture.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace dos::testing {

void DosFixture::SetUp() {
  // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/qd_dos_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  tmp_ = pattern;
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  start_dir_ = cwd;
  MakeHostDir("home/drive_c");
  MakeHostDir("d");
  MakeHostDir("user");
  MakeHostDir("work");
  Rebuild(Host());
}

void DosFixture::TearDown() {
  // Machines change the host working directory; go back before removing the tree.
  ASSERT_EQ(chdir(start_dir_.c_str()), 0);
  std::error_code ignored;
  // A test may have taken permissions away. The root comes first because the walk must read it;
  // each directory below is opened up before the iterator steps into it. Symlinks are passed over,
  // as the change would land on their target.
  std::filesystem::permissions(tmp_, std::filesystem::perms::owner_all, ignored);
  for (auto& entry : std::filesystem::recursive_directory_iterator(
           tmp_, std::filesystem::directory_options::skip_permission_denied, ignored)) {
    if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ignored);
    }
  }
  std::filesystem::remove_all(tmp_, ignored);
}

HostEnvironment DosFixture::Host() const {
  HostEnvironment host;
  host.variables = {{"QUILLDEX_HOME", tmp_ + "/home"},
                    {"QUILLDEX_DRIVE_D", tmp_ + "/d"},
                    {"HOME", tmp_ + "/user"},
                    {"PATH", "/usr/bin:/bin"}};
  host.working_directory = tmp_ + "/work";
  return host;
}

void DosFixture::Rebuild(HostEnvironment host) {
  dos_ = Machine(std::move(host));
}

void DosFixture::WriteHostFile(const std::string& relative, const std::string& bytes) const {
  std::ofstream out(HostFile(relative), std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string DosFixture::ReadHostFile(const std::string& relative) const {
  std::ifstream in(HostFile(relative), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void DosFixture::MakeHostDir(const std::string& relative) const {
  std::filesystem::create_directories(HostFile(relative));
}

bool DosFixture::HostExists(const std::string& relative) const {
  struct stat st;
  return lstat(HostFile(relative).c_str(), &st) == 0;
}

std::string DriveKindName(const ::testing::TestParamInfo<DriveKind>& info) {
  return info.param == DriveKind::Host ? "Host" : "Memory";
}

void PrintTo(DriveKind kind, std::ostream* out) {
  *out << (kind == DriveKind::Host ? "host directory" : "memory drive");
}

void DriveFixture::SetUp() {
  DosFixture::SetUp();
  if (GetParam() == DriveKind::Memory) {
    memory_ = std::make_shared<MemoryDrive>();
    dos_.Mount('D', memory_);
  }
}

void DriveFixture::Put(const std::string& path, const std::string& bytes) const {
  if (memory_) return memory_->PutFile(path, bytes);
  const size_t slash = path.rfind('/');
  // An ofstream makes no directories, so for "a/b/c" the parents "d/a/b" are made first.
  if (slash != std::string::npos) MakeHostDir("d/" + path.substr(0, slash));
  WriteHostFile("d/" + path, bytes);
}

void DriveFixture::MakeDir(const std::string& path) const {
  if (memory_) return memory_->MakeDirectories(path);
  MakeHostDir("d/" + path);
}

std::optional<std::string> DriveFixture::Get(const std::string& path) const {
  if (memory_) return memory_->FileContents(path);
  struct stat st;
  // A directory gives no contents, the same answer as a missing file.
  if (stat(HostFile("d/" + path).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
  return ReadHostFile("d/" + path);
}

bool DriveFixture::Has(const std::string& path) const {
  return memory_ ? memory_->Contains(path) : HostExists("d/" + path);
}

std::string DriveFixture::Name(const std::string& path) const {
  DrivePath names;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string::npos) end = path.size();
    // Empty pieces are dropped, so "" gives no names at all, which stands for the root, and
    // "Notes/New.Txt" gives two.
    if (end > pos) names.push_back(path.substr(pos, end - pos));
    pos = end + 1;
  }
  return dos_.DriveOn('D')->NameOf(names);
}

}  // namespace dos::testing
