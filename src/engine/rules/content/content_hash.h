// The content hash that identifies a rules set between players and in
// replays: a CRC-32 over the effective rules files and the engine version.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace veldrun::rules {

class ContentSource;
class GameModes;

// The files hashed, in order (mode files that are missing are left out).
std::vector<std::string> contentHashFiles(ContentSource& source, const GameModes& modes);
// Throws "File X not found for hashing" for a listed file that is absent.
uint32_t computeModHash(ContentSource& source, const GameModes& modes);
// The first two components of the application version ("0.1").
std::string engineVersionText();
// hash (lower-case hex) "." profile "." "mod:" name or none "." runtime or none.
std::string contentIdentity(uint32_t modHash, ContentSource& source);

}  // namespace veldrun::rules
