/*
 * Checks the rules for downloading a mod from the catalogue, first without a network and then
 * against a local TLS server. Planning decides whether an address can be fetched or is left to the
 * user, and the consent check decides whether to ask first. The download tests pass a client, the
 * store and a one-thread pool to downloadCatalogueArchive and look at the file it puts in the mods
 * folder. The returned object owns that file, which is gone once the object is destroyed, and
 * failed downloads must leave nothing behind either.
 */
#include "engine/mods/catalogue/catalogue_download.h"

#include <gtest/gtest.h>

#include "common/worker_pool.h"
#include "engine/mods/mods_errors.h"
#include "engine/mods/mods_fixtures.h"
#include "support/tls_test_server.h"

namespace veldrun::mods {
namespace {

namespace fs = std::filesystem;
using testing::TestHttpResponse;

ModMeta entry(std::string download, std::optional<uint64_t> size = std::nullopt) {
  ModMeta meta;
  meta.id = "demo-mod";
  meta.name = "Demo Mod";
  meta.download = std::move(download);
  meta.downloadSize = size;
  return meta;
}

// A client that hands out a fixed body, for the rules around the network.
class FakeHttpClient final : public HttpClient {
 public:
  explicit FakeHttpClient(std::string body) : body_(std::move(body)) {}
  void fetch(const HttpFetch& request) override {
    urls.push_back(request.url);
    // Checked before the first piece, so a body over the limit delivers nothing to the sink.
    if (body_.size() > request.maxBytes) throw ModDownloadError("larger than announced");
    // Pieces of three bytes make the receiver join several calls: "archive bytes" has 13 bytes and
    // arrives as four pieces of 3 and one of 1.
    for (size_t at = 0; at < body_.size(); at += 3) {
      std::string_view piece = std::string_view(body_).substr(at, 3);
      request.sink(std::span(reinterpret_cast<const uint8_t*>(piece.data()), piece.size()));
      // Progress is reported after the piece was delivered, so a callback that refuses at once
      // still leaves 3 bytes received for the caller to clean up.
      if (request.progress && !request.progress({at + piece.size(), body_.size()})) throw DownloadCancelledError();
    }
  }
  // Filled before a request can fail, so refused and cancelled fetches count too.
  std::vector<std::string> urls;

