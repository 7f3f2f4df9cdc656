#include "retrieval/export.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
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
constexpr std::size_t kPieceBytes = 60000;

// The texts of a record, or of the name line, in output order, as views of the record's own
// characters: a record is written without copying its texts first.
struct Columns {
  std::string_view key, date;
  std::array<std::string_view, 4> notes;
  std::string_view topic, supp1, supp2, supp3, program, parameters;
};

class FieldWriter {
 public:
  FieldWriter(const ExportOptions& o, std::string& out) : o_(o), out_(out) {
    if (!o.delimiter.empty()) enclosing_ = o.delimiter.front();
    last_ = LastColumn(o);
  }
  // One field made of the given pieces, joined with nothing between them.
  void Field(std::initializer_list<std::string_view> pieces, int column, bool line_break) {
    if (enclosing_) *at_++ = *enclosing_;
    for (std::string_view piece : pieces) {
      std::memcpy(at_, piece.data(), piece.size());
      at_ += piece.size();
    }
    if (enclosing_) *at_++ = *enclosing_;
    if (!line_break && column != last_) *at_++ = ',';
    if (line_break) LineBreak();
  }
  // Appends the record to the output.
  void Record(const Columns& c) {
    // Room for every text, two enclosing characters and a line break per field, and the line
    // break of the record: the characters are then put in place without a test each.
    std::size_t room = c.key.size() + c.date.size() + c.topic.size() + c.supp1.size() +
                       c.supp2.size() + c.supp3.size() + c.program.size() + c.parameters.size() +
                       13 * 4 + 2;
    for (std::string_view note : c.notes) room += note.size();
    const std::size_t start = out_.size();
    out_.resize(start + room);
    at_ = out_.data() + start;
    const bool each_field = o_.On(f::kEachField), each_note = o_.On(f::kEachNoteLine);
    if (Chosen(f::kKey)) Field({c.key}, 1, each_field);
    if (Chosen(f::kDate)) Field({c.date}, 2, each_field || each_note);
    if (Chosen(f::kNotes)) {
      if (each_note) {
        for (int k = 0; k < 4; ++k) Field({c.notes[static_cast<std::size_t>(k)]}, 3 + k, true);
      } else {
        Field({c.notes[0], c.notes[1], c.notes[2], c.notes[3]}, 3, each_field);
      }
    }
    if (Chosen(f::kTopic)) Field({c.topic}, 7, each_field);
    if (Chosen(f::kSupp1)) Field({c.supp1}, 8, each_field);
    if (Chosen(f::kSupp2)) Field({c.supp2}, 9, each_field);
    if (Chosen(f::kSupp3)) Field({c.supp3}, 10, each_field);
    if (Chosen(f::kProgram)) Field({c.program}, 11, each_field);
    if (Chosen(f::kParameters)) Field({c.parameters}, 12, each_field);
    if (o_.On(f::kEachRecord) && !each_field) LineBreak();
    out_.resize(static_cast<std::size_t>(at_ - out_.data()));
  }

 private:
  bool Chosen(int flag) const { return o_.On(f::kAll) || o_.On(flag); }
  void LineBreak() {
    *at_++ = '\r';
    *at_++ = '\n';
  }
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
  char* at_ = nullptr;  // where Record puts the next character
};

// "DD/MM/YYYY" or "MM/DD/YYYY", each part with leading zeros; a year of more digits, or a
// negative one, as it is.
class DateText {
 public:
  DateText(const store::IndexEntry& e, config::DateOrder style) {
    const bool uk = style == config::DateOrder::UK;
    Put(uk ? e.day : e.month, 2);
    text_ += '/';
    Put(uk ? e.month : e.day, 2);
    text_ += '/';
    if (e.year < 0) text_ += '-';
    Put(e.year < 0 ? -e.year : e.year, 4);
  }
  std::string_view view() const { return text_; }

