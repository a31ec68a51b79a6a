/*
 * Drives libarchive through callbacks over an ArchiveInput and hands out entries one by one, their
 * bytes checked as they stream. `next` moves to an entry and describes it without refusing it for
 * its kind, `openEntry` refuses what is not plain and resets the entry's count, and `read` is then
 * called until it gives 0. All of them share one State on the heap, whose address libarchive holds
 * for its callbacks. An exception of the input is kept in that State while control returns through
 * the C code, to be thrown again on our side.
 */
#include "engine/storage/archive/archive_reader.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fmt/format.h>

#include "common/log.h"
#include "engine/data/io_errors.h"
#include "engine/data/vfs/game_path.h"
#include "engine/storage/archive/archive_fault.h"

namespace veldrun {

namespace {

constexpr size_t kReadBlock = size_t{64} << 10;
constexpr size_t kExtractBuffer = size_t{1} << 20;
// How much of the start is read again to name the format after a failed open.
constexpr size_t kSniffBytes = 512;

// libarchive converts entry names into the thread's locale: a UTF-8 locale
// for the reading thread makes every name arrive as UTF-8 text.
class Utf8NamesOnThisThread {
 public:
  // If the locale cannot be made, the thread keeps its own and active() is false, which the
  // ArchiveReader constructor turns into a fault.
  Utf8NamesOnThisThread() : locale_(::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0))) {
    if (locale_) previous_ = ::uselocale(locale_);
  }
  // The old locale goes back before ours is freed, since a locale in use must not be freed.
  // Readers that overlap on one thread must end in reverse order, because each restores the locale
  // it found.
  ~Utf8NamesOnThisThread() {
    if (!locale_) return;
    ::uselocale(previous_);
    ::freelocale(locale_);
  }
  Utf8NamesOnThisThread(const Utf8NamesOnThisThread&) = delete;
  Utf8NamesOnThisThread& operator=(const Utf8NamesOnThisThread&) = delete;
  bool active() const { return locale_ != static_cast<locale_t>(0); }

 private:
  locale_t locale_;
  locale_t previous_ = static_cast<locale_t>(0);
};

// libarchive gives null when it has set no message, and a std::string must not be built from null.
std::string errorText(archive* reader) {
  const char* text = ::archive_error_string(reader);
  return text ? text : "unknown archive error";
}

// Registers format readers but no decompression filters, so a ZIP wrapped in gzip is not unwrapped
// and fails to open.
void enableFormat(archive* reader, ArchiveFormat format) {
  switch (format) {
    case ArchiveFormat::Zip:
      // The central directory gives sizes even for entries written as a stream.
      ::archive_read_support_format_zip_seekable(reader);
      // Names without the UTF-8 flag are in the ZIP format's own code page.
      ::archive_read_set_format_option(reader, "zip", "hdrcharset", "CP437");
      break;
    case ArchiveFormat::SevenZip:
      ::archive_read_support_format_7zip(reader);
      break;
    // One enum value covers both generations, which libarchive reads with two separate readers.
    case ArchiveFormat::Rar:
      ::archive_read_support_format_rar(reader);
      ::archive_read_support_format_rar5(reader);
      break;
  }
}

}  // namespace

// Encryption is tested first, so an encrypted link is reported as Encrypted. `next` does not call
// this, which lets a caller list such entries and pass over them; `openEntry` does, before any of
// the entry's bytes are read.
void refuseUnlessPlain(const ArchiveEntry& entry) {
  const std::string& name = entry.name;
  if (entry.encrypted)
    throw ArchiveFault(ArchiveFaultKind::Encrypted, name, quotedName(name) + " is encrypted");
  switch (entry.kind) {
    case ArchiveEntryKind::File:
    case ArchiveEntryKind::Folder:
      return;
    case ArchiveEntryKind::SymbolicLink:
      throw ArchiveFault(ArchiveFaultKind::SymbolicLink, name, quotedName(name) + " is a symbolic link");
    case ArchiveEntryKind::HardLink:
      throw ArchiveFault(ArchiveFaultKind::HardLink, name, quotedName(name) + " is a hard link");
    case ArchiveEntryKind::Special:
      throw ArchiveFault(ArchiveFaultKind::SpecialEntry, name,
                         quotedName(name) + " is not a file or a folder");
  }
}

