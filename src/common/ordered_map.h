// Insertion-ordered map and set. Iteration always follows insertion order, so
// code that walks them (the simulation above all) behaves the same on every
// machine; the hash index only speeds up lookup and is never iterated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/text.h"

namespace veldrun {

struct AsciiCaseInsensitiveHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept {
    size_t h = 1469598103934665603ull;
    for (char c : s) h = (h ^ static_cast<unsigned char>(text::asciiLower(c))) * 1099511628211ull;
    return h;
  }
};

struct AsciiCaseInsensitiveEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept { return text::equalsIgnoreCase(a, b); }
};

struct TransparentStringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

template <class Key, class Value, class Hash = std::hash<Key>, class Equal = std::equal_to<Key>>
class OrderedMap {
 public:
  using Entry = std::pair<Key, Value>;
  using iterator = typename std::vector<Entry>::iterator;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() {
    entries_.clear();
    hashes_.clear();
    slots_.clear();
  }
  void reserve(size_t count) {
    entries_.reserve(count);
    hashes_.reserve(count);
    if (count * 4 > slots_.size() * 3) rebuildSlots(slotCountFor(count));
  }

  template <class K>
  Value* find(const K& key) {
    std::ptrdiff_t position = indexOf(key);
    return position < 0 ? nullptr : &entries_[static_cast<size_t>(position)].second;
  }
  template <class K>
  const Value* find(const K& key) const {
    std::ptrdiff_t position = indexOf(key);
    return position < 0 ? nullptr : &entries_[static_cast<size_t>(position)].second;
  }
  template <class K>
  bool contains(const K& key) const {
    return indexOf(key) >= 0;
  }
  // The key as it was first inserted (its original spelling for a case-insensitive map).
  template <class K>
  const Key* findKey(const K& key) const {
    std::ptrdiff_t position = indexOf(key);
    return position < 0 ? nullptr : &entries_[static_cast<size_t>(position)].first;
  }
  template <class K>
  std::ptrdiff_t indexOf(const K& key) const {
    return slots_.empty() ? -1 : indexOfHashed(key, Hash{}(key));
  }

  // Inserts at the end unless the key exists; returns the stored value and
  // whether it was inserted.
  std::pair<Value*, bool> insert(Key key, Value value) {
    size_t hash = Hash{}(key);
    if (std::ptrdiff_t position = indexOfHashed(key, hash); position >= 0) {
      return {&entries_[static_cast<size_t>(position)].second, false};
    }
    return {&append(std::move(key), std::move(value), hash), true};
  }

  // Replaces the value of an existing key in place (keeping its position and
  // spelling) or appends a new entry.
  Value& insertOrAssign(Key key, Value value) {
    size_t hash = Hash{}(key);
    if (std::ptrdiff_t position = indexOfHashed(key, hash); position >= 0) {
      Value& existing = entries_[static_cast<size_t>(position)].second;
      existing = std::move(value);
      return existing;
    }
    return append(std::move(key), std::move(value), hash);
  }

  Value& operator[](const Key& key) {
    if (Value* existing = find(key)) return *existing;
    return *insert(key, Value{}).first;
  }

  Entry& at(size_t position) { return entries_[position]; }
  const Entry& at(size_t position) const { return entries_[position]; }

  // Removes the key, keeping the order of the rest. O(n).
  template <class K>
  bool erase(const K& key) {
    std::ptrdiff_t position = indexOf(key);
    if (position < 0) return false;
    entries_.erase(entries_.begin() + position);
    hashes_.erase(hashes_.begin() + position);
    rebuildSlots(slots_.size());
    return true;
  }

