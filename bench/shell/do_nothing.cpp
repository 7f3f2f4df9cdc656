// The floor of a text-mode program's start: a C++ program that does nothing, linked the usual
// way (the C++ library loaded, as every program of the suite has it).
#include <iostream>

int main() {
  std::ios_base::sync_with_stdio(true);
  return 0;
}
