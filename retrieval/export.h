// Export: the marked items of the ItemList written to a comma-separated text file in the
// Database's directory, through the buffered writer that listings use.
//
// Each chosen field is written as c + text + c, where c is the Delimiter's first character
// (no character when the Delimiter is empty); a c inside the text is written as it stands, not
// doubled. A comma follows a field that has no line break after it and is not in the last
// column. Columns: Key 1, Date 2, note lines 3 (3 to 6 with "each NoteLine"), Topic 7,
// Supp1-3 8-10, Program 11, Parameters 12; the last column is 12 with "ALL", else the highest
// chosen one.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "config/settings.h"
#include "session/session.h"
#include "store/database.h"

namespace retrieval {

// The 14 flags, by their box numbers.
namespace export_flag {
inline constexpr int kNames = 0, kAll = 1, kKey = 2, kDate = 3, kNotes = 4, kTopic = 5, kSupp1 = 6,
                     kSupp2 = 7, kSupp3 = 8, kProgram = 9, kParameters = 10, kEachRecord = 11,
                     kEachField = 12, kEachNoteLine = 13, kCount = 14;
}  // namespace export_flag

struct ExportOptions {
  std::array<bool, export_flag::kCount> flags{false, true};  // only "ALL" when the dialog opens
  std::string delimiter = "\"";
  std::string file_name;  // a plain file name, created in the Database's directory

  bool On(int flag) const { return flags[static_cast<std::size_t>(flag)]; }
  // "ALL" on exactly when none of the nine field boxes is.
  void RecomputeAll();
};

// The options as the dialog opens for a Database: only "ALL", a double quote, DBasName.CSV.
ExportOptions DefaultExportOptions(const store::Database& db);

// What one record writes (the texts of the Date as DateStyle orders them).
std::string ExportRecordText(const ExportOptions& options, const store::Record& record,
                             config::DateOrder date_style);
// The line of field names, written like a record from the labels of the settings.
std::string ExportNameLine(const ExportOptions& options, const config::Settings& settings);

// The file's name is one DOS accepts in a directory, and no device (PRN, CON, NUL, AUX,
// CLOCK$, COMn, LPTn, with or without an extension), so the export lands in a file of
// the Database's directory and nowhere else.
bool AcceptableExportName(std::string_view file_name);
// The same, and not one of the open Database's own three files, which an export over them
// would destroy.
bool AcceptableExportName(const store::Database& db, std::string_view file_name);

class ExportProgress {
 public:
  virtual ~ExportProgress() = default;
  virtual void ShowDone(int done) = 0;  // after every hundredth record
  virtual bool Interrupted() = 0;       // a key or a click is waiting
};

struct ExportResult {
  int written = 0;       // records written
  bool stopped = false;  // by a key or a click
  bool failed = false;   // a file failure was reported (37, 38 or 39)
};

// Writes the file: the name line when asked, then every marked position 1..LastMarked in
// list order. Failures go to the shell's reports with operation 37 (creating), 39 (writing)
// or 38 (closing) and stop the export; what was written before stays in the file.
ExportResult WriteExport(session::Session& s, const ExportOptions& options,
                         ExportProgress& progress);

}  // namespace retrieval
