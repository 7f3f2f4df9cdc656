// The two host services the stand-ins need that the DOS layer does not offer: running a host
// program with bytes on its standard input (the printer, the pager), and asking whether
// standard output is a terminal. Programs are started directly with an argument vector,
// found along the host PATH when the name has no '/'; never through a host shell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace stand_ins::host {

struct PipeRun {
  bool started = false;  // false: the program could not be started
  int exit_code = 0;     // when started; 128 + n for a program killed by signal n
};

// argv[0] is the program. Waits for it to end.
PipeRun RunWithInput(const std::vector<std::string>& argv, std::string_view input);

bool StdoutIsTerminal();

}  // namespace stand_ins::host
