// MIX archives of all three layouts: the index, and every member opened.
#include "engine/data/mix/mix_file.h"
#include "engine/data/mix/mix_writer.h"
#include "fuzz/fuzz_target.h"

namespace veldrun::fuzz {
namespace {

// Encrypted seeds are made with a pair of our own; the reader uses its public key.
const MixKeyPair& keyPair() {
  static const MixKeyPair pair = generateMixKeyPair(2024);
  return pair;
}

std::shared_ptr<const MixPublicKey> publicKey() {
  static const auto key = std::make_shared<const MixPublicKey>(keyPair().publicKeyText);
  return key;
}

void read(std::span<const uint8_t> bytes) {
  const MixFile mix(DataStream(Bytes(bytes.begin(), bytes.end())), publicKey());
  for (const MixEntry& entry : mix.entries()) {
    try {
      mix.openFileByHash(entry.hash, "member").getBytes();
    } catch (const Error&) {
      // A damaged member; the others stay readable.
    }
  }
  mix.containsFile("rules.ini");
}

std::vector<Bytes> seeds() {
  MixWriter writer;
  writer.add("rules.ini", "[General]\n").add("art/unit.shp", "shape").add("empty.dat", "");
  std::vector<Bytes> out;
  for (MixLayout layout : {MixLayout::Old, MixLayout::Plain, MixLayout::Encrypted}) {
    MixWriteOptions options;
    options.layout = layout;
    options.keyPair = &keyPair();
    options.localMixDatabase = layout == MixLayout::Plain;
    out.push_back(writer.write(options));
  }
  return out;
}

}  // namespace
VELDRUN_FUZZ_TARGET(mix, read, seeds, ".mix", ".mmx", ".yro")
}  // namespace veldrun::fuzz
