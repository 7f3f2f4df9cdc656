// qdquery DBASNAME [QUERY...] [OPTIONS]: a Database from the shell. See query/run_query.h.
#include <string>
#include <vector>

#include "platform/automation/trace.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "query/run_query.h"

int main(int argc, char** argv) {
  dos::Machine dos = dos::Machine::FromProcess();
  const std::vector<std::string> args(argv + 1, argv + argc);
  const query::QueryRun run = query::RunQdQuery(dos, args);
  console::WriteUtf8(run.out);
  if (!run.err.empty()) console::WriteError(console::Utf8ToCp437(run.err));
  return automation::Exit(run.exit_code);
}
