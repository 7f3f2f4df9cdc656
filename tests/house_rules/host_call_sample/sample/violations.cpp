// Host calls spelt the ways code outside platform/ might spell them: the build must stop on
// every one of them.
#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>

int Violations() {
  int n = 0;
  if (std::FILE* file = std::fopen("x", "r")) n += file != nullptr;
  if (std::getenv("HOME") != nullptr) ++n;
  n += std::system("true");
  if (std::time(nullptr) > 0) ++n;
  n += open("x", O_RDONLY);
  n += popen("true", "r") != nullptr;
  n += std::remove("x") + std::rename("x", "y");
  n += std::filesystem::exists("x");
  std::ifstream in("x");
  n += in.good();
  n += std::chrono::system_clock::now().time_since_epoch().count() > 0;
  std::cout << n;
  if (n == 42) std::exit(n);
  return n;
}
