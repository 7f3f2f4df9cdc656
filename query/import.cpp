/*
 * Adds the records of a CSV or JSON Lines text to a Database. Either reader turns the text into
 * Rows of fields and values that remember their place, then Apply checks and converts each value
 * into a blank record. Only when the whole text has become records, and there is room for them
 * all, does the writing start, so a mistake in the input or a lack of room leaves the Database as
 * it was. Errors travel up as texts, with an empty optional for success.
 */
#include "query/import.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "platform/input/cp437.h"
#include "query/csv_reader.h"
#include "query/fields.h"
#include "retrieval/retrieval.h"
#include "session/item_list.h"
#include "store/chains.h"
#include "store/journal.h"
#include "store/values.h"

namespace query {
namespace {

// A value as read, still in UTF-8, with its place for messages. Only JSON sets null; an empty CSV
// field is an empty text.
struct Value {
  std::string text;
  bool null = false;
  int line = 0, column = 0;
};

struct Row {
  std::vector<std::pair<Field, Value>> values;
};

std::string At(int line, int column, std::string_view reason) {
  std::string text = "line ";
  text += std::to_string(line);
  text += ", column ";
  text += std::to_string(column);
  text += ": ";
  text += reason;
  return text;
}

// False for an empty text as well, and signs and spaces are refused, so what passes can go to
// std::stoi.
bool Digits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return !text.empty();
}

// One imported value into the record; an error text when it cannot go in.
std::optional<std::string> Apply(store::Record& record, Field field, const Value& v,
                                 bool truncate) {
  // Record numbers and joins may stand in the input but are dropped without a look at their
  // values.
  if (field == Field::kRecord || field == Field::kJoins) return std::nullopt;
  if (field == Field::kDate) {
    if (v.null || v.text.empty()) return std::nullopt;
    if (!ParseIsoDate(v.text, record.index)) {
      return At(v.line, v.column, "a date is YYYY-MM-DD, a day the month has");
    }
    return std::nullopt;
  }
  if (v.null) return std::nullopt;
  // Converted before it is measured, because the capacity counts characters of the PC set: an "é"
  // is two bytes in UTF-8 and one afterwards. Cutting the converted text also cannot split a
  // character.
  const std::optional<std::string> pc = input::ExactUtf8ToCp437(v.text);
  if (!pc.has_value()) {
    return At(v.line, v.column, "not UTF-8, or a character the PC character set lacks");
  }
  for (char c : *pc) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) {
      return At(v.line, v.column, "a line break or another control character in a text");
    }
  }
  if (pc->size() > Capacity(field) && !truncate) {
    std::string reason = "longer than the ";
    reason += std::to_string(Capacity(field));
    reason += " characters of ";
    reason += FieldName(field);
    return At(v.line, v.column, reason);
  }
  // The cut only takes effect with truncate; without it a longer text has already been refused.
  SetStoredText(record, field, std::string_view(*pc).substr(0, Capacity(field)));
  return std::nullopt;
}

std::optional<std::string> CsvRows(std::string_view text, std::vector<Row>& rows) {
  CsvDocument doc = ReadCsv(text);
  if (!doc.error.empty()) return At(doc.error_line, doc.error_column, doc.error);
  if (doc.rows.empty()) return At(1, 1, "no header line of field names");
  std::vector<Field> header;
  for (const CsvField& name : doc.rows[0]) {
    const std::optional<Field> field = FieldNamed(name.value);
    if (!field) {
      std::string reason = "unknown field name \"";
      reason += name.value;
      reason += "\"";
      return At(name.line, name.column, reason);
    }
    header.push_back(*field);
  }
  for (size_t r = 1; r < doc.rows.size(); ++r) {
    const CsvRow& fields = doc.rows[r];
    // ReadCsv gives each row at least one field, so fields[0] exists even when the counts differ.
    if (fields.size() != header.size()) {
      return At(fields[0].line, fields[0].column, "not as many fields as the header names");
    }
    Row row;
    for (size_t i = 0; i < fields.size(); ++i) {
      row.values.push_back({header[i], {fields[i].value, false, fields[i].line, fields[i].column}});
    }
    rows.push_back(std::move(row));
  }
  return std::nullopt;
}