 private:
  std::string body_;
};

TEST(CatalogueDownload, OnlyAbsoluteHttpsAddressesAreFetched) {
  struct Case {
    std::string url;
    bool manual;
    const char* fileName;
  };
  // An address that is not absolute https is planned as manual instead of refused. The file name
  // is the last path segment without query and fragment, in its own spelling: "Mod.ZIP?token=1#x"
  // gives "Mod.ZIP".
  const Case cases[] = {
      {"https://example.org/files/Mod.ZIP?token=1#x", false, "Mod.ZIP"},
      {"HTTPS://example.org/a/b/mod.7z", false, "mod.7z"},
      {"http://example.org/mod.zip", true, "mod.zip"},
      {"mods/mod.zip", true, "mod.zip"},
      {"/cdn/mods/mod.rar", true, "mod.rar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    CatalogueDownload plan = planCatalogueDownload(entry(c.url));
    EXPECT_EQ(plan.manual, c.manual);
    EXPECT_EQ(plan.fileName, c.fileName);
  }
  ModMeta manual = entry("https://example.org/mod.zip");
  manual.manualDownload = true;
  EXPECT_TRUE(planCatalogueDownload(manual).manual);
  // The last segment only names the format; anything else is no archive.
  EXPECT_THROW(planCatalogueDownload(entry("https://example.org/mod.exe")), ModDownloadError);
  EXPECT_THROW(planCatalogueDownload(entry("https://example.org/")), ModDownloadError);
  EXPECT_THROW(planCatalogueDownload(ModMeta{}), ModDownloadError);
}

TEST(CatalogueDownload, UnknownAndLargeSizesAskFirstInWholeMebibytes) {
  EXPECT_TRUE(downloadNeedsConsent(entry("https://x/a.zip")));
  // The limit itself still passes without asking; one byte more does not.
  EXPECT_FALSE(downloadNeedsConsent(entry("https://x/a.zip", kAskAboveBytes)));
  EXPECT_TRUE(downloadNeedsConsent(entry("https://x/a.zip", kAskAboveBytes + 1)));
  // Rounds to the nearest MiB, but a size above zero shows at least 1: 1536 KiB is 1.5 and gives
  // 2, while one byte over 5 MiB stays 5.
  const std::pair<uint64_t, uint64_t> sizes[] = {{0, 0}, {1, 1}, {1536 * 1024, 2}, {1024 * 1024 * 5 + 1, 5}};
  for (auto [bytes, mib] : sizes) EXPECT_EQ(wholeMebibytes(bytes), mib) << bytes;
}

class DownloadTest : public ::testing::Test {
 protected:
  std::unique_ptr<DownloadedArchive> download(HttpClient& client, const ModMeta& meta,
                                              std::function<bool(const HttpProgress&)> progress = {}) {
    return downloadCatalogueArchive(*store_, client, pool_, meta, progress);
  }
  void expectNothingLeft() { EXPECT_TRUE(testing::workFoldersIn(storage_.mods()).empty()); }

  testing::ModsStorage storage_;
  std::unique_ptr<ModsStore> store_ = storage_.open();
  // Its thread ends with the test, and with it what the TLS library keeps per thread.
  WorkerPool pool_{1};
};

TEST_F(DownloadTest, ChecksTheCataloguesDigestAndCleansUp) {
  FakeHttpClient client("archive bytes");
  ModMeta meta = entry("https://example.org/mod.zip");
  meta.sha256 = std::string(64, '0');
  EXPECT_THROW(download(client, meta), ModDownloadError);
  expectNothingLeft();
  meta.sha256 = "cc9c340301ad4ba5e54aa24b442ff938d1ed84f7f32c4c5a73773c58af37bd1b";  // of "archive bytes"
  std::unique_ptr<DownloadedArchive> archive = download(client, meta);
  EXPECT_EQ(archive->name(), "mod.zip");
  EXPECT_EQ(fs::file_size(archive->file()), 13u);
  EXPECT_TRUE(archive->file().parent_path() == storage_.mods());
  archive.reset();
  expectNothingLeft();

  EXPECT_THROW(download(client, meta, [](const HttpProgress&) { return false; }), DownloadCancelledError);
  expectNothingLeft();
  EXPECT_THROW(download(client, entry("https://example.org/mod.zip", 5)), ModDownloadError);
  expectNothingLeft();
  // The fetches so far are the wrong digest, the good download, the cancelled one and the
  // oversized one, which makes four.
  EXPECT_THROW(download(client, entry("mods/mod.zip")), ModDownloadError);
  EXPECT_EQ(client.urls.size(), 4u);  // the manual download was never fetched
}

// The real client against a server of the test's own on the loopback interface.
TEST_F(DownloadTest, TheHttpsClientRefusesWhatTheServerGetsWrong) {
  // Declared before the server, whose handler holds it by reference.
  const std::string body(50'000, 'z');
  testing::TlsTestServer server([&](const std::string& path) -> TestHttpResponse {
    if (path == "/ok.zip") return TestHttpResponse::ok(body);
    if (path == "/to-http.zip") return TestHttpResponse::redirect("http://127.0.0.1:1/ok.zip");
    if (path == "/to-ok.zip") return TestHttpResponse::redirect("/ok.zip");
    if (path == "/slow.zip") return TestHttpResponse::ok(body).dripping(std::chrono::milliseconds(100));
    if (path == "/cut.zip") return TestHttpResponse::ok(body).cut(1000);
    return TestHttpResponse::answer(404);
  });
  HttpClientSettings settings;
  settings.trustedCertificates = server.certificateFile();
  // Short, so that the /slow.zip case times out without holding up the tests.
  settings.stallTimeout = std::chrono::seconds(1);
  std::unique_ptr<HttpClient> client = makeCurlHttpClient(settings);

  // The returned archive is a temporary that lives until the comparison ends, so its file still
  // exists when the size is read.
  EXPECT_EQ(fs::file_size(download(*client, entry(server.url("/ok.zip")))->file()), body.size());
  EXPECT_EQ(fs::file_size(download(*client, entry(server.url("/to-ok.zip")))->file()), body.size());
  struct Case {
    std::string path;
    std::optional<uint64_t> announced;
    const char* message;
  };
  // With 50,000 bytes served and one fewer announced, the first case passes the limit by a single
  // byte.
  const Case cases[] = {
      {"/ok.zip", body.size() - 1, "The download is larger than the 49999 bytes announced"},
      {"/missing.zip", std::nullopt, "The server answered 404"},
      {"/to-http.zip", std::nullopt, "The download was sent to an address that is not https"},
      {"/slow.zip", std::nullopt, "The download timed out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      download(*client, entry(server.url(c.path), c.announced));
      ADD_FAILURE() << "downloaded";
    } catch (const ModDownloadError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    expectNothingLeft();
  }
  EXPECT_THROW(download(*client, entry(server.url("/cut.zip"))), ModDownloadError);
  expectNothingLeft();

  // Without the test's certificate the same server is not trusted.
  std::unique_ptr<HttpClient> strict = makeCurlHttpClient();
  EXPECT_THROW(download(*strict, entry(server.url("/ok.zip"))), ModDownloadError);
}

}  // namespace
}  // namespace veldrun::mods
