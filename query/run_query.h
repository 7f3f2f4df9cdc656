// What qdquery does with its command line, apart from the process: the options read, the
// Database opened (read only for a query, claimed for an import), the answer written. Tests run
// it in-process.
#pragma once

#include <string>
#include <vector>

#include "platform/dos/dos.h"

namespace query {

inline constexpr int kFound = 0, kNothingFound = 1, kFailed = 2;

struct QueryRun {
  int exit_code = kFailed;
  std::string out;  // what goes to standard output
  std::string err;  // one line for standard error, when something went wrong
};

// args are the command line after the program's name, in UTF-8.
QueryRun RunQdQuery(dos::Machine& dos, const std::vector<std::string>& args);

}  // namespace query
