// A ContentSource over files held in memory, for tests of the importers.
#pragma once

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/io_errors.h"
#include "engine/storage/content_source.h"

namespace veldrun::testing {

// Lists every file with its real size; tests change `files` afterwards to lie.
inline ContentSource memoryContentSource(const std::vector<std::pair<std::string, std::string>>& files,
                                         std::string kind = "directory",
                                         std::optional<std::string> name = std::nullopt) {
  auto bytes = std::make_shared<std::map<std::string, std::string>>();
  ContentSource source{std::move(kind), std::move(name), {}, {}, {}};
  for (const auto& [path, data] : files) {
    source.files.push_back({path, data.size()});
    (*bytes)[path] = data;
  }
  source.openFile = [bytes](const std::string& path) -> ContentChunkReader {
    auto found = bytes->find(path);
    if (found == bytes->end()) throw FileNotFoundError(path);
    std::shared_ptr<const std::string> data(bytes, &found->second);
    return [data](uint64_t offset, std::span<uint8_t> out) -> size_t {
      if (offset >= data->size()) return 0;
      size_t n = std::min<size_t>(out.size(), data->size() - static_cast<size_t>(offset));
      std::memcpy(out.data(), data->data() + offset, n);
      return n;
    };
  };
  return source;
}

}  // namespace veldrun::testing
