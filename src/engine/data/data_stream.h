// DataStream: the one cursor-based reader and writer of binary data. A stream
// is a window (offset, length) onto a shared byte buffer; windows of one
// buffer never see each other's writes, because a stream copies the buffer
// before writing into one it does not own alone.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/byte_buffer.h"

namespace veldrun {

enum class Endianness { Little, Big };

inline constexpr Endianness kMachineEndianness =
    std::endian::native == std::endian::little ? Endianness::Little : Endianness::Big;

template <typename T>
T byteSwapped(T value) {
  uint8_t bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
  std::memcpy(&value, bytes, sizeof(T));
  return value;
}

// A read-only typed view of stream bytes. Elements are loaded with memcpy,
// so unaligned offsets are fine. The view keeps its buffer alive.
template <typename T>
class TypedView {
 public:
  TypedView() = default;
  TypedView(std::shared_ptr<const ByteBuffer> keepAlive, const uint8_t* bytes, size_t count)
      : keepAlive_(std::move(keepAlive)), bytes_(bytes), count_(count) {}

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  T operator[](size_t i) const {
    T value;
    std::memcpy(&value, bytes_ + i * sizeof(T), sizeof(T));
    return value;
  }
  std::span<const uint8_t> rawBytes() const { return {bytes_, count_ * sizeof(T)}; }
  std::vector<T> toVector() const {
    std::vector<T> out(count_);
    if (count_) std::memcpy(out.data(), bytes_, count_ * sizeof(T));
    return out;
  }

 private:
  std::shared_ptr<const ByteBuffer> keepAlive_;
  const uint8_t* bytes_ = nullptr;
  size_t count_ = 0;
};

class DataStream {
 public:
  // An empty stream that grows as it is written.
  DataStream();
  // `byteCount` zero bytes.
  explicit DataStream(size_t byteCount);
  // Takes the bytes; the whole buffer is the window.
  explicit DataStream(std::vector<uint8_t> bytes, Endianness endianness = Endianness::Little);
  // A window onto shared bytes, without copying.
  DataStream(std::shared_ptr<const ByteBuffer> buffer, size_t byteOffset = 0,
             std::optional<size_t> byteLength = std::nullopt, Endianness endianness = Endianness::Little);
  // A window onto another stream's bytes, relative to its window, without copying.
  // The range is clamped to the source window.
  static DataStream viewOf(const DataStream& source, size_t offset = 0,
                           std::optional<size_t> length = std::nullopt);

  size_t position() const { return position_; }
  size_t byteOffset() const { return offset_; }
  size_t byteLength() const { return length_; }
  size_t remaining() const { return length_ - position_; }
  // The size of the backing store (at least byteOffset + byteLength).
  size_t capacity() const { return store_->size(); }

  Endianness endianness() const { return endianness_; }
  DataStream& bigEndian() {
    endianness_ = Endianness::Big;
    return *this;
  }
  DataStream& littleEndian() {
    endianness_ = Endianness::Little;
    return *this;
  }

  bool dynamicSize() const { return dynamicSize_; }
  // Switching growth off first trims the store to exactly the window.
  void setDynamicSize(bool dynamic);

  // Clamps to 0..byteLength; a value that is not finite moves to 0.
  void seek(double offset);
  bool isEof() const { return position_ >= length_; }
  // Advances by up to `count` bytes (never past the end).
  void skip(size_t count);

  // Single values.
  int8_t readInt8() { return readValue<int8_t>({}); }
  uint8_t readUint8() { return readValue<uint8_t>({}); }
  int16_t readInt16(std::optional<Endianness> e = {}) { return readValue<int16_t>(e); }
  uint16_t readUint16(std::optional<Endianness> e = {}) { return readValue<uint16_t>(e); }
  int32_t readInt32(std::optional<Endianness> e = {}) { return readValue<int32_t>(e); }
  uint32_t readUint32(std::optional<Endianness> e = {}) { return readValue<uint32_t>(e); }
  float readFloat32(std::optional<Endianness> e = {}) { return readValue<float>(e); }
  double readFloat64(std::optional<Endianness> e = {}) { return readValue<double>(e); }

