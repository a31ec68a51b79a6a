// Fetching a file over HTTPS for the mod catalogue, behind an interface so
// tests can stand in for the network. Every fetch is https only, redirects
// included, and capped in size; servers are always verified.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "common/error.h"

namespace veldrun::mods {

// The user stopped a download.
VELDRUN_DEFINE_ERROR(DownloadCancelledError, Error, "The download was cancelled");

struct HttpProgress {
  uint64_t received = 0;
  std::optional<uint64_t> total;  // as the server announced it
};

struct HttpFetch {
  std::string url;
  uint64_t maxBytes = 0;  // a longer body, or an announced one, is refused
  std::function<void(std::span<const uint8_t> bytes)> sink;
  // Called as bytes arrive; false cancels.
  std::function<bool(const HttpProgress& progress)> progress;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Runs on the calling thread. Throws ModDownloadError with the reason, or
  // DownloadCancelledError.
  virtual void fetch(const HttpFetch& request) = 0;
};

struct HttpClientSettings {
  // Servers are verified against these certificates instead of the system's
  // (a test's own authority, or a company's).
  std::optional<std::filesystem::path> trustedCertificates;
  std::chrono::seconds connectTimeout{30};
  // A download slower than 1 KiB/s for this long is given up.
  std::chrono::seconds stallTimeout{60};
  std::chrono::seconds totalTimeout{6 * 3600};
};

// The client over libcurl.
std::unique_ptr<HttpClient> makeCurlHttpClient(HttpClientSettings settings = {});

}  // namespace veldrun::mods
