/*
 * Decodes and encodes single LCW blocks held in memory. The decoder reads one command byte at a
 * time and either copies literals, fills, or copies bytes it has already written, until the end
 * command or the end of the input. The encoder walks its input once, collects pending literals,
 * and writes them out just before each fill or copy. It uses only the long forms of copy, although
 * the decoder also understands the two short ones.
 */
#include "engine/data/formats/map/lcw_codec.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/data/formats/map/map_errors.h"

namespace veldrun::lcw {

namespace {

// Counts and source positions are read back as signed 16-bit values, so an offset or length above
// 32767 would come back negative.
constexpr size_t kMaxBlockSize = 32767;
// The literal command with a count of zero, which is why a literal run is never written with that
// count.
constexpr uint8_t kEndCommand = 0x80;
constexpr uint8_t kFillCommand = 0xFE;
constexpr uint8_t kLongCopyCommand = 0xFF;

// Both positions only move forward and never pass the end of their span, so the subtractions "size
// - position" in the checks cannot wrap.
class BlockDecoder {
 public:
  BlockDecoder(std::span<const uint8_t> input, std::span<uint8_t> output) : in_(input), out_(output) {}

  void run() {
    while (inPos_ < in_.size()) {
      uint8_t command = in_[inPos_++];
      if (command < 0x80) {
        // Three bits of count and twelve of distance: 0x21 0x05 copies 3 + 2 = 5 bytes from 0x105
        // = 261 bytes back.
        size_t count = 3 + ((command & 0x70) >> 4);
        size_t distance = (static_cast<size_t>(command & 0x0F) << 8) + readByte();
        // Must come before the subtraction below, which is unsigned and would wrap to a huge
        // source.
        if (distance > outPos_) {
          throw MapFileError(
              fmt::format("LCW relative source below the block start: distance {} at {}", distance, outPos_));
        }
        copyFrom(outPos_ - distance, count);
      } else if (command < 0xC0) {
        size_t count = command & 0x3F;
        if (count == 0) return;
        if (count > in_.size() - inPos_) overrun("input");
        writeRoom(count);
        std::copy_n(in_.begin() + static_cast<std::ptrdiff_t>(inPos_), count,
                    out_.begin() + static_cast<std::ptrdiff_t>(outPos_));
        inPos_ += count;
        outPos_ += count;
      } else if (command == kFillCommand) {
        size_t count = readCount();
        uint8_t value = readByte();
        writeRoom(count);
        std::fill_n(out_.begin() + static_cast<std::ptrdiff_t>(outPos_), count, value);
        outPos_ += count;
      } else {
        // The short form, 0xC0 to 0xFD, holds its count in the command and copies 3 to 64 bytes;
        // both forms are followed by an absolute source position in the output.
        size_t count = command == kLongCopyCommand ? readCount() : 3 + static_cast<size_t>(command & 0x3F);
        int16_t source = readInt16();
        if (source < 0 || static_cast<size_t>(source) >= outPos_) {
          throw MapFileError(fmt::format("srcIndex >= destIndex {} {}", source, outPos_));
        }
        copyFrom(static_cast<size_t>(source), count);
      }
    }
  }

 private:
  [[noreturn]] void overrun(const char* side) const {
    throw MapFileError(
        fmt::format("LCW decode failed: {} overrun at input {}, output {}", side, inPos_, outPos_));
  }
  uint8_t readByte() {
    if (inPos_ >= in_.size()) overrun("input");
    return in_[inPos_++];
  }
  int16_t readInt16() {
    uint8_t low = readByte();
    uint8_t high = readByte();
    // Low byte first, the order putCount writes.
    return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
  }
  // Counts are stored as signed 16-bit values; a negative one is corrupt.
  size_t readCount() {
    int16_t count = readInt16();
    if (count < 0)
      throw MapFileError(fmt::format("LCW decode failed: negative count {} at {}", count, inPos_));
    return static_cast<size_t>(count);
  }
  void writeRoom(size_t count) const {
    if (count > out_.size() - outPos_) overrun("output");
  }
  // Byte by byte, so a source overlapping the destination repeats its pattern.
  void copyFrom(size_t source, size_t count) {
    // The source is never after the write position, so this one check bounds the reads as well as
    // the writes. With "AB" written, source 0 and count 4 extend it to "ABABAB".
    writeRoom(count);
    for (size_t i = 0; i < count; ++i) out_[outPos_++] = out_[source + i];
  }

