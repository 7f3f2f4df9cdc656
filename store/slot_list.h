// The part of the ItemList that adding and deleting records keep up to date. The ItemList
// itself lives with the list screen; the store sees it only through this interface.
#pragma once

#include <cstdint>
#include <optional>

namespace store {

class SlotList {
 public:
  virtual ~SlotList() = default;
  // Appends slot and makes it the current position. False when the list is full.
  virtual bool AppendAndMakeCurrent(int16_t slot) = 0;
  // The slot at the current position; none when the list is empty.
  virtual std::optional<int16_t> CurrentSlot() const = 0;
  // Removes every occurrence of slot and moves the current position back accordingly.
  virtual void RemoveSlot(int16_t slot) = 0;
};

}  // namespace store
