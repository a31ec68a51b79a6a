// The HTTP client over libcurl: https is the only protocol it may speak,
// for the first request and for every redirect, and the peer and its host
// name are always verified.
#include <curl/curl.h>

#include <mutex>

#include <fmt/format.h>

#include "common/version.h"
#include "engine/mods/catalogue/http_client.h"
#include "engine/mods/mods_errors.h"

namespace veldrun::mods {

namespace {

// Caps a redirect chain, so servers that keep redirecting to each other end in an error and not a
// loop.
constexpr long kMaxRedirects = 5;
constexpr long kStallBytesPerSecond = 1024;

// Lets a unique_ptr own the handle, so each throw in fetch still releases it.
struct CurlFreer {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

// State for one request, shared by fetch and the two libcurl callbacks. A C++ exception must not
// unwind through libcurl's C frames, so a callback records here why it stopped, and fetch throws
// once curl_easy_perform has returned.
struct Transfer {
  CURL* curl = nullptr;
  const HttpFetch* request = nullptr;
  uint64_t received = 0;
  bool tooLong = false;
  bool cancelled = false;
  std::exception_ptr sinkError;
};

long responseCode(CURL* curl) {
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

// libcurl treats a return value other than the byte count as a write error and aborts, so
// returning 0 for a non-empty chunk stops the transfer.
size_t onBody(char* data, size_t size, size_t count, void* self) {
  Transfer& t = *static_cast<Transfer*>(self);
  size_t bytes = size * count;
  // The body of an error answer is not the file.
  if (responseCode(t.curl) != 200) return bytes;
  // Counts bytes that really arrived, so the cap holds even when no size was announced. With
  // maxBytes 1000 and 900 received, a chunk of 100 passes, while one of 101 is refused before the
  // sink sees it.
  if (t.received + bytes > t.request->maxBytes) {
    t.tooLong = true;
    return 0;
  }
  try {
    t.request->sink(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data), bytes));
  } catch (...) {
    t.sinkError = std::current_exception();
    return 0;
  }
  t.received += bytes;
  return bytes;
}

// A non-zero return aborts the transfer. The count reported is what the sink has accepted, and
// libcurl's total of 0 means unknown, so it becomes nullopt.
int onProgress(void* self, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
  Transfer& t = *static_cast<Transfer*>(self);
  if (!t.request->progress || responseCode(t.curl) != 200) return 0;
  HttpProgress progress{t.received,
                        total > 0 ? std::optional<uint64_t>(static_cast<uint64_t>(total)) : std::nullopt};
  if (t.request->progress(progress)) return 0;
  t.cancelled = true;
  return 1;
}

class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(HttpClientSettings settings) : settings_(std::move(settings)) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  }

  void fetch(const HttpFetch& request) override {
    std::unique_ptr<CURL, CurlFreer> curl(curl_easy_init());
    if (!curl) throw ModDownloadError("The download could not be set up");
    Transfer transfer;
    transfer.curl = curl.get();
    transfer.request = &request;
    char errors[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to name the requested host; the peer check alone would
    // accept a valid certificate issued for another one.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (settings_.trustedCertificates) {
      curl_easy_setopt(c, CURLOPT_CAINFO, settings_.trustedCertificates->c_str());
      // Clears the default certificate directory, which would otherwise be consulted beside the
      // given file.
      curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(settings_.connectTimeout.count()));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, kStallBytesPerSecond);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings_.stallTimeout.count()));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(settings_.totalTimeout.count()));
    // Refuses early when the announced size is too large; onBody covers bodies without an
    // announced size.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    // Keeps libcurl from using signals for timeouts, which is unsuitable when fetch runs on a
    // worker thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Veldrun/" VELDRUN_VERSION_TEXT);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);

    CURLcode code = curl_easy_perform(c);
    // The recorded reasons come first, because libcurl reports these stops only as a generic write
    // error or callback abort.
    if (transfer.sinkError) std::rethrow_exception(transfer.sinkError);
    if (transfer.cancelled) throw DownloadCancelledError();
    if (transfer.tooLong || code == CURLE_FILESIZE_EXCEEDED) {
      throw ModDownloadError(
          fmt::format("The download is larger than the {} bytes announced", request.maxBytes));
    }
    if (code == CURLE_UNSUPPORTED_PROTOCOL) {
      throw ModDownloadError("The download was sent to an address that is not https");
    }
    if (code == CURLE_OPERATION_TIMEDOUT) throw ModDownloadError("The download timed out");
    if (code != CURLE_OK) {
      throw ModDownloadError(std::string("The download failed: ") +
                             (errors[0] ? errors : curl_easy_strerror(code)));
    }
    // CURLE_OK only means that the exchange completed: a 404 gets this far too, with its body
    // dropped by onBody.
    long status = responseCode(c);
    if (status != 200) throw ModDownloadError(fmt::format("The server answered {}", status));
  }

 private:
  HttpClientSettings settings_;
};

}  // namespace

std::unique_ptr<HttpClient> makeCurlHttpClient(HttpClientSettings settings) {
  return std::make_unique<CurlHttpClient>(std::move(settings));
}

}  // namespace veldrun::mods