ArchiveInput archiveInputOfFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) throw IOError("Could not open " + quotedName(path) + ": " + std::strerror(errno));
  // A std::function must be copyable, so the descriptor is shared and closes with the last copy of
  // readAt. Owning it before fstat also closes it when the check below throws.
  auto file = std::shared_ptr<int>(new int(fd), [](int* owned) {
    ::close(*owned);
    delete owned;
  });
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    throw IOError(quotedName(path) + " is not a regular file");
  }
  ArchiveInput input;
  input.name = path;
  input.size = static_cast<uint64_t>(info.st_size);
  // pread takes its offset with each call and leaves the file position alone, so copies of readAt
  // do not disturb one another. It may give fewer bytes than asked for, and a call interrupted by
  // a signal is repeated.
  input.readAt = [file, path](uint64_t offset, std::span<uint8_t> out) -> size_t {
    while (true) {
      ssize_t n = ::pread(*file, out.data(), out.size(), static_cast<off_t>(offset));
      if (n >= 0) return static_cast<size_t>(n);
      if (errno != EINTR) throw IOError("Could not read " + quotedName(path) + ": " + std::strerror(errno));
    }
  };
  return input;
}

struct ArchiveReader::State {
  ArchiveInput input;
  Utf8NamesOnThisThread utf8Names;
  archive* reader = nullptr;
  uint64_t offset = 0;
  uint64_t bytesRead = 0;      // raw archive bytes handed to libarchive
  uint64_t extractedHere = 0;  // entry bytes out of this archive
  std::vector<uint8_t> block = std::vector<uint8_t>(kReadBlock);
  std::vector<uint8_t> data;          // the buffer of extract()
  std::optional<ArchiveEntry> entry;  // the file being read
  ExtractionBudget* budget = nullptr;
  uint64_t entryBytes = 0;
  std::exception_ptr inputError;  // a failure of our own reader, passed on as it is
  bool empty = false;             // an archive without a single entry

  // The reader is freed in the body, before the members go, so the input, the block and the UTF-8
  // locale still exist while libarchive closes.
  ~State() {
    if (reader) ::archive_read_free(reader);
  }

  // What failed inside libarchive: our reader's own error if it was that.
  [[noreturn]] void fail(ArchiveFaultKind kind, const std::string& entry, const std::string& context) {
    // The saved error is cleared as it is thrown, so a later failure is not reported with an old
    // cause.
    if (inputError) std::rethrow_exception(std::exchange(inputError, nullptr));
    throw ArchiveFault(kind, entry, context + errorText(reader));
  }

  // Gives libarchive the next block at `offset`; 0 tells it that the input has ended. No exception
  // may cross its C frames, so one is stored here and libarchive sees a fatal error instead. The
  // block belongs to the State because libarchive still uses it after the return.
  static la_ssize_t read(archive* a, void* self, const void** buffer) {
    State& s = *static_cast<State*>(self);
    try {
      size_t n = s.offset >= s.input.size ? 0 : s.input.readAt(s.offset, s.block);
      s.offset += n;
      // Blocks read again after a seek count again, so this can pass the archive's size.
      s.bytesRead += n;
      *buffer = s.block.data();
      return static_cast<la_ssize_t>(n);
    } catch (...) {
      s.inputError = std::current_exception();
      ::archive_set_error(a, EIO, "the archive could not be read");
      return ARCHIVE_FATAL;
    }
  }

  // In an input of 1000 bytes, SEEK_END with -22 gives 978. A target past the end is cut to the
  // size, where the next read returns 0; one before the start is refused.
  static la_int64_t seek(archive*, void* self, la_int64_t offset, int whence) {
    State& s = *static_cast<State*>(self);
    int64_t base = whence == SEEK_SET   ? 0
                   : whence == SEEK_CUR ? static_cast<int64_t>(s.offset)
                                        : static_cast<int64_t>(s.input.size);
    int64_t target = base + offset;
    if (target < 0) return ARCHIVE_FATAL;
    s.offset = std::min<uint64_t>(static_cast<uint64_t>(target), s.input.size);
    return static_cast<la_int64_t>(s.offset);
  }

  // Returns how far it really moved: at offset 990 of 1000, a request for 50 skips 10. The inner
  // min keeps the unsigned subtraction from wrapping, and a negative request counts as 0. Skipped
  // bytes do not enter bytesRead.
  static la_int64_t skip(archive*, void* self, la_int64_t request) {
    State& s = *static_cast<State*>(self);
    uint64_t skipped = std::min<uint64_t>(static_cast<uint64_t>(std::max<la_int64_t>(request, 0)),
                                          s.input.size - std::min(s.offset, s.input.size));
    s.offset += skipped;
    return static_cast<la_int64_t>(skipped);
  }
};

