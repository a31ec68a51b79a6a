// The effective INI of a file with its "#include" chain (the Ares extension):
// the file's own sections are merged first, then each included file over
// them, recursively. Problems never fail the load; they are recorded as
// diagnostics, and every value remembers which file and section set it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ordered_map.h"
#include "engine/data/formats/ini/ini_file.h"
#include "engine/data/vfs/engine.h"
#include "engine/data/vfs/virtual_file_system.h"

// In namespace ini: the Engine's hook type of the same name lives in veldrun.
namespace veldrun::ini {

enum class IniIncludeProblem {
  Unsafe,     // ARES_INCLUDE_UNSAFE
  Cycle,      // ARES_INCLUDE_CYCLE
  Duplicate,  // ARES_INCLUDE_DUPLICATE
  Missing,    // ARES_INCLUDE_MISSING
  TooDeep,    // ARES_INCLUDE_TOO_DEEP
};

std::string_view iniIncludeProblemCode(IniIncludeProblem problem);

// How deep includes may nest (the root is depth 0).
inline constexpr size_t kMaxIniIncludeDepth = 32;

struct IniIncludeDiagnostic {
  IniIncludeProblem problem;
  std::string message;
  std::string includingFile;
  std::string includeName;
  std::vector<std::string> chain;           // the files being loaded, root first
  std::optional<VfsResolution> resolution;  // for a missing file
};

// One key set by one file.
struct IniAssignment {
  std::string file;
  std::string section;
  std::string key;
  IniValue value;
  VfsResolution resolution;
  std::vector<std::string> chain;
};

struct IniSourceNode {
  std::string file;
  std::vector<std::string> includes;  // as listed, in order
  VfsResolution resolution;
};

struct IniSourceGraph {
  std::vector<IniSourceNode> nodes;  // in load order
  std::vector<IniIncludeDiagnostic> diagnostics;
};

struct IniValueExplanation {
  std::optional<IniAssignment> winner;  // the last assignment
  std::vector<IniAssignment> shadowed;  // every earlier one, latest first
};

class EffectiveIni {
 public:
  std::string rootName;
  IniFile ini;
  IniSourceGraph graph;

  IniValueExplanation explain(std::string_view section, std::string_view key) const;

 private:
  friend class IniSourceLoader;
  // Assignments per lower-cased "section" NUL "key", in order.
  StringMap<std::vector<IniAssignment>> assignments_;
};

class IniSourceLoader {
 public:
  explicit IniSourceLoader(const VirtualFileSystem& vfs) : vfs_(vfs) {}

  // Null when the name is not a valid game path or the VFS lacks the file.
  // Results are cached per name until the VFS content changes.
  std::shared_ptr<const EffectiveIni> load(std::string_view name);

 private:
  const VirtualFileSystem& vfs_;
  uint64_t generation_ = 0;
  StringMap<std::shared_ptr<const EffectiveIni>> cache_;
};

}  // namespace veldrun::ini

namespace veldrun {

// The hook for Engine::setIniSourceLoader: effective INI files through one
// ini::IniSourceLoader per virtual file system.
IniSourceLoader makeEngineIniSourceLoader();

}  // namespace veldrun
