#include "retrieval/export.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "config/text.h"
#include "output/buffered_writer.h"
#include "store/record_scan.h"

namespace retrieval {
namespace {

namespace f = export_flag;

constexpr int kOpenOperation = 37, kCloseOperation = 38, kWriteOperation = 39;
constexpr int kProgressStep = 100;
// From this many marked records on, the files are read in the scan's blocks instead of one
// record at a time.
constexpr int kBulkFrom = store::kIndexScanBlock;

// The ten texts of a record, or of the name line, in output order.
struct Columns {
  std::string key, date;
  std::array<std::string, 4> notes;
  std::string topic, supp1, supp2, supp3, program, parameters;
};

class FieldWriter {
 public:
  FieldWriter(const ExportOptions& o, std::string& out) : o_(o), out_(out) {
    if (!o.delimiter.empty()) enclosing_ = o.delimiter.front();
    last_ = LastColumn(o);
  }
  void Field(std::string_view text, int column, bool line_break) {
    if (enclosing_) out_ += *enclosing_;
    out_ += text;
    if (enclosing_) out_ += *enclosing_;
    if (!line_break && column != last_) out_ += ',';
    if (line_break) out_ += "\r\n";
  }
  void Record(const Columns& c) {
    const bool each_field = o_.On(f::kEachField), each_note = o_.On(f::kEachNoteLine);
    if (Chosen(f::kKey)) Field(c.key, 1, each_field);
    if (Chosen(f::kDate)) Field(c.date, 2, each_field || each_note);
    if (Chosen(f::kNotes)) {
      if (each_note) {
        for (int k = 0; k < 4; ++k) Field(c.notes[static_cast<std::size_t>(k)], 3 + k, true);
      } else {
        Field(c.notes[0] + c.notes[1] + c.notes[2] + c.notes[3], 3, each_field);
      }
    }
    if (Chosen(f::kTopic)) Field(c.topic, 7, each_field);
    if (Chosen(f::kSupp1)) Field(c.supp1, 8, each_field);
    if (Chosen(f::kSupp2)) Field(c.supp2, 9, each_field);
    if (Chosen(f::kSupp3)) Field(c.supp3, 10, each_field);
    if (Chosen(f::kProgram)) Field(c.program, 11, each_field);
    if (Chosen(f::kParameters)) Field(c.parameters, 12, each_field);
    if (o_.On(f::kEachRecord) && !each_field) out_ += "\r\n";
  }

 private:
  bool Chosen(int flag) const { return o_.On(f::kAll) || o_.On(flag); }
  static int LastColumn(const ExportOptions& o) {
    if (o.On(f::kAll)) return 12;
    constexpr std::array<std::pair<int, int>, 9> kColumns{{{f::kParameters, 12},
                                                           {f::kProgram, 11},
                                                           {f::kSupp3, 10},
                                                           {f::kSupp2, 9},
                                                           {f::kSupp1, 8},
                                                           {f::kTopic, 7},
                                                           {f::kNotes, 3},
                                                           {f::kDate, 2},
                                                           {f::kKey, 1}}};
    for (const auto& [flag, column] : kColumns) {
      if (!o.On(flag)) continue;
      return flag == f::kNotes && o.On(f::kEachNoteLine) ? 6 : column;
    }
    return 0;
  }

  const ExportOptions& o_;
  std::string& out_;
  std::optional<char> enclosing_;
  int last_ = 12;
};

std::string DateText(const store::IndexEntry& e, config::DateOrder style) {
  const std::string day = config::TwoDigits(e.day), month = config::TwoDigits(e.month);
  std::string year = std::to_string(e.year < 0 ? -e.year : e.year);
  if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
  if (e.year < 0) year.insert(0, 1, '-');
  std::string text = style == config::DateOrder::UK ? day : month;
  text += '/';
  text += style == config::DateOrder::UK ? month : day;
  text += '/';
  text += year;
  return text;
}

Columns RecordColumns(const store::Record& r, config::DateOrder style) {
  const store::DataRecord& d = r.data;
  return Columns{r.index.key.Get(),
                 DateText(r.index, style),
                 {d.note_line1.Get(), d.note_line2.Get(), d.note_line3.Get(), d.note_line4.Get()},
                 d.topic.Get(),
                 d.supp1.Get(),
                 d.supp2.Get(),
                 d.supp3.Get(),
                 d.program.Get(),
                 d.parameters.Get()};
}

std::string Label(const std::string& setting, const char* otherwise) {
  return setting.empty() ? std::string(otherwise) : config::UpperCase(setting);
}

// The records of the marked items, read one by one or, for many, in the scan's blocks.
class RecordSource {
 public:
  RecordSource(store::Database& db, int marked) : db_(db), bulk_(marked >= kBulkFrom) {}
  // False after a failure the store has reported.
  bool Load() {
    if (!bulk_) return true;
    index_.resize(static_cast<std::size_t>(db_.slot_count));
    data_.resize(static_cast<std::size_t>(db_.slot_count));
    {
      store::RecordScan scan(db_, store::ScanParts::kIndex);
      while (scan.Next()) index_[static_cast<std::size_t>(scan.slot())] = scan.index();
      if (scan.end() != store::ScanEnd::kDone) return false;
    }
    store::RecordScan scan(db_, store::ScanParts::kData);
    while (scan.Next()) data_[static_cast<std::size_t>(scan.slot())] = scan.data();
    return scan.end() == store::ScanEnd::kDone;
  }
  bool Read(int slot, store::Record& record) {
    if (!bulk_) return store::ReadRecord(db_, slot, record);
    record.index = index_[static_cast<std::size_t>(slot)];
    record.data = data_[static_cast<std::size_t>(slot)];
    return true;
  }

