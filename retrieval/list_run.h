// One retrieval run over the ItemList, shared by the routines in this folder: the list is
// emptied at the start; when nothing was appended the saved count and position come back (the
// entries themselves were not touched), otherwise the position goes to the first item.
#pragma once

#include "session/item_list.h"

namespace retrieval {

class ListRun {
 public:
  explicit ListRun(session::ItemList& list)
      : list_(list), saved_count_(list.count), saved_current_(list.current) {
    list_.count = 0;
    list_.current = 0;
  }
  ListRun(const ListRun&) = delete;
  ListRun& operator=(const ListRun&) = delete;

  bool Finish() {
    if (list_.count == 0) {
      list_.count = saved_count_;
      list_.current = saved_current_;
      return false;
    }
    list_.current = 1;
    return true;
  }

 private:
  session::ItemList& list_;
  int saved_count_;
  int saved_current_;
};

}  // namespace retrieval
