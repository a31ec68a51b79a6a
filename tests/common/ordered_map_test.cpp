/*
 * Checks maps and a set that remember insertion order while finding entries by key, in the
 * case-insensitive variants under any spelling. Erasing must close the gap without disturbing the
 * order, and the lookups and positions must still agree with what iteration shows.
 */
#include "common/ordered_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldrun {
namespace {

// Reads the keys by iterating, so the result shows the stored order and spelling.
template <class Map>
std::vector<std::string> keysOf(const Map& map) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : map) keys.push_back(key);
  return keys;
}

TEST(OrderedMap, IteratesInInsertionOrderAndKeepsFirstSpelling) {
  CaseInsensitiveMap<int> map;
  map.insert("Zeta", 1);
  map.insert("alpha", 2);
  map.insert("Mid", 3);
  // A key that differs only in case is a duplicate: insert() refuses it and leaves the value 1,
  // while insertOrAssign() below replaces the value but keeps the spelling "alpha".
  EXPECT_FALSE(map.insert("ZETA", 9).second);
  map.insertOrAssign("ALPHA", 20);
  EXPECT_EQ(keysOf(map), (std::vector<std::string>{"Zeta", "alpha", "Mid"}));
  EXPECT_EQ(*map.find("zeta"), 1);
  EXPECT_EQ(*map.find(std::string_view("Alpha")), 20);
  EXPECT_EQ(*map.findKey("MID"), "Mid");
  EXPECT_EQ(map.find("missing"), nullptr);
}

TEST(OrderedMap, EraseKeepsTheOrderOfTheRest) {
  StringMap<int> map;
  for (int i = 0; i < 5; ++i) map[std::to_string(i)] = i;
  EXPECT_TRUE(map.erase("1"));
  EXPECT_FALSE(map.erase("1"));
  EXPECT_EQ(keysOf(map), (std::vector<std::string>{"0", "2", "3", "4"}));
  EXPECT_EQ(*map.find("4"), 4);
  // "3" moved from position 3 to 2 when "1" was erased; adding "1" again puts it at the end, not
  // back in its old place.
  EXPECT_EQ(map.indexOf("3"), 2);
  map["1"] = 7;
  EXPECT_EQ(keysOf(map), (std::vector<std::string>{"0", "2", "3", "4", "1"}));
}

TEST(OrderedMap, EraseIfRemovesInOnePassAndKeepsLookupsRight) {
  StringMap<int> map;
  for (int i = 0; i < 20; ++i) map[std::to_string(i)] = i;
  // Of 0 to 19, the seven multiples of 3 stay and 13 entries go, so "9" ends at position 3 and the
  // next new key at 7.
  EXPECT_EQ(map.eraseIf([](const auto& entry) { return entry.second % 3 != 0; }), 13u);
  EXPECT_EQ(keysOf(map), (std::vector<std::string>{"0", "3", "6", "9", "12", "15", "18"}));
  EXPECT_EQ(map.find("5"), nullptr);
  EXPECT_EQ(*map.find("18"), 18);
  EXPECT_EQ(map.indexOf("9"), 3);
  EXPECT_EQ(map.eraseIf([](const auto&) { return false; }), 0u);
  map["4"] = 4;
  EXPECT_EQ(map.indexOf("4"), 7);
}

TEST(OrderedSet, CaseInsensitiveMembership) {
  CaseInsensitiveSet set;
  EXPECT_TRUE(set.insert("GAPOWR"));
  EXPECT_FALSE(set.insert("gapowr"));
  EXPECT_TRUE(set.insert("NAPOWR"));
  EXPECT_TRUE(set.contains("NaPoWr"));
  // Erasing also ignores case, and the remaining entry keeps the spelling it was inserted with.
  EXPECT_TRUE(set.erase("gApOwR"));
  EXPECT_EQ(std::vector<std::string>(set.begin(), set.end()), (std::vector<std::string>{"NAPOWR"}));
}

}  // namespace
}  // namespace veldrun
