// The sync hash: 32-bit FNV-1a over the values of the state, each folded
// whole (integers and flags as one 32-bit word, doubles as their eight
// bytes, texts as their length and then their bytes, byte blocks as their
// length and then four bytes to a word). Field names are not hashed; their
// order is.
#pragma once

#include "common/fnv1a.h"
#include "engine/game/state/state_visitor.h"

namespace veldrun::game {

class HashVisitor final : public StateVisitor {
 public:
  uint32_t value() const { return hash_.value(); }
  Fnv1a32& hash() { return hash_; }

  bool restoring() const override { return false; }
  void field(std::string_view, bool& value) override { hash_.addWord(value ? 1 : 0); }
  void field(std::string_view, int32_t& value) override { hash_.addWord(static_cast<uint32_t>(value)); }
  void field(std::string_view, uint32_t& value) override { hash_.addWord(value); }
  void field(std::string_view, int64_t& value) override;
  void field(std::string_view, double& value) override { hash_.addDoubleBytes(value); }
  void field(std::string_view, std::string& value) override;
  void field(std::string_view, TileCoords& value) override;
  void field(std::string_view, std::vector<uint32_t>& ids) override;
  void bytes(std::string_view, std::vector<uint8_t>& value) override;
  void prng(std::string_view, Prng& generator) override;
  bool present(std::string_view, bool isPresent) override;
  void beginRecord(std::string_view) override {}
  void endRecord() override {}
  size_t beginList(std::string_view, size_t count) override;
  void beginItem() override {}
  void endItem() override {}
  void endList() override {}
  void derived(std::string_view, const nlohmann::json&) override {}
  [[noreturn]] void fail(std::string_view reason) override;

 private:
  Fnv1a32 hash_;
};

}  // namespace veldrun::game
