// qdquery's command line, read with CLI11 into plain values: the options, and the query
// options in the order they were given (several queries narrow one another in that order).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace query {

struct Options {
  std::string database;
  std::vector<std::string> key = {}, topic = {}, date = {}, range = {}, records = {}, search = {};
  bool all = false;
  std::string in = "entire";
  bool unmatched = false, us = false, raw = false, truncate = false;
  std::string format = "text", fields = {}, import_file = {};
  // The query options as given: the option's name ("--key") and which of its values it is.
  std::vector<std::pair<std::string, size_t>> order = {};
};

struct CommandLine {
  enum class Outcome { kRun, kHelp, kVersion, kError } outcome = Outcome::kError;
  Options options;
  std::string text;  // the help, the version line, or what is wrong
};

inline constexpr const char* kVersionLine = "qdquery 1.02";

// args: the command line after the program's name, in UTF-8.
CommandLine ReadCommandLine(const std::vector<std::string>& args);

}  // namespace query
