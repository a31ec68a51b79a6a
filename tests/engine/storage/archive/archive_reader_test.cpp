/*
 * Builds small ZIP and RAR5 archives on disk, reads them through ArchiveReader and checks which
 * kind of ArchiveFault comes out. The tests go through one helper that walks the archive, charges
 * every file to an ExtractionBudget and throws the extracted bytes away. No fault is reported as
 * an empty optional, so accepted and refused archives are compared in the same way. The cases
 * cover forbidden entry types, wrong sizes, the budget's limits and the choice of accepted
 * formats.
 */
#include "engine/storage/archive/archive_reader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/storage/archive/archive_fault.h"
#include "support/rar5_fixture.h"
#include "support/test_paths.h"
#include "support/zip_fixture.h"

namespace veldrun {
namespace {

namespace fs = std::filesystem;
using testing::ZipEntrySpec;
using testing::ZipFixture;

// An array, because the helper takes the accepted formats as a span.
constexpr ArchiveFormat kZip[] = {ArchiveFormat::Zip};

class ArchiveReaderTest : public ::testing::Test {
 protected:
  // Every call writes to the same path, so an archive is gone once the next one is made. Use the
  // returned path before calling this again.
  fs::path zip(const ZipFixture& fixture) {
    fs::path path = dir_ / "test.zip";
    fixture.write(path);
    return path;
  }
  // The kind of the fault reading every entry of the archive raises, if any.
  std::optional<ArchiveFaultKind> faultOf(const fs::path& archive, ExtractionLimits limits = {},
                                          std::span<const ArchiveFormat> formats = kAllArchiveFormats) {
    try {
      // Opening stands inside the try block as well, since an unsuitable format can be refused
      // before any entry is read.
      ArchiveReader reader(archiveInputOfFile(archive.string()), formats);
      ExtractionBudget budget(limits);
      while (std::optional<ArchiveEntry> entry = reader.next()) {
        if (entry->folder()) continue;
        // The order matters: the entry and its declared size are charged first, so an import over
        // its limits is stopped before data is unpacked. The size is optional, and the budget
        // passed to extract covers the bytes really produced.
        budget.countEntry(entry->name);
        if (entry->declaredSize) budget.addDeclared(entry->name, *entry->declaredSize);
        reader.extract(*entry, budget, [](std::span<const uint8_t>) {});
      }
    } catch (const ArchiveFault& fault) {
      return fault.kind();
    }
    return std::nullopt;
  }
  testing::TempDir dir_;
};

TEST_F(ArchiveReaderTest, RefusesWhatMustNotBeExtracted) {
  struct Case {
    const char* what;
    ZipFixture zip;
    ArchiveFaultKind kind;
  };
  // The file type sits in the high bits of unixMode: 0120777 is a symbolic link and 0020644 a
  // character device. "twelve bytes" is 12 bytes long, so the declared sizes 4 and 40 are wrong in
  // either direction.
  const Case cases[] = {
      {"a symbolic link", ZipFixture().add({.name = "l", .data = "/etc", .unixMode = 0120777}),
       ArchiveFaultKind::SymbolicLink},
      {"a device", ZipFixture().add({.name = "d", .data = "", .unixMode = 0020644}), ArchiveFaultKind::SpecialEntry},
      {"an encrypted entry", ZipFixture().add({.name = "e", .data = "x", .encrypted = true}),
       ArchiveFaultKind::Encrypted},
      {"more bytes than declared", ZipFixture().add({.name = "s", .data = "twelve bytes", .declaredSize = 4}),
       ArchiveFaultKind::SizeMismatch},
      {"fewer bytes than declared",
       ZipFixture().add({.name = "s", .data = "twelve bytes", .deflate = true, .declaredSize = 40}),
       ArchiveFaultKind::SizeMismatch},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(faultOf(zip(c.zip)), c.kind) << c.what;
  }
  fs::path rar = dir_ / "links.rar";
  // The hard link points to "a", an ordinary file placed before it, so the fault comes from the
  // link itself and not from a missing target.
  testing::writeRar5(rar, {{testing::Rar5Entry::Kind::File, "a", "a", ""},
                           {testing::Rar5Entry::Kind::HardLink, "b", "", "a"}});
  EXPECT_EQ(faultOf(rar), ArchiveFaultKind::HardLink);
  EXPECT_EQ(faultOf(zip(ZipFixture().file("plain.ini", "fine"))), std::nullopt);
}

TEST_F(ArchiveReaderTest, HoldsEveryImportToItsLimits) {
  // Small limits make each case cross exactly one of them. Two files of 75 bytes reach the total
  // of 150 and pass; two of 76 make 152 and fail, although each is below 100.
  ExtractionLimits limits;
  limits.maxEntries = 2;
  limits.maxEntryBytes = 100;
  limits.maxTotalBytes = 150;
  limits.ratioFloorBytes = 1000;
  limits.maxCompressionRatio = 20;
  auto files = [](int count, size_t size) {
    ZipFixture fixture;
    for (int i = 0; i < count; ++i) fixture.file("f" + std::to_string(i), std::string(size, 'x'));
    return fixture;
  };
  EXPECT_EQ(faultOf(zip(files(2, 75)), limits), std::nullopt);  // exactly the limits
  EXPECT_EQ(faultOf(zip(files(3, 1)), limits), ArchiveFaultKind::TooManyEntries);
  EXPECT_EQ(faultOf(zip(files(1, 101)), limits), ArchiveFaultKind::EntryTooLarge);
  EXPECT_EQ(faultOf(zip(files(2, 76)), limits), ArchiveFaultKind::ExtractionLimit);
  // A false small declared size does not get past the streamed count.
  ExtractionLimits bombLimits;
  // Only the ratio settings are changed, so the other limits keep their defaults. The 200,000 zero
  // bytes deflate to a tiny fraction of their size, far beyond the allowed 20 to 1.
  bombLimits.ratioFloorBytes = 1000;
  bombLimits.maxCompressionRatio = 20;
  EXPECT_EQ(faultOf(zip(ZipFixture().add({.name = "zeros", .data = std::string(200'000, '\0'), .deflate = true})),
                    bombLimits),
            ArchiveFaultKind::CompressionRatio);
}

TEST_F(ArchiveReaderTest, OnlyTheFormatsAskedForAreRead) {
  fs::path archive = zip(ZipFixture().file("a", "a"));
  constexpr ArchiveFormat kSevenZip[] = {ArchiveFormat::SevenZip};
  // A recognised archive of a format that was not asked for is reported as OtherFormat, while the
  // plain text below matches no format and is Unreadable. Callers can tell the two apart.
  EXPECT_EQ(faultOf(archive, {}, kSevenZip), ArchiveFaultKind::OtherFormat);
  EXPECT_EQ(faultOf(archive, {}, kZip), std::nullopt);
  testing::writeRar5(dir_ / "a.rar", {{testing::Rar5Entry::Kind::File, "a", "a", ""}});
  EXPECT_EQ(faultOf(dir_ / "a.rar", {}, kZip), ArchiveFaultKind::OtherFormat);
  std::ofstream(dir_ / "noise.zip") << "neither an archive nor a compressed stream";
  EXPECT_EQ(faultOf(dir_ / "noise.zip"), ArchiveFaultKind::Unreadable);
}

}  // namespace
}  // namespace veldrun
