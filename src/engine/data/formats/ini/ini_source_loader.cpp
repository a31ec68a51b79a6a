/*
 * Loads an INI file from the virtual file system along with the files its include section names,
 * and merges them into one result. The walk is depth first and merges a file before its includes,
 * so an included file's value replaces the including file's under the same key. Meanwhile it fills
 * the include graph, notes why an include was skipped and records assignments, from which explain
 * names the winning value and those it replaced. Results are cached until the file system's
 * content generation changes, and the factory at the end hands out copies of them.
 */
#include "engine/data/formats/ini/ini_source_loader.h"

#include "common/text.h"
#include "engine/data/vfs/game_path.h"

namespace veldrun::ini {

namespace {

constexpr std::string_view kIncludeSection = "#include";

// Lowercase makes the lookup case-insensitive. The NUL between the parts keeps pairs apart that
// would otherwise join to the same text, such as "ab" with "c" and "a" with "bc".
std::string assignmentKey(std::string_view section, std::string_view key) {
  std::string out = text::toLowerAscii(section);
  out += '\0';
  out += text::toLowerAscii(key);
  return out;
}

// For a chain of a.ini and b.ini with a.ini as last, the text is "a.ini -> b.ini -> a.ini".
std::string joinChain(const std::vector<std::string>& chain, std::string_view last) {
  std::string out;
  for (const std::string& file : chain) out += file + " -> ";
  return out + std::string(last);
}

// The include names of a file: its #include values in entry order, lists
// flattened, trimmed, empty ones dropped.
std::vector<std::string> includeNames(const IniFile& ini) {
  std::vector<std::string> names;
  const IniSection* section = ini.getSection(kIncludeSection);
  if (!section) return names;
  auto add = [&](std::string_view name) {
    std::string_view trimmed = text::trim(name);
    if (!trimmed.empty()) names.emplace_back(trimmed);
  };
  for (const auto& [key, value] : section->entries()) {
    if (const auto* plain = std::get_if<std::string>(&value)) {
      add(*plain);
    } else {
      for (const std::string& element : std::get<IniList>(value)) add(element);
    }
  }
  return names;
}

class IncludeWalk {
 public:
  IncludeWalk(const VirtualFileSystem& vfs, EffectiveIni& result,
              StringMap<std::vector<IniAssignment>>& assignments)
      : vfs_(vfs), result_(result), assignments_(assignments) {}

  // Expects a normalized path whose existence the caller has checked, as both visitInclude and
  // load do.
  void loadFile(const std::string& normalized) {
    VirtualFile file = vfs_.openFile(normalized);
    loaded_.insert(canonicalGameKey(normalized));
    VfsResolution resolution = vfs_.resolve(normalized);
    IniFile parsed = IniFile::fromVirtualFile(file);
    std::vector<std::string> includes = includeNames(parsed);
    // The node is added before any include is visited, so nodes stand in load order with the root
    // first.
    result_.graph.nodes.push_back({normalized, includes, resolution});
    for (const IniSection* section : parsed.getOrderedSections()) {
      if (section->name() == kIncludeSection) continue;
      IniSection& target = result_.ini.getOrCreateSection(section->name());
      target.mergeWith(*section, [&](const std::string& key, const IniValue& value) {
        // The key is the one the merge stores under, after renumbering: if the root has 0=A and an
        // include has 0=B, the latter is recorded under 1 and does not shadow the former. The
        // chain does not contain this file yet, so chainWith adds it.
        assignments_[assignmentKey(target.name(), key)].push_back(
            {normalized, target.name(), key, value, resolution, chainWith(normalized)});
      });
    }
    // The file is on the chain only while its includes are visited. That lets visitInclude detect
    // a file including itself, and the pop keeps a finished file from looking like a cycle to its
    // siblings.
    chain_.push_back(normalized);
    for (const std::string& include : includes) visitInclude(include, normalized);
    chain_.pop_back();
  }

 private:
  std::vector<std::string> chainWith(const std::string& file) const {
    std::vector<std::string> chain = chain_;
    chain.push_back(file);
    return chain;
  }

  void diagnose(IniIncludeProblem problem, std::string message, const std::string& include,
                const std::string& includingFile, std::optional<VfsResolution> resolution = std::nullopt) {
    result_.graph.diagnostics.push_back(
        {problem, std::move(message), includingFile, include, chain_, std::move(resolution)});
  }

