// Downloading a catalogue mod's archive: only an absolute https address is
// fetched (anything else, and an entry marked for a manual download, is
// shown for the user to fetch), the address's last segment only tells the
// archive's format, the body is capped at the announced size and written to
// a temporary file in the mods folder, and a SHA256 the catalogue gives is
// checked. The fetch runs on the worker pool.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "common/worker_pool.h"
#include "engine/mods/catalogue/http_client.h"
#include "engine/mods/catalogue/mod_meta.h"
#include "engine/mods/install/mods_store.h"
#include "engine/storage/archive/archive_format.h"

namespace veldrun::mods {

struct CatalogueDownload {
  bool manual = false;  // the user fetches `url` and imports it
  std::string url;
  std::string fileName;  // e.g. "mod.zip": its extension is the format
};

// How the entry is fetched. Throws ModDownloadError when it has no address
// or its address names no ZIP, 7z or RAR archive.
CatalogueDownload planCatalogueDownload(const ModMeta& entry);

// Downloads larger than this are asked about first; an unknown size is too.
inline constexpr uint64_t kAskAboveBytes = 10ull * 1024 * 1024;
bool downloadNeedsConsent(const ModMeta& entry);

// A size in whole MiB for a message (at least 1 for any non-empty size).
uint64_t wholeMebibytes(uint64_t bytes);

// The downloaded archive: a temporary file, removed with this object.
class DownloadedArchive {
 public:
  DownloadedArchive(std::filesystem::path file, std::string name)
      : file_(std::move(file)), name_(std::move(name)) {}
  ~DownloadedArchive();
  DownloadedArchive(const DownloadedArchive&) = delete;
  DownloadedArchive& operator=(const DownloadedArchive&) = delete;
  const std::filesystem::path& file() const { return file_; }
  const std::string& name() const { return name_; }

 private:
  std::filesystem::path file_;
  std::string name_;
};

// Fetches the archive into the mods folder on `pool`, waiting for it;
// `progress` sees the bytes (false cancels). Throws ModDownloadError,
// DownloadCancelledError; no temporary file is left then.
std::unique_ptr<DownloadedArchive> downloadCatalogueArchive(
    ModsStore& store, HttpClient& client, WorkerPool& pool, const ModMeta& entry,
    const std::function<bool(const HttpProgress&)>& progress);

}  // namespace veldrun::mods
