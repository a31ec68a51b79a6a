/*
 * Loads INI files with their includes merged and lists the assignments behind a key's value. Both
 * paths ask the same loader for the effective file; an explanation then goes back to the raw text
 * of each assigning file to find the line number.
 */
#include "engine/rules/content/include_aware_ini.h"

#include <span>
#include <variant>

#include "engine/data/formats/ini/ini_source_loader.h"

namespace veldrun::rules {

namespace {

std::string valueText(const IniValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  std::string joined;
  for (const std::string& element : std::get<IniList>(value)) joined += (joined.empty() ? "" : ",") + element;
  return joined;
}

// The line is searched in the file that made the assignment, which may be an include and not the
// file asked about. It stays 0 when that file cannot be found, and is the last matching line when
// the file assigns the key several times.
KeyAssignment toAssignment(const ini::IniAssignment& assignment, const VirtualFileSystem& vfs) {
  KeyAssignment result{assignment.file, 0, valueText(assignment.value), assignment.chain};
  if (std::optional<VirtualFileSystem::Found> found = vfs.findFile(assignment.file)) {
    std::span<const uint8_t> bytes = found->file.getBytes();
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    result.line = findAssignmentLine(text, assignment.section, assignment.key);
  }
  return result;
}

}  // namespace

// Defined here so that the header needs no loader include. The destructor is in this file for the
// same reason: unique_ptr must see the complete type to delete it.
struct IncludeAwareIni::Loader {
  ini::IniSourceLoader loader;
};

IncludeAwareIni::IncludeAwareIni(const VirtualFileSystem& vfs)
    : vfs_(vfs), loader_(std::make_unique<Loader>(Loader{ini::IniSourceLoader(vfs)})) {}

IncludeAwareIni::~IncludeAwareIni() = default;

std::optional<IniFile> IncludeAwareIni::load(std::string_view name) {
  std::shared_ptr<const ini::EffectiveIni> effective = loader_->loader.load(name);
  if (!effective) return std::nullopt;
  return effective->ini;
}

std::vector<KeyAssignment> IncludeAwareIni::explain(std::string_view file, std::string_view section,
                                                    std::string_view key) {
  std::shared_ptr<const ini::EffectiveIni> effective = loader_->loader.load(file);
  if (!effective) return {};
  ini::IniValueExplanation explanation = effective->explain(section, key);
  std::vector<KeyAssignment> assignments;
  // Shadowed assignments are walked backwards and the winner goes last, giving the merge order
  // that the rules explanation relies on when it takes the last entry as the winner.
  for (auto it = explanation.shadowed.rbegin(); it != explanation.shadowed.rend(); ++it) {
    assignments.push_back(toAssignment(*it, vfs_));
  }
  if (explanation.winner) assignments.push_back(toAssignment(*explanation.winner, vfs_));
  return assignments;
}

}  // namespace veldrun::rules
