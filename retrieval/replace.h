// Search and replace: finds a text in the eleven text fields of records, across every slot or
// across the ItemList, and replaces it record by record, asking before each change if wanted.
// The engine talks to the screen through ReplaceDisplay only, so that it runs without one.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "session/carried_state.h"
#include "session/session.h"
#include "store/database.h"

namespace retrieval {

inline constexpr int kReplaceTextWidth = 62;
inline constexpr int kReplaceFields = 11;

// The five option marks, in the order the session carries them.
struct ReplaceOptions {
  bool whole_database = true;  // off: the records on the ItemList, in list order
  bool find_only = false;
  bool case_sensitive = false;
  bool ask = true;
};
ReplaceOptions OptionsFromMarks(const std::array<uint8_t, session::kReplaceMarks>& marks);
std::array<uint8_t, session::kReplaceMarks> MarksFromOptions(const ReplaceOptions& options);

// The searched fields, in search order: Topic, Key, NoteLine1..4, Supp1..3, Program,
// Parameters. Width is the field's capacity.
int ReplaceFieldWidth(int field);
std::string ReplaceFieldText(const store::Record& record, int field);
void SetReplaceField(store::Record& record, int field, std::string_view text);

enum class ReplaceAnswer { kUpdate, kSkip, kCancel };

// One match put to the user: the record as changed so far, the field (0-based, in search
// order), where the match starts and how long it is.
struct ReplaceMatch {
  const store::Record& record;
  int slot = 0;
  int field = 0;
  int position = 0;
  int length = 0;
  int updated = 0;  // records stored so far
};

class ReplaceDisplay {
 public:
  virtual ~ReplaceDisplay() = default;
  // Asked before every search; true stops the run.
  virtual bool Interrupted() = 0;
  virtual ReplaceAnswer Ask(const ReplaceMatch& match) = 0;
  // Records done so far, rounded down to a hundred.
  virtual void ShowDone(int done) = 0;
  virtual void ShowUpdated(int updated) = 0;
};

struct ReplaceResult {
  int done = 0;
  int updated = 0;
  bool aborted = false;  // a key, a click, "CANCEL" or a file failure
};

// The whole run. Every changed record is stored through store::ModifyRecord; an abort keeps
// what was stored and drops the changes of the record being worked on. The ItemList is not
// changed.
ReplaceResult RunReplacement(session::Session& s, const ReplaceOptions& options,
                             std::string_view replace, std::string_view with,
                             ReplaceDisplay& display);

}  // namespace retrieval
