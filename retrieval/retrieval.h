// The retrieval routines that fill the ItemList from the open Database: the key scan, the
// record-range fetch, the exact-date walk, and Autoget (today's records at start-up).
//
// Each routine replaces the ItemList as a whole and gives found: true exactly when it put at
// least one record on the list. Before a run the count and current position are saved; when
// nothing matched they come back unchanged (the record-range fetch excepted, which empties the
// list once its range has been accepted). File failures go to the Database's reporter with
// the store's operation numbers; after one the routine stops and gives false.
#pragma once

#include <string_view>

#include "platform/dos/dos.h"
#include "session/item_list.h"
#include "store/database.h"

namespace retrieval {

// Every entry whose status is not 'D' and whose Key starts with key_text (compared upper-cased;
// key_text is already upper case), or every such entry for the text "*.*", by a scan of the
// IndexFile (store/record_scan.h).
bool KeyScan(store::Database& db, session::ItemList& list, std::string_view key_text);

// RecordNumbers first to last (texts as typed; leading blanks dropped, cut at the first blank;
// each accepted by the settings number rule and 1..the number of IndexEntries, else nothing
// happens). A reversed range is swapped. Deleted records are left out.
bool RecordRangeFetch(store::Database& db, session::ItemList& list, std::string_view first,
                      std::string_view last);

// The days a month can have (29 for February, with no year to check against); 0 for a
// month outside 1..12.
int LastDayOfMonth(int month);
// A day and month that name a date chain of their own: a calendar day, or (0, 0) for the
// undated records. 31/02 or 00/05 would otherwise fall on a neighbour's chain.
bool ValidDayAndMonth(int day, int month);

enum class YearRule {
  kGet,      // the asked year, or no year when the asked year is this year
  kAutoget,  // the asked year or no year
};

// The live records on the date chain of (day, month) whose year passes the rule. With the Get
// rule, asking for today's day and month in this year (or year 0) also walks the undated chain.
bool ExactDateWalk(store::Database& db, session::ItemList& list, int day, int month, int year,
                   YearRule rule, const dos::DateTime& today);

// The data side of Autoget: today's records by the Autoget year rule; when there are none the
// previous ItemList comes back, and only when that is empty too, every live record ("*.*").
// True when the ItemList holds anything afterwards.
bool AutogetList(store::Database& db, session::ItemList& list, const dos::DateTime& today);

}  // namespace retrieval
