/*
 * Keeps for each lower-cased label a list of candidate texts sorted best first. The loading
 * methods and setValue all go through add, which keeps that order, so lookups just read the front
 * of the list through winner. Outranked texts stay stored, which lets explain report them. Lookups
 * with arguments pass the winning text to formatPrintf and fall back to readable output when it
 * refuses.
 */
#include "engine/data/strings/strings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "common/log.h"
#include "common/text.h"

namespace veldrun {

namespace {

// Game tables write "%hs" for narrow strings; here every argument is text.
std::string withNarrowStringsPlain(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, 3) == "%hs") {
      out += "%s";
      // Together with the loop's own increment this skips all three characters, so "Unit %hs"
      // becomes "Unit %s".
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Sort order of a candidate list: higher layer first, then the newer sequence number. A User text
// (500) precedes a RetailBase text (100) even if it was added earlier.
bool ranksBefore(const StringCandidate& a, const StringCandidate& b) {
  int pa = stringLayerPrecedence(a.layer);
  int pb = stringLayerPrecedence(b.layer);
  return pa != pb ? pa > pb : a.sequence > b.sequence;
}

}  // namespace

std::string_view stringLayerName(StringLayer layer) {
  switch (layer) {
    case StringLayer::ApplicationFallback:
      return "application-fallback";
    case StringLayer::RetailBase:
      return "retail-base";
    case StringLayer::RetailExpansion:
      return "retail-expansion";
    case StringLayer::Profile:
      return "profile";
    case StringLayer::ApplicationOverride:
      return "application-override";
    case StringLayer::User:
      return "user";
    case StringLayer::Runtime:
      return "runtime";
  }
  return "runtime";
}

// Derived from the declaration order of StringLayer, so reordering the enumerators changes which
// texts win.
int stringLayerPrecedence(StringLayer layer) {
  return static_cast<int>(layer) * 100;
}

bool Strings::add(std::string_view label, std::string_view text, StringLayer layer,
                  const std::optional<StringProvenance>& provenance) {
  auto [list, inserted] = candidates_.insert(text::toLowerAscii(label), {});
  StringCandidate candidate{withNarrowStringsPlain(text), layer, nextSequence_++, provenance};
  // The list stays sorted by inserting in place. With a retail text of sequence 4 and a fallback
  // of sequence 1, a new retail text of sequence 7 goes in front of both. Nothing is replaced, so
  // repeated calls for one label lengthen its list.
  list->insert(std::upper_bound(list->begin(), list->end(), candidate, ranksBefore), std::move(candidate));
  return inserted;
}

StringMergeResult Strings::fromCsf(const CsfFile& csf, StringLayer layer,
                                   std::optional<StringProvenance> provenance) {
  StringMergeResult result;
  for (const auto& [label, text] : csf.data) {
    // A text counts even if a higher layer hides it. Two labels of which one already exists give
    // count 2 and newKeys 1.
    result.newKeys += add(label, text, layer, provenance) ? 1 : 0;
    ++result.count;
  }
  return result;
}

StringMergeResult Strings::fromJson(const nlohmann::json& labels, StringLayer layer,
                                    std::optional<StringProvenance> provenance) {
  StringMergeResult result;
  if (!labels.is_object()) return result;
  for (const auto& [label, text] : labels.items()) {
    if (!text.is_string()) continue;
    result.newKeys += add(label, text.get<std::string>(), layer, provenance) ? 1 : 0;
    ++result.count;
  }
  return result;
}

void Strings::setValue(std::string_view label, std::string_view text, StringLayer layer,
                       std::optional<StringProvenance> provenance) {
  add(label, text, layer, provenance);
}

// The pointer refers into the stored list, so it must not be kept across a later add, which may
// move the candidates.
const StringCandidate* Strings::winner(std::string_view label) const {
  const std::vector<StringCandidate>* list = candidates_.find(text::toLowerAscii(label));
  return list && !list->empty() ? &list->front() : nullptr;
}

bool Strings::has(std::string_view label) const {
  return winner(label) != nullptr;
}

std::string Strings::missingLabelText(std::string_view label) const {
  // Reached only when no text is stored, so a stored text for such a label takes priority.
  // "nostr:Hello" gives "Hello" without a warning.
  if (text::startsWithIgnoreCase(label, kLiteralLabelPrefix))
    return std::string(label.substr(kLiteralLabelPrefix.size()));
  log::warn("Strings", "String with name \"{}\" not found", label);
  return std::string(label);
}

std::string Strings::get(std::string_view label) const {
  if (const StringCandidate* found = winner(label)) return found->value;
  return missingLabelText(label);
}

std::string Strings::get(std::string_view label, const FormatArguments& arguments) const {
  const StringCandidate* found = winner(label);
  if (!found) return missingLabelText(label);
  // Without arguments the text is not run through the formatter, so "100%%" comes back with both
  // percent signs.
  if (arguments.empty()) return found->value;
  if (std::optional<std::string> formatted = formatPrintf(found->value, arguments)) return *formatted;
  log::warn("Strings", "Format mismatch for \"{}\" (\"{}\")", label, found->value);
  // Keeps the arguments visible to the user: "Cost %d" with the text "abc" gives "Cost %d abc".
  return found->value + " " + arguments.joined();
}

std::vector<std::string> Strings::getKeys() const {
  std::vector<std::string> keys;
  keys.reserve(candidates_.size());
  for (const auto& [label, list] : candidates_) keys.push_back(label);
  return keys;
}

// Returns copies, so the result stays valid when the table changes later. For an unknown label,
// found stays false and winner stays empty.
StringExplanation Strings::explain(std::string_view label) const {
  StringExplanation explanation{std::string(label), text::toLowerAscii(label), false, std::nullopt, {}};
  const std::vector<StringCandidate>* list = candidates_.find(explanation.normalized);
  if (!list || list->empty()) return explanation;
  explanation.found = true;
  explanation.winner = list->front();
  explanation.shadowed.assign(list->begin() + 1, list->end());
  return explanation;
}

}  // namespace veldrun
