// One description of a piece of simulation state, read by every use of it:
// the sync hash, the state dump, capture and restore. A system or trait
// names its fields once in its visitState; whatever it names there is
// hashed, dumped, captured and restored alike, so none of the four can miss
// a field the others have.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "engine/game/world/coords.h"

namespace veldrun {
class Prng;
}

namespace veldrun::game {

// A captured state that cannot be restored: the message names the field.
VELDRUN_DEFINE_ERROR(StateError, Error, "Invalid state");

class StateVisitor {
 public:
  virtual ~StateVisitor() = default;

  // True while restoring: each field is written from the captured record.
  virtual bool restoring() const = 0;

  virtual void field(std::string_view name, bool& value) = 0;
  virtual void field(std::string_view name, int32_t& value) = 0;
  virtual void field(std::string_view name, uint32_t& value) = 0;
  virtual void field(std::string_view name, int64_t& value) = 0;
  virtual void field(std::string_view name, double& value) = 0;
  virtual void field(std::string_view name, std::string& value) = 0;
  // Written [rx, ry].
  virtual void field(std::string_view name, TileCoords& value) = 0;
  // Object ids, in the order given.
  virtual void field(std::string_view name, std::vector<uint32_t>& ids) = 0;
  // Per-tile grids and other byte blocks.
  virtual void bytes(std::string_view name, std::vector<uint8_t>& value) = 0;
  virtual void prng(std::string_view name, Prng& generator) = 0;

  // Whether an optional value is there (taken from the record when
  // restoring); an absent one is written as null.
  virtual bool present(std::string_view name, bool isPresent) = 0;
  virtual void beginRecord(std::string_view name) = 0;
  virtual void endRecord() = 0;
  // The number of items: `count`, or the record's number when restoring.
  virtual size_t beginList(std::string_view name, size_t count) = 0;
  virtual void beginItem() = 0;
  virtual void endItem() = 0;
  virtual void endList() = 0;
  // A value derived from the state, for readers of the dump only.
  virtual void derived(std::string_view name, const nlohmann::json& value) = 0;
  // Raises StateError naming the field being read, with `reason`.
  [[noreturn]] virtual void fail(std::string_view reason) = 0;

  // An enumeration with members 0..last, stored as its number.
  template <class E>
  void enumField(std::string_view name, E& value, E last) {
    int32_t number = static_cast<int32_t>(value);
    field(name, number);
    if (restoring()) {
      if (number < 0 || number > static_cast<int32_t>(last)) fail("out of range");
      value = static_cast<E>(number);
    }
  }

  template <class T>
  void optionalField(std::string_view name, std::optional<T>& value) {
    if (!present(name, value.has_value())) {
      value.reset();
      return;
    }
    if (!value) value.emplace();
    field(name, *value);
  }

  template <class Body>
  void record(std::string_view name, Body&& body) {
    beginRecord(name);
    body();
    endRecord();
  }

  // A list of records; restoring resizes `items` to the record's count first.
  template <class Item, class Body>
  void list(std::string_view name, std::vector<Item>& items, Body&& body) {
    const size_t count = beginList(name, items.size());
    if (restoring()) items.resize(count);
    for (Item& item : items) {
      beginItem();
      body(item);
      endItem();
    }
    endList();
  }
};

}  // namespace veldrun::game
