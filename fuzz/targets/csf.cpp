// CSF string tables.
#include "engine/data/formats/csf/csf_file.h"
#include "engine/data/formats/csf/csf_writer.h"
#include "fuzz/fuzz_target.h"

namespace veldrun::fuzz {
namespace {

// Constructing the object is the whole exercise; nothing is asked of it afterwards.
void read(std::span<const uint8_t> bytes) {
  CsfFile csf(VirtualFile::fromBytes(Bytes(bytes.begin(), bytes.end()), "fuzz.csf"));
}

std::vector<Bytes> seeds() {
  // Covers three shapes of label: a plain value, a value with a non-ASCII character and an extra
  // string, and a label without values.
  const std::vector<CsfLabel> labels = {{"GUI:OK", {{"OK", std::nullopt}}},
                                        {"Name:E1", {{"Rifleman \xE2\x80\x94 %s", std::string("e1.wav")}}},
                                        {"GUI:Empty", {}}};
  return {writeCsf(labels), writeCsf(labels, CsfLanguage::French)};
}

}  // namespace
VELDRUN_FUZZ_TARGET(csf, read, seeds, ".csf")
}  // namespace veldrun::fuzz
