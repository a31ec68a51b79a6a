/*
 * Reads and writes binary data and text at a moving position inside a window of a shared byte
 * store. Views and streams can share one store; a write goes through prepareWrite, which first
 * gives the stream a private copy unless it is the sole owner of a writable store. Positions are
 * relative to the window, so they stay valid when the store is replaced. Pointers and spans into
 * the old store do not, so they must not be kept across a write.
 */
#include "engine/data/data_stream.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/text.h"
#include "engine/data/io_errors.h"

namespace veldrun {

namespace {

enum class TextEncoding { Ascii, Utf8, Utf16Le, Utf16Be, Latin1 };

// An empty name means ASCII. Unknown names throw, and callers parse the name before moving the
// position, so a failed call leaves the stream as it was.
TextEncoding parseEncoding(std::string_view name) {
  std::string n = text::toLowerAscii(name);
  if (n == "ascii" || n.empty()) return TextEncoding::Ascii;
  if (n == "utf-8" || n == "utf8") return TextEncoding::Utf8;
  if (n == "utf-16le" || n == "utf-16") return TextEncoding::Utf16Le;
  if (n == "utf-16be") return TextEncoding::Utf16Be;
  if (n == "latin1" || n == "iso-8859-1") return TextEncoding::Latin1;
  throw Error("Unsupported text encoding: " + std::string(name));
}

std::u16string unitsFromBytes(std::span<const uint8_t> bytes, Endianness order) {
  // An odd last byte is left out here; readString makes up for it with a replacement character.
  std::u16string units(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i) {
    uint8_t a = bytes[2 * i], b = bytes[2 * i + 1];
    units[i] = static_cast<char16_t>(order == Endianness::Little ? (a | (b << 8)) : ((a << 8) | b));
  }
  return units;
}

}  // namespace

DataStream::DataStream() : DataStream(std::vector<uint8_t>{}) {}

DataStream::DataStream(size_t byteCount) : DataStream(std::vector<uint8_t>(byteCount, 0)) {}

DataStream::DataStream(std::vector<uint8_t> bytes, Endianness endianness) : endianness_(endianness) {
  auto store = std::make_shared<VectorBuffer>(std::move(bytes));
  // A raw pointer to the vector that store_ keeps alive. It is taken before the move below empties
  // the local pointer, and being non-null marks the store as writable.
  ownVector_ = store.get();
  length_ = store->size();
  store_ = std::move(store);
  refreshWindow();
}

DataStream::DataStream(std::shared_ptr<const ByteBuffer> buffer, size_t byteOffset,
                       std::optional<size_t> byteLength, Endianness endianness)
    // Shared bytes are only ever read: ownVector_ stays null, so a write copies first.
    : store_(std::const_pointer_cast<ByteBuffer>(std::move(buffer))), endianness_(endianness) {
  if (!store_) store_ = std::make_shared<VectorBuffer>();
  size_t size = store_->size();
  // Out-of-range requests are clamped, not refused: offset 8 and length 5 over 10 bytes give a
  // window of 2 bytes.
  offset_ = std::min(byteOffset, size);
  length_ = std::min(byteLength.value_or(size - offset_), size - offset_);
  refreshWindow();
}

// The offset counts from the source's window, so offset 4 in a source that starts at byte 10
// begins at byte 14. No bytes are copied; as the store is then shared, a later write by either
// stream copies first.
DataStream DataStream::viewOf(const DataStream& source, size_t offset, std::optional<size_t> length) {
  size_t start = std::min(offset, source.length_);
  size_t count = std::min(length.value_or(source.length_ - start), source.length_ - start);
  return DataStream(source.store_, source.offset_ + start, count, source.endianness_);
}

void DataStream::setDynamicSize(bool dynamic) {
  // Fixing the size trims the store to exactly the window, dropping spare capacity and any bytes
  // outside it.
  if (!dynamic && (offset_ != 0 || capacity() != length_)) replaceStore(length_);
  dynamicSize_ = dynamic;
}

void DataStream::seek(double offset) {
  // NaN and both infinities go to the start. Fractions are cut, so 2.7 seeks to 2, and comparing
  // as doubles first keeps the cast within range.
  if (!std::isfinite(offset) || offset <= 0) {
    position_ = 0;
  } else if (offset >= static_cast<double>(length_)) {
    position_ = length_;
  } else {
    position_ = static_cast<size_t>(offset);
  }
}

// Stops at the end of the window instead of throwing.
void DataStream::skip(size_t count) {
  position_ += std::min(count, remaining());
}

void DataStream::throwReadPastEnd(size_t count) const {
  throw StreamReadError("DataStream read past end: " + std::to_string(count) + " bytes at position " +
                        std::to_string(position_) + " of " + std::to_string(length_));
}

std::span<const uint8_t> DataStream::readBytes(size_t count) {
  const uint8_t* at = consume(count);
  return {at, count};
}

// Moves the window's bytes to the front of a new private store, with zeros after them. length_ is
// not adjusted, so callers pass a capacity of at least length_.
void DataStream::replaceStore(size_t capacity) {
  std::vector<uint8_t> bytes(capacity, 0);
  size_t keep = std::min(length_, capacity);
  if (keep) std::memcpy(bytes.data(), windowData(), keep);
  auto store = std::make_shared<VectorBuffer>(std::move(bytes));
  ownVector_ = store.get();
  store_ = std::move(store);
  offset_ = 0;
  refreshWindow();
}

// Makes room for count bytes, moves the position past them and returns where they go. The caller
// must fill them at once, because a later write may replace the store.
uint8_t* DataStream::prepareWrite(size_t count) {
  // Checked by subtraction because the sum below could wrap around and look small.
  if (count > std::numeric_limits<size_t>::max() - position_) throw StreamOverflowError();
  size_t requiredEnd = position_ + count;
  if (!dynamicSize_ && requiredEnd > length_) throw StreamOverflowError();

  bool ownedAlone = ownVector_ != nullptr && store_.use_count() == 1;
  bool fits = offset_ + requiredEnd <= capacity();
  if (!fits) {
    // Doubling keeps repeated appends cheap: a full 4-byte store that needs 7 bytes grows to 8.
    // The minimum of 1 lets an empty stream double at all.
    size_t grown = std::max<size_t>(ownedAlone ? capacity() : length_, 1);
    while (grown < requiredEnd) {
      if (grown > std::numeric_limits<size_t>::max() / 2) throw StreamOverflowError();
      grown *= 2;
    }
    replaceStore(grown);
  } else if (!ownedAlone) {
    // The bytes would fit, but the store is shared or read-only, so only the window is copied,
    // without spare room.
    replaceStore(std::max(length_, requiredEnd));
  }
  length_ = std::max(length_, requiredEnd);
  uint8_t* at = ownVector_->vector().data() + offset_ + position_;
  position_ = requiredEnd;
  return at;
}

DataStream& DataStream::writeUint8Array(std::span<const uint8_t> bytes) {
  // Empty spans may hold a null pointer, which memcpy must not be given.
  if (bytes.empty()) return *this;
  // The source may be this stream's own store, which prepareWrite can replace.
  std::vector<uint8_t> copy;
  if (store_ && bytes.data() >= store_->data() && bytes.data() < store_->data() + store_->size()) {
    copy.assign(bytes.begin(), bytes.end());
    bytes = copy;
  }
  std::memcpy(prepareWrite(bytes.size()), bytes.data(), bytes.size());
  return *this;
}

DataStream& DataStream::writeBytes(std::string_view bytes) {
  return writeUint8Array({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

std::string DataStream::readString(std::optional<size_t> length, std::string_view encoding) {
  TextEncoding kind = parseEncoding(encoding);
  std::span<const uint8_t> raw = readBytes(length.value_or(remaining()));
  std::string_view bytes(reinterpret_cast<const char*>(raw.data()), raw.size());
  switch (kind) {
    case TextEncoding::Ascii:
      return std::string(bytes);
    case TextEncoding::Utf8:
      return text::toValidUtf8(bytes);
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be: {
      std::u16string units =
          unitsFromBytes(raw, kind == TextEncoding::Utf16Le ? Endianness::Little : Endianness::Big);
      std::string out = text::utf16ToUtf8(units);
      // The unpaired last byte shows up as one replacement character instead of vanishing.
      if (raw.size() % 2) text::appendUtf8(out, text::kReplacementCharacter);
      return out;
    }
    case TextEncoding::Latin1:
      return text::latin1ToUtf8(bytes);
  }
  return {};
}

// A missing NUL is not an error: the text then runs to the end of the scanned range. For "abc" and
// a NUL in an 8-byte field, the result is "abc" and the position moves by 8; without a length it
// moves by 4.
std::string DataStream::readCString(std::optional<size_t> length) {
  const uint8_t* start = windowData() + position_;
  size_t scanned = length ? std::min(*length, remaining()) : remaining();
  const void* nul = scanned ? std::memchr(start, 0, scanned) : nullptr;
  size_t textLength = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - start) : scanned;
  // A fixed-width field is consumed whole; otherwise the text and its NUL.
  position_ += length ? scanned : textLength + (nul ? 1 : 0);
  return std::string(reinterpret_cast<const char*>(start), textLength);
}

std::u16string DataStream::readUCS2String(size_t count, std::optional<Endianness> e) {
  // Dividing the remaining bytes, not doubling count, keeps a huge count from overflowing past the
  // check.
  if (count > remaining() / 2) throwReadPastEnd(arrayByteCount<char16_t>(count));
  return unitsFromBytes(readBytes(count * 2), e.value_or(endianness_));
}

// The prefix counts bytes, not characters, matching writeUtf8WithLen.
std::string DataStream::readUtf8WithLen() {
  uint16_t byteCount = readUint16();
  return readString(byteCount, "UTF-8");
}

DataStream& DataStream::writeString(std::string_view textValue, std::string_view encoding,
                                    std::optional<size_t> length) {
  if (parseEncoding(encoding) == TextEncoding::Ascii) {
    std::string_view written = length ? textValue.substr(0, *length) : textValue;
    writeBytes(written);
    // Short text is filled with zero bytes so the field takes exactly the given length; longer
    // text was cut above.
    if (length && written.size() < *length) {
      std::vector<uint8_t> padding(*length - written.size(), 0);
      writeUint8Array(padding);
    }
    return *this;
  }
  if (!length) return writeBytes(text::toValidUtf8(textValue));
  std::u32string codePoints = text::utf8ToCodePoints(textValue);
  // Here the length counts code points, so the cut cannot split a multi-byte character. Shorter
  // text is not padded.
  if (codePoints.size() > *length) codePoints.resize(*length);
  return writeBytes(text::codePointsToUtf8(codePoints));
}

// A NUL inside the text is written as it is, and readCString would stop there.
DataStream& DataStream::writeCString(std::string_view textValue) {
  writeBytes(textValue);
  return writeUint8(0);
}

DataStream& DataStream::writeUCS2String(std::u16string_view textValue, std::optional<Endianness> e,
                                        std::optional<size_t> length) {
  // The length counts 16-bit units: "ab" with length 4 writes 8 bytes, the last 4 of them zero.
  std::u16string_view written = length ? textValue.substr(0, *length) : textValue;
  for (char16_t unit : written) writeUint16(unit, e);
  if (length) {
    for (size_t i = written.size(); i < *length; ++i) writeUint16(0, e);
  }
  return *this;
}

DataStream& DataStream::writeUtf8WithLen(std::string_view textValue) {
  std::string utf8 = text::toValidUtf8(textValue);
  // The prefix has 16 bits. Checking before the first write means a text that is too long leaves
  // the stream untouched.
  if (utf8.size() > 0xFFFF) throw Error("writeUtf8WithLen: text longer than 65535 bytes");
  writeUint16(static_cast<uint16_t>(utf8.size()));
  return writeBytes(utf8);
}

// Covers the whole window whatever the position, without copying; toBytes and toBinaryString
// return copies that outlive later writes.
std::span<const uint8_t> DataStream::bytes() const {
  return {windowData(), length_};
}

std::vector<uint8_t> DataStream::toBytes() const {
  std::span<const uint8_t> window = bytes();
  return {window.begin(), window.end()};
}

std::string DataStream::toBinaryString() const {
  std::span<const uint8_t> window = bytes();
  return {reinterpret_cast<const char*>(window.data()), window.size()};
}

}  // namespace veldrun
