/*
 * Runs the shell's commands by name with JSON arguments and checks the JSON value or error text
 * that comes back. A test reaches the dispatcher in two ways: submit gives a future, or nothing
 * for a name it does not handle, while the fixture's call goes through invoke and gets the
 * finished result. Each test has its own temporary folder, whose data subfolder receives the
 * imports.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/command_dispatcher.h"
#include "support/file_fixtures.h"
#include "support/test_paths.h"

namespace veldrun::shell {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testing::writeFile;

class CommandDispatcherTest : public ::testing::Test {
 protected:
  CommandResult call(std::string_view name, const Json& arguments) {
    std::optional<CommandResult> result = dispatcher_.invoke(name, arguments);
    // An empty optional means the name was not handled. ASSERT macros need a void function, so the
    // check is non-fatal and value_or supplies an empty result in place of the missing one.
    EXPECT_TRUE(result) << name;
    return result.value_or(CommandResult{});
  }

  // Declaration order matters: dispatcher_ is built from dir_ and pool_, so both must stand before
  // it and outlive it.
  testing::TempDir dir_;
  WorkerPool pool_{2};
  CommandDispatcher dispatcher_{AppData((dir_ / "data").string()), pool_};
};

TEST_F(CommandDispatcherTest, OnlyTheThreeCommandsAreHandled) {
  // Names must match whole and in exact case: a prefix and another casing are refused, and so is
  // the empty name.
  for (const char* name : {"import_game", "IMPORT_MOD_SOURCE", "", "plugin:dialog|open"}) {
    EXPECT_FALSE(dispatcher_.submit(name, Json::object())) << name;
  }
}

TEST_F(CommandDispatcherTest, ImportGameDirectoryAnswersCountAndBytes) {
  testing::writeGameFiles(dir_ / "game");
  CommandResult result = call("import_game_directory", {{"sourcePath", (dir_ / "game").string()}});
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.value.dump(), R"({"fileCount":3,"totalBytes":28})");

  CommandResult failed = call("import_game_directory", {{"sourcePath", (dir_ / "nothing").string()}});
  EXPECT_FALSE(failed.ok);
  EXPECT_TRUE(failed.error.starts_with("Could not open the selected game folder: ")) << failed.error;
}

TEST_F(CommandDispatcherTest, ModImportRunsOnTheWorkerPoolAndAnswersInOrder) {
  writeFile(dir_ / "Mod" / "b.ini", "bb");
  writeFile(dir_ / "Mod" / "A.ini", "a");
  std::optional<std::future<CommandResult>> pending = dispatcher_.submit(
      "import_mod_source", {{"sourcePaths", {(dir_ / "Mod").string()}}, {"sourceKind", "directory"}});
  ASSERT_TRUE(pending);
  CommandResult result = pending->get();
  ASSERT_TRUE(result.ok) << result.error;
  std::string token = result.value["token"];
  // Comparing the dumped text also fixes the key order, token first, where a plain nlohmann::json
  // object would sort its keys by name.
  EXPECT_EQ(result.value.dump(),
            R"({"token":")" + token +
                R"(","sourceName":"Mod","files":[{"path":"A.ini","size":1},{"path":"b.ini","size":2}]})");

  CommandResult deleted = call("delete_mod_import", {{"token", token}});
  EXPECT_TRUE(deleted.ok);
  EXPECT_TRUE(deleted.value.is_null());
  EXPECT_FALSE(fs::exists(dir_ / "data" / "ra2-mod-imports" / token));

  // An empty list has the right type, so it passes the argument check and the import itself
  // refuses it.
  CommandResult failed =
      call("import_mod_source", {{"sourcePaths", Json::array()}, {"sourceKind", "directory"}});
  EXPECT_EQ(failed.error, "No mod content was selected.");
  EXPECT_EQ(call("delete_mod_import", {{"token", "a.b"}}).error, "Invalid mod import token");
}

TEST_F(CommandDispatcherTest, MissingOrMistypedArgumentsFailTheCommand) {
  struct Case {
    const char* name;
    Json arguments;
    const char* error;
  };
  // Where sourcePaths is the wrong part, sourceKind is valid, so the message can only come from
  // the paths. The last case passes an array in place of an object and is answered like a missing
  // key.
  const Case cases[] = {
      {"import_game_directory", Json::object(),
       "Invalid arguments for import_game_directory: sourcePath must be text"},
      {"import_game_directory",
       {{"sourcePath", 3}},
       "Invalid arguments for import_game_directory: sourcePath must be text"},
      {"import_mod_source",
       {{"sourceKind", "archives"}},
       "Invalid arguments for import_mod_source: sourcePaths must be a list of text"},
      {"import_mod_source",
       {{"sourcePaths", {"a", 1}}, {"sourceKind", "archives"}},
       "Invalid arguments for import_mod_source: sourcePaths must be a list of text"},
      {"import_mod_source",
       {{"sourcePaths", {"a"}}},
       "Invalid arguments for import_mod_source: sourceKind must be text"},
      {"delete_mod_import", Json::array(), "Invalid arguments for delete_mod_import: token must be text"},
  };
  for (const Case& c : cases) {
    CommandResult result = call(c.name, c.arguments);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, c.error) << c.arguments.dump();
  }
}

}  // namespace
}  // namespace veldrun::shell