  // Copies `count` elements (by default as many whole elements as remain),
  // converted to machine byte order.
  template <typename T>
  std::vector<T> readArray(std::optional<size_t> count = {}, std::optional<Endianness> e = {});
  std::vector<int8_t> readInt8Array(std::optional<size_t> n = {}) { return readArray<int8_t>(n); }
  std::vector<uint8_t> readUint8Array(std::optional<size_t> n = {}) { return readArray<uint8_t>(n); }
  std::vector<int16_t> readInt16Array(std::optional<size_t> n = {}, std::optional<Endianness> e = {}) {
    return readArray<int16_t>(n, e);
  }
  std::vector<uint16_t> readUint16Array(std::optional<size_t> n = {}, std::optional<Endianness> e = {}) {
    return readArray<uint16_t>(n, e);
  }
  std::vector<int32_t> readInt32Array(std::optional<size_t> n = {}, std::optional<Endianness> e = {}) {
    return readArray<int32_t>(n, e);
  }
  std::vector<uint32_t> readUint32Array(std::optional<size_t> n = {}, std::optional<Endianness> e = {}) {
    return readArray<uint32_t>(n, e);
  }
  std::vector<float> readFloat32Array(std::optional<size_t> n = {}, std::optional<Endianness> e = {}) {
    return readArray<float>(n, e);
  }
  std::vector<double> readFloat64Array(std::optional<size_t> n = {}, std::optional<Endianness> e = {}) {
    return readArray<double>(n, e);
  }

  // Views `count` elements in place. In a foreign byte order the view holds a
  // swapped copy instead, so the shared bytes are never changed.
  template <typename T>
  TypedView<T> mapArray(std::optional<size_t> count = {}, std::optional<Endianness> e = {});
  TypedView<int8_t> mapInt8Array(std::optional<size_t> n = {}) { return mapArray<int8_t>(n); }
  TypedView<uint8_t> mapUint8Array(std::optional<size_t> n = {}) { return mapArray<uint8_t>(n); }
  TypedView<int16_t> mapInt16Array(std::optional<size_t> n = {}, std::optional<Endianness> e = {}) {
    return mapArray<int16_t>(n, e);
  }
  TypedView<uint16_t> mapUint16Array(std::optional<size_t> n = {}, std::optional<Endianness> e = {}) {
    return mapArray<uint16_t>(n, e);
  }
  TypedView<int32_t> mapInt32Array(std::optional<size_t> n = {}, std::optional<Endianness> e = {}) {
    return mapArray<int32_t>(n, e);
  }
  TypedView<uint32_t> mapUint32Array(std::optional<size_t> n = {}, std::optional<Endianness> e = {}) {
    return mapArray<uint32_t>(n, e);
  }
  TypedView<float> mapFloat32Array(std::optional<size_t> n = {}, std::optional<Endianness> e = {}) {
    return mapArray<float>(n, e);
  }
  TypedView<double> mapFloat64Array(std::optional<size_t> n = {}, std::optional<Endianness> e = {}) {
    return mapArray<double>(n, e);
  }
  // The next `count` bytes in place, advancing the cursor.
  std::span<const uint8_t> readBytes(size_t count);

  // Strings. "ASCII" (the default) keeps every byte as one char, so arbitrary
  // bytes survive; "UTF-8", "UTF-16LE", "UTF-16BE" and "latin1" decode into UTF-8.
  std::string readString(std::optional<size_t> length = {}, std::string_view encoding = "ASCII");
  // Up to the first NUL; with a length, a fixed-width field whose whole width is consumed.
  std::string readCString(std::optional<size_t> length = {});
  std::u16string readUCS2String(size_t count, std::optional<Endianness> e = {});
  // A 16-bit byte count, then that many bytes of UTF-8.
  std::string readUtf8WithLen();

  // Writing grows the stream (doubling its store) unless dynamicSize is off,
  // in which case a write past the window throws StreamOverflowError and
  // writes nothing.
  DataStream& writeInt8(int8_t v) { return writeValue(v, {}); }
  DataStream& writeUint8(uint8_t v) { return writeValue(v, {}); }
  DataStream& writeInt16(int16_t v, std::optional<Endianness> e = {}) { return writeValue(v, e); }
  DataStream& writeUint16(uint16_t v, std::optional<Endianness> e = {}) { return writeValue(v, e); }
  DataStream& writeInt32(int32_t v, std::optional<Endianness> e = {}) { return writeValue(v, e); }
  DataStream& writeUint32(uint32_t v, std::optional<Endianness> e = {}) { return writeValue(v, e); }
  DataStream& writeFloat32(float v, std::optional<Endianness> e = {}) { return writeValue(v, e); }
  DataStream& writeFloat64(double v, std::optional<Endianness> e = {}) { return writeValue(v, e); }
  DataStream& writeUint8Array(std::span<const uint8_t> bytes);
  DataStream& writeBytes(std::string_view bytes);

