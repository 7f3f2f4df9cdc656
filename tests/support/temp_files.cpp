/*
 * Gives a test process a directory of its own and carries whole files as strings, in binary mode
 * so that bytes pass unchanged.
 */
#include "tests/support/temp_files.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "tests/support/numbered.h"

namespace test_support {

namespace fs = std::filesystem;

fs::path MakeTempDir(const std::string& prefix, const std::string& tag) {
  // The process id keeps test processes that run side by side out of each other's directories.
  std::string leaf = prefix + test_support::Numbered("_", ::getpid());
  if (!tag.empty()) leaf += "_" + tag;
  const fs::path dir = fs::temp_directory_path() / leaf;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace test_support
