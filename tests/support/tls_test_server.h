// An HTTPS server on the loopback interface for tests of downloads: it
// makes its own self-signed certificate (for 127.0.0.1 and localhost),
// written to a PEM file the client under test is told to trust, and answers
// each request with what the test's handler says, including answers that
// misbehave on purpose.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/test_paths.h"

namespace veldrun::testing {

struct TestHttpResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;  // Content-Length is added unless given
  std::string body;
  // Sends the body a byte at a time with this pause between bytes.
  std::optional<std::chrono::milliseconds> drip;
  // Sends only this many bytes of the body, then closes the connection.
  std::optional<size_t> cutAfter;

  static TestHttpResponse ok(std::string body) {
    TestHttpResponse response;
    response.body = std::move(body);
    return response;
  }
  static TestHttpResponse answer(int status) {
    TestHttpResponse response;
    response.status = status;
    return response;
  }
  static TestHttpResponse redirect(std::string location) {
    TestHttpResponse response = answer(302);
    response.headers.emplace_back("Location", std::move(location));
    return response;
  }
  TestHttpResponse dripping(std::chrono::milliseconds pause) && {
    drip = pause;
    return std::move(*this);
  }
  TestHttpResponse cut(size_t bytes) && {
    cutAfter = bytes;
    return std::move(*this);
  }
};

class TlsTestServer {
 public:
  using Handler = std::function<TestHttpResponse(const std::string& path)>;
  explicit TlsTestServer(Handler handler);
  ~TlsTestServer();
  TlsTestServer(const TlsTestServer&) = delete;
  TlsTestServer& operator=(const TlsTestServer&) = delete;

  // "https://127.0.0.1:PORT" + path.
  std::string url(const std::string& path) const;
  const std::filesystem::path& certificateFile() const { return certificate_; }
  // The paths requested so far.
  std::vector<std::string> requests() const;

 private:
  struct Tls;
  void serve();
  void answer(int client);

  Handler handler_;
  TempDir dir_;
  std::filesystem::path certificate_;
  std::unique_ptr<Tls> tls_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

}  // namespace veldrun::testing
