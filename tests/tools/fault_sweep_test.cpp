// The condensing program, the sorter and the reset under every fault the disk can give them,
// one at a time (tests/support/fault_sweep.h): the n-th file call failing, the n-th write
// landing only in part, the disk full from the n-th write on, the power cut after the n-th
// write, for every n the run makes. A run the fault reached must end
// with a message and a non-zero exit, or finish its work; the Database is then the old one,
// the new one, or one every program refuses with a message (claimed, beside a .TFL).
#include "tests/support/fault_sweep.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/fault_drive.h"
#include "stand_ins/sorter.h"
#include "tests/support/lookup_fields.h"
#include "tests/support/temp_files.h"
#include "tools/reset.h"
#include "tools/trim.h"
#include "tools_fixture.h"

namespace tools_test {
namespace {

using test_support::Fault;

struct Program {
  const char* name;
  std::function<int(dos::Machine&)> run;
  bool claimed_first = false;  // the Database is left claimed before the run (the reset's case)
};

const std::vector<Program>& Programs() {
  static const std::vector<Program> programs = {
      {"qdtrim", [](dos::Machine& dos) { return tools::RunTrim(dos, {"D:\\TEST"}); }},
      {"qdsort",
       [](dos::Machine& dos) {
         return stand_ins::QdsortMain(dos, {"D:\\TEST", "K"});
       }},
      {"qdreset", [](dos::Machine& dos) { return tools::RunReset(dos, {"D:\\TEST"}); }, true},
  };
  return programs;
}

struct Outcomes {
  int trials = 0, failed_with_message = 0, finished = 0, before = 0, after = 0, refused = 0,
      bad = 0;
};

class ToolsFaultSweepTest : public ToolsTest {
 protected:
  dos::HostEnvironment Host() const {
    dos::HostEnvironment host;
    for (const auto& [name, value] : Environment()) host.variables[name] = value;
    host.working_directory = D().string();
    return host;
  }

  void PutBack(const Files& files) {
    for (const char* ext : {".TFL", ".TFI", ".TFD"})
      std::filesystem::remove(D() / (std::string("TEST") + ext));
    test_support::WriteFile(D() / "TEST.QDL", files.lookup);
    test_support::WriteFile(D() / "TEST.QDI", files.index);
    test_support::WriteFile(D() / "TEST.QDD", files.data);
  }

  // The run in a child with the fault at n: its exit code, plus 100 when the fault fired.
  test_support::ProcessRun RunWithFault(const Program& program, Fault fault, int n) {
    return test_support::RunInChild("", [&]() -> int {
      dos::Machine machine(Host());
      auto faults = std::make_shared<dos::FaultDrive>(machine.DriveOn('D'));
      machine.Mount('D', faults);
      const test_support::FaultAt at(*faults, fault, n);
      const int exit_code = program.run(machine);
      std::fflush(stdout);
      const bool fired = at.fired();
      return exit_code + (fired ? 100 : 0);
    });
  }
};

TEST_F(ToolsFaultSweepTest, EveryFaultEndsWithAMessageAndLeavesTheOldTheNewOrARefusedDatabase) {
  const Image image = RandomImage(5, {.slots = 40, .deleted_percent = 30, .joins = 20});
  std::map<std::string, Outcomes> figures;
  for (const Program& program : Programs()) {
    WriteImage(D(), "TEST", image);
    Files old_files = ReadFiles(D(), "TEST");
    if (program.claimed_first) {
      old_files.lookup[1470] = static_cast<char>(0xFE);  // InUse 32766, little-endian
      old_files.lookup[1471] = 0x7F;
    }
    PutBack(old_files);
    {
      const test_support::ProcessRun clean = RunWithFault(program, Fault::kNthCall, 1 << 30);
      ASSERT_EQ(clean.exit_code, 0) << program.name << ": " << clean.out;
    }
    const Files new_files = ReadFiles(D(), "TEST");
    for (const Fault fault : test_support::kEveryFault) {
      Outcomes& o = figures[std::string(program.name) + ": " + test_support::FaultName(fault)];
      for (int n = 1;; ++n) {
        ASSERT_LT(n, 1000);
        PutBack(old_files);
        const test_support::ProcessRun run = RunWithFault(program, fault, n);
        if (run.exit_code < 100) break;  // the run made fewer calls or writes than n
        SCOPED_TRACE(std::string(program.name) + " with the fault at " + testing::PrintToString(n));
        ++o.trials;
        const int exit_code = run.exit_code - 100;
        const Files now = ReadFiles(D(), "TEST");
        const bool temp_lookup = std::filesystem::exists(D() / "TEST.TFL");
        bool good = true;
        if (exit_code == 0) {
          ++o.finished;
          good = now == new_files && !temp_lookup;
          EXPECT_TRUE(good) << "a run that said it finished left other files: " << run.out;
        } else {
          ++o.failed_with_message;
          EXPECT_FALSE(run.out.empty()) << "a failure without a message";
          if (run.out.empty()) good = false;
        }
        if (now == new_files && !temp_lookup) {
          ++o.after;
        } else if (now.index == old_files.index && now.data == old_files.data &&
                   test_support::WithoutInUse(now.lookup) ==
                       test_support::WithoutInUse(old_files.lookup) &&
                   !temp_lookup) {
          ++o.before;
        } else if (temp_lookup && InUse("TEST") == 32766) {
          ++o.refused;  // every program refuses it and names the conflict
        } else {
          good = false;
          ADD_FAILURE() << "a Database neither old, new nor refused: " << run.out;
        }
        if (!good) ++o.bad;
      }
    }
  }
  for (const auto& [name, o] : figures) {
    std::printf("%-36s trials %3d failed %3d finished %3d old %3d new %3d refused %3d bad %d\n",
                name.c_str(), o.trials, o.failed_with_message, o.finished, o.before, o.after,
                o.refused, o.bad);
  }
}

}  // namespace
}  // namespace tools_test
