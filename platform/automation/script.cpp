#include "platform/automation/script.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>

#include "platform/automation/trace.h"
#include "platform/input/cp437.h"
#include "platform/quit/quit.h"

namespace automation {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    const size_t start = i;
    while (i < s.size() && !IsBlank(s[i])) ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

bool ParseInt(std::string_view s, int& value) {
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, value);
  return ec == std::errc() && ptr == end && !s.empty();
}

// A junk line as it goes on the trace: printable ASCII only, and not too long.
std::string Printable(std::string_view line) {
  std::string out;
  for (char c : line.substr(0, 200)) {
    const auto b = static_cast<unsigned char>(c);
    out += (b >= 32 && b < 127) ? c : '?';
  }
  if (line.size() > 200) out += "...";
  return out;
}

ScriptEvent KeyEvent(input::Key key) {
  ScriptEvent event;
  event.kind = ScriptEvent::Kind::Key;
  event.key = key;
  return event;
}

}  // namespace

bool ParseScriptLine(std::string_view raw, std::vector<ScriptEvent>& events) {
  events.clear();
  if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);  // CRLF scripts
  if (raw.starts_with("\xEF\xBB\xBF")) raw.remove_prefix(3);     // a byte-order mark from an editor
  const std::string_view trimmed = Trim(raw);
  if (trimmed.empty() || trimmed.front() == '#') return true;
  for (char c : raw) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 32 && c != '\t') || b == 127) return false;  // binary junk
  }
  const std::optional<std::string> converted = input::StrictUtf8ToCp437(raw);
  if (!converted) return false;
  const std::string_view line = *converted;

  size_t word_start = 0;
  while (word_start < line.size() && IsBlank(line[word_start])) ++word_start;
  size_t word_end = word_start;
  while (word_end < line.size() && !IsBlank(line[word_end])) ++word_end;
  const std::string_view word = line.substr(word_start, word_end - word_start);
  // The argument starts after the one blank that follows the word.
  const std::string_view rest =
      word_end < line.size() ? line.substr(word_end + 1) : std::string_view();

  if (word == "key") {
    // "key " followed by a single blank names the space bar; otherwise blanks around the
    // name do not count.
    const std::string_view name = (rest == " ") ? rest : Trim(rest);
    const std::optional<input::Key> key = input::KeyFromName(name);
    if (!key) return false;
    events.push_back(KeyEvent(*key));
    return true;
  }
  if (word == "type") {
    if (rest.empty()) return false;
    for (char c : rest) events.push_back(KeyEvent(input::KeyFromChar(static_cast<uint8_t>(c))));
    return true;
  }
  const std::vector<std::string_view> args = Words(rest);
  if (word == "click") {
    ScriptEvent event;
    event.kind = ScriptEvent::Kind::Click;
    if (args.size() != 2 || !ParseInt(args[0], event.x) || !ParseInt(args[1], event.y)) {
      return false;
    }
    events.push_back(event);
    return true;
  }
  if (word == "snap") {
    // The picture goes into the snapshot directory and nowhere else: no '/' in the name.
    if (args.size() != 1 || args[0].find('/') != std::string_view::npos) return false;
    ScriptEvent event;
    event.kind = ScriptEvent::Kind::Snap;
    event.name = std::string(args[0]);
    events.push_back(event);
    return true;
  }
  if (word == "interrupt") {
    ScriptEvent event;
    event.kind = ScriptEvent::Kind::Interrupt;
    if (args.size() != 1 || !ParseInt(args[0], event.count) || event.count < 1) return false;
    events.push_back(event);
    return true;
  }
  return false;
}

bool ScriptReader::WaitForByte() {
  if (is_file_ < 0) {
    struct stat st;
    is_file_ = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) ? 1 : 0;
  }
  // A file's next line is there at once; the program sees a request at its next wait.
  if (is_file_ == 1) return true;
  if (quit::Requested()) return false;
  while (true) {
    pollfd p[3] = {{fd_, POLLIN, 0}, {quit::WakeFd(), POLLIN, 0}, {host_fd_, POLLIN, 0}};
    const int ready = ::poll(p, 3, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return true;            // the read reports what is wrong
    if ((p[2].revents & POLLNVAL) != 0) {  // the host's descriptor is gone: no more events
      host_fd_ = -1;
      continue;
    }
    // A request or the host's events go before a line that came with them.
    if (p[1].revents != 0 || p[2].revents != 0) return false;
    if (p[0].revents != 0) return true;
  }
}

ScriptReader::LineResult ScriptReader::ReadLine() {
  while (true) {
    if (!WaitForByte()) return LineResult::kCutShort;
    char c;
    const ssize_t n = ::read(fd_, &c, 1);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n <= 0) return line_started_ ? LineResult::kLine : LineResult::kEnd;  // end of file
    line_started_ = true;
    if (c == '\n') return LineResult::kLine;
    if (line_.size() < kMaxScriptLineBytes) {
      line_ += c;
    } else {
      overlong_ = true;
    }
  }
}

const ScriptEvent* ScriptReader::Peek() {
  std::vector<ScriptEvent> events;
  while (pending_.empty() && !ended_) {
    const LineResult result = ReadLine();
    if (result == LineResult::kCutShort) break;
    if (result == LineResult::kEnd) {
      ended_ = true;
      break;
    }
    const std::string line = std::move(line_);
    const bool overlong = overlong_;
    line_.clear();
    overlong_ = false;
    line_started_ = false;
    if (overlong || !ParseScriptLine(line, events)) {
      Trace("SCRIPT ? " + Printable(line));
      continue;
    }
    pending_.insert(pending_.end(), events.begin(), events.end());
  }
  return pending_.empty() ? nullptr : &pending_.front();
}

std::optional<ScriptEvent> ScriptReader::Next() {
  if (Peek() == nullptr) return std::nullopt;
  ScriptEvent event = std::move(pending_.front());
  pending_.pop_front();
  return event;
}

ScriptReader* ProcessScript() {
  // Read once: the descriptor and its position belong to this process from then on.
  static std::optional<ScriptReader> reader = []() -> std::optional<ScriptReader> {
    const char* value = std::getenv("QUILLDEX_SCRIPT_FD");
    if (value == nullptr) return std::nullopt;
    int fd = -1;
    if (!ParseInt(Trim(value), fd) || fd < 0) return std::nullopt;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_WRONLY) return std::nullopt;
    return ScriptReader(fd);
  }();
  return reader ? &*reader : nullptr;
}

}  // namespace automation
