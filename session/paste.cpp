/*
 * Builds a new record from a copy of the target, replacing one by one the fields whose mark is not
 * 0; nothing is written to the Database here.
 */
#include "session/paste.h"

#include "store/day_of_year.h"

namespace session {
namespace {

// A ticked field that is empty in the source empties the target too.
template <std::size_t N>
void Take(store::Text<N>& target, const store::Text<N>& source, uint8_t ticked) {
  if (ticked != 0) target.Set(source.Get());
}

}  // namespace

store::Record ApplyPaste(const store::Record& target, const store::IndexEntry& pi,
                         const store::DataRecord& pd, const PasteChecks& c) {
  store::Record r = target;
  Take(r.data.topic, pd.topic, c[paste::kTopic]);
  Take(r.index.key, pi.key, c[paste::kKey]);
  Take(r.data.note_line1, pd.note_line1, c[paste::kNoteLine1]);
  Take(r.data.note_line2, pd.note_line2, c[paste::kNoteLine2]);
  Take(r.data.note_line3, pd.note_line3, c[paste::kNoteLine3]);
  Take(r.data.note_line4, pd.note_line4, c[paste::kNoteLine4]);
  Take(r.data.program, pd.program, c[paste::kProgram]);
  Take(r.data.parameters, pd.parameters, c[paste::kParameters]);
  Take(r.data.supp1, pd.supp1, c[paste::kSupp1]);
  Take(r.data.supp2, pd.supp2, c[paste::kSupp2]);
  Take(r.data.supp3, pd.supp3, c[paste::kSupp3]);
  // Both parts are taken or neither, since a pasted day beside the target's month could form a
  // date that does not exist, such as 31 beside month 4.
  if (c[paste::kDayAndMonth] != 0 && store::ChainOfDate(pi.month, pi.day) >= 0) {
    r.index.day = pi.day;
    r.index.month = pi.month;
  }
  if (c[paste::kYear] != 0) r.index.year = pi.year;
  return r;
}

}  // namespace session
