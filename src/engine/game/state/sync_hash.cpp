/*
 * Folds each visited value into one running hash, so the result depends on the order of the calls
 * as well as on the values. Values of varying length are preceded by their size, and optional ones
 * by a presence flag.
 */
#include "engine/game/state/sync_hash.h"

#include "engine/game/random/prng.h"

namespace veldrun::game {

// Low word first, then high: 1 is hashed as the words 1 and 0.
void HashVisitor::field(std::string_view, int64_t& value) {
  const uint64_t bits = static_cast<uint64_t>(value);
  hash_.addWord(static_cast<uint32_t>(bits)).addWord(static_cast<uint32_t>(bits >> 32));
}

// Without the length, the neighbours "ab", "c" and "a", "bc" would feed the same bytes.
void HashVisitor::field(std::string_view, std::string& value) {
  hash_.addWord(static_cast<uint32_t>(value.size())).addBytes(value);
}

void HashVisitor::field(std::string_view, TileCoords& value) {
  hash_.addWord(static_cast<uint32_t>(value.rx)).addWord(static_cast<uint32_t>(value.ry));
}

void HashVisitor::field(std::string_view, std::vector<uint32_t>& ids) {
  hash_.addWord(static_cast<uint32_t>(ids.size()));
  for (uint32_t id : ids) hash_.addWord(id);
}

void HashVisitor::bytes(std::string_view, std::vector<uint8_t>& value) {
  // Four bytes to a word (little-endian), the tail byte by byte: grids are large.
  hash_.addWord(static_cast<uint32_t>(value.size()));
  // Rounds down to a multiple of four: 10 bytes give 8, so two words and then two tail bytes.
  const size_t whole = value.size() / 4 * 4;
  for (size_t i = 0; i < whole; i += 4) {
    hash_.addWord(uint32_t{value[i]} | uint32_t{value[i + 1]} << 8 | uint32_t{value[i + 2]} << 16 |
                  uint32_t{value[i + 3]} << 24);
  }
  for (size_t i = whole; i < value.size(); ++i) hash_.addByte(value[i]);
}

void HashVisitor::prng(std::string_view, Prng& generator) {
  hash_.addWordBytes(generator.hash());
}

// The flag keeps an absent value distinct from a present one.
bool HashVisitor::present(std::string_view, bool isPresent) {
  hash_.addWord(isPresent ? 1 : 0);
  return isPresent;
}

size_t HashVisitor::beginList(std::string_view, size_t count) {
  hash_.addWord(static_cast<uint32_t>(count));
  return count;
}

void HashVisitor::fail(std::string_view reason) {
  throw StateError("Cannot hash state: " + std::string(reason));
}

}  // namespace veldrun::game
