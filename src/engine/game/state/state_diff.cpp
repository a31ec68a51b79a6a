/*
 * Walks two JSON trees together and stops at the first difference, extending the path with each
 * step down. Objects are compared key by key, lists by identity or position, and everything else,
 * including values of unlike kinds, by equality. A null on one side of the result stands for a
 * missing entry.
 */
#include "engine/game/state/state_diff.h"

namespace veldrun::game {

namespace {

using Json = nlohmann::ordered_json;

// The key a list's records are matched by: "id", else "index", else none.
std::optional<std::string> identityKey(const Json& list) {
  for (const char* key : {"id", "index"}) {
    // Every item must carry the key for it to identify them. An empty list has no key, so
    // comparing it with a filled one goes by position and reports "[0]".
    bool all = !list.empty();
    for (const Json& item : list) all = all && item.is_object() && item.contains(key);
    if (all) return key;
  }
  return std::nullopt;
}

// Declared ahead because it and the record and list comparisons call each other.
std::optional<StateDifference> compare(const Json& a, const Json& b, const std::string& path);

std::string join(const std::string& path, const std::string& key) {
  return path.empty() ? key : path + "." + key;
}

// `last`, when given, is compared after every other key.
std::optional<StateDifference> compareRecords(const Json& a, const Json& b, const std::string& path,
                                              std::string_view last = {}) {
  for (const auto& [key, value] : a.items()) {
    if (key == last) continue;
    if (!b.contains(key)) return StateDifference{join(path, key), value, nullptr};
    if (auto difference = compare(value, b[key], join(path, key))) return difference;
  }
  // Shared keys were compared above, so this pass only looks for keys that the first side lacks.
  for (const auto& [key, value] : b.items()) {
    if (!a.contains(key)) return StateDifference{join(path, key), nullptr, value};
  }
  if (!last.empty() && a.contains(last)) return compare(a[std::string(last)], b[std::string(last)], std::string(last));
  return std::nullopt;
}

std::optional<StateDifference> compareLists(const Json& a, const Json& b, const std::string& path) {
  const std::optional<std::string> keyA = identityKey(a), keyB = identityKey(b);
  // Both lists must use the same key; otherwise they are compared by position.
  if (keyA && keyA == keyB) {
    const std::string& key = *keyA;
    auto find = [&](const Json& list, const Json& id) -> const Json* {
      for (const Json& item : list) {
        if (item[key] == id) return &item;
      }
      return nullptr;
    };
    // Order does not count here: ids 1, 2 against 2, 1 are no difference. Missing records of the
    // second list are reported first, extra ones after this loop.
    for (const Json& item : a) {
      // Dumping the id keeps the quotes of a text: 57 gives "[id=57]", a text x gives "[id="x"]".
      const std::string itemPath = path + "[" + key + "=" + item[key].dump() + "]";
      const Json* other = find(b, item[key]);
      if (!other) return StateDifference{itemPath, item, nullptr};
      if (auto difference = compare(item, *other, itemPath)) return difference;
    }
    for (const Json& item : b) {
      if (!find(a, item[key]))
        return StateDifference{path + "[" + key + "=" + item[key].dump() + "]", nullptr, item};
    }
    return std::nullopt;
  }
  // Runs to the end of the longer list: with lengths 2 and 3, the third item is reported at "[2]"
  // with null on the shorter side.
  for (size_t i = 0; i < a.size() || i < b.size(); ++i) {
    const std::string itemPath = path + "[" + std::to_string(i) + "]";
    if (i >= b.size()) return StateDifference{itemPath, a[i], nullptr};
    if (i >= a.size()) return StateDifference{itemPath, nullptr, b[i]};
    if (auto difference = compare(a[i], b[i], itemPath)) return difference;
  }
  return std::nullopt;
}

std::optional<StateDifference> compare(const Json& a, const Json& b, const std::string& path) {
  if (a.is_object() && b.is_object()) return compareRecords(a, b, path);
  if (a.is_array() && b.is_array()) return compareLists(a, b, path);
  if (a != b) return StateDifference{path, a, b};
  return std::nullopt;
}

}  // namespace

std::optional<StateDifference> firstDifference(const Json& a, const Json& b) {
  // The hash differs whenever anything else does: it is looked at last, so
  // the report names the field that made it differ.
  if (a.is_object() && b.is_object()) return compareRecords(a, b, "", "hash");
  return compare(a, b, "");
}

}  // namespace veldrun::game
