// CsfFile: one CSF string table of the game (label to text). Decoding never
// fails: a truncated or corrupt table logs why it stopped and keeps every
// label it read completely.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/ordered_map.h"
#include "engine/data/virtual_file.h"

namespace veldrun {

enum class CsfLanguage : int32_t {
  EnglishUS = 0,
  EnglishUK = 1,
  German = 2,
  French = 3,
  Spanish = 4,
  Italian = 5,
  Japanese = 6,
  Jabberwockie = 7,
  Korean = 8,
  Unknown = 9,
  ChineseCN = 100,
  ChineseTW = 101,
};

// "en-US" and so on; nullopt for Jabberwockie, Unknown and values outside the table.
std::optional<std::string_view> csfIsoLocale(CsfLanguage language);

class CsfFile {
 public:
  CsfFile() = default;
  explicit CsfFile(const VirtualFile& file);

  // As stored in the header, or detected from THEME:INTRO when the header says 0 or Unknown.
  CsfLanguage language = CsfLanguage::EnglishUS;
  // Read for inspection only: the header's version and how many value pairs were read.
  int32_t version = 0;
  size_t valueCount = 0;
  // Upper-cased label to UTF-8 text, in file order (a repeated label keeps its first place).
  StringMap<std::string> data;

  std::optional<std::string_view> getIsoLocale() const { return csfIsoLocale(language); }
};

}  // namespace veldrun