  void visitInclude(const std::string& include, const std::string& includingFile) {
    std::optional<std::string> normalized = tryNormalizeGamePath(include);
    if (!normalized) {
      diagnose(IniIncludeProblem::Unsafe, "Unsafe Ares include path " + quotedName(include), include,
               includingFile);
      return;
    }
    std::string key = canonicalGameKey(*normalized);
    // This check must precede the duplicate check: files on the chain are also in loaded_, so a
    // cycle would otherwise be reported as a duplicate.
    for (const std::string& active : chain_) {
      if (canonicalGameKey(active) == key) {
        diagnose(IniIncludeProblem::Cycle, "Ares INI include cycle: " + joinChain(chain_, *normalized),
                 include, includingFile);
        return;
      }
    }
    // A file reached through two branches is merged only at its first position, so the second
    // mention cannot make its values win again.
    if (loaded_.contains(key)) {
      diagnose(IniIncludeProblem::Duplicate,
               "Ares INI include " + quotedName(include) + " was already loaded", include, includingFile);
      return;
    }
    if (!vfs_.fileExists(*normalized)) {
      diagnose(IniIncludeProblem::Missing, "Ares INI include " + quotedName(include) + " was not found",
               include, includingFile, vfs_.resolve(*normalized));
      return;
    }
    // The chain includes the root, so if the limit were 2, the root could have two levels of
    // includes below it and a third would be refused.
    if (chain_.size() > kMaxIniIncludeDepth) {
      diagnose(IniIncludeProblem::TooDeep,
               "Ares INI include " + quotedName(include) + " is nested deeper than " +
                   std::to_string(kMaxIniIncludeDepth) + " files",
               include, includingFile);
      return;
    }
    loadFile(*normalized);
  }

  const VirtualFileSystem& vfs_;
  EffectiveIni& result_;
  StringMap<std::vector<IniAssignment>>& assignments_;
  std::vector<std::string> chain_;
  StringSet loaded_;
};

}  // namespace

std::string_view iniIncludeProblemCode(IniIncludeProblem problem) {
  switch (problem) {
    case IniIncludeProblem::Unsafe:
      return "ARES_INCLUDE_UNSAFE";
    case IniIncludeProblem::Cycle:
      return "ARES_INCLUDE_CYCLE";
    case IniIncludeProblem::Duplicate:
      return "ARES_INCLUDE_DUPLICATE";
    case IniIncludeProblem::Missing:
      return "ARES_INCLUDE_MISSING";
    case IniIncludeProblem::TooDeep:
      return "ARES_INCLUDE_TOO_DEEP";
  }
  // Reached only for a value outside the enumerators, where the function must still return
  // something.
  return "ARES_INCLUDE_MISSING";
}

IniValueExplanation EffectiveIni::explain(std::string_view section, std::string_view key) const {
  IniValueExplanation explanation;
  const std::vector<IniAssignment>* list = assignments_.find(assignmentKey(section, key));
  if (!list || list->empty()) return explanation;
  explanation.winner = list->back();
  // Assignments are stored in load order, so the last one wins and the rest are listed newest
  // first: for A, B, C the winner is C and the shadowed values are B, A. The check for an empty
  // list above is what permits skipping one element.
  explanation.shadowed.assign(list->rbegin() + 1, list->rend());
  return explanation;
}

std::shared_ptr<const EffectiveIni> IniSourceLoader::load(std::string_view name) {
  // The generation is compared before the cache is read, so a changed file system never yields an
  // old result. Results already handed out stay alive through their shared pointers.
  if (vfs_.getContentGeneration() != generation_) {
    cache_.clear();
    generation_ = vfs_.getContentGeneration();
  }
  std::optional<std::string> normalized = tryNormalizeGamePath(name);
  if (!normalized || !vfs_.fileExists(*normalized)) return nullptr;
  std::string key = canonicalGameKey(*normalized);
  if (const auto* cached = cache_.find(key)) return *cached;
  auto result = std::make_shared<EffectiveIni>();
  result->rootName = *normalized;
  IncludeWalk(vfs_, *result, result->assignments_).loadFile(*normalized);
  // Stored only after the walk has finished, so an exception during loading leaves no partial
  // result in the cache.
  cache_.insert(key, result);
  return result;
}

}  // namespace veldrun::ini

namespace veldrun {

IniSourceLoader makeEngineIniSourceLoader() {
  struct PerVfs {
    const VirtualFileSystem* vfs = nullptr;
    std::unique_ptr<ini::IniSourceLoader> loader;
  };
  // Copies of the returned function share this state, and with it one loader and its cache.
  auto state = std::make_shared<PerVfs>();
  return [state](std::string_view name, const VirtualFileSystem& vfs) -> std::optional<IniFile> {
    // File systems are told apart by address; passing a different one replaces the loader and
    // drops its cache.
    if (state->vfs != &vfs) {
      state->vfs = &vfs;
      state->loader = std::make_unique<ini::IniSourceLoader>(vfs);
    }
    std::shared_ptr<const ini::EffectiveIni> effective = state->loader->load(name);
    if (!effective) return std::nullopt;
    // Returns a copy, so the caller can modify it without touching the cached result.
    return effective->ini;
  };
}

}  // namespace veldrun
