// The state as a plain record: the writer builds it (for captures and the
// state dump, where derived values are added too), the reader restores
// from it, checking every field's presence, type and range and naming the
// field that fails.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/game/state/state_visitor.h"

namespace veldrun::game {

using StateJson = nlohmann::ordered_json;

// Fills a JSON tree through the same visitor calls that the reader answers. Each value goes into
// the object at the back of stack_, so every beginRecord, beginList and beginItem needs its
// matching end call before more fields of the outer record are written.
class StateWriter final : public StateVisitor {
 public:
  // With `withDerived`, derived values are written too (the dump).
  explicit StateWriter(bool withDerived = false);
  // Moves the tree out and leaves root_ emptied, so call it once, after the whole state has been
  // visited.
  StateJson take() { return std::move(root_); }

  // False makes list() keep the items as they are and enumField() skip its range check and
  // write-back.
  bool restoring() const override { return false; }
  void field(std::string_view name, bool& value) override { put(name, value); }
  void field(std::string_view name, int32_t& value) override { put(name, value); }
  void field(std::string_view name, uint32_t& value) override { put(name, value); }
  void field(std::string_view name, int64_t& value) override { put(name, value); }
  void field(std::string_view name, double& value) override { put(name, value); }
  void field(std::string_view name, std::string& value) override { put(name, value); }
  void field(std::string_view name, TileCoords& value) override {
    put(name, StateJson::array({value.rx, value.ry}));
  }
  void field(std::string_view name, std::vector<uint32_t>& ids) override { put(name, ids); }
  void bytes(std::string_view name, std::vector<uint8_t>& value) override;
  void prng(std::string_view name, Prng& generator) override;
  bool present(std::string_view name, bool isPresent) override;
  void beginRecord(std::string_view name) override;
  void endRecord() override;
  size_t beginList(std::string_view name, size_t count) override;
  void beginItem() override;
  void endItem() override;
  void endList() override;
  void derived(std::string_view name, const nlohmann::json& value) override;
  [[noreturn]] void fail(std::string_view reason) override;

 private:
  // Assigning by key means that a name used twice in one record keeps the later value. The stack
  // must not be empty here.
  template <class T>
  void put(std::string_view name, T&& value) {
    (*stack_.back())[std::string(name)] = std::forward<T>(value);
  }

  bool withDerived_;
  StateJson root_ = StateJson::object();
  // Raw pointers to open nodes. An ordered_json object keeps its members in a vector, so adding a
  // member to a parent can move its children; write to the innermost open node alone.
  std::vector<StateJson*> stack_;
};

// Walks a record in the order the visitor calls ask for it, with one Frame for each open level.
// Frames borrow the JSON, so the record must outlive the reader.
class StateReader final : public StateVisitor {
 public:
  explicit StateReader(const StateJson& root);

  // True makes list() resize to the count from beginList() before it visits the items.
  bool restoring() const override { return true; }
  void field(std::string_view name, bool& value) override;
  void field(std::string_view name, int32_t& value) override;
  void field(std::string_view name, uint32_t& value) override;
  void field(std::string_view name, int64_t& value) override;
  void field(std::string_view name, double& value) override;
  void field(std::string_view name, std::string& value) override;
  void field(std::string_view name, TileCoords& value) override;
  void field(std::string_view name, std::vector<uint32_t>& ids) override;
  void bytes(std::string_view name, std::vector<uint8_t>& value) override;
  void prng(std::string_view name, Prng& generator) override;
  bool present(std::string_view name, bool isPresent) override;
  void beginRecord(std::string_view name) override;
  void endRecord() override;
  size_t beginList(std::string_view name, size_t count) override;
  void beginItem() override;
  void endItem() override;
  void endList() override;
  // Derived values follow from the state, so a restore has nothing to take from them.
  void derived(std::string_view, const nlohmann::json&) override {}
  [[noreturn]] void fail(std::string_view reason) override;

 private:
  struct Frame {
    const StateJson* value;
    std::string path;
    size_t nextItem = 0;  // lists only
  };
  // The member `name` of the current record; fails when it is missing.
  const StateJson& member(std::string_view name);
  std::string pathOf(std::string_view name) const;
  [[noreturn]] void failAt(const std::string& path, std::string_view reason) const;
  // The int64_t bounds can express the full range of both int32_t and uint32_t, whose top is
  // 4294967295.
  int64_t integer(std::string_view name, int64_t min, int64_t max);

  std::vector<Frame> stack_;
  // fail() gets a reason but no name, and enumField() calls it after field() has returned, so the
  // path must be remembered between calls.
  std::string lastPath_;
};

}  // namespace veldrun::game
