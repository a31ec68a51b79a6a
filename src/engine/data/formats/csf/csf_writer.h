// Writes CSF string tables (tests and the demo content build theirs with it).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/data/formats/csf/csf_file.h"

namespace veldrun {

struct CsfValue {
  std::string text;                  // UTF-8
  std::optional<std::string> extra;  // written with the "WRTS" magic when set
};

struct CsfLabel {
  std::string name;
  std::vector<CsfValue> values;  // the game writes exactly one
};

std::vector<uint8_t> writeCsf(std::span<const CsfLabel> labels, CsfLanguage language = CsfLanguage::EnglishUS,
                              int32_t version = 3);
// One value per label of `csf`.
std::vector<uint8_t> writeCsf(const CsfFile& csf);

}  // namespace veldrun
