#pragma once
// A table numbered First..Last, as the program counts its drawings, slots and entries: the same
// layout and size as an array of Last - First + 1 items, with the index checked in debug builds.

#include <array>
#include <cassert>
#include <cstddef>

namespace qv {

template <class T, int First, int Last>
class NumberedTable {
  static_assert(First <= Last);

 public:
  static constexpr int kFirst = First;
  static constexpr int kLast = Last;
  static constexpr int kSize = Last - First + 1;

  constexpr T& operator[](int i) {
    assert(i >= First && i <= Last);
    return items_[static_cast<size_t>(i - First)];
  }
  constexpr const T& operator[](int i) const {
    assert(i >= First && i <= Last);
    return items_[static_cast<size_t>(i - First)];
  }
  // True when i numbers an item of the table.
  static constexpr bool Holds(int i) { return i >= First && i <= Last; }

  constexpr void fill(const T& value) { items_.fill(value); }
  constexpr auto begin() { return items_.begin(); }
  constexpr auto end() { return items_.end(); }
  constexpr auto begin() const { return items_.begin(); }
  constexpr auto end() const { return items_.end(); }
  constexpr bool operator==(const NumberedTable&) const = default;

 private:
  std::array<T, kSize> items_{};
};

}  // namespace qv
