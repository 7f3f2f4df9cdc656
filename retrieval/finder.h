// Get and Search as the command loops reach them: the session's FinderView.
#pragma once

#include "session/session.h"

namespace retrieval {

class Finder final : public session::FinderView {
 public:
  explicit Finder(session::Session& s) : s_(s) {}
  session::GetOutcome Get() override;
  session::GetOutcome Search() override;

 private:
  session::Session& s_;
};

}  // namespace retrieval
