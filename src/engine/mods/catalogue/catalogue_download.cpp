/*
 * Plans and performs the download of a mod from its catalogue entry. The plan decides whether the
 * address can be fetched at all or is left to the user. The download streams into a new file in
 * the mods store, hashing as it writes, and hands back an object that owns the file. The caller
 * must keep that object for as long as it needs the archive, since destroying it deletes the file.
 */
#include "engine/mods/catalogue/catalogue_download.h"

#include <fcntl.h>
#include <nettle/sha2.h>
#include <unistd.h>

#include <cmath>

#include <fmt/format.h>

#include "common/text.h"
#include "engine/data/vfs/game_path.h"
#include "engine/mods/install/work_names.h"
#include "engine/mods/mods_errors.h"
#include "engine/storage/extraction_limits.h"
#include "shell/files/no_follow.h"

namespace veldrun::mods {

namespace {

// The last path segment of an address, without query or fragment.
std::string lastSegment(std::string_view url) {
  // Cut first, so that a slash within the query is not taken for the path's:
  // "host/files/mod.zip?from=a/b" gives "mod.zip".
  url = url.substr(0, url.find_first_of("?#"));
  size_t scheme = url.find("://");
  std::string_view path = scheme == std::string_view::npos ? url : url.substr(scheme + 3);
  size_t slash = path.find('/');
  // With no slash after the host there is no file name; the host must not pass for one.
  if (slash == std::string_view::npos) return {};
  path = path.substr(slash);
  return std::string(path.substr(path.rfind('/') + 1));
}

std::string hex(std::span<const uint8_t> bytes) {
  std::string out;
  for (uint8_t b : bytes) out += fmt::format("{:02x}", b);
  return out;
}

}  // namespace

// Throws for an entry without a download or with an unknown archive format. The format is checked
// only for files fetched here, so a manual address may end in anything.
CatalogueDownload planCatalogueDownload(const ModMeta& entry) {
  if (!entry.download) throw ModDownloadError("The catalogue gives no download for " + quotedName(entry.id));
  CatalogueDownload plan;
  plan.url = *entry.download;
  plan.fileName = lastSegment(plan.url);
  // Only an https address is fetched; the rest is the user's to fetch.
  plan.manual = entry.manualDownload || !text::startsWithIgnoreCase(plan.url, "https://");
  if (!plan.manual && !archiveFormatOfName(plan.fileName)) {
    throw ModDownloadError("The download of " + quotedName(entry.id) +
                           " is not a ZIP, 7z or RAR archive: " + quotedName(plan.url));
  }
  return plan;
}

// An unknown size needs consent too; a size exactly at the limit does not.
bool downloadNeedsConsent(const ModMeta& entry) {
  return !entry.downloadSize || *entry.downloadSize > kAskAboveBytes;
}

// Rounds to the nearest mebibyte, but shows at least 1 for anything above zero: 1,572,864 bytes
// (one and a half) give 2, and a single byte gives 1.
uint64_t wholeMebibytes(uint64_t bytes) {
  constexpr uint64_t kMiB = 1024 * 1024;
  if (bytes == 0) return 0;
  return std::max<uint64_t>(1, (bytes + kMiB / 2) / kMiB);
}

// The result is dropped because a destructor has no one to report a failed removal to.
DownloadedArchive::~DownloadedArchive() {
  (void)shell::removeTree(file_.string());
}

std::unique_ptr<DownloadedArchive> downloadCatalogueArchive(
    ModsStore& store, HttpClient& client, WorkerPool& pool, const ModMeta& entry,
    const std::function<bool(const HttpProgress&)>& progress) {
  CatalogueDownload plan = planCatalogueDownload(entry);
  if (plan.manual) throw ModDownloadError("The mod " + quotedName(entry.id) + " must be downloaded by hand");
  std::string name = std::string(kDownloadPrefix) + randomUuid();
  // Made before the file is opened, so that each later throw deletes the partial file on the way
  // out.
  auto archive = std::make_unique<DownloadedArchive>(store.pathOf(name), plan.fileName);
  // O_EXCL makes the call fail if the name already exists, so no existing file is overwritten.
  shell::UniqueFd out(
      ::open(archive->file().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (!out) throw ModDownloadError("Could not create the download file");

  sha256_ctx digest;
  sha256_init(&digest);
  HttpFetch fetch;
  fetch.url = plan.url;
  // The size the catalogue states is also the upper limit of the fetch; without one the general
  // extraction limit applies.
  fetch.maxBytes = entry.downloadSize.value_or(kMaxExtractedTotalSize);
  // Each piece is hashed and written in the order it arrives, so the file need not be read again
  // for its sum.
  fetch.sink = [&](std::span<const uint8_t> bytes) {
    sha256_update(&digest, bytes.size(), bytes.data());
    std::span<const char> text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (std::error_code error = shell::writeAll(out.get(), text)) {
      throw ModDownloadError("Could not write the download: " + error.message());
    }
  };
  fetch.progress = progress;
  // Waits for the worker to finish, which keeps the locals captured by reference alive while it
  // uses them.
  pool.submit([&] { client.fetch(fetch); }).get();
  // Flushed before the archive is handed over, so that a delayed write error shows up here.
  if (::fsync(out.get()) != 0) throw ModDownloadError("Could not write the download");
  if (entry.sha256) {
    uint8_t sum[SHA256_DIGEST_SIZE];
    sha256_digest(&digest, sizeof sum, sum);
    // An exact text comparison against lower-case digits, so the entry's sum must be in lower case
    // as well.
    if (hex(sum) != *entry.sha256) {
      throw ModDownloadError("The download of " + quotedName(entry.id) + " does not match its SHA256");
    }
  }
  return archive;
}

}  // namespace veldrun::mods