 private:
  store::Database& db_;
  bool bulk_;
  std::vector<store::IndexEntry> index_;
  std::vector<store::DataRecord> data_;
};

void Report(session::Session& s, int operation, dos::Error error) {
  if (s.shell) s.shell->FileError(operation, error);
}

}  // namespace

void ExportOptions::RecomputeAll() {
  bool any = false;
  for (int flag = f::kKey; flag <= f::kParameters; ++flag) any = any || On(flag);
  flags[f::kAll] = !any;
}

ExportOptions DefaultExportOptions(const store::Database& db) {
  ExportOptions o;
  o.file_name = db.name + ".CSV";
  return o;
}

std::string ExportRecordText(const ExportOptions& options, const store::Record& record,
                             config::DateOrder date_style) {
  std::string out;
  FieldWriter(options, out).Record(RecordColumns(record, date_style));
  return out;
}

std::string ExportNameLine(const ExportOptions& options, const config::Settings& settings) {
  Columns c;
  c.key = Label(settings.LineKey, "KEY");
  c.date = Label(settings.LineDate, "DATE");
  const std::string notes = Label(settings.LineNotes, "NOTE");
  if (options.On(f::kEachNoteLine)) {
    c.notes = {notes + "-1", notes + "-2", notes + "-3", notes + "-4"};
  } else {
    c.notes = {notes, "", "", ""};
  }
  c.topic = Label(settings.LineTopic, "TOPIC");
  c.supp1 = Label(settings.LineSupp1, "SUPP-1");
  c.supp2 = Label(settings.LineSupp2, "SUPP-2");
  c.supp3 = Label(settings.LineSupp3, "SUPP-3");
  c.program = "PROGRAM";
  c.parameters = "PARAMETERS";
  std::string out;
  FieldWriter(options, out).Record(c);
  return out;
}

bool AcceptableExportName(std::string_view file_name) {
  if (!config::ValidFileName(file_name)) return false;
  const std::string name = config::UpperCase(file_name.substr(0, file_name.find('.')));
  static constexpr std::array<std::string_view, 12> kDevices{
      "PRN", "CON", "NUL", "AUX", "CLOCK$", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3"};
  return std::find(kDevices.begin(), kDevices.end(), name) == kDevices.end();
}

ExportResult WriteExport(session::Session& s, const ExportOptions& options,
                         ExportProgress& progress) {
  ExportResult result;
  const session::ItemList& list = *s.list;
  const session::SelectionMarks& marks = *s.marks;
  const int last = std::min(marks.last_marked, list.count);
  RecordSource source(s.db, marks.CountMarked(last));

  output::BufferedWriter writer;
  const std::string path = s.db.directory + options.file_name;
  if (const dos::Error e = writer.Create(s.dos, path); e != dos::kOk) {
    Report(s, kOpenOperation, e);
    result.failed = true;
    return result;
  }
  uint64_t given = 0;  // bytes handed to the writer, to tell a short write from a failed close
  auto write = [&](const std::string& bytes) {
    given += bytes.size();
    return writer.Write(bytes) == dos::kOk;
  };
  bool ok = source.Load();
  if (ok && options.On(f::kNames)) ok = write(ExportNameLine(options, s.settings));
  store::Record record;
  std::string text;
  for (int i = 1; ok && i <= last; ++i) {
    if (!marks.Marked(i)) continue;
    if (progress.Interrupted()) {
      result.stopped = true;
      break;
    }
    const int slot = list.Entry(i);
    if (!store::IsStoredSlot(s.db, slot)) continue;  // a stale entry names no record
    if (!source.Read(slot, record)) {
      ok = false;
      break;
    }
    text.clear();
    FieldWriter(options, text).Record(RecordColumns(record, s.settings.DateStyle));
    if (!write(text)) break;
    if (++result.written % kProgressStep == 0) progress.ShowDone(result.written);
  }
  if (writer.error() != dos::kOk) {
    Report(s, kWriteOperation, writer.error());
    writer.Abandon();
    result.failed = true;
    return result;
  }
  if (const dos::Error e = writer.Finish(); e != dos::kOk) {
    Report(s, writer.bytes_written() < given ? kWriteOperation : kCloseOperation, e);
    result.failed = true;
  }
  if (!ok) result.failed = true;  // the store reported its own read failure
  return result;
}

}  // namespace retrieval
