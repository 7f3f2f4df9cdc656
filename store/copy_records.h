// Copying records of the open Database into another Database, new or existing, written
// directly through its three files without opening it as the current Database.
//
// The copied records go after the target's last slot (its free slots are never reused), each
// at the tail of its date chain, with AddOrder from the target's AddCounter and its Joins
// renumbered to the slots the joined records receive there; a Join to a record that is not
// copied is dropped, so the target's Joins stay mutual, also when the copy is stopped part way.
//
// For the length of the copy the target is claimed on disk (InUse 32766, and the lock that
// goes with a claim) so that no other program opens it meanwhile; the final LookupFile record
// releases it. A copy that fails part way leaves the target as it was: an existing target's two
// files are cut back to their old length and the record whose Next was changed is put back; a
// new target is removed.
//
// The source records are read one by one (the list gives them in any order) into memory; the
// target is then written in large blocks.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "store/database.h"

namespace store {

enum class CopyFailure {
  kNone,
  kSomeFilesMissing,  // only one or two of the target's three files exist
  kLookupCorrupted,   // the target LookupFile does not hold one readable, sound record
  kInUse,             // the target is open (InUse not 32767, or another program holds it)
  kDataCorrupted,     // the target IndexFile and DataFile disagree
  kTooLarge,          // the target would hold more than 32,000 records
  kFileProblem,       // any other failure to name, create, open, read or write a target file
  kSourceFailed,      // reading the open Database failed; the store has reported it
};

// The message box text of a failure ("" for kNone and kSourceFailed, which show none).
std::string_view CopyFailureMessage(CopyFailure failure);

struct CopyResult {
  CopyFailure failure = CopyFailure::kNone;
  bool created = false;  // the target was made anew
  int start_slot = 0;    // the target's first copied slot (its old record count)
  int copied = 0;        // records now in the target
  int passed_over = 0;   // listed slots naming no live record, and records listed twice
  bool stopped = false;  // the stop check ended it before the last record
  bool ok() const { return failure == CopyFailure::kNone; }
};

struct CopyHooks {
  std::function<bool()> stop;                // asked after each record but the last
  std::function<void(int copied)> progress;  // at every 100th record read
};

// True when target (a path and name without extension) can name a Database: at most 44
// characters, no wildcard, a name of 1 to 8 DOS name characters that is no device.
bool ValidCopyTarget(std::string_view target);

// Copies the records of slots, in that order, into the Database target. A slot listed again
// is copied once; one that names no live record is passed over.
CopyResult CopyRecords(Database& source, std::string_view target, std::span<const int16_t> slots,
                       const CopyHooks& hooks = {});

}  // namespace store
