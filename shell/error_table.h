// The table behind every file failure report of QDMain: what an operation number was doing,
// to which of the Database's files, whether the program goes on after the report, and which
// failure flags the report raises. Also the names of the DOS errors a failed command shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shell {

// The file a report names: the Database name with this extension ("" names none).
struct FileOperation {
  std::string_view action;     // "opening data file " ...
  std::string_view extension;  // ".QDD", ".TMP", ... or "" for none
  bool continues = false;      // the program goes on after the report
  bool output_failed = false;  // raises the output-failed flag
  bool pick_list_failed = false;
};

// nullopt for a number outside the table (the report shows "ERROR" alone and ends).
std::optional<FileOperation> LookUpOperation(int operation);

// Operation numbers of the hand-off files.
namespace op {
inline constexpr int kOpenStateFile = 26, kCloseStateFile = 27, kReadStateFile = 28,
                     kWriteStateFile = 29, kEraseStateFile = 30;
inline constexpr int kOpenListFile = 31, kCloseListFile = 32, kReadListFile = 33,
                     kWriteListFile = 34, kEraseListFile = 35;
}  // namespace op

// The DOS error code in 3 characters and its name: "104,    File I/O Error",
// "  4, < Unknown Error >".
std::string DosErrorText(int dos_error);

}  // namespace shell
