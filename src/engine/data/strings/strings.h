// Strings: the application's one label-to-text table. Texts come in layers
// (the engine's fallbacks, the game's tables, the expansion's, a profile's,
// overrides, the user's, run-time values); the highest layer wins, and within
// a layer the value added last.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/ordered_map.h"
#include "engine/data/formats/csf/csf_file.h"
#include "engine/data/strings/printf_format.h"

namespace veldrun {

enum class StringLayer {
  ApplicationFallback,
  RetailBase,
  RetailExpansion,
  Profile,
  ApplicationOverride,
  User,
  Runtime,
};

// A label starting with this (in any case) stands for the text after it.
inline constexpr std::string_view kLiteralLabelPrefix = "NOSTR:";

// "application-fallback", "retail-base", ...
std::string_view stringLayerName(StringLayer layer);
// 0, 100, ... 600.
int stringLayerPrecedence(StringLayer layer);

struct StringProvenance {
  std::string file;
  std::string archive;
};

struct StringCandidate {
  std::string value;
  StringLayer layer;
  uint64_t sequence;
  std::optional<StringProvenance> provenance;
};

struct StringExplanation {
  std::string requested;
  std::string normalized;
  bool found = false;
  std::optional<StringCandidate> winner;
  std::vector<StringCandidate> shadowed;  // highest first
};

struct StringMergeResult {
  size_t count = 0;    // values added
  size_t newKeys = 0;  // labels that had no value before
};

class Strings {
 public:
  StringMergeResult fromCsf(const CsfFile& csf, StringLayer layer = StringLayer::RetailBase,
                            std::optional<StringProvenance> provenance = std::nullopt);
  // A label-to-text object; members whose value is not text are ignored.
  StringMergeResult fromJson(const nlohmann::json& labels,
                             StringLayer layer = StringLayer::ApplicationFallback,
                             std::optional<StringProvenance> provenance = std::nullopt);
  void setValue(std::string_view label, std::string_view text, StringLayer layer = StringLayer::Runtime,
                std::optional<StringProvenance> provenance = std::nullopt);

  // Labels compare case-insensitively.
  bool has(std::string_view label) const;
  // The text as stored; a missing label gives the literal after "NOSTR:" or,
  // with a warning, the label itself.
  std::string get(std::string_view label) const;
  // The text formatted printf-style; on a mismatch (warned) the text, a space
  // and the arguments joined by spaces.
  std::string get(std::string_view label, const FormatArguments& arguments) const;
  template <class First, class... Rest>
  requires(!std::is_same_v<std::remove_cvref_t<First>, FormatArguments>) std::string
      get(std::string_view label, First&& first, Rest&&... rest)
  const {
    std::vector<FormatValue> positional{FormatValue(std::forward<First>(first)),
                                        FormatValue(std::forward<Rest>(rest))...};
    return get(label, FormatArguments{std::move(positional), {}});
  }

  // Normalised labels in order of first insertion.
  std::vector<std::string> getKeys() const;
  StringExplanation explain(std::string_view label) const;

 private:
  // Returns whether the label is new.
  bool add(std::string_view label, std::string_view text, StringLayer layer,
           const std::optional<StringProvenance>& provenance);
  const StringCandidate* winner(std::string_view label) const;
  // The text of a label without a value: its literal, or (warned) the label itself.
  std::string missingLabelText(std::string_view label) const;

  StringMap<std::vector<StringCandidate>> candidates_;
  uint64_t nextSequence_ = 0;
};

}  // namespace veldrun
