/*
 * Carries out one qdquery command, from its arguments to the output text, error text and exit code
 * that main passes on. RunQdQuery checks the options and the Database name first, then either
 * hands over to RunImport or reads the steps, runs them on a Database opened read-only, fetches
 * the records found and formats them. Store failures do not come back as text from the calls: they
 * collect in a Reporter, which is looked at after the Database is closed. Output is made only when
 * no failure was reported.
 */
#include "query/run_query.h"

#include <memory>
#include <optional>

#include "config/environment.h"
#include "config/settings.h"
#include "config/text.h"
#include "platform/input/cp437.h"
#include "query/command_line.h"
#include "query/import.h"
#include "query/output_format.h"
#include "query/query_steps.h"
#include "session/item_list.h"
#include "store/chains.h"
#include "store/database.h"
#include "store/read_only.h"
#include "store/record_scan.h"
#include "store/reporting.h"

namespace query {
namespace {

// Read only if it exists; otherwise the defaults of Settings hold.
constexpr const char* kSettingsFile = "C:\\QUILLDEX\\QUILLDEX.INI";
// Above this many records found they are read with the files' block scan instead of a seek
// each.
constexpr int kBlockReadFrom = 256;

// The store's failures, kept for the one line on standard error.
struct Reporter : store::FailureReporter, store::OpenFailureDialog {
  void FileError(int operation, dos::Error error) override {
    // The first failure is the one kept, so a later one that follows from it does not hide the
    // cause.
    if (!failed) {
      message = "cannot read or write the Database (operation ";
      message += std::to_string(operation);
      message += ", DOS error ";
      message += std::to_string(error);
      message += ")";
    }
    failed = true;
  }
  void Corruption() override {
    if (!failed) message = "the Database is damaged";
    failed = true;
  }
  // There is nobody to ask in a shell command, so a failed open is cancelled at once.
  store::OpenFailureAnswer AskOpenFailure() override { return store::OpenFailureAnswer::kCancel; }
  bool failed = false;
  std::string message;
};

// Leaves the output empty, so a failed command writes nothing to standard output.
QueryRun Failure(std::string message) {
  return {kFailed, "", "qdquery: " + message};
}

// DOS takes these names for devices in any directory, so no Database file can bear them. The
// comparison is exact: name must be in upper case, without path or extension.
bool IsDeviceName(std::string_view name) {
  for (std::string_view device :
       {"CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3"}) {
    if (name == device) return true;
  }
  return false;
}

// DBASNAME as the launcher takes it: a host or DOS path, "QUILLDEX" after a final "\", made a
// full path, its extension dropped.
std::optional<std::string> DatabaseName(dos::Machine& dos, const std::string& argument,
                                        std::string& problem) {
  std::string name = dos.DosArgument(argument);
  if (name.empty()) {
    problem = "no Database named";
    return std::nullopt;
  }
  if (name.back() == '\\') name += "QUILLDEX";
  name = config::FullPath(dos, name);
  // The directory test comes before the extension is dropped, so that a directory named DATA.OLD
  // is looked up by its whole name.
  const dos::Result<std::vector<dos::DirEntry>> entry = dos.List(name);
  if (entry.ok() && entry.value.size() == 1 && entry.value[0].is_directory) {
    problem = name + " is a directory, not a Database";
    return std::nullopt;
  }
  // The dot is looked for after the last separator, so dots in directory names do not count:
  // C:\A.B\NOTES.DAT has cut at 6 and dot at 12, which leaves C:\A.B\NOTES and the base NOTES.
  const size_t cut = name.find_last_of("\\:");
  const size_t dot = name.find('.', cut == std::string::npos ? 0 : cut);
  if (dot != std::string::npos) name.resize(dot);
  const std::string base = name.substr(cut == std::string::npos ? 0 : cut + 1);
  if (!config::ValidDatabaseName(name) || base.size() > 8 || IsDeviceName(base)) {
    problem = name + " is not a Database name (at most eight DOS name characters)";
    return std::nullopt;
  }
  return name;
}

// Which halves of the records the fields written need.
struct Halves {
  bool index = false, data = false;
};

// Date and Key are in the index half and the record number is the slot itself; all other fields
// need the data half. The text format's default fields therefore need both, and the record number
// alone needs neither.
Halves HalvesFor(const std::vector<Field>& fields) {
  Halves need;
  for (Field field : fields) {
    if (field == Field::kDate || field == Field::kKey) {
      need.index = true;
    } else if (field != Field::kRecord) {
      need.data = true;
    }
  }
  return need;
}

// The records found, in list order, with the halves the output needs.
std::vector<FoundRecord> ReadFound(store::Database& db, const session::ItemList& list,
                                   Halves need) {
  // List positions count from 1 and the vector from 0. The slots are filled in first, so found has
  // the list's order and length whichever way the records are read below.
  std::vector<FoundRecord> found(static_cast<size_t>(list.count));
  for (int position = 1; position <= list.count; ++position) {
    found[static_cast<size_t>(position - 1)].slot = list.Entry(position);
  }
  if (!need.index && !need.data) return found;
  if (list.count < kBlockReadFrom) {
    for (FoundRecord& r : found) {
      // After a failed read the rest stay blank; RunQdQuery drops them all once the reporter has a
      // failure.
      if (need.index && !store::ReadIndexEntry(db, r.slot, r.record.index)) break;
      if (need.data && !store::ReadDataRecord(db, r.slot, r.record.data)) break;
    }
    return found;
  }
  // Many: the files in the scan's blocks, each record put where the list has it.
  std::vector<int> place(static_cast<size_t>(db.slot_count), -1);
  // Turns the list round, from slot to position, with -1 for slots not in it. Slots 7 and 3 give
  // place[7] = 0 and place[3] = 1, so the scan, which meets slots in file order, can put each
  // record where the list wants it.
  for (size_t i = 0; i < found.size(); ++i)
    place[static_cast<size_t>(found[i].slot)] = static_cast<int>(i);
  if (need.index) {
    for (store::RecordScan scan(db, store::ScanParts::kIndex); scan.Next();) {
      const int at = place[static_cast<size_t>(scan.slot())];
      if (at >= 0) found[static_cast<size_t>(at)].record.index = scan.index();
    }
  }
  if (need.data) {
    for (store::RecordScan scan(db, store::ScanParts::kData); scan.Next();) {
      const int at = place[static_cast<size_t>(scan.slot())];
      if (at >= 0) found[static_cast<size_t>(at)].record.data = scan.data();
    }
  }
  // A slot listed twice took its record at its last place only.
  for (FoundRecord& r : found) {
    const int at = place[static_cast<size_t>(r.slot)];
    // With slots 4, 9, 4 place[4] is 2, so found[0] copies its record from found[2]. Comparing
    // addresses leaves out the entry that is itself the last place.
    if (&found[static_cast<size_t>(at)] != &r) r.record = found[static_cast<size_t>(at)].record;
  }
  return found;
}

// "a, b,c" -> {"a", "b", "c"}.
std::vector<std::string> SplitList(const std::string& list) {
  // Starts with one empty name, so an empty part stays in the result as an empty name. Blanks are
  // dropped wherever they stand, inside a name too.
  std::vector<std::string> names(1);
  for (char c : list) {
    if (c == ',') {
      names.emplace_back();
    } else if (c != ' ') {
      names.back() += c;
    }
  }
  return names;
}

// The query steps in the order they were given.
std::optional<std::string> ReadSteps(const Options& o, config::DateOrder order,
                                     std::vector<Step>& steps) {
  // Here n is the place among the values of that same option, not among all options: in --key A
  // --all --key B the second key has n = 1.
  for (const auto& [name, n] : o.order) {
    const auto cp437 = [](const std::string& utf8) {
      // A text the PC character set cannot hold becomes the single character 1. An empty text
      // instead would make KeyStep and TopicStep complain that no letters were given.
      return input::ExactUtf8ToCp437(utf8).value_or(std::string(1, '\x01'));
    };
    StepOrError made;
    if (name == "--key") {
      made = KeyStep(cp437(o.key[n]));
    } else if (name == "--topic") {
      made = TopicStep(cp437(o.topic[n]));
    } else if (name == "--date") {
      made = DateStep(o.date[n], order);
    } else if (name == "--range") {
      made = RangeStep(o.range[n]);
    } else if (name == "--records") {
      made = RecordsStep(o.records[n]);
    } else if (name == "--all") {
      made = {StepOf(StepKind::kAll), ""};
    } else if (name == "--search") {
      // The one search runs where the first --search stood: --search a --key K --search b looks
      // for a and b together, then narrows by K.
      if (n > 0) continue;  // every word of every --search is one search's
      std::vector<std::string> words;
      for (const std::string& w : o.search) words.push_back(cp437(w));
      made = SearchStep(words);
    } else {
      // Options that are not steps are passed over.
      continue;
    }
    if (!made.step) return made.error;
    steps.push_back(*made.step);
  }
  // Without any step the command lists the whole Database.
  if (steps.empty()) steps.push_back(StepOf(StepKind::kAll));
  return std::nullopt;
}

// The import file is read completely before the Database is opened, so an unreadable file never
// gets as far as the Database.
QueryRun RunImport(dos::Machine& dos, const std::string& dbas_name, const Options& o) {
  std::string text;
  {
    // The file is read whole as bytes: CSV fields may hold line breaks.
    dos::File in;
    const std::string path = dos.DosArgument(o.import_file);
    if (in.Open(dos, path, 1, dos::File::Mode::Read) != dos::kOk) {
      return Failure("cannot read " + o.import_file);
    }
    const dos::Result<uint64_t> size = in.SizeInBytes();
    if (!size.ok()) return Failure("cannot read " + o.import_file);
    text.resize(size.value);
    // An empty file skips the read and gives ImportRecords an empty text.
    if (size.value > 0 &&
        in.Read({reinterpret_cast<uint8_t*>(text.data()), text.size()}) != dos::kOk) {
      return Failure("cannot read " + o.import_file);
    }
  }
  // The file's ending or --format jsonl chooses JSON Lines; everything else is read as CSV,
  // whatever other format was named.
  const ImportFormat format =
      o.import_file.ends_with(".jsonl") || o.import_file.ends_with(".JSONL") || o.format == "jsonl"
          ? ImportFormat::kJsonl
          : ImportFormat::kCsv;
  Reporter reporter;
  store::Database db;
  db.dos = &dos;
  db.reporter = &reporter;
  store::SetDatabasePath(db, dbas_name);
  if (!store::ReopenDatabase(db)) {
    return Failure(reporter.failed ? reporter.message : "cannot open " + dbas_name);
  }
  // The open itself can succeed while another program has the Database, so this is asked
  // separately, and the Database is closed again before the error goes back.
  if (db.in_use_found) {
    store::CloseDatabase(db);
    return Failure(dbas_name + " is in use by another program");
  }
  const ImportResult result = ImportRecords(db, text, format, o.truncate);
  // Closed before any result is judged, so that each error below leaves with the Database closed,
  // and a failure while closing is in the reporter too.
  const bool closed = store::CloseDatabase(db);
  // The store's own report comes first: it names the operation that failed.
  if (reporter.failed) return Failure(reporter.message);
  if (!result.ok) return Failure(o.import_file + ": " + result.error);
  if (!closed) return Failure("cannot close " + dbas_name);
  QueryRun run{kFound, "", ""};
  run.out = std::to_string(result.added) + " records imported\n";
  return run;
}

}  // namespace

QueryRun RunQdQuery(dos::Machine& dos, const std::vector<std::string>& args) {
  const CommandLine cl = ReadCommandLine(args);
  switch (cl.outcome) {
    case CommandLine::Outcome::kHelp:
      return {kFound, cl.text, ""};
    case CommandLine::Outcome::kVersion:
      return {kFound, cl.text + "\n", ""};
    case CommandLine::Outcome::kError:
      return Failure(cl.text);
    case CommandLine::Outcome::kRun:
      break;
  }
  const Options& o = cl.options;

  std::string problem;
  const std::optional<std::string> dbas_name = DatabaseName(dos, o.database, problem);
  if (!dbas_name) return Failure(problem);

  config::Settings settings;
  if (config::FileExists(dos, kSettingsFile))
    config::ReadSettingsFileNamed(dos, kSettingsFile, settings);
  // Comes after the settings file is read, so --us wins over the date order set there.
  if (o.us) settings.DateStyle = config::DateOrder::US;

  // The options from here to the field names are checked for an import as well, though it uses few
  // of them.
  const std::optional<SearchIn> in = SearchInNamed(o.in);
  if (!in) return Failure("--in is one of key, topic, both, supp, notes, entire");
  const std::optional<Format> format = FormatNamed(o.format);
  if (!format) return Failure("--format is one of text, tsv, csv, json, jsonl");
  if (o.raw && (*format == Format::kJson || *format == Format::kJsonl)) {
    return Failure("--raw bytes cannot be written as JSON, which is UTF-8");
  }
  OutputOptions output{*format, {}, o.raw};
  if (!o.fields.empty()) {
    for (const std::string& name : SplitList(o.fields)) {
      const std::optional<Field> field = FieldNamed(name);
      if (!field) return Failure("--fields: no field is named \"" + name + "\"");
      output.fields.push_back(*field);
    }
  }

  // An import leaves before ReadSteps, so query steps given along with it are not looked at.
  if (!o.import_file.empty()) return RunImport(dos, *dbas_name, o);

  std::vector<Step> steps;
  if (std::optional<std::string> error = ReadSteps(o, settings.DateStyle, steps)) {
    return Failure(*error);
  }
  // The Database keeps plain pointers to the reporter and to dos. Declared before db, the reporter
  // is destroyed after it.
  Reporter reporter;
  store::Database db;
  db.dos = &dos;
  db.reporter = &reporter;
  store::SetDatabasePath(db, *dbas_name);
  if (!store::OpenReadOnly(db, &problem)) return Failure(problem);
  auto list = std::make_unique<session::ItemList>();
  SearchOptions search{*in, o.unmatched, settings.Exclude};
  // The return value is not used; a file failure shows in reporter.failed.
  RunSteps(db, *list, steps, search, dos.Now());
  std::vector<FoundRecord> found;
  if (!reporter.failed) {
    found = ReadFound(db, *list,
                      HalvesFor(output.fields.empty() ? DefaultFields(*format) : output.fields));
  }
  // Comes before the failure test, so the Database is closed on both ways out.
  store::CloseReadOnly(db);
  if (reporter.failed) return Failure(reporter.message);
  QueryRun run{found.empty() ? kNothingFound : kFound, "", ""};
  // Finding nothing still gives an empty array in JSON, so the output stays a valid document. The
  // other formats then write nothing, not even the CSV or TSV header, and the exit code tells.
  if (!found.empty() || *format == Format::kJson) run.out = FormatRecords(found, output);
  return run;
}

}  // namespace query
