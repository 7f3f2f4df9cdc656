// Relies on two properties of ScriptReader: Peek reads from the descriptor only
// when it holds no event already, and it never reads a byte past the '\n' of the line whose
// events it then holds.
#include "platform/automation/script_lookahead.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

namespace automation {
namespace {

bool IsRegularFile(int fd) {
  struct stat st;
  return fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::lseek(fd, 0, SEEK_CUR) >= 0;
}

bool ReadAt(int fd, off_t at, std::string& out) {
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t n =
        ::pread(fd, out.data() + done, out.size() - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

ScriptLookahead::ScriptLookahead(ScriptReader* script, int fd) : script_(script) {
  if (script && fd < 0) fd = script->fd();
  if (script && IsRegularFile(fd)) fd_ = fd;
}

std::optional<int> ScriptLookahead::TakeInterrupt() {
  if (!script_) return std::nullopt;
  const off_t before = fd_ >= 0 ? ::lseek(fd_, 0, SEEK_CUR) : -1;
  if (before >= 0 && before == plain_at_) return std::nullopt;
  const ScriptEvent* next = script_->Peek();
  if (next == nullptr) return std::nullopt;  // used up
  if (next->kind == ScriptEvent::Kind::Interrupt) {
    const int count = std::max(next->count, 1);
    script_->Next();
    plain_at_ = -1;
    return count;
  }
  if (before >= 0) {
    const off_t after = ::lseek(fd_, 0, SEEK_CUR);
    if (after > before) PutBack(before, after);
    plain_at_ = ::lseek(fd_, 0, SEEK_CUR);
  }
  return std::nullopt;
}

void ScriptLookahead::PutBack(off_t before, off_t after) {
  // The event's line is the last one read; it parsed, so it is no longer than a script line
  // may be, and its start lies within the last kMaxScriptLineBytes + 1 bytes before its '\n'.
  const off_t window = std::min<off_t>(after - before, static_cast<off_t>(kMaxScriptLineBytes) + 2);
  std::string bytes(static_cast<size_t>(window), '\0');
  if (!ReadAt(fd_, after - window, bytes)) return;
  std::string_view text(bytes);
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);  // absent at end of file
  const size_t newline = text.rfind('\n');
  if (newline == std::string_view::npos && window < after - before) return;
  const size_t start = newline == std::string_view::npos ? 0 : newline + 1;
  std::vector<ScriptEvent> events;
  if (!ParseScriptLine(text.substr(start), events) || events.empty()) return;
  // The reader holds exactly this line's events (it read because it held none): drop them
  // and let the file give the line again.
  for (size_t i = 0; i < events.size(); ++i) script_->Next();
  ::lseek(fd_, after - window + static_cast<off_t>(start), SEEK_SET);
}

}  // namespace automation
