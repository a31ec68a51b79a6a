/*
 * Explains a key by replaying the merge steps recorded in a combined INI and asking the source
 * what each step's file assigns. Assignments still in force gather in a list, and a step that
 * wipes them moves them to the removed ones under its own name. The conditions for removal mirror
 * those in the rules merge, so a change to one needs the same change in the other. The effective
 * value is read from the combined INI itself, not from the replay.
 */
#include "engine/rules/content/rules_explain.h"

#include <algorithm>
#include <iterator>

#include "common/text.h"

namespace veldrun::rules {

namespace {

bool isRankBounty(std::string_view key) {
  return std::any_of(std::begin(kRankBountyKeys), std::end(kRankBountyKeys),
                     [&](std::string_view rank) { return text::equalsIgnoreCase(key, rank); });
}

nlohmann::json assignmentJson(const KeyAssignment& assignment) {
  return {{"file", assignment.file},
          {"line", assignment.line},
          {"value", assignment.value},
          {"includeChain", assignment.includeChain}};
}

}  // namespace

KeyExplanation explainKey(ContentSource& source, const CombinedIni& combined, std::string_view section,
                          std::string_view key) {
  KeyExplanation explanation{std::string(section), std::string(key), {}, {}, {}, {}};
  if (const IniSection* found = combined.ini.getSection(section); found && found->has(key)) {
    explanation.effectiveValue = found->getString(key);
  }
  std::vector<KeyAssignment> live;
  auto removeAll = [&](const std::string& by) {
    for (KeyAssignment& assignment : live) explanation.removed.push_back({std::move(assignment), by});
    live.clear();
  };
  // Within a step, removal comes before the step's own assignments are added, as in the merge; the
  // other way round, a file that replaces a section would remove its own values.
  for (const MergeStep& step : combined.steps) {
    bool replaces =
        std::any_of(step.replacedSections.begin(), step.replacedSections.end(),
                    [&](const std::string& name) { return text::equalsIgnoreCase(name, section); });
    if (replaces) removeAll(step.file);
    // A file that sets Bounty.Value in this section clears the rank bounties of earlier files, as
    // mergeRules does. If the first file sets a rank key and the second only Bounty.Value, the
    // first one's assignment ends up as removed by the second and there is no winner.
    if (isRankBounty(key) && !live.empty() &&
        !source.explainKey(step.file, section, "Bounty.Value").empty()) {
      removeAll(step.file);
    }
    for (KeyAssignment& assignment : source.explainKey(step.file, section, key))
      live.push_back(std::move(assignment));
  }
  if (!live.empty()) {
    explanation.winner = live.back();
    // The winner is taken off before the rest is reversed: assignments A, B, C in merge order give
    // winner C and shadowed B, A.
    live.pop_back();
    explanation.shadowed.assign(live.rbegin(), live.rend());
  }
  return explanation;
}

nlohmann::json KeyExplanation::toJson() const {
  nlohmann::json shadowedJson = nlohmann::json::array();
  for (const KeyAssignment& assignment : shadowed) shadowedJson.push_back(assignmentJson(assignment));
  nlohmann::json removedJson = nlohmann::json::array();
  for (const RemovedAssignment& entry : removed) {
    nlohmann::json item = assignmentJson(entry.assignment);
    item["removedBy"] = entry.removedBy;
    removedJson.push_back(item);
  }
  // A missing value or winner is written as null, so all six fields are present in every
  // explanation.
  return {{"section", section},
          {"key", key},
          {"value", effectiveValue ? nlohmann::json(*effectiveValue) : nlohmann::json(nullptr)},
          {"winner", winner ? assignmentJson(*winner) : nlohmann::json(nullptr)},
          {"shadowed", shadowedJson},
          {"removed", removedJson}};
}

}  // namespace veldrun::rules
