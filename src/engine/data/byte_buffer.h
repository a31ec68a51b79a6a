// Contiguous bytes shared by any number of streams and views. A buffer is
// never changed once more than one owner holds it: writers copy first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace veldrun {

class ByteBuffer {
 public:
  virtual ~ByteBuffer() = default;
  virtual const uint8_t* data() const = 0;
  virtual size_t size() const = 0;
  std::span<const uint8_t> bytes() const { return {data(), size()}; }
};

// Bytes held in memory; the only kind a stream may write into.
class VectorBuffer final : public ByteBuffer {
  static constexpr uint8_t kEmpty = 0;

 public:
  VectorBuffer() = default;
  explicit VectorBuffer(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  // Never null, even when empty, so offsets from it are always valid.
  const uint8_t* data() const override { return bytes_.empty() ? &kEmpty : bytes_.data(); }
  size_t size() const override { return bytes_.size(); }
  std::vector<uint8_t>& vector() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// A read-only memory map of a whole file (archives of hundreds of megabytes
// are viewed, not read), or of files laid back to back as one run of bytes
// (a file stored in parts), without copying. Every file but the last must be
// a whole number of memory pages long. Throws IOError when a file cannot be
// opened or mapped.
class MappedFileBuffer final : public ByteBuffer {
 public:
  explicit MappedFileBuffer(const std::string& path);
  explicit MappedFileBuffer(const std::vector<std::string>& paths);
  ~MappedFileBuffer() override;
  MappedFileBuffer(const MappedFileBuffer&) = delete;
  MappedFileBuffer& operator=(const MappedFileBuffer&) = delete;
  const uint8_t* data() const override { return data_; }
  size_t size() const override { return size_; }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace veldrun
