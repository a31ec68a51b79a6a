// Running `veldrun mods ...` against a data folder of the test's own, and
// reading what it left on disk.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/child_process.h"
#include "support/test_paths.h"
#include "support/veldrun_process.h"

namespace veldrun::testing {

class ModsCommandTest : public ::testing::Test {
 protected:
  std::filesystem::path data() const { return dir_ / "data"; }
  std::filesystem::path storage() const { return data() / "storage"; }
  std::filesystem::path mods() const { return storage() / "mods"; }

  Finished veldrun(std::vector<std::string> arguments) const {
    return runToEnd(veldrunCommand(data(), std::move(arguments)));
  }
  // The JSON object the command printed last (--json is added).
  static nlohmann::json lastJson(const Finished& finished);
  nlohmann::json veldrunJson(std::vector<std::string> arguments) const {
    arguments.push_back("--json");
    return lastJson(veldrun(std::move(arguments)));
  }

  // The installed mod's files with their bytes, without the installer's metadata.
  std::map<std::string, std::string> installedFiles(const std::string& folder) const;

  TempDir dir_;
};

}  // namespace veldrun::testing