  // "ASCII": the bytes of `text`; with a length, at most `length` bytes, zero-padded
  // to exactly `length`. Other encodings write the UTF-8 of the first `length` characters.
  DataStream& writeString(std::string_view text, std::string_view encoding = "ASCII",
                          std::optional<size_t> length = {});
  DataStream& writeCString(std::string_view text);
  DataStream& writeUCS2String(std::u16string_view text, std::optional<Endianness> e = {},
                              std::optional<size_t> length = {});
  // Throws when the UTF-8 form is longer than a 16-bit count can say.
  DataStream& writeUtf8WithLen(std::string_view text);

  // The window's bytes, in place.
  std::span<const uint8_t> bytes() const;
  std::vector<uint8_t> toBytes() const;
  std::string toBinaryString() const;
  std::shared_ptr<const ByteBuffer> buffer() const { return store_; }

 private:
  template <typename T>
  T readValue(std::optional<Endianness> e) {
    T value;
    std::memcpy(&value, consume(sizeof(T)), sizeof(T));
    return toMachineOrder(value, e);
  }
  template <typename T>
  DataStream& writeValue(T value, std::optional<Endianness> e) {
    value = toMachineOrder(value, e);  // the swap is its own inverse
    std::memcpy(prepareWrite(sizeof(T)), &value, sizeof(T));
    return *this;
  }
  template <typename T>
  T toMachineOrder(T value, std::optional<Endianness> e) const {
    return e.value_or(endianness_) == kMachineEndianness ? value : byteSwapped(value);
  }
  template <typename T>
  size_t elementCount(std::optional<size_t> count) const;

  // Checks that `count` bytes remain and advances past them. Inline: every
  // value read goes through here.
  const uint8_t* consume(size_t count) {
    if (count > remaining()) throwReadPastEnd(count);
    const uint8_t* at = windowData() + position_;
    position_ += count;
    return at;
  }
  [[noreturn]] void throwReadPastEnd(size_t count) const;
  template <typename T>
  static size_t arrayByteCount(size_t n) {
    return n > SIZE_MAX / sizeof(T) ? SIZE_MAX : n * sizeof(T);
  }
  // Makes room for `count` bytes at the cursor in a store this stream owns
  // alone, advances the cursor and returns where to write.
  uint8_t* prepareWrite(size_t count);
  void replaceStore(size_t capacity);
  const uint8_t* windowData() const { return window_; }
  // Call whenever store_ or offset_ changes.
  void refreshWindow() { window_ = store_->data() + offset_; }

  std::shared_ptr<ByteBuffer> store_;
  VectorBuffer* ownVector_ = nullptr;  // set when store_ is a VectorBuffer this stream created
  const uint8_t* window_ = nullptr;    // store_->data() + offset_, cached: reads must not make a virtual call
  size_t offset_ = 0;
  size_t length_ = 0;
  size_t position_ = 0;
  Endianness endianness_ = Endianness::Little;
  bool dynamicSize_ = true;
};

template <typename T>
size_t DataStream::elementCount(std::optional<size_t> count) const {
  return count ? *count : remaining() / sizeof(T);
}

template <typename T>
std::vector<T> DataStream::readArray(std::optional<size_t> count, std::optional<Endianness> e) {
  size_t n = elementCount<T>(count);
  if (n > remaining() / sizeof(T)) throwReadPastEnd(arrayByteCount<T>(n));
  if constexpr (sizeof(T) == 1) {
    const auto* at = reinterpret_cast<const T*>(consume(n));
    return std::vector<T>(at, at + n);
  }
  std::vector<T> out(n);
  if (n) std::memcpy(out.data(), consume(n * sizeof(T)), n * sizeof(T));
  if constexpr (sizeof(T) > 1) {
    if (e.value_or(endianness_) != kMachineEndianness) {
      for (T& v : out) v = byteSwapped(v);
    }
  }
  return out;
}

template <typename T>
TypedView<T> DataStream::mapArray(std::optional<size_t> count, std::optional<Endianness> e) {
  size_t n = elementCount<T>(count);
  if (n > remaining() / sizeof(T)) throwReadPastEnd(arrayByteCount<T>(n));
  if constexpr (sizeof(T) > 1) {
    if (e.value_or(endianness_) != kMachineEndianness) {
      std::vector<T> swapped = readArray<T>(n, e);
      std::vector<uint8_t> bytes(n * sizeof(T));
      if (n) std::memcpy(bytes.data(), swapped.data(), bytes.size());
      auto copy = std::make_shared<VectorBuffer>(std::move(bytes));
      const uint8_t* data = copy->data();
      return TypedView<T>(std::move(copy), data, n);
    }
  }
  const uint8_t* data = consume(n * sizeof(T));
  return TypedView<T>(store_, data, n);
}

}  // namespace veldrun
