// The two resource schemes through which the engine reads imported files:
// `gameres` serves the committed game import, `modres` the mod imports of
// this run (first segment the import token). Both resolve their root afresh
// on every request and confine every answer to regular files inside it.
#pragma once

#include "shell/app_data.h"
#include "shell/scheme/scheme_types.h"

namespace veldrun::shell {

inline constexpr const char* kGameResScheme = "gameres";
inline constexpr const char* kModResScheme = "modres";

class GameResScheme final : public SchemeHandler {
 public:
  explicit GameResScheme(AppData appData) : appData_(std::move(appData)) {}
  SchemeResponse handle(const SchemeRequest& request) const override;

 private:
  AppData appData_;
};

class ModResScheme final : public SchemeHandler {
 public:
  explicit ModResScheme(AppData appData) : appData_(std::move(appData)) {}
  SchemeResponse handle(const SchemeRequest& request) const override;

 private:
  AppData appData_;
};

}  // namespace veldrun::shell