std::optional<std::string> JsonlRows(std::string_view text, std::vector<Row>& rows) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int line = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view one = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Counted before blank lines are skipped, so that messages give the line's number in the file.
    ++line;
    if (one.ends_with('\r')) one.remove_suffix(1);
    if (one.find_first_not_of(" \t") == std::string_view::npos) continue;
    nlohmann::json object;
    try {
      object = nlohmann::json::parse(one);
    } catch (const nlohmann::json::parse_error& e) {
      return At(line, static_cast<int>(e.byte), "not a JSON object");
    } catch (const nlohmann::json::exception&) {
      // A number beyond every number type (1e999) is well formed JSON to the parser, which
      // then throws out_of_range rather than a parse error.
      return At(line, 1, "a number out of range");
    }
    if (!object.is_object()) return At(line, 1, "not a JSON object");
    Row row;
    for (const auto& [name, value] : object.items()) {
      // The parsed object keeps no positions, so the column is found by searching the line for the
      // quoted name. A name written with escapes is not found that way and is reported at column
      // 1.
      const size_t at = one.find("\"" + name + "\"");
      const int column = at == std::string_view::npos ? 1 : static_cast<int>(at) + 1;
      const std::optional<Field> field = FieldNamed(name);
      if (!field) {
        std::string reason = "unknown field name \"";
        reason += name;
        reason += "\"";
        return At(line, column, reason);
      }
      Value v{"", value.is_null(), line, column};
      if (value.is_string()) {
        // Numbers, lists and other types pass only for the record number and the joins, which
        // Apply drops; their text stays empty.
        v.text = value.get<std::string>();
      } else if (!value.is_null() && *field != Field::kRecord && *field != Field::kJoins) {
        return At(line, column, "a text field's value is a string or null");
      }
      row.values.push_back({*field, std::move(v)});
    }
    rows.push_back(std::move(row));
  }
  return std::nullopt;
}

}  // namespace

// Takes exactly four, two and two digits with an optional minus in front: "-0044-03-15" is the
// year -44. The index is written only after all the checks, so a refused text leaves it unchanged.
bool ParseIsoDate(std::string_view text, store::IndexEntry& index) {
  bool negative = false;
  if (text.starts_with('-')) {
    negative = true;
    text.remove_prefix(1);
  }
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !Digits(text.substr(0, 4)) ||
      !Digits(text.substr(5, 2)) || !Digits(text.substr(8, 2))) {
    return false;
  }
  const int year = std::stoi(std::string(text.substr(0, 4)));
  const int month = std::stoi(std::string(text.substr(5, 2)));
  const int day = std::stoi(std::string(text.substr(8, 2)));
  // Day and month are both given or both left empty, as the record editor stores them.
  if ((day == 0) != (month == 0) || month > 12) return false;
  // Zero for both day and month skips this check: "1990-00-00" is a year alone, and "0000-00-00"
  // leaves the record undated.
  if (day != 0 && !retrieval::ValidDayAndMonth(day, month)) return false;
  index.day = static_cast<uint8_t>(day);
  index.month = static_cast<uint8_t>(month);
  index.year = static_cast<int16_t>(negative ? -year : year);
  return true;
}

ImportResult ImportRecords(store::Database& db, std::string_view text, ImportFormat format,
                           bool truncate) {
  ImportResult result;
  std::vector<Row> rows;
  const std::optional<std::string> unreadable =
      format == ImportFormat::kCsv ? CsvRows(text, rows) : JsonlRows(text, rows);
  if (unreadable) {
    result.error = *unreadable;
    return result;
  }
  std::vector<store::Record> records;
  records.reserve(rows.size());
  for (const Row& row : rows) {
    store::Record record = store::BlankRecord();
    for (const auto& [field, value] : row.values) {
      if (std::optional<std::string> error = Apply(record, field, value, truncate)) {
        result.error = *error;
        return result;
      }
    }
    records.push_back(record);
  }
  // Room: the free slots and what the files can still grow by.
  const int free_slots = db.lookup.free_count == store::kNone ? 0 : db.lookup.free_count;
  // With 3 free slots and slot_count 10 below kMaxSlots there is room for 13 records.
  const int room = free_slots + (store::kMaxSlots - db.slot_count);
  if (static_cast<int>(records.size()) > room) {
    // Records and rows run in step, so the row at index room is the first that does not fit. A
    // JSON object without members makes a row without values, hence the test before front().
    const Row& first_left_out = rows[static_cast<size_t>(room)];
    const int line = first_left_out.values.empty() ? 0 : first_left_out.values.front().second.line;
    result.error = At(line, 1, "the Database is full: it holds at most 32,000 records");
    return result;
  }
  auto list = std::make_unique<session::ItemList>();
  // Committed in groups: a crash keeps whole groups of imported records.
  store::AtomicGroup group(db);
  for (store::Record& record : records) {
    // Step is called only for a record that was really added. A failure here can come after
    // earlier groups were committed, so unlike the errors above it may leave part of the import in
    // the Database.
    if (!store::AddRecord(db, record, *list) || !group.Step()) {
      result.error = "the Database could not be written";
      return result;
    }
    ++result.added;
  }
  if (!group.Commit()) {
    result.error = "the Database could not be written";
    return result;
  }
  // Set only once the last group is committed; added has been counting since before that and does
  // not show success by itself.
  result.ok = true;
  return result;
}

}  // namespace query
