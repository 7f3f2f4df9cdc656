/*
 * Tests the parsing of script lines into key, click, snap and interrupt events, and the reader
 * that takes such lines from a pipe. Line parsing is checked against a table through a compact
 * text of the events. The reader tests play the writing side themselves: they feed a pipe, close
 * its write end where the script is to finish, and look at the events, the bytes still in the pipe
 * or the trace file.
 */
#include "platform/automation/script.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/quit/quit.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_files.h"

namespace {

using automation::ScriptEvent;
using Kind = ScriptEvent::Kind;

// A compact picture of events: "K<ch>/<scan>", "C<x>,<y>", "S<name>", "I<n>".
std::string Describe(const std::vector<ScriptEvent>& events) {
  std::string out;
  for (const ScriptEvent& e : events) {
    if (!out.empty()) out += ' ';
    switch (e.kind) {
      case Kind::Key:
        out += 'K' + std::to_string(e.key.ch) + '/' + std::to_string(e.key.scan);
        break;
      case Kind::Click:
        out += 'C' + std::to_string(e.x) + ',' + std::to_string(e.y);
        break;
      case Kind::Snap:
        out += 'S' + e.name;
        break;
      case Kind::Interrupt:
        out += 'I' + std::to_string(e.count);
        break;
    }
  }
  return out;
}

// line is a std::string so that a row can hold a zero byte; events is compared only when ok is
// true.
struct LineCase {
  std::string line;
  bool ok;
  std::string events;
};

// Blanks around a key name or a number are dropped, while type keeps every blank after its first:
// "type  x " gives blank, x, blank. A # starts a comment only as the first character after any
// blanks, so "key #" is a key press.
const LineCase kLines[] = {
    {"key a", true, "K97/30"},
    {"key Enter", true, "K13/28"},
    {"key F10", true, "K0/68"},
    {"key Ctrl-Right", true, "K0/116"},
    {"key   Esc  ", true, "K27/1"},
    {"key  ", true, "K32/57"},  // a single blank after "key " is the space bar
    {"key #", true, "K35/4"},
    {"key Enter\r", true, "K13/28"},
    {"\xEF\xBB\xBFkey b", true, "K98/48"},  // an editor's byte-order mark
    {"key \xC3\xA9", true, "K130/0"},       // UTF-8 e-acute is PC character 130
    {"type a b", true, "K97/30 K32/57 K98/48"},
    {"type  x ", true, "K32/57 K120/45 K32/57"},
    {"type \xC2\xAC", true, "K170/0"},
    {"click 10 20", true, "C10,20"},
    {"click  639   479 ", true, "C639,479"},
    {"snap main1", true, "Smain1"},
    {"interrupt 3", true, "I3"},
    {"", true, ""},
    {"   \t", true, ""},
    {"# a comment", true, ""},
    {"  # indented comment", true, ""},
    // junk
    {"key", false, ""},
    {"key Bogus", false, ""},
    {"key ab", false, ""},
    {"type", false, ""},
    {"click 10", false, ""},
    {"click 10 20 30", false, ""},
    {"click x 20", false, ""},
    {"click 99999999999999999999 1", false, ""},
    {"snap", false, ""},
    {"snap ../etc/x", false, ""},
    {"interrupt 0", false, ""},
    {"interrupt -2", false, ""},
    {"Key a", false, ""},
    {"press a", false, ""},
    {std::string("key \0a", 6), false, ""},
    {"type a\x01", false, ""},
    {"\xFF\xFE\x80 binary", false, ""},
    {"type \xC3", false, ""},
};

TEST(ParseScriptLine, Table) {
  for (const LineCase& c : kLines) {
    std::vector<ScriptEvent> events;
    EXPECT_EQ(automation::ParseScriptLine(c.line, events), c.ok) << c.line;
    if (c.ok) {
      EXPECT_EQ(Describe(events), c.events) << c.line;
    }
  }
}

// Gives each test a pipe and a trace file of its own; the reader gets fds_[0] and the test writes
// to fds_[1].
class ScriptReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::pipe(fds_), 0);
    dir_ = test_support::MakeTempDir("automation_test");
    trace_ = (dir_ / "trace.txt").string();
    ::setenv("QUILLDEX_TRACE", trace_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("QUILLDEX_TRACE");
    // A descriptor already closed is -1 and skipped: closing it twice could close one opened since
    // under the same number.
    if (fds_[0] >= 0) ::close(fds_[0]);
    if (fds_[1] >= 0) ::close(fds_[1]);
    std::filesystem::remove_all(dir_);
  }
  // The tests write before they read in the same thread, so what they feed must fit in the pipe's
  // buffer or the write would block for good.
  void Feed(const std::string& bytes) {
    ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void CloseWriter() {
    ::close(fds_[1]);
    fds_[1] = -1;
  }
  std::string TraceText() { return test_support::ReadFile(trace_); }
  int fds_[2] = {-1, -1};
  std::filesystem::path dir_;
  std::string trace_;
};

