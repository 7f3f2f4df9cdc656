/*
 * Two independent lookups with no changing state: one scans a constant table for an operation
 * number and returns a copy of its entry, the other builds a fixed-width text from a DOS error
 * code. The entries hold views of string literals, so a returned copy stays valid for the whole
 * run.
 */
#include "shell/error_table.h"

#include <array>

namespace shell {
namespace {

// These five end in a space so that a file name can follow directly; table texts without an
// extension have none.
constexpr std::string_view kOpening = "opening data file ";
constexpr std::string_view kClosing = "closing data file ";
constexpr std::string_view kReading = "reading data file ";
constexpr std::string_view kWriting = "writing data file ";
constexpr std::string_view kErasing = "erasing data file ";

struct Row {
  int number;
  FileOperation op;
};

// continues, output-failed, pick-list-failed
constexpr bool E = false, C = true;
// Trailing flags left out of a row are false. Rows 26 to 35 must stay in step with the constants
// of namespace op in the header.
constexpr Row kTable[] = {
    {1, {kOpening, ".QDD", E}},
    {2, {kClosing, ".QDD", E}},
    {3, {kReading, ".QDD", E}},
    {4, {kWriting, ".QDD", E}},
    {5, {kOpening, ".QDL", E}},
    {6, {kClosing, ".QDL", E}},
    {7, {kReading, ".QDL", E}},
    {8, {kWriting, ".QDL", E}},
    {9, {kOpening, ".LST", C, true}},
    {10, {kClosing, ".LST", C, true}},
    {11, {kWriting, ".LST", C, true}},
    {12, {kReading, ".LST", C, true}},
    {14, {kErasing, ".QDD", C}},
    {15, {kErasing, ".QDL", C}},
    {19, {"Returning to current directory", "", E}},
    {21, {kOpening, ".QDI", E}},
    {22, {kClosing, ".QDI", E}},
    {23, {kReading, ".QDI", E}},
    {24, {kWriting, ".QDI", E}},
    {25, {kErasing, ".QDI", E}},
    {26, {kOpening, ".TMP", C}},
    {27, {kClosing, ".TMP", C}},
    {28, {kReading, ".TMP", C}},
    {29, {kWriting, ".TMP", C}},
    {30, {kErasing, ".TMP", C}},
    {31, {kOpening, ".THL", C}},
    {32, {kClosing, ".THL", C}},
    {33, {kReading, ".THL", C}},
    {34, {kWriting, ".THL", C}},
    {35, {kErasing, ".THL", C}},
    {36, {": File changed (disk volume?)", "", E}},
    {37, {"opening Export text file", "", C, true, true}},
    {38, {"closing Export text file", "", C, true, true}},
    {39, {"writing Export text file", "", C, true, true}},
    {40, {"opening Pick List file", "", C, false, true}},
    {41, {"closing Pick List file", "", C, false, true}},
    {42, {"reading Pick List file", "", C, false, true}},
    {43, {"writing Pick List file", "", C, false, true}},
    {44, {"seeking Pick List file", "", C, false, true}},
    {49, {"opening temp file ", ".QD$", C, true}},
    {50, {"closing temp file ", ".QD$", C, true}},
    {51, {"writing temp file ", ".QD$", C, true}},
    {52, {"reading temp file ", ".QD$", C, true}},
    {53, {"listing temp file ", ".QD$", E}},
    {54, {"erasing temp file ", ".QD$", E}},
};

}  // namespace

std::optional<FileOperation> LookUpOperation(int operation) {
  for (const Row& row : kTable) {
    if (row.number == operation) return row.op;
  }
  // Gaps between the rows, such as 13 or 20, end here as well as numbers past 54.
  return std::nullopt;
}

std::string DosErrorText(int dos_error) {
  // Kept for codes that no branch takes, such as 4 or 101. Each name is padded to 19 characters
  // including its comma, so codes of up to three characters give texts of equal length.
  std::string_view name = ", < Unknown Error >";
  if (dos_error == 2) {
    name = ",    File Not Found";
  } else if (dos_error == 3) {
    name = ",    Path Not Found";
  } else if (dos_error == 5) {
    name = ", FileAccess Denied";
  } else if (dos_error == 8) {
    name = ", Not Enough Memory";
  } else if (dos_error == 10) {
    name = ",   Bad Environment";
  } else if (dos_error == 100) {
    name = ",   Disk Read Error";
  } else if (dos_error >= 102 && dos_error <= 106) {
    name = ",    File I/O Error";
  } else if (dos_error >= 150 && dos_error <= 162) {
    name = ", Disk/Printer Fail";
  }
  std::string code = std::to_string(dos_error);
  // Right-aligns the code: 5 becomes "  5". The size test also keeps the unsigned 3 - size from
  // wrapping when a code has more than three characters.
  if (code.size() < 3) code.insert(0, 3 - code.size(), ' ');
  return code + std::string(name);
}

}  // namespace shell
