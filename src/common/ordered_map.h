// Insertion-ordered map and set. Iteration always follows insertion order, so
// code that walks them (the simulation above all) behaves the same on every
// machine; the hash index only speeds up lookup and is never iterated.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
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
    index_.clear();
  }

  template <class K>
  Value* find(const K& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  template <class K>
  const Value* find(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  template <class K>
  bool contains(const K& key) const {
    return index_.find(key) != index_.end();
  }
  // The key as it was first inserted (its original spelling for a case-insensitive map).
  template <class K>
  const Key* findKey(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].first;
  }
  template <class K>
  std::ptrdiff_t indexOf(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
  }

  // Inserts at the end unless the key exists; returns the stored value and
  // whether it was inserted.
  std::pair<Value*, bool> insert(Key key, Value value) {
    if (Value* existing = find(key)) return {existing, false};
    index_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
    return {&entries_.back().second, true};
  }

  // Replaces the value of an existing key in place (keeping its position and
  // spelling) or appends a new entry.
  Value& insertOrAssign(Key key, Value value) {
    if (Value* existing = find(key)) {
      *existing = std::move(value);
      return *existing;
    }
    return *insert(std::move(key), std::move(value)).first;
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
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    size_t position = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
    for (auto& [indexedKey, indexedPosition] : index_) {
      if (indexedPosition > position) --indexedPosition;
    }
    return true;
  }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<Key, size_t, Hash, Equal> index_;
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