TEST_F(ScriptReaderTest, LeavesTheFollowingLinesInThePipe) {
  Feed("# start\n\nkey a\nkey b\ntype xy\n");
  CloseWriter();
  automation::ScriptReader reader(fds_[0]);
  std::optional<ScriptEvent> first = reader.Next();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->key.ch, 'a');
  // What a child inheriting the descriptor would read next.
  char rest[64];
  // Gives only what the reader has left: had it read ahead past "key a", these lines would be
  // missing.
  const ssize_t n = ::read(fds_[0], rest, sizeof rest);
  EXPECT_EQ(std::string(rest, n > 0 ? n : 0), "key b\ntype xy\n");
}

TEST_F(ScriptReaderTest, PeekReadsOnlyTheNextLine) {
  Feed("type ab\nkey c\n");
  automation::ScriptReader reader(fds_[0]);
  ASSERT_NE(reader.Peek(), nullptr);
  EXPECT_EQ(reader.Peek()->key.ch, 'a');
  EXPECT_EQ(reader.Next()->key.ch, 'a');
  EXPECT_EQ(reader.Next()->key.ch, 'b');  // same line, no new read
  CloseWriter();
  char rest[64];
  const ssize_t n = ::read(fds_[0], rest, sizeof rest);
  EXPECT_EQ(std::string(rest, n > 0 ? n : 0), "key c\n");
}

TEST_F(ScriptReaderTest, JunkIsSkippedAndTraced) {
  Feed("key a\n\x01\x02\xFF junk\n");
  Feed("frobnicate 3\n");
  Feed("type " + std::string(5000, 'x') + "\n");  // overlong: dropped whole
  Feed("click 1 2\nkey End");                     // last line without a line end
  CloseWriter();
  automation::ScriptReader reader(fds_[0]);
  std::vector<ScriptEvent> events;
  while (std::optional<ScriptEvent> e = reader.Next()) events.push_back(*e);
  // Only the three good lines leave events; control bytes and the 0xFF byte show as question marks
  // in the trace.
  EXPECT_EQ(Describe(events), "K97/30 C1,2 K0/79");
  EXPECT_FALSE(reader.Next().has_value());
  const std::string trace = TraceText();
  EXPECT_NE(trace.find("SCRIPT ? ??? junk\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("SCRIPT ? frobnicate 3\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("SCRIPT ? type xxx"), std::string::npos) << trace;
}

// A wait for the next line of a pipe also ends when the program's window has events, and when
// the program is asked to end (a quit signal). Neither uses the script up, and a line that was
// on its way is finished by the next read.
TEST_F(ScriptReaderTest, AWaitForTheNextLineEndsOnHostEventsOrAQuitSignal) {
  int host[2];
  ASSERT_EQ(::pipe(host), 0);
  // The half line "ty" makes the reader wait for the rest; the "pe b" fed later completes it, so
  // the half must be kept across the wait that was cut short.
  Feed("key a\nty");
  automation::ScriptReader reader(fds_[0]);
  EXPECT_EQ(reader.Next()->key.ch, 'a');
  reader.WakeOnHostEvents(host[0]);
  std::thread window([&] { EXPECT_EQ(::write(host[1], "x", 1), 1); });
  EXPECT_FALSE(reader.Next().has_value());
  window.join();
  EXPECT_FALSE(reader.ended());
  // Taken off before the pipe is closed, so the reader does not go on watching a closed
  // descriptor.
  reader.WakeOnHostEvents(-1);
  ::close(host[0]);
  ::close(host[1]);
  Feed("pe b\n");
  EXPECT_EQ(reader.Next()->key.ch, 'b');

  // The signal's state is the process's: a process of its own.
  const test_support::ProcessRun run = test_support::RunInChild("", [&] {
    // Comes before the signal is sent, since an uncaught SIGTERM would end the child.
    quit::CatchSignals();
    std::thread terminal([] { ::kill(::getpid(), SIGTERM); });
    const bool cut_short = !reader.Next().has_value() && !reader.ended();
    terminal.join();
    // The signal stays in effect, so a second wait ends too, with the script still not used up.
    const bool stays_cut_short = !reader.Next().has_value() && !reader.ended();
    return cut_short && stays_cut_short ? 0 : 1;
  });
  EXPECT_EQ(run.exit_code, 0);
}

TEST_F(ScriptReaderTest, EmptyScriptIsUsedUp) {
  CloseWriter();
  automation::ScriptReader reader(fds_[0]);
  // With no line ever written, Peek meets the end of the pipe and has no event to point to.
  EXPECT_EQ(reader.Peek(), nullptr);
  EXPECT_FALSE(reader.Next().has_value());
}

}  // namespace
