// `veldrun inspect FILE [--json]` and `veldrun convert FILE -o OUT`.
#include <filesystem>
#include <iostream>

#include "cli/inspect/file_inspector.h"
#include "cli/verbs/verbs.h"
#include "common/error.h"

namespace veldrun::cli {

namespace {

// One "key: value" line per top-level member; nested values as compact JSON.
void printReadable(const Summary& summary) {
  for (const auto& [key, value] : summary.items()) {
    // Strings are printed raw because dump() would quote and escape them. A title Alpha comes out
    // as `title: Alpha`, while a list comes out as `sizes: [1,2]`.
    std::cout << key << ": " << (value.is_string() ? value.get<std::string>() : value.dump()) << "\n";
  }
}

struct InspectOptions {
  std::string file;
  bool json = false;
};

// An empty palette and a frame of -1 mean that the option was not given. The convert callback
// copies them into the request only when they are set, so the converter can tell "not given" from
// "frame 0".
struct ConvertOptions {
  std::string file;
  std::string output;
  std::string palette;
  int frame = -1;
  bool sheet = false;
};

}  // namespace

// The parser fills the option structs through references bound by add_option, and each callback
// holds a shared pointer to its struct. That keeps the fields alive after this function returns.
// The callbacks must read the fields when they run, not here, where they still hold their
// defaults.
void registerInspectVerbs(VerbRegistry& verbs) {
  auto inspect = std::make_shared<InspectOptions>();
  CLI::App* inspectVerb = verbs.add("inspect", "Summarise a game file", [inspect]() -> int {
    if (!std::filesystem::exists(inspect->file)) return failWith(inspect->file + ": the file does not exist");
    const FileInspector* inspector = findInspector(inspect->file);
    if (!inspector) return failWith("no inspector for " + inspect->file);
    try {
      // The file is mapped inside the try, so a failure to open it is reported with the file name
      // just like a failure to parse it.
      InspectRequest request{inspect->file, VirtualFile::fromMappedFile(inspect->file)};
      Summary summary = inspector->inspect(request);
      if (inspect->json) {
        std::cout << summary.dump() << "\n";
      } else {
        printReadable(summary);
      }
      return kExitOk;
    } catch (const std::exception& e) {
      return failWith(inspect->file + ": " + e.what());
    }
  });
  inspectVerb->add_option("file", inspect->file, "The file to summarise")->required();
  inspectVerb->add_flag("--json", inspect->json, "Print the summary as one JSON object");

  auto convert = std::make_shared<ConvertOptions>();
  CLI::App* convertVerb = verbs.add("convert", "Convert a game file to PNG or WAV", [convert]() -> int {
    // For BANK.bag:SOUND.wav the source becomes BANK.bag, and both the existence check and the
    // converter lookup use that archive. A plain path has no member and is used whole.
    const std::optional<ArchiveMember> member = splitArchiveMember(convert->file);
    const std::filesystem::path source = member ? member->archive : std::filesystem::path(convert->file);
    if (!std::filesystem::exists(source)) return failWith(source.string() + ": the file does not exist");
    const FileConverter* converter = findConverter(source);
    if (!converter) return failWith("no converter for " + convert->file);
    try {
      ConvertRequest request{
          source, VirtualFile::fromMappedFile(source.string()), convert->output, {}, {}, convert->sheet};
      if (member) request.member = member->member;
      if (!convert->palette.empty()) request.palette = convert->palette;
      // Frame 0 is a valid choice, so the test is for zero or more rather than for non-zero.
      if (convert->frame >= 0) request.frame = convert->frame;
      converter->convert(request);
      return kExitOk;
    } catch (const std::exception& e) {
      return failWith(convert->file + ": " + e.what());
    }
  });
  convertVerb
      ->add_option("file", convert->file, "The file to convert (a sound in a bank: BANK.bag:SOUND.wav)")
      ->required();
  convertVerb->add_option("-o,--output", convert->output, "The file to write")->required();
  convertVerb->add_option("--palette", convert->palette, "A PAL file to draw with");
  convertVerb->add_option("--frame", convert->frame, "The frame to draw (default 0)");
  convertVerb->add_flag("--sheet", convert->sheet, "Draw every frame into one sheet");
}

}  // namespace veldrun::cli
