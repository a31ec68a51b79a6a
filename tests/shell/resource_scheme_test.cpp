/*
 * Sends requests straight to the two resource handlers, one for the imported game folder and one
 * for mod imports, and compares status, headers and body. Each fixture test gets a new temporary
 * data folder that SetUp fills. The handlers are constructed earlier, as fixture members, so they
 * exist before the folders they serve. Tests may therefore delete or rename those folders and ask
 * the same handler again. The last test checks the mapping from file name to content type, on
 * which the table of requests also relies.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/mod_import/mod_import.h"
#include "shell/scheme/mime_type.h"
#include "shell/scheme/resource_schemes.h"
#include "support/file_fixtures.h"
#include "support/test_paths.h"

namespace veldrun::shell {
namespace {

namespace fs = std::filesystem;
using testing::writeFile;

// Plain-text error answers carry this type too, whatever the requested extension, so a refused
// .mix path still expects it.
constexpr const char* kText = "text/plain; charset=utf-8";
constexpr const char* kBytes = "application/octet-stream";

// A data folder with a committed game import, one mod import and a secret
// file beside them that no request may reach.
class ResourceSchemeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeFile(dir_ / "secret.ini", "secret");
    writeFile(game() / "manifest.json", R"({"files":[]})");
    writeFile(game() / "RA2.INI", "[General]");
    writeFile(game() / "ra2.mix", "mix bytes");
    writeFile(game() / "sub" / "file.csf", "csf");
    writeFile(game() / "art.PNG", "png");
    // This link really leads to the secret, so a request for it must end in 404 although its own
    // name lies inside the game folder.
    fs::create_symlink(dir_ / "secret.ini", game() / "outside.ini");
    // The name ends in .ini and the target in .mix. The table expects the type for .mix, so the
    // file the link leads to decides the type, not the requested name.
    fs::create_symlink(game() / "ra2.mix", game() / "inside.ini");
    writeFile(dir_ / "data" / "ra2-mod-imports" / "123-45" / "rules.ini", "mod rules");
  }

  fs::path game() const { return dir_ / "data" / "gameres"; }

  // Members are initialised in the order declared, so the folder has to come first, then appData_
  // built from its path, then the handlers built from appData_.
  testing::TempDir dir_;
  AppData appData_{(dir_ / "data").string()};
  GameResScheme gameres_{appData_};
  ModResScheme modres_{appData_};
};

// The complete list is compared, so an extra header fails just as a missing one does. Error
// answers go through the same check as files.
void expectCommonHeaders(const SchemeResponse& response, const std::string& contentType) {
  const HeaderList expected = {
      {"content-type", contentType},
      {"access-control-allow-origin", "*"},
      {"access-control-allow-methods", "GET, HEAD, OPTIONS"},
      {"cross-origin-resource-policy", "cross-origin"},
      {"cache-control", "no-store"},
  };
  EXPECT_EQ(response.headers, expected);
}

// Runs one table through both handlers; a row gives the request and the exact answer it must get.
TEST_F(ResourceSchemeTest, AnswersEveryEdgeCaseWithItsStatusTypeAndBody) {
  struct Case {
    bool mod;
    const char* method;
    const char* path;
    int status;
    const char* contentType;
    // HEAD and POST rows expect the whole file here, exactly as GET does; only OPTIONS has an
    // empty body.
    const char* body;
  };
  // OPTIONS is answered whatever the path: "%FF" gives 204 there but 400 with GET, since that byte
  // alone is not valid UTF-8. Escapes are decoded before the lookup, so "ra%32.mix" finds ra2.mix
  // and "sub%2Ffile.csf" finds a file in a subfolder. Empty segments are dropped, but a "." or
  // ".." segment is refused even where the result would stay inside, as in "sub/../ra2.mix". For
  // mods the first segment names the import: "999-1" is an unknown import, while "123-45" alone is
  // a known import without a file.
  const Case cases[] = {
      {false, "OPTIONS", "/no/such/file", 204, "text/plain", ""},
      {false, "options", "%FF", 204, "text/plain", ""},
      {true, "Options", "", 204, "text/plain", ""},
      {false, "GET", "", 200, "application/json", R"({"files":[]})"},
      {false, "GET", "/", 200, "application/json", R"({"files":[]})"},
      {false, "GET", "///", 200, "application/json", R"({"files":[]})"},
      {false, "GET", "/%2e%2e/secret.ini", 403, kText, "Forbidden"},
      {false, "GET", "/%2E%2E", 403, kText, "Forbidden"},
      {false, "GET", "sub/./file.csf", 403, kText, "Forbidden"},
      {false, "GET", "sub/../ra2.mix", 403, kText, "Forbidden"},
      {false, "GET", "a%5Cb", 403, kText, "Forbidden"},
      {false, "GET", "a%00b", 403, kText, "Forbidden"},
      {false, "GET", "c:ra2.mix", 403, kText, "Forbidden"},
      {false, "GET", "//sub//file.csf", 200, kText, "csf"},
      {false, "GET", "sub%2Ffile.csf", 200, kText, "csf"},
      {false, "GET", "%FF", 400, kText, "Invalid resource path"},
      {false, "GET", "sub/%C3", 400, kText, "Invalid resource path"},
      {false, "GET", "sub", 404, kText, "Game resource not found"},
      {false, "GET", "missing.ini", 404, kText, "Game resource not found"},
      {false, "GET", "outside.ini", 404, kText, "Game resource not found"},
      {false, "GET", "inside.ini", 200, kBytes, "mix bytes"},
      {false, "GET", "RA2.INI", 200, kText, "[General]"},
      {false, "GET", "art.PNG", 200, "image/png", "png"},
      {false, "GET", "ra2.mix", 200, kBytes, "mix bytes"},
      {false, "HEAD", "ra2.mix", 200, kBytes, "mix bytes"},
      {false, "POST", "ra2.mix", 200, kBytes, "mix bytes"},
      {false, "GET", "ra2.mix?download=1", 200, kBytes, "mix bytes"},
      {false, "GET", "ra%32.mix", 200, kBytes, "mix bytes"},
      {true, "GET", "", 404, kText, "Mod import not found"},
      {true, "GET", "/", 404, kText, "Mod import not found"},
      {true, "GET", "12.3/rules.ini", 403, kText, "Forbidden"},
      {true, "GET", "%2e%2e/data/secret.ini", 403, kText, "Forbidden"},
      {true, "GET", "999-1/rules.ini", 404, kText, "Mod import not found"},
      {true, "GET", "123-45", 404, kText, "Mod file not found"},
      {true, "GET", "123-45/", 404, kText, "Mod file not found"},
      {true, "GET", "123-45/../123-45/rules.ini", 403, kText, "Forbidden"},
      {true, "GET", "123-45/missing.ini", 404, kText, "Mod file not found"},
      {true, "GET", "/123-45//rules.ini", 200, kText, "mod rules"},
  };
  for (const Case& c : cases) {
    // Names the failing row, which the line number of a check inside the loop could not tell.
    SCOPED_TRACE(std::string(c.mod ? "modres " : "gameres ") + c.method + " '" + c.path + "'");
    // The two handlers are different classes, so the conditional needs one side cast to the shared
    // base; the other then converts, and the reference binds to the fixture's own object without a
    // copy.
    const SchemeHandler& handler = c.mod ? static_cast<const SchemeHandler&>(modres_) : gameres_;
    SchemeResponse response = handler.handle({c.method, c.path});
    EXPECT_EQ(response.status, c.status);
    expectCommonHeaders(response, c.contentType);
    EXPECT_EQ(response.body.readAllText(), c.body);
  }
}

TEST_F(ResourceSchemeTest, MissingRootsAndDeletedImportsAreNotFound) {
  // The import answered 200 in the table above, so the 404 here comes from the deletion.
  deleteModImport(appData_, "123-45");
  SchemeResponse deleted = modres_.handle({"GET", "123-45/rules.ini"});
  EXPECT_EQ(deleted.status, 404);
  EXPECT_EQ(deleted.body.readAllText(), "Mod import not found");

  // With the whole root gone the text differs from the one for a single missing file, so a caller
  // can tell "nothing imported" from "no such file".
  fs::remove_all(game());
  SchemeResponse notImported = gameres_.handle({"GET", "ra2.mix"});
  EXPECT_EQ(notImported.status, 404);
  EXPECT_EQ(notImported.body.readAllText(), "Game resources are not imported");
  EXPECT_EQ(gameres_.handle({"OPTIONS", "ra2.mix"}).status, 204);
}

TEST_F(ResourceSchemeTest, ARootReplacedByRenameIsSeenByTheNextRequest) {
  // The old ra2.mix still exists under its new folder name with "mix bytes". A handler that held
  // on to the folder it was constructed with would return that text instead of the new one.
  fs::rename(game(), dir_ / "data" / "old");
  writeFile(game() / "ra2.mix", "new import");
  EXPECT_EQ(gameres_.handle({"GET", "ra2.mix"}).body.readAllText(), "new import");
}

TEST_F(ResourceSchemeTest, FileBodiesAreReadOnDemandFromTheOpenedFile) {
  // 3 << 30 is 3221225472 bytes, more than a signed 32-bit size can hold, so sizes and offsets
  // must be 64-bit all the way through.
  testing::writeSparseFile(game() / "huge.mix", uint64_t{3} << 30);
  SchemeResponse response = gameres_.handle({"GET", "huge.mix"});
  ASSERT_EQ(response.status, 200);
  EXPECT_EQ(response.body.size(), uint64_t{3} << 30);
  // The non-zero fill makes the later check for 0 meaningful: the zero must have come from the
  // file.
  std::vector<uint8_t> tail(16, 0xAA);
  // Only 8 bytes remain from this offset, so a 16-byte buffer gets a short count rather than an
  // error.
  EXPECT_EQ(response.body.readAt((uint64_t{3} << 30) - 8, tail), 8u);
  EXPECT_EQ(tail[0], 0);
  // A file renamed away after the answer still reads as it was.
  SchemeResponse mix = gameres_.handle({"GET", "ra2.mix"});
  // On POSIX systems removing the name leaves the data readable through an open descriptor, so the
  // read below works only if handle() had already opened the file.
  fs::remove(game() / "ra2.mix");
  EXPECT_EQ(mix.body.readAllText(), "mix bytes");
}

// A dot in a folder name does not count, so "/a.ini/file" falls back to bytes, as does a name with
// nothing after its dot.
TEST(MimeType, FollowsTheTextAfterTheLastDotIgnoringCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"/a/rules.ini", kText},        {"/a/RULES.INI", kText},    {"/a/credits.TxT", kText},
      {"/a/ra2.csf", kText},          {"/a/b.png", "image/png"},  {"/a/manifest.json", "application/json"},
      {"/a/ra2.mix", kBytes},         {"/a/noextension", kBytes}, {"/a.ini/file", kBytes},
      {"/a/archive.ini.mix", kBytes}, {"/a/trailing.", kBytes},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(mimeTypeForPath(path), type) << path;
}

}  // namespace
}  // namespace veldrun::shell
