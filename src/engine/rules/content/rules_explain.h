// Where a rules value came from: every file of a combination that assigns
// the key, the one that won and the ones it shadowed, and assignments that
// a later file removed (a replaced section, or a flat bounty).
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rules/content/content_source.h"
#include "engine/rules/content/rules_merge.h"

namespace veldrun::rules {

struct RemovedAssignment {
  KeyAssignment assignment;
  std::string removedBy;  // the file whose merge removed it
};

struct KeyExplanation {
  std::string section;
  std::string key;
  std::optional<std::string> effectiveValue;  // in the combined INI
  std::optional<KeyAssignment> winner;
  std::vector<KeyAssignment> shadowed;  // latest first
  std::vector<RemovedAssignment> removed;

  nlohmann::json toJson() const;
};

KeyExplanation explainKey(ContentSource& source, const CombinedIni& combined, std::string_view section,
                          std::string_view key);

}  // namespace veldrun::rules