// A throw from the body still frees the reader and restores the locale, because state_ is already
// built by then.
ArchiveReader::ArchiveReader(ArchiveInput input, std::span<const ArchiveFormat> formats)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.input = std::move(input);
  s.reader = ::archive_read_new();
  if (!s.reader || !s.utf8Names.active()) {
    throw ArchiveFault(ArchiveFaultKind::Unreadable, {}, "The archive reader could not be set up");
  }
  // Formats and callbacks have to be in place before archive_read_open1, which already reads the
  // input to find the format.
  for (ArchiveFormat format : formats) enableFormat(s.reader, format);
  ::archive_read_set_callback_data(s.reader, &s);
  ::archive_read_set_read_callback(s.reader, &State::read);
  ::archive_read_set_seek_callback(s.reader, &State::seek);
  ::archive_read_set_skip_callback(s.reader, &State::skip);
  if (::archive_read_open1(s.reader) == ARCHIVE_OK) return;

  // A failure of the input is passed on as it is, since it says nothing about the archive's
  // format.
  if (s.inputError) std::rethrow_exception(s.inputError);
  std::string reason = errorText(s.reader);
  // The head is read through the input itself, not through libarchive. A short file gives a short
  // head, and an empty one is not read at all.
  std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(kSniffBytes, s.input.size)));
  size_t got = head.empty() ? 0 : s.input.readAt(0, head);
  head.resize(got);
  // An empty ZIP is nothing but its end record, which no reader bids for:
  // it is an archive without entries.
  constexpr uint8_t kEmptyZip[] = {'P', 'K', 5, 6};
  // 22 bytes is the length of an end record without a comment. With `empty` set, `next` returns
  // nullopt without calling libarchive.
  if (std::find(formats.begin(), formats.end(), ArchiveFormat::Zip) != formats.end() && head.size() >= 22 &&
      std::equal(std::begin(kEmptyZip), std::end(kEmptyZip), head.begin())) {
    s.empty = true;
    return;
  }
  bool other = looksLikeOtherArchiveFormat(head, formats);
  throw ArchiveFault(other ? ArchiveFaultKind::OtherFormat : ArchiveFaultKind::Unreadable, {},
                     quotedName(s.input.name) +
                         (other ? " is an archive of another format: " : " cannot be read: ") + reason);
}

ArchiveReader::~ArchiveReader() = default;

const std::string& ArchiveReader::name() const {
  return state_->input.name;
}

std::optional<ArchiveEntry> ArchiveReader::next() {
  State& s = *state_;
  if (s.empty) return std::nullopt;
  archive_entry* entry = nullptr;
  // libarchive passes over whatever was left unread of the previous entry, so callers may skip
  // entries freely.
  int status = ::archive_read_next_header(s.reader, &entry);
  if (status == ARCHIVE_EOF) return std::nullopt;
  // A warning still comes with a usable entry and is logged below; any other status counts as
  // damage.
  if (status != ARCHIVE_OK && status != ARCHIVE_WARN) s.fail(ArchiveFaultKind::Damaged, {}, "");
  const char* utf8 = ::archive_entry_pathname_utf8(entry);
  if (!utf8) {
    throw ArchiveFault(ArchiveFaultKind::UnreadableName, {}, "An entry name is not readable text");
  }
  ArchiveEntry result;
  result.name = utf8;
  if (status == ARCHIVE_WARN) log::warn("Archive", "{}: {}", result.name, errorText(s.reader));
  result.encrypted = ::archive_entry_is_encrypted(entry) != 0;
  mode_t type = ::archive_entry_filetype(entry);
  // Links are tested first, so an entry with a link target counts as a link even when its type
  // says regular file.
  if (::archive_entry_hardlink(entry)) {
    result.kind = ArchiveEntryKind::HardLink;
  } else if (type == AE_IFLNK || ::archive_entry_symlink(entry)) {
    result.kind = ArchiveEntryKind::SymbolicLink;
  } else if (type == AE_IFDIR) {
    result.kind = ArchiveEntryKind::Folder;
  } else if (type != AE_IFREG) {
    result.kind = ArchiveEntryKind::Special;
  } else if (::archive_entry_size_is_set(entry)) {
    // A negative size becomes 0. When no size is set, declaredSize stays empty and `read` leaves
    // out its size checks.
    result.declaredSize = static_cast<uint64_t>(std::max<la_int64_t>(0, ::archive_entry_size(entry)));
  }
  return result;
}

