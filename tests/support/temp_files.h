// Temporary directories and whole files for tests.
#pragma once

#include <filesystem>
#include <string>

namespace test_support {

// A fresh, empty directory <temp>/<prefix>_<process id>[_<tag>] (removed first if left over).
std::filesystem::path MakeTempDir(const std::string& prefix, const std::string& tag = "");

// The whole file, or "" when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace test_support
