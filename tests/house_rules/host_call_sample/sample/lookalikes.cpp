// Names that look like host calls and are not: members, variables, functions of our own, and
// std::remove's algorithm. The build check must let all of them through.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace sample {
struct Session {
  int time() const { return 5; }
  void exit() { done = true; }
  bool open(const std::string& name) const { return !name.empty(); }
  bool done = false;
};
int rename(int generation);  // defined elsewhere: left to the linker, like a host call
int system(const Session& session);
}  // namespace sample

int Lookalikes(std::vector<int>& values) {
  sample::Session session;
  const int time = session.time();
  session.exit();
  values.erase(std::remove(values.begin(), values.end(), 0), values.end());
  char text[16];
  std::snprintf(text, sizeof text, "%d", time);
  return sample::rename(time) + sample::system(session) + (session.open(text) ? 1 : 0);
}
