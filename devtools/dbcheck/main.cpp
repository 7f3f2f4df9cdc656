// dbcheck DBASNAME: checks the three files of a closed Database against the rules that tie
// them together and prints each broken rule. DBASNAME is a DOS path ("C:\DATA\MYDB") or a
// host path ("./data/MYDB"), without extension. Exit code 0 sound, 1 broken, 2 unreadable.
#include <map>
#include <string>
#include <vector>

#include "platform/automation/trace.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "store/check.h"

namespace {

// Indexed by the rule number that a problem carries, so the order matters: rule 1 is at index 1
// and rule 7 is the last. A new rule needs its title here before the check may report it.
constexpr const char* kRuleTitles[] = {
    "",
    "file sizes: IndexFile and DataFile records match, at most 32000, one LookupFile record",
    "InUse is 32767",
    "every live slot on the date chain of its day and month",
    "every deleted slot on the free list, FreeCount its length",
    "live records = N - FreeCount",
    "joins mutual, packed, to live slots, no slot twice",
    "AddOrder unique, 1 to AddCounter",
};

constexpr std::size_t kShownPerRule = 20;

// Cuts at the last dot only when it stands after the last backslash or colon, so "C:\DATA\MYDB.X"
// becomes "C:\DATA\MYDB" while "C:\DATA.OLD\MYDB" keeps its directory whole.
std::string StripExtension(std::string name) {
  const std::size_t dot = name.find_last_of('.');
  const std::size_t cut = name.find_last_of("\\:");
  if (dot != std::string::npos && (cut == std::string::npos || dot > cut)) name.resize(dot);
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    console::WriteError("usage: dbcheck DBASNAME");
    return automation::Exit(2);
  }
  dos::Machine machine = dos::Machine::FromProcess();
  const std::string dbas_name = StripExtension(machine.DosArgument(argv[1]));
  const store::DatabaseCheck check = store::CheckDatabase(machine, dbas_name);
  // Tested before the report, so that a Database that could not be read ends with 2 and is never
  // judged sound or broken.
  if (!check.readable) {
    console::WriteLine(dbas_name + ": cannot read the Database: " + check.error);
    return automation::Exit(2);
  }
  if (check.report.sound()) {
    console::WriteLine(dbas_name + ": sound");
    return automation::Exit(0);
  }
  // The map puts the rules in ascending order, and the problems of one rule stay in the order the
  // check reported them.
  std::map<int, std::vector<std::string>> by_rule;
  for (const store::CheckProblem& problem : check.report.problems) {
    by_rule[problem.rule].push_back(problem.text);
  }
  for (const auto& [rule, texts] : by_rule) {
    console::WriteLine("rule " + std::to_string(rule) + " broken (" + kRuleTitles[rule] + "):");
    for (std::size_t i = 0; i < texts.size() && i < kShownPerRule; ++i) {
      console::WriteLine("     " + texts[i]);
    }
    // With 25 problems for a rule, 20 are printed and this line says "... and 5 more".
    if (texts.size() > kShownPerRule) {
      console::WriteLine("     ... and " + std::to_string(texts.size() - kShownPerRule) + " more");
    }
  }
  return automation::Exit(1);
}
