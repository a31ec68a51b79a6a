// `veldrun inspect` of audio banks (the .idx, or the .bag, with its partner
// beside it) and `convert BANK.bag:SOUND.wav -o OUT.wav` of one sound,
// ADPCM decoded to PCM.
#include <fstream>

#include "cli/inspect/art_format_inspectors.h"
#include "cli/inspect/file_inspector.h"
#include "common/text.h"
#include "engine/data/formats/audio/audio_bag_file.h"
#include "engine/data/formats/audio/wav_file.h"
#include "engine/data/io_errors.h"

namespace veldrun::cli {

namespace {

// The file beside `path` with the same stem and the other extension (either case).
std::filesystem::path partnerFile(const std::filesystem::path& path, std::string_view extension) {
  // For audio.idx and ".bag" this tries audio.bag, then audio.BAG. On a case-sensitive file system
  // a mixed spelling such as audio.Bag is not found.
  for (const std::string& candidate : {text::toLowerAscii(extension), text::toUpperAscii(extension)}) {
    std::filesystem::path partner = path;
    partner.replace_extension(candidate);
    // The error_code overload makes a path that cannot be queried count as absent instead of
    // throwing a filesystem error.
    std::error_code error;
    if (std::filesystem::is_regular_file(partner, error)) return partner;
  }
  throw FileNotFoundError("no " + std::string(extension) + " file beside " + path.string());
}

// The index is present in every opened bank; the bag is empty when only the .idx was found and the
// caller did not insist on sounds.
struct OpenedBank {
  IdxFile index;
  std::optional<AudioBagFile> bag;
};

// Accepts either half of a bank and looks for the other. The index is needed in both cases, since
// the bag is opened with it, so a .bag without its .idx throws.
OpenedBank openBank(const InspectRequest& request, bool requireBag) {
  const bool isIdx = text::equalsIgnoreCase(request.path.extension().string(), ".idx");
  if (isIdx) {
    OpenedBank bank{IdxFile(request.file.stream()), std::nullopt};
    std::error_code error;
    std::filesystem::path bagPath = request.path;
    bagPath.replace_extension(".bag");
    // With requireBag set, a missing partner ends in partnerFile's FileNotFoundError; without it,
    // bag simply stays empty.
    if (requireBag || std::filesystem::exists(bagPath, error)) {
      bank.bag = AudioBagFile::fromVirtualFile(
          VirtualFile::fromMappedFile(partnerFile(request.path, ".bag").string()), bank.index);
    }
    return bank;
  }
  OpenedBank bank{IdxFile(VirtualFile::fromRealFile(partnerFile(request.path, ".idx").string()).stream()),
                  std::nullopt};
  bank.bag = AudioBagFile::fromVirtualFile(request.file, bank.index);
  return bank;
}

Summary inspectBank(InspectRequest& request) {
  OpenedBank bank = openBank(request, false);
  size_t adpcm = 0, pcm = 0;
  // PCM takes precedence: an entry with both flags counts only as pcm, and one with neither counts
  // in neither total. The two can therefore add up to less than entries.
  for (const auto& [name, entry] : bank.index.entries()) {
    pcm += (entry.flags & kIdxPcm) != 0;
    adpcm += !(entry.flags & kIdxPcm) && (entry.flags & kIdxImaAdpcm);
  }
  Summary summary;
  summary["format"] = "idx";
  summary["entries"] = bank.index.entries().size();
  summary["adpcm"] = adpcm;
  summary["pcm"] = pcm;
  // The key is left out, not set to zero, when no bag was opened.
  if (bank.bag) summary["sounds"] = bank.bag->getFileList().size();
  return summary;
}

}  // namespace

FileInspector idxInspector() {
  return {"idx", {".idx", ".bag"}, inspectBank};
}

FileConverter bagConverter() {
  return {"bag", {".bag"}, [](ConvertRequest& request) {
            if (!request.member) throw Error("name the sound to convert as BANK.bag:SOUND.wav");
            InspectRequest bankRequest{request.path, request.file};
            OpenedBank bank = openBank(bankRequest, true);
            WavFile wav(bank.bag->openFile(*request.member));
            // The span is used only while wav is alive, so wav has to stay a named local until the
            // write is done.
            std::span<const uint8_t> playable = wav.getData();
            std::ofstream out(request.output, std::ios::binary);
            out.write(reinterpret_cast<const char*>(playable.data()),
                      static_cast<std::streamsize>(playable.size()));
            // A stream that failed to open stays failed and ignores write(), so this one test
            // reports that case too.
            if (!out) throw IOError("could not write " + request.output.string());
          }};
}

}  // namespace veldrun::cli
