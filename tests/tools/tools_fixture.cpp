/*
 * Gives each test a temporary root with a D: drive and a home, runs the built programs on it as
 * child processes, and inspects what they leave. SetUp must come before the other methods, because
 * their paths derive from root_; Environment turns those paths into the variables handed to a
 * program. Afterwards CheckProblems applies the store's checker inside the test process, on a
 * machine mapped to the same directories, while InUse reads the flag straight from the file.
 * ExpectRenumbered decodes the new files and compares them with the old image through a slot order
 * that the caller worked out.
 */
#include "tools_fixture.h"

#include <algorithm>
#include <sstream>

#include "platform/dos/dos.h"
#include "store/check.h"
#include "store/values.h"
#include "tests/support/temp_files.h"

namespace tools_test {

void ToolsTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string leaf = std::string(info->test_suite_name()) + "_" + info->name();
  // Parameterized GoogleTest names contain slashes, which would otherwise split the leaf into
  // nested directories.
  std::replace(leaf.begin(), leaf.end(), '/', '_');
  root_ = test_support::MakeTempDir("quilldex_tools", leaf);
  std::filesystem::create_directories(root_ / "home");
  std::filesystem::create_directories(root_ / "d");
  // C:\QUILLDEX as the launcher makes it: the stand-ins a restore runs, under their DOS names.
  const std::filesystem::path prefix = root_ / "home" / "drive_c" / "QUILLDEX";
  std::filesystem::create_directories(prefix);
  // create_symlink throws if the name is taken, so a repeated SetUp counts on TearDown having
  // cleared the old root.
  std::filesystem::create_symlink(test_support::ProgramPath("pkunzip"), prefix / "PKUNZIP.EXE");
  std::filesystem::create_symlink(test_support::ProgramPath("command"), prefix / "COMMAND.COM");
}

void ToolsTest::TearDown() {
  // remove_all deletes the symbolic links themselves, not the built programs they point to.
  std::filesystem::remove_all(root_);
}

std::map<std::string, std::string> ToolsTest::Environment() const {
  return {{"QUILLDEX_HOME", (root_ / "home").string()},
          {"QUILLDEX_DRIVE_D", D().string()},
          {"QUILLDEX_VIDEO", "headless"}};
}

test_support::ProcessRun ToolsTest::Run(const std::string& program,
                                        const std::vector<std::string>& args,
                                        const std::string& stdin_bytes, const std::string& script) {
  test_support::ChildSetup setup{.cwd = D().string(), .env = Environment()};
  setup.unset = {"QUILLDEX_SCRIPT_FD", "QUILLDEX_TRACE", "COMSPEC", "QUILLDEX_PATH"};
  // An empty string means "not given", both here and for the script. The script file lies beside
  // D:, so Listing does not show it.
  if (!stdin_bytes.empty()) setup.stdin_bytes = stdin_bytes;
  if (!script.empty()) setup.script = test_support::Script{(root_ / "script").string(), script};
  return test_support::RunProgram(test_support::ProgramPath(program), args, setup);
}

std::vector<std::string> ToolsTest::Listing() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(D())) {
    names.push_back(std::filesystem::relative(entry.path(), D()).string());
  }
  // Directory iteration has no fixed order; sorting lets tests compare against a literal list.
  // Subdirectories are listed too.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> ToolsTest::CheckProblems(const std::string& name) const {
  dos::HostEnvironment host;
  host.variables["QUILLDEX_HOME"] = (root_ / "home").string();
  host.variables["QUILLDEX_DRIVE_D"] = D().string();
  host.working_directory = D().string();
  dos::Machine machine(host);
  const store::DatabaseCheck check = store::CheckDatabase(machine, std::string("D:\\") + name);
  // An unreadable Database yields its error as the one problem, so an empty result means it was
  // both read and found sound.
  if (!check.readable) return {check.error};
  std::vector<std::string> problems;
  for (const auto& p : check.report.problems) problems.push_back(p.text);
  return problems;
}

uint16_t ToolsTest::InUse(const std::string& name) const {
  const std::string bytes = test_support::ReadFile(D() / (name + ".QDL"));
  if (bytes.size() < 1472) return 0;
  // Low byte first: FF 7F gives 255 + 127 * 256 = 32767. The casts to uint8_t matter where char is
  // signed, since FF would widen to -1 and swamp the high byte. A file too short to hold the flag
  // gives 0.
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[1470]) |
                               (static_cast<uint8_t>(bytes[1471]) << 8));
}

namespace {

// The size limit ends the walk on a chain that loops: with 3 records it stops at 4 slots, one more
// than a sound chain can have.
std::vector<int> Chain(const Image& image, int d) {
  std::vector<int> slots;
  for (int s = image.lookup.chain_head[d]; s != store::kNone && slots.size() <= image.data.size();
       s = image.data[s].next) {
    slots.push_back(s);
  }
  return slots;
}

}  // namespace

void ExpectRenumbered(const Image& old_image, const Files& now, const std::vector<int>& order) {
  const Image image = Decode(now);
  ASSERT_EQ(now.lookup.size(), store::kLookupBytes);
  // Sizes are checked first because the loops below index the new files by positions in order.
  ASSERT_EQ(image.index.size(), order.size());
  ASSERT_EQ(image.data.size(), order.size());
  // The inverse of order: {1, 2, 0} gives {2, 0, 1}. Old slots absent from order keep kNone, so a
  // Join to one of them is expected to come out as kNone.
  std::vector<int> new_of_old(old_image.index.size(), store::kNone);
  for (std::size_t i = 0; i < order.size(); ++i) new_of_old[order[i]] = static_cast<int>(i);
  for (std::size_t i = 0; i < order.size(); ++i) {
    const int old_slot = order[i];
    ASSERT_EQ(image.index[i], old_image.index[old_slot]) << "new slot " << i;
    store::DataRecord expected = old_image.data[old_slot];
    store::DataRecord got = image.data[i];
    // Every Join names the same record as before, in the same place.
    for (int j = 0; j < store::kJoinPlaces; ++j) {
      const int16_t was = expected.joins[j];
      ASSERT_EQ(got.joins[j], was == store::kNone ? store::kNone : new_of_old[was])
          << "new slot " << i << " join " << j;
    }
    // Joins were checked just above and the links are checked chain by chain below, so they are
    // copied from the result; the comparison then covers all the other fields.
    expected.next = got.next;
    expected.prev = got.prev;
    expected.joins = got.joins;
    ASSERT_EQ(got, expected) << "new slot " << i;
  }
  for (int d = 0; d < store::kChainCount; ++d) {
    std::vector<int> old_chain = Chain(old_image, d);
    std::vector<int> new_chain;
    // order turns a new slot back into its old one, so both chains are compared in old slot
    // numbers.
    for (int s : Chain(image, d)) new_chain.push_back(order[s]);
    ASSERT_EQ(new_chain, old_chain) << "chain " << d;
  }
  EXPECT_EQ(image.lookup.free_head, store::kNone);
  EXPECT_EQ(image.lookup.free_count, store::kNone);
  EXPECT_EQ(image.lookup.in_use, store::kNone);
  EXPECT_EQ(image.lookup.add_counter, old_image.lookup.add_counter);
  EXPECT_EQ(image.lookup.creator_version, old_image.lookup.creator_version);
  EXPECT_EQ(image.lookup.reserved, old_image.lookup.reserved);
}

std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  // getline yields no extra line after a final line end: "a\n" gives one line, "a\n\n" gives "a"
  // and an empty one.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace tools_test
