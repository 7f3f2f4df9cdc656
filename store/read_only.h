// Opening a Database to read it only, as programs that answer questions about it do: nothing
// is claimed, created or written, so a Database another program has open can be read too (it
// then shows what that program has stored so far).
#pragma once

#include <string>

#include "store/database.h"

namespace store {

// Opens the IndexFile and DataFile for reading and reads the LookupFile into db.lookup.
// False, with what is wrong in *problem, when an operation a crash cut short has left its
// journal (a reader refuses rather than rolls back: it writes nothing), a file is missing or
// unreadable, the LookupFile is not one record, or the two files do not hold the same number
// of records (at most 32,000). Close with CloseReadOnly.
bool OpenReadOnly(Database& db, std::string* problem);
void CloseReadOnly(Database& db);

}  // namespace store