// The refusal comes before any change to the State. The entry is copied, while the budget is kept
// by address. A folder leaves s.entry empty, so `read` returns 0 for it at once.
void ArchiveReader::openEntry(const ArchiveEntry& entry, ExtractionBudget& budget) {
  refuseUnlessPlain(entry);
  State& s = *state_;
  s.entry = entry.folder() ? std::nullopt : std::optional<ArchiveEntry>(entry);
  s.budget = &budget;
  s.entryBytes = 0;
}

// Checks each chunk against the declared size, the budget and the ratio before the caller learns
// its length. With 100 bytes declared, chunks of 60 and 50 make 110, and the second call throws
// instead of returning 50.
size_t ArchiveReader::read(std::span<uint8_t> out) {
  State& s = *state_;
  if (!s.entry || out.empty()) return 0;
  const ArchiveEntry& entry = *s.entry;
  const std::optional<uint64_t>& declared = entry.declaredSize;
  la_ssize_t n = ::archive_read_data(s.reader, out.data(), out.size());
  if (n < 0) {
    // The reader may notice a false size before the count does: name that first.
    if (declared && s.entryBytes != *declared) {
      throw ArchiveFault(ArchiveFaultKind::SizeMismatch, entry.name,
                         fmt::format("\"{}\" ends after {} of the {} bytes it declares", entry.name,
                                     s.entryBytes, *declared));
    }
    s.fail(ArchiveFaultKind::Damaged, entry.name, quotedName(entry.name) + " cannot be read: ");
  }
  if (n == 0) {
    if (declared && s.entryBytes != *declared) {
      throw ArchiveFault(
          ArchiveFaultKind::SizeMismatch, entry.name,
          fmt::format("\"{}\" holds {} bytes but declares {}", entry.name, s.entryBytes, *declared));
    }
    // Later calls return 0 without asking libarchive again. `entry` and `declared` refer into
    // s.entry and must not be used after this.
    s.entry.reset();
    return 0;
  }
  uint64_t count = static_cast<uint64_t>(n);
  s.entryBytes += count;
  s.extractedHere += count;
  // A false declared size stops at once, before the excess is written.
  if (declared && s.entryBytes > *declared) {
    throw ArchiveFault(ArchiveFaultKind::SizeMismatch, entry.name,
                       fmt::format("\"{}\" holds more than the {} bytes it declares", entry.name, *declared));
  }
  s.budget->addExtracted(entry.name, s.entryBytes, count);
  const ExtractionLimits& limits = s.budget->limits();
  // The ratio is taken over the whole archive so far, not per entry, and applies only above the
  // floor. With a limit of 100 and 1000 raw bytes read, 100000 extracted bytes give 1000 and pass,
  // while 100100 give 1001 and throw.
  if (s.extractedHere > limits.ratioFloorBytes &&
      s.extractedHere / limits.maxCompressionRatio > std::max<uint64_t>(s.bytesRead, 1)) {
    throw ArchiveFault(
        ArchiveFaultKind::CompressionRatio, entry.name,
        fmt::format("{} expands more than {} times", quotedName(s.input.name), limits.maxCompressionRatio));
  }
  return static_cast<size_t>(n);
}

uint64_t ArchiveReader::extract(const ArchiveEntry& entry, ExtractionBudget& budget,
                                const ArchiveDataSink& sink) {
  openEntry(entry, budget);
  State& s = *state_;
  // Allocated on the first extraction and reused for later entries, so listing does without it.
  if (s.data.empty()) s.data.resize(kExtractBuffer);
  uint64_t total = 0;
  // The span points into the reused buffer, so a sink that needs the bytes later has to copy them.
  for (size_t n; (n = read(s.data)) != 0; total += n) sink(std::span<const uint8_t>(s.data.data(), n));
  return total;
}

// A fault at a late entry discards those already collected, so the caller gets the full listing or
// an exception.
std::vector<ArchiveEntry> listArchive(ArchiveInput input, std::span<const ArchiveFormat> formats) {
  ArchiveReader reader(std::move(input), formats);
  std::vector<ArchiveEntry> entries;
  while (std::optional<ArchiveEntry> entry = reader.next()) entries.push_back(std::move(*entry));
  return entries;
}

}  // namespace veldrun
