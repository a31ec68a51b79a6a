// Installing a mod of 256 MiB in about 300 files: from a folder through the
// transactional installer against a plain recursive copy, and from a stored
// ZIP through the validated extraction and the installer against
// libarchive's own extraction to disk; the baselines sync the disk at the
// end, as the installer flushes every file. Each run goes into a fresh
// storage folder, with the disk synced between runs.
#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "engine/mods/install/content_installer.h"
#include "engine/mods/sources/archive_files_source.h"
#include "engine/mods/sources/archive_source_extraction.h"
#include "engine/mods/sources/folder_content_source.h"

namespace {

namespace fs = std::filesystem;
using namespace veldrun;

constexpr uint64_t kTotalBytes = uint64_t{256} << 20;
constexpr int kFileCount = 300;

fs::path benchRoot() {
  return fs::temp_directory_path() / ("veldrun-mods-bench-" + std::to_string(::getpid()));
}

// The mod folder and the same files as a stored ZIP, made once per process.
const fs::path& sourceFolder() {
  static const fs::path folder = [] {
    fs::path mod = benchRoot() / "Bench Mod";
    fs::create_directories(mod);
    std::mt19937_64 random(3);
    std::vector<char> block(1 << 20);
    for (char& c : block) c = static_cast<char>(random());
    archive* zip = archive_write_new();
    archive_write_set_format_zip(zip);
    archive_write_set_options(zip, "zip:compression=store");
    if (archive_write_open_filename(zip, (benchRoot() / "mod.zip").c_str()) != ARCHIVE_OK)
      throw std::runtime_error("zip");
    uint64_t left = kTotalBytes;
    for (int i = 0; i < kFileCount; ++i) {
      std::string name = "art" + std::to_string(i % 12) + "/file" + std::to_string(i) + ".shp";
      uint64_t size = i + 1 == kFileCount ? left : std::min<uint64_t>(left, 8'192 + random() % 1'500'000);
      left -= size;
      fs::create_directories((mod / name).parent_path());
      std::ofstream out(mod / name, std::ios::binary);
      archive_entry* entry = archive_entry_new();
      archive_entry_set_pathname(entry, name.c_str());
      archive_entry_set_filetype(entry, AE_IFREG);
      archive_entry_set_perm(entry, 0644);
      archive_entry_set_size(entry, static_cast<la_int64_t>(size));
      archive_write_header(zip, entry);
      const size_t offset = static_cast<size_t>(i) % 4096;
      for (uint64_t written = 0; written < size;) {
        size_t chunk = static_cast<size_t>(std::min<uint64_t>(size - written, block.size() - offset));
        out.write(block.data() + offset, static_cast<std::streamsize>(chunk));
        archive_write_data(zip, block.data() + offset, chunk);
        written += chunk;
      }
      archive_entry_free(entry);
    }
    archive_write_close(zip);
    archive_write_free(zip);
    ::sync();
    return mod;
  }();
  return folder;
}

fs::path freshStorage() {
  fs::path storage = benchRoot() / "storage";
  fs::remove_all(storage);
  fs::create_directories(storage);
  ::sync();
  return storage;
}

void install(const fs::path& storage, bool fromArchive) {
  std::unique_ptr<mods::ModsStore> store = mods::ModsStore::open(storage);
  ContentSource source =
      fromArchive ? mods::extractArchiveSource(*store, mods::archiveFilesSource({benchRoot() / "mod.zip"}))
                  : mods::folderContentSource(sourceFolder().string());
  mods::installContentSource(*store, source);
  source.dispose();
}

void ModInstall(benchmark::State& state) {
  sourceFolder();
  for (auto _ : state) {
    state.PauseTiming();
    fs::path storage = freshStorage();
    state.ResumeTiming();
    install(storage, false);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotalBytes));
}

void ModInstall_Baseline(benchmark::State& state) {
  sourceFolder();
  for (auto _ : state) {
    state.PauseTiming();
    fs::path target = freshStorage() / "mods" / "bench-mod";
    fs::create_directories(target);
    state.ResumeTiming();
    fs::copy(sourceFolder(), target, fs::copy_options::recursive);
    ::sync();  // as durable as an installation, which flushes every file
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotalBytes));
}

void ModArchiveInstall(benchmark::State& state) {
  sourceFolder();
  for (auto _ : state) {
    state.PauseTiming();
    fs::path storage = freshStorage();
    state.ResumeTiming();
    install(storage, true);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotalBytes));
}

// libarchive extracting the same ZIP to disk by itself, with no checks of ours.
void ModArchiveInstall_Baseline(benchmark::State& state) {
  sourceFolder();
  for (auto _ : state) {
    state.PauseTiming();
    fs::path target = freshStorage() / "mods" / "bench-mod";
    fs::create_directories(target);
    state.ResumeTiming();
    archive* in = archive_read_new();
    archive_read_support_format_zip(in);
    archive_read_open_filename(in, (benchRoot() / "mod.zip").c_str(), 1 << 16);
    archive* out = archive_write_disk_new();
    archive_entry* entry = nullptr;
    while (archive_read_next_header(in, &entry) == ARCHIVE_OK) {
      archive_entry_set_pathname(entry, (target / archive_entry_pathname(entry)).c_str());
      archive_write_header(out, entry);
      const void* block = nullptr;
      size_t size = 0;
      la_int64_t offset = 0;
      while (archive_read_data_block(in, &block, &size, &offset) == ARCHIVE_OK)
        archive_write_data_block(out, block, size, offset);
    }
    archive_write_free(out);
    archive_read_free(in);
    ::sync();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotalBytes));
}

BENCHMARK(ModInstall)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(ModInstall_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(ModArchiveInstall)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(ModArchiveInstall_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The folder is removed when the program ends.
struct Cleanup {
  ~Cleanup() {
    std::error_code ignored;
    fs::remove_all(benchRoot(), ignored);
  }
} cleanup;

}  // namespace
