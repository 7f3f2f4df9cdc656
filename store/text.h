// A stored text field: a length byte followed by a fixed number of character bytes in the
// IBM PC character set. Only the first `length` characters count; the bytes after them are
// kept as read so that a record read and written back stays byte for byte the same.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace store {

template <std::size_t Capacity>
struct Text {
  static_assert(Capacity <= 255, "a length byte counts at most 255 characters");
  static constexpr std::size_t kCapacity = Capacity;
  static constexpr std::size_t kBytes = Capacity + 1;  // length byte + characters

  uint8_t length = 0;
  std::array<uint8_t, Capacity> chars = Blanks();

  // The characters that count. A damaged length above the capacity counts as the capacity.
  std::string Get() const {
    const std::size_t n = std::min<std::size_t>(length, Capacity);
    return std::string(reinterpret_cast<const char*>(chars.data()), n);
  }
  // The same without a copy, valid while the Text lives.
  std::string_view View() const {
    return {reinterpret_cast<const char*>(chars.data()), size()};
  }
  std::size_t size() const { return std::min<std::size_t>(length, Capacity); }
  // A damaged length cut back to the capacity, so that it is never written back.
  void ClampLength() {
    if (length > Capacity) length = static_cast<uint8_t>(Capacity);
  }

  // Stores text cut to the capacity; the unused bytes become spaces, as in a blank record.
  void Set(std::string_view text) {
    const std::size_t n = std::min(text.size(), Capacity);
    length = static_cast<uint8_t>(n);
    chars = Blanks();
    std::copy_n(reinterpret_cast<const uint8_t*>(text.data()), n, chars.begin());
  }

  // The empty text of a blank record: length 0, every character byte a space.
  void Blank() {
    length = 0;
    chars = Blanks();
  }

  void Encode(uint8_t* dst) const {
    dst[0] = length;
    std::copy(chars.begin(), chars.end(), dst + 1);
  }
  void Decode(const uint8_t* src) {
    length = src[0];
    std::copy_n(src + 1, Capacity, chars.begin());
  }

  bool operator==(const Text&) const = default;

 private:
  static constexpr std::array<uint8_t, Capacity> Blanks() {
    std::array<uint8_t, Capacity> blanks{};
    blanks.fill(' ');
    return blanks;
  }
};

}  // namespace store
