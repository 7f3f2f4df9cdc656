/*
 * Ties the Field values to their names and to the places in a store::Record where their texts
 * live. One table serves both directions of the naming, while reading, writing and capacity each
 * have a switch over the text fields. A new field therefore needs an entry in the table and, if it
 * is a text, a case in each switch. The date and the joins have functions of their own, as they
 * are stored as numbers.
 */
#include "query/fields.h"

#include <cstdio>

#include "store/values.h"

namespace query {
namespace {

struct FieldInfo {
  Field field;
  std::string_view name;
};

// The names are compared byte for byte, so "Key" is not "key". The array's size is fixed at 14: an
// entry left out would leave a blank one at the end, which an empty name would match.
constexpr std::array<FieldInfo, 14> kNames = {{{Field::kRecord, "record"},
                                               {Field::kDate, "date"},
                                               {Field::kKey, "key"},
                                               {Field::kTopic, "topic"},
                                               {Field::kSupp1, "supp1"},
                                               {Field::kSupp2, "supp2"},
                                               {Field::kSupp3, "supp3"},
                                               {Field::kNote1, "note1"},
                                               {Field::kNote2, "note2"},
                                               {Field::kNote3, "note3"},
                                               {Field::kNote4, "note4"},
                                               {Field::kProgram, "program"},
                                               {Field::kParameters, "parameters"},
                                               {Field::kJoins, "joins"}}};

// N is deduced from the member passed in, so texts of different sizes can share one call in
// SetStoredText.
template <size_t N>
void Put(store::Text<N>& text, std::string_view cp437) {
  text.Set(cp437);
}

}  // namespace

std::string_view FieldName(Field field) {
  for (const FieldInfo& info : kNames) {
    if (info.field == field) return info.name;
  }
  return "";
}

std::optional<Field> FieldNamed(std::string_view name) {
  for (const FieldInfo& info : kNames) {
    if (info.name == name) return info.field;
  }
  return std::nullopt;
}

// Defined by exclusion: a value added to Field counts as a text unless it is named here.
bool IsText(Field field) {
  return field != Field::kRecord && field != Field::kDate && field != Field::kJoins;
}

// The Key lies in the record's index part, the other texts in its data part. Fields that are not
// texts give an empty view, which looks the same as a text left empty; IsText tells them apart.
std::string_view StoredView(const store::Record& r, Field field) {
  switch (field) {
    case Field::kKey:
      return r.index.key.View();
    case Field::kTopic:
      return r.data.topic.View();
    case Field::kSupp1:
      return r.data.supp1.View();
    case Field::kSupp2:
      return r.data.supp2.View();
    case Field::kSupp3:
      return r.data.supp3.View();
    case Field::kNote1:
      return r.data.note_line1.View();
    case Field::kNote2:
      return r.data.note_line2.View();
    case Field::kNote3:
      return r.data.note_line3.View();
    case Field::kNote4:
      return r.data.note_line4.View();
    case Field::kProgram:
      return r.data.program.View();
    case Field::kParameters:
      return r.data.parameters.View();
    default:
      return "";
  }
}

std::string StoredText(const store::Record& r, Field field) {
  return std::string(StoredView(r, field));
}

// A field that is not a text is ignored without a sign to the caller.
void SetStoredText(store::Record& r, Field field, std::string_view cp437) {
  switch (field) {
    case Field::kKey:
      return Put(r.index.key, cp437);
    case Field::kTopic:
      return Put(r.data.topic, cp437);
    case Field::kSupp1:
      return Put(r.data.supp1, cp437);
    case Field::kSupp2:
      return Put(r.data.supp2, cp437);
    case Field::kSupp3:
      return Put(r.data.supp3, cp437);
    case Field::kNote1:
      return Put(r.data.note_line1, cp437);
    case Field::kNote2:
      return Put(r.data.note_line2, cp437);
    case Field::kNote3:
      return Put(r.data.note_line3, cp437);
    case Field::kNote4:
      return Put(r.data.note_line4, cp437);
    case Field::kProgram:
      return Put(r.data.program, cp437);
    case Field::kParameters:
      return Put(r.data.parameters, cp437);
    default:
      return;
  }
}

// The import measures and cuts converted texts by these numbers before storing them, so they must
// agree with the sizes of the record's texts. Fields that are not texts have 0.
size_t Capacity(Field field) {
  switch (field) {
    case Field::kKey:
      return 48;
    case Field::kTopic:
    case Field::kSupp1:
    case Field::kSupp2:
    case Field::kSupp3:
      return 20;
    case Field::kNote1:
    case Field::kNote2:
    case Field::kNote3:
    case Field::kNote4:
      return 62;
    case Field::kProgram:
      return 40;
    case Field::kParameters:
      return 50;
    default:
      return 0;
  }
}

std::optional<std::string> IsoDate(const store::IndexEntry& index) {
  if (index.day == 0 && index.month == 0 && index.year == 0) return std::nullopt;
  char text[16];
  // The sign is written apart from the number so that the year keeps four digits: -44 becomes
  // "-0044", where %04d alone would count the sign in its width and give "-044".
  if (index.year < 0) {
    std::snprintf(text, sizeof text, "-%04d-%02u-%02u", -index.year, index.month, index.day);
  } else {
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", index.year, index.month, index.day);
  }
  return std::string(text);
}

// Slots count from 0 and record numbers from 1; entries outside the range of slots are left out.
// Joins of 4, -1 and 0 give the records 5 and 1.
std::vector<int> JoinedRecords(const store::DataRecord& data) {
  std::vector<int> records;
  for (int16_t slot : data.joins) {
    if (slot >= 0 && slot < store::kMaxSlots) records.push_back(slot + 1);
  }
  return records;
}

}  // namespace query
