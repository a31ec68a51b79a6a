/*
 * Builds and recognises the names of the installer's work entries and turns free text into folder
 * names. allocateWorkName and backupTarget are two halves of one format: the first joins target,
 * UUID and attempt, the second takes them apart from the end, so a change to one needs the other
 * changed too. The functions touch no disk; whether a name is free is asked through the caller's
 * callback.
 */
#include "engine/mods/install/work_names.h"

#include <fmt/format.h>

#include <random>

#include "common/error.h"
#include "common/text.h"

namespace veldrun::mods {

namespace {

constexpr size_t kUuidLength = 36;
constexpr int kAllocationAttempts = 100;

bool hasPrefix(std::string_view name, std::string_view prefix) {
  return text::startsWithIgnoreCase(name, prefix);
}

bool isUuid(std::string_view text) {
  if (text.size() != kUuidLength) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    // The dashes split 32 hex digits into groups of 8, 4, 4, 4 and 12. Version and variant digits
    // are not examined.
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

}  // namespace

bool isWorkEntry(std::string_view name) {
  return hasPrefix(name, kWorkPrefix);
}
bool isStagingFolder(std::string_view name) {
  return hasPrefix(name, kStagingPrefix);
}
bool isBackupFolder(std::string_view name) {
  return hasPrefix(name, kBackupPrefix);
}
bool isExtractionFolder(std::string_view name) {
  return hasPrefix(name, kExtractionPrefix);
}
bool isDownloadFile(std::string_view name) {
  return hasPrefix(name, kDownloadPrefix);
}

// "  My Mod (v2)! " gives "my-mod-v2". A dash is only remembered and is written when a kept
// character follows, so none appears at the start or the end.
std::string folderSlug(std::string_view input) {
  std::string slug;
  bool pendingDash = false;
  for (char c : text::toLowerAscii(text::trim(input))) {
    bool kept = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!kept) {
      pendingDash = true;  // "-" itself joins the runs around it
      continue;
    }
    if (pendingDash && !slug.empty()) slug.push_back('-');
    pendingDash = false;
    slug.push_back(c);
  }
  return slug.empty() ? "imported-mod" : slug;
}

std::string randomUuid() {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  uint64_t high = random(), low = random();
  high = (high & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;  // version 4
  low = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;    // RFC 4122 variant
  // The third group starts with the version digit 4, the fourth with 8, 9, a or b. Zero padding
  // keeps the length at the 36 characters isUuid demands.
  return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", high >> 32, (high >> 16) & 0xFFFF, high & 0xFFFF,
                     low >> 48, low & 0xFFFFFFFFFFFFull);
}

std::string allocateWorkName(std::string_view prefix, std::string_view target,
                             const std::function<bool(const std::string&)>& taken) {
  // The attempts share one UUID and differ in the final number alone.
  const std::string uuid = randomUuid();
  for (int attempt = 0; attempt < kAllocationAttempts; ++attempt) {
    std::string name = fmt::format("{}{}-{}-{}", prefix, target, uuid, attempt);
    if (!taken(name)) return name;
  }
  throw Error("Could not allocate a unique content import directory");
}

std::optional<std::string> backupTarget(std::string_view name) {
  if (!isBackupFolder(name)) return std::nullopt;
  std::string_view rest = name.substr(std::string_view(kBackupPrefix).size());
  // target "-" UUID "-" attempt: the UUID and the attempt have fixed forms,
  // so the target is what is left however many "-" it holds.
  size_t lastDash = rest.rfind('-');
  if (lastDash == std::string_view::npos || lastDash + 1 == rest.size()) return std::nullopt;
  if (rest.substr(lastDash + 1).find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  // The shortest valid form has a one-character target, its dash and the UUID, which puts lastDash
  // at 38. Anything shorter would make the unsigned subtractions below wrap or leave an empty
  // target.
  if (lastDash < kUuidLength + 2) return std::nullopt;
  std::string_view uuid = rest.substr(lastDash - kUuidLength, kUuidLength);
  if (!isUuid(uuid) || rest[lastDash - kUuidLength - 1] != '-') return std::nullopt;
  return std::string(rest.substr(0, lastDash - kUuidLength - 1));
}

}  // namespace veldrun::mods
