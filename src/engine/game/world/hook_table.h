// Which members of a list (an object's traits, the game's systems)
// implement which hook, worked out once per change of the list. A table is
// immutable once built: a dispatch holds on to the table it started with, so
// a hook that adds a trait to the same list does not disturb the loop.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/game/world/hooks.h"

namespace veldrun::game {

// The members implementing hook H, in list order.
template <class H>
class HookRange {
 public:
  HookRange(std::shared_ptr<const std::vector<void*>> entries, size_t begin, size_t end)
      : entries_(std::move(entries)), begin_(begin), end_(end) {}

  class iterator {
   public:
    explicit iterator(void* const* at) : at_(at) {}
    H& operator*() const { return *static_cast<H*>(*at_); }
    iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator!=(const iterator& other) const { return at_ != other.at_; }

   private:
    void* const* at_;
  };
  iterator begin() const { return iterator(entries_->data() + begin_); }
  iterator end() const { return iterator(entries_->data() + end_); }
  bool empty() const { return begin_ == end_; }

 private:
  std::shared_ptr<const std::vector<void*>> entries_;
  size_t begin_, end_;
};

template <class Member>
class HookTable {
 public:
  // Forget the table; the next query builds it from `members`.
  void invalidate() { table_.reset(); }

  template <class H>
  HookRange<H> with(const std::vector<Member*>& members) const {
    if (!table_) build(members);
    const size_t kind = static_cast<size_t>(H::kKind);
    return HookRange<H>(table_->entries, table_->starts[kind], table_->starts[kind + 1]);
  }

 private:
  struct Table {
    std::shared_ptr<std::vector<void*>> entries = std::make_shared<std::vector<void*>>();
    std::array<size_t, kHookKindCount + 1> starts{};
  };

  template <class H>
  static void collect(const std::vector<Member*>& members, Table& table) {
    table.starts[static_cast<size_t>(H::kKind)] = table.entries->size();
    for (Member* member : members) {
      if (H* hook = dynamic_cast<H*>(member)) table.entries->push_back(static_cast<void*>(hook));
    }
  }

  void build(const std::vector<Member*>& members) const {
    auto table = std::make_shared<Table>();
    // In HookKind order.
    collect<TickHook>(members, *table);
    collect<SpawnHook>(members, *table);
    collect<UnspawnHook>(members, *table);
    collect<DestroyHook>(members, *table);
    collect<OwnerChangeHook>(members, *table);
    collect<TileChangeHook>(members, *table);
    collect<TraitAddedHook>(members, *table);
    collect<AllianceChangeHook>(members, *table);
    table->starts[kHookKindCount] = table->entries->size();
    table_ = std::move(table);
  }

  mutable std::shared_ptr<const Table> table_;
};

}  // namespace veldrun::game