  std::span<const uint8_t> in_;
  std::span<uint8_t> out_;
  size_t inPos_ = 0;
  size_t outPos_ = 0;
};

void putCount(std::vector<uint8_t>& out, size_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

// Writes input[start, end) as literal commands of at most 63 bytes and moves start up to end. 130
// bytes become runs of 63, 63 and 4; an empty range writes nothing.
void flushLiterals(std::vector<uint8_t>& out, std::span<const uint8_t> input, size_t& start, size_t end) {
  while (start < end) {
    size_t count = std::min<size_t>(end - start, 0x3F);
    out.push_back(static_cast<uint8_t>(0x80 | count));
    out.insert(out.end(), input.begin() + static_cast<std::ptrdiff_t>(start),
               input.begin() + static_cast<std::ptrdiff_t>(start + count));
    start += count;
  }
}

// How far back the encoder looks for a match: enough for map data, and it
// keeps encoding linear in the block size.
constexpr size_t kMatchWindow = 512;

// The longest match for input[position...] starting in the window before it.
std::pair<size_t, size_t> longestMatch(std::span<const uint8_t> input, size_t position) {
  // A match may run on past position into the bytes being encoded, because the decoder copies byte
  // by byte. Among equally long matches the earliest source wins.
  size_t bestLength = 0;
  size_t bestSource = 0;
  size_t limit = input.size() - position;
  for (size_t source = position > kMatchWindow ? position - kMatchWindow : 0; source < position; ++source) {
    size_t length = 0;
    while (length < limit && input[source + length] == input[position + length]) ++length;
    if (length > bestLength) {
      bestLength = length;
      bestSource = source;
      // The match reaches the end of the input, so no later source can be longer.
      if (length == limit) break;
    }
  }
  return {bestSource, bestLength};
}

}  // namespace

void decodeBlock(std::span<const uint8_t> input, std::span<uint8_t> output) {
  BlockDecoder(input, output).run();
}

// Six "A" and one "B" encode as FE 06 00 41, then 81 42, then 80. Empty input gives just the end
// command.
std::vector<uint8_t> encodeBlock(std::span<const uint8_t> input) {
  if (input.size() > kMaxBlockSize) throw MapFileError("LCW block too large");
  std::vector<uint8_t> out;
  size_t literalStart = 0;
  size_t position = 0;
  while (position < input.size()) {
    size_t run = 1;
    while (position + run < input.size() && input[position + run] == input[position]) ++run;
    // A fill takes four bytes whatever its length, so shorter runs are left to the match search or
    // the literals.
    if (run >= 4) {
      flushLiterals(out, input, literalStart, position);
      out.push_back(kFillCommand);
      putCount(out, run);
      out.push_back(input[position]);
      position += run;
      literalStart = position;
      continue;
    }
    auto [source, length] = longestMatch(input, position);
    // A long copy takes five bytes, so a shorter match would not pay for itself.
    if (length >= 5) {
      flushLiterals(out, input, literalStart, position);
      out.push_back(kLongCopyCommand);
      putCount(out, length);
      putCount(out, source);
      position += length;
      // The copied bytes are already encoded; without this they would be written again as
      // literals.
      literalStart = position;
      continue;
    }
    ++position;
  }
  flushLiterals(out, input, literalStart, position);
  out.push_back(kEndCommand);
  return out;
}

}  // namespace veldrun::lcw
