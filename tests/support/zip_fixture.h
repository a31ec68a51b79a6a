// A tiny ZIP writer for tests: every field a reader trusts can be set, so
// tests can build archives with odd names, false sizes, Unix modes and
// entries flagged as encrypted. (At most 65 535 entries: no ZIP64.)
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace veldrun::testing {

struct ZipEntrySpec {
  std::string name;  // raw name bytes
  std::string data;
  bool utf8Flag = true;
  bool deflate = false;
  std::optional<uint32_t> declaredSize = std::nullopt;  // the uncompressed size to claim, if not the real one
  uint32_t unixMode = 0100644;                          // stored in the external attributes
  bool encrypted = false;                               // flagged as needing a password
};

class ZipFixture {
 public:
  ZipFixture& add(ZipEntrySpec entry);
  ZipFixture& file(const std::string& name, const std::string& data) {
    ZipEntrySpec entry;
    entry.name = name;
    entry.data = data;
    return add(std::move(entry));
  }
  void write(const std::filesystem::path& path) const;

 private:
  std::vector<ZipEntrySpec> entries_;
};

}  // namespace veldrun::testing
