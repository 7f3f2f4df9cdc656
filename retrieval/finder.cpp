#include "retrieval/finder.h"

#include "retrieval/get_panel.h"
#include "retrieval/search_panel.h"

namespace retrieval {

session::GetOutcome Finder::Get() {
  return RunGet(s_);
}

session::GetOutcome Finder::Search() {
  return RunSearch(s_);
}

}  // namespace retrieval