  // Removes every entry the predicate holds for, keeping the order of the
  // rest, in one pass; returns how many went.
  template <class Predicate>
  size_t eraseIf(Predicate predicate) {
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (predicate(std::as_const(entries_[i]))) continue;
      if (kept != i) {
        entries_[kept] = std::move(entries_[i]);
        hashes_[kept] = hashes_[i];
      }
      ++kept;
    }
    size_t removed = entries_.size() - kept;
    if (removed == 0) return 0;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
    hashes_.resize(kept);
    rebuildSlots(slots_.size());
    return removed;
  }

 private:
  // The index is an open-addressing table of positions into entries_, so
  // each key is stored once and lookups compare against the entry itself.
  static constexpr uint32_t kEmptySlot = 0xFFFFFFFFu;

  template <class K>
  std::ptrdiff_t indexOfHashed(const K& key, size_t hash) const {
    if (slots_.empty()) return -1;
    for (size_t slot = hash & (slots_.size() - 1);; slot = (slot + 1) & (slots_.size() - 1)) {
      uint32_t stored = slots_[slot];
      if (stored == kEmptySlot) return -1;
      if (hashes_[stored] == hash && Equal{}(entries_[stored].first, key)) return stored;
    }
  }
  Value& append(Key key, Value value, size_t hash) {
    if ((entries_.size() + 1) * 4 > slots_.size() * 3) rebuildSlots(slotCountFor(entries_.size() + 1));
    entries_.emplace_back(std::move(key), std::move(value));
    hashes_.push_back(hash);
    placeInSlot(entries_.size() - 1);
    return entries_.back().second;
  }
  static size_t slotCountFor(size_t count) {
    size_t slots = 8;
    while (count * 4 > slots * 3) slots *= 2;
    return slots;
  }
  void placeInSlot(size_t position) {
    size_t slot = hashes_[position] & (slots_.size() - 1);
    while (slots_[slot] != kEmptySlot) slot = (slot + 1) & (slots_.size() - 1);
    slots_[slot] = static_cast<uint32_t>(position);
  }
  void rebuildSlots(size_t slotCount) {
    slots_.assign(slotCount, kEmptySlot);
    for (size_t i = 0; i < entries_.size(); ++i) placeInSlot(i);
  }

  std::vector<Entry> entries_;
  std::vector<size_t> hashes_;   // the hash of each entry's key, parallel to entries_
  std::vector<uint32_t> slots_;  // power-of-two size; kEmptySlot or a position in entries_
};

template <class Key, class Hash = std::hash<Key>, class Equal = std::equal_to<Key>>
class OrderedSet {
 public:
  using const_iterator = typename std::vector<Key>::const_iterator;

  const_iterator begin() const { return keys_.begin(); }
  const_iterator end() const { return keys_.end(); }
  size_t size() const { return keys_.size(); }
  bool empty() const { return keys_.empty(); }
  void clear() { map_.clear(), keys_.clear(); }

  template <class K>
  bool contains(const K& key) const {
    return map_.contains(key);
  }
  template <class K>
  const Key* find(const K& key) const {
    return map_.findKey(key);
  }
  bool insert(Key key) {
    if (!map_.insert(key, {}).second) return false;
    keys_.push_back(std::move(key));
    return true;
  }
  template <class K>
  bool erase(const K& key) {
    std::ptrdiff_t position = map_.indexOf(key);
    if (position < 0) return false;
    map_.erase(key);
    keys_.erase(keys_.begin() + position);
    return true;
  }

 private:
  struct Empty {};
  OrderedMap<Key, Empty, Hash, Equal> map_;
  std::vector<Key> keys_;
};

// String keys compared ASCII case-insensitively; the first spelling is kept.
template <class Value>
using CaseInsensitiveMap = OrderedMap<std::string, Value, AsciiCaseInsensitiveHash, AsciiCaseInsensitiveEqual>;
using CaseInsensitiveSet = OrderedSet<std::string, AsciiCaseInsensitiveHash, AsciiCaseInsensitiveEqual>;

template <class Value>
using StringMap = OrderedMap<std::string, Value, TransparentStringHash, std::equal_to<>>;
using StringSet = OrderedSet<std::string, TransparentStringHash, std::equal_to<>>;

}  // namespace veldrun
