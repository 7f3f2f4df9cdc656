// Pick lists: the sorted distinct words of a Database's Keys, Topics, both, or entire records,
// in a file of 17-byte records beside the Database (DBasName with ".PLK", ".PLT", ".PLB" or
// ".PLG"), for the Search panel's chooser to pick keywords from.
//
// A record of the file: the word's length (1 to 16), then 16 bytes holding its characters and
// zeros after them. Words are in ascending byte order, a shorter word before every longer one
// that begins with it, none twice. A reader takes at most 16 characters whatever the length byte
// says, and a partial record at the end of the file is no word.
//
// The words are gathered in memory (a hash set) and sorted once at the end, so any number of
// words met in any order is written whole. Nothing is left beside the Database after a compile
// but the PickList itself (a ".$PL" work file an older program may have left is erased).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"
#include "store/database.h"
#include "store/reporting.h"

namespace retrieval {

enum class PickKind : uint8_t { kKey = 1, kTopic = 2, kBoth = 3, kGlobal = 4 };
inline constexpr std::array<PickKind, 4> kPickKinds = {PickKind::kKey, PickKind::kTopic,
                                                       PickKind::kBoth, PickKind::kGlobal};
inline constexpr uint32_t kPickRecordBytes = 17;
inline constexpr std::string_view kPickWorkExtension = ".$PL";

// Failure operations of the PickList files; the reports continue and raise pick-list-failed.
namespace pick_op {
inline constexpr int kOpen = 40, kClose = 41, kRead = 42, kWrite = 43, kSeek = 44;
}  // namespace pick_op

// ".PLK", ".PLT", ".PLB", ".PLG".
std::string_view PickListExtension(PickKind kind);
// "Key", "Topic", "Both", "Global".
std::string_view PickKindName(PickKind kind);

// What a compile is told and tells: whether to stop (a key or a click), and the records done.
class CompileProgress {
 public:
  virtual ~CompileProgress() = default;
  virtual bool Interrupted() = 0;
  virtual void ShowDone(int done) = 0;  // after every hundredth record
};

struct CompileResult {
  int words = 0;             // written to the PickList
  int done = 0;              // records whose first text was examined
  bool interrupted = false;  // a key or click stopped the gathering; what was gathered is written
  bool failed = false;       // a PickList failure was reported (or the Database scan failed)
};

// Compiles one kind over every live record of the open Database. Words are cut as Search cuts
// them (exclude: the Exclude setting). PickList failures are reported to reporter with the
// operations above; a compile that gathers no word reports a failed read (42) and leaves the
// PickList empty, as the file it is written from had nothing to read.
CompileResult CompilePickList(store::Database& db, PickKind kind, bool exclude,
                              store::FailureReporter& reporter, CompileProgress* progress);

// An open PickList file, read record by record.
class PickListReader {
 public:
  dos::Error Open(dos::Machine& dos, std::string_view dos_path);
  int count() const { return count_; }
  // Record i (0-based): the word (at most 16 characters). kOk, or the error of the seek (seek
  // failed set) or of the read.
  dos::Error Read(int i, std::string& word, bool* seek_failed = nullptr);
  dos::Error Close() { return file_.Close(); }
  bool is_open() const { return file_.is_open(); }

 private:
  dos::File file_;
  int count_ = 0;
};

// The word a 17-byte record holds.
std::string PickWordFromRecord(std::span<const uint8_t, kPickRecordBytes> record);

// The page top (0-based) Find gives for text (upper case, 1 to 16 characters) on a list of
// count words read through read(i, word): the first word that begins with the text, or else
// the word before the place where the text would stand. -1 when a read failed or the list is
// empty. About log2(count) reads.
int FindPageTop(int count, std::string_view text,
                const std::function<bool(int, std::string&)>& read);

}  // namespace retrieval
