// The local mix database: the member names an archive lists for itself.
#include "engine/data/mix/local_mix_database.h"
#include "engine/data/mix/mix_writer.h"
#include "fuzz/fuzz_target.h"

namespace veldrun::fuzz {
namespace {

// The bytes are the database itself, stored in an archive as the game stores it.
void read(std::span<const uint8_t> bytes) {
  MixWriter writer;
  writer.add(kLocalMixDatabaseName, bytes);
  readLocalMixDatabase(MixFile(DataStream(writer.write())));
}

std::vector<Bytes> seeds() {
  return {writeLocalMixDatabase({"rules.ini", "art.ini", "local mix database.dat"}),
          writeLocalMixDatabase({})};
}

}  // namespace
VELDRUN_FUZZ_TARGET(local_mix_database, read, seeds, ".dat")
}  // namespace veldrun::fuzz