 private:
  void Put(int value, std::size_t width) {
    char digits[8];
    std::size_t n = 0;
    do {
      digits[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value > 0);
    for (std::size_t k = n; k < width; ++k) text_ += '0';
    while (n > 0) text_ += digits[--n];
  }
  std::string text_;  // short enough to stay inside the string itself
};

template <std::size_t N>
std::string_view View(const store::Text<N>& t) {
  return {reinterpret_cast<const char*>(t.chars.data()), t.size()};
}

Columns RecordColumns(const store::Record& r, const DateText& date) {
  const store::DataRecord& d = r.data;
  return Columns{View(r.index.key),
                 date.view(),
                 {View(d.note_line1), View(d.note_line2), View(d.note_line3), View(d.note_line4)},
                 View(d.topic),
                 View(d.supp1),
                 View(d.supp2),
                 View(d.supp3),
                 View(d.program),
                 View(d.parameters)};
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
    records_.resize(static_cast<std::size_t>(db_.slot_count));
    {
      store::RecordScan scan(db_, store::ScanParts::kIndex);
      while (scan.Next()) records_[static_cast<std::size_t>(scan.slot())].index = scan.index();
      if (scan.end() != store::ScanEnd::kDone) return false;
    }
    store::RecordScan scan(db_, store::ScanParts::kData);
    while (scan.Next()) records_[static_cast<std::size_t>(scan.slot())].data = scan.data();
    return scan.end() == store::ScanEnd::kDone;
  }
  // The record of a stored slot; nullptr after a failure the store has reported.
  const store::Record* Read(int slot) {
    if (bulk_) return &records_[static_cast<std::size_t>(slot)];
    return store::ReadRecord(db_, slot, one_) ? &one_ : nullptr;
  }

 private:
  store::Database& db_;
  bool bulk_;
  std::vector<store::Record> records_;  // by slot, when bulk_
  store::Record one_;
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
  const DateText date(record.index, date_style);
  FieldWriter(options, out).Record(RecordColumns(record, date));
  return out;
}

std::string ExportNameLine(const ExportOptions& options, const config::Settings& settings) {
  const std::string key = Label(settings.LineKey, "KEY");
  const std::string date = Label(settings.LineDate, "DATE");
  const std::string notes = Label(settings.LineNotes, "NOTE");
  std::array<std::string, 4> note_names{notes, "", "", ""};
  if (options.On(f::kEachNoteLine)) {
    note_names = {notes + "-1", notes + "-2", notes + "-3", notes + "-4"};
  }
  const std::string topic = Label(settings.LineTopic, "TOPIC");
  const std::string supp1 = Label(settings.LineSupp1, "SUPP-1");
  const std::string supp2 = Label(settings.LineSupp2, "SUPP-2");
  const std::string supp3 = Label(settings.LineSupp3, "SUPP-3");
  const Columns c{key,   date,      {note_names[0], note_names[1], note_names[2], note_names[3]},
                  topic, supp1,     supp2,
                  supp3, "PROGRAM", "PARAMETERS"};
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

bool AcceptableExportName(const store::Database& db, std::string_view file_name) {
  if (!AcceptableExportName(file_name)) return false;
  const std::string name = config::UpperCase(file_name);
  for (const char* extension :
       {store::kLookupExtension, store::kIndexExtension, store::kDataExtension}) {
    if (name == config::UpperCase(store::DatabaseFileName(db, extension))) return false;
  }
  return true;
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
  // Records gather in pieces of about the writer's size before they are handed over.
  std::string pending;
  pending.reserve(kPieceBytes + 4096);
  FieldWriter fields(options, pending);
  for (int i = 1; ok && i <= last; ++i) {
    if (!marks.Marked(i)) continue;
    if (progress.Interrupted()) {
      result.stopped = true;
      break;
    }
    const int slot = list.Entry(i);
    if (!store::IsStoredSlot(s.db, slot)) continue;  // a stale entry names no record
    const store::Record* record = source.Read(slot);
    if (!record) {
      ok = false;
      break;
    }
    const DateText date(record->index, s.settings.DateStyle);
    fields.Record(RecordColumns(*record, date));
    if (pending.size() >= kPieceBytes) {
      if (!write(pending)) break;
      pending.clear();
    }
    if (++result.written % kProgressStep == 0) progress.ShowDone(result.written);
  }
  if (writer.error() == dos::kOk && !pending.empty()) write(pending);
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
