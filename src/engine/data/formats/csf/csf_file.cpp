/*
 * Reads a CSF string table into a CsfFile and settles its language. The constructor runs
 * CsfReader, which moves one position_ through the bytes: the header, then label after label with
 * its value pairs, storing each label as soon as it is complete. A failed check is logged and
 * passed up as false or nullopt, which ends the read but keeps what is stored. Language detection
 * has to come last because it looks at the loaded text.
 */
#include "engine/data/formats/csf/csf_file.h"

#include <algorithm>
#include <cstring>

#include "common/log.h"
#include "common/text.h"
#include "engine/data/formats/csf/csf_format.h"

namespace veldrun {

namespace {

constexpr std::string_view kComponent = "CsfFile";

// Reads the table field by field, checking every field against the bytes left.
class CsfReader {
 public:
  CsfReader(std::span<const uint8_t> bytes, CsfFile& out) : bytes_(bytes), out_(out) {}

  void read() {
    if (bytes_.size() < csf::kHeaderSize) {
      log::error(kComponent, "Not enough data for the header ({} bytes). Stopping.", bytes_.size());
      return;
    }
    position_ = 4;  // the magic is not checked
    out_.version = readInt32();
    int32_t labelCount = readInt32();
    position_ += 8;  // string count and reserved
    // A number outside the enum is kept as it is, and csfIsoLocale then answers nullopt.
    out_.language = static_cast<CsfLanguage>(readInt32());
    // A negative count reads no labels, and one that is too large ends at the first label without
    // enough bytes.
    for (int32_t i = 0; i < labelCount; ++i) {
      entry_ = fmt::format("Entry {}/{}:", i + 1, labelCount);
      if (!readLabel()) return;
    }
  }

 private:
  bool readLabel() {
    // Only the room for the magic is checked; its bytes are passed over without a comparison.
    if (!expect4("LBL magic")) return false;
    position_ += 4;
    if (!expect4("numPairs")) return false;
    int32_t pairCount = readInt32();
    if (!expect4("labelNameLength")) return false;
    int32_t nameLength = readInt32();
    if (nameLength < 0) {
      log::error(kComponent, "{} Invalid negative labelNameLength {}. Stopping parse.", entry_, nameLength);
      return false;
    }
    // Negative lengths are already gone, so the cast cannot turn one into a huge size.
    if (nameLength > csf::kMaxLabelNameLength || static_cast<size_t>(nameLength) > remaining()) {
      log::error(kComponent,
                 "{} labelNameLength {} is invalid or would read past EOF. Pos: {}, Total: {}. Stopping.",
                 entry_, nameLength, position_, bytes_.size());
      return false;
    }
    std::string name(reinterpret_cast<const char*>(bytes_.data() + position_),
                     static_cast<size_t>(nameLength));
    position_ += static_cast<size_t>(nameLength);
    // Lookups use the upper-cased label, while log messages keep the spelling of the file.
    std::string label = text::toUpperAscii(name);
    if (pairCount != 1) {
      log::warn(kComponent, "{} Label '{}' has {} pairs (expected 1). Treating as empty string.", entry_,
                name, pairCount);
      // The pairs are read although their text is dropped, so that position_ lands on the next
      // label. They still count in valueCount, and a count of 0 or less reads nothing.
      for (int32_t pair = 0; pair < pairCount; ++pair) {
        if (!readValue(name)) return false;
      }
      store(std::move(label), {});
      return true;
    }
    std::optional<std::string> value = readValue(name);
    if (!value) return false;
    store(std::move(label), std::move(*value));
    return true;
  }

  // One value pair; nullopt when the parse has to stop.
  std::optional<std::string> readValue(const std::string& label) {
    if (!expect4("value magic")) return std::nullopt;
    // Any magic other than this one is taken as a plain value with no extra.
    bool hasExtra = std::equal(csf::kValueWithExtraMagic.begin(), csf::kValueWithExtraMagic.end(),
                               bytes_.begin() + static_cast<std::ptrdiff_t>(position_));
    position_ += 4;
    if (!expect4("value length")) return std::nullopt;
    int32_t length = readInt32();
    // The length counts UTF-16 units of two bytes: with 7 bytes left, at most 3 units fit.
    if (length < 0 || static_cast<size_t>(length) > remaining() / 2) {
      log::error(kComponent, "{} Value length {} of label '{}' is invalid or would read past EOF. Stopping.",
                 entry_, length, label);
      return std::nullopt;
    }
    std::u16string units(static_cast<size_t>(length), u'\0');
    for (char16_t& unit : units) {
      // Text is stored with its bits inverted, low byte first: BE FF becomes 0x0041, 'A'. The
      // masks drop the upper bits that ~ sets after promotion to int.
      unit = static_cast<char16_t>((~bytes_[position_] & 0xFF) | ((~bytes_[position_ + 1] & 0xFF) << 8));
      position_ += 2;
    }
    if (hasExtra && !skipExtra(label)) return std::nullopt;
    ++out_.valueCount;
    return text::utf16ToUtf8(units);
  }

  bool skipExtra(const std::string& label) {
    if (remaining() < 4) {
      log::warn(kComponent, "{} Not enough data for the extra length of label '{}'. Assuming none.", entry_,
                label);
      // The text itself was read in full, so a table cut off here still keeps this value.
      return true;
    }
    int32_t length = readInt32();
    if (length < 0 || static_cast<size_t>(length) > remaining()) {
      log::error(kComponent, "{} Extra length {} of label '{}' is invalid or would read past EOF. Stopping.",
                 entry_, length, label);
      return false;
    }
    position_ += static_cast<size_t>(length);
    return true;
  }

  // Has to be called before readInt32 or a magic, which do not check the bounds themselves.
  bool expect4(std::string_view field) {
    if (remaining() >= 4) return true;
    log::error(kComponent, "{} Not enough data for {}. Stopping.", entry_, field);
    return false;
  }

  int32_t readInt32() {
    uint32_t value = static_cast<uint32_t>(bytes_[position_]) |
                     (static_cast<uint32_t>(bytes_[position_ + 1]) << 8) |
                     (static_cast<uint32_t>(bytes_[position_ + 2]) << 16) |
                     (static_cast<uint32_t>(bytes_[position_ + 3]) << 24);
    position_ += 4;
    return static_cast<int32_t>(value);
  }

  void store(std::string label, std::string value) {
    out_.data.insertOrAssign(std::move(label), std::move(value));
  }

  // Relies on position_ never passing the end; the subtraction would wrap to a huge size and every
  // bounds check would pass.
  size_t remaining() const { return bytes_.size() - position_; }

  std::span<const uint8_t> bytes_;
  CsfFile& out_;
  size_t position_ = 0;
  std::string entry_;
};

// Tables that claim English (or nothing) may still be a Chinese edition.
CsfLanguage detectLanguage(const CsfFile& csf) {
  const std::string* intro = csf.data.find("THEME:INTRO");
  // Without this label the header's language stands, even Unknown.
  if (!intro) return csf.language;
  if (intro->find("開場") != std::string::npos) return CsfLanguage::ChineseTW;
  if (intro->find("开场") != std::string::npos) return CsfLanguage::ChineseCN;
  // Unknown also becomes EnglishUS here, once the label exists with neither Chinese word.
  return CsfLanguage::EnglishUS;
}

}  // namespace

std::optional<std::string_view> csfIsoLocale(CsfLanguage language) {
  // There is no default case, so unlisted values leave the switch and reach the nullopt below.
  switch (language) {
    case CsfLanguage::EnglishUS:
      return "en-US";
    case CsfLanguage::EnglishUK:
      return "en-GB";
    case CsfLanguage::German:
      return "de-DE";
    case CsfLanguage::French:
      return "fr-FR";
    case CsfLanguage::Spanish:
      return "es-ES";
    case CsfLanguage::Italian:
      return "it-IT";
    case CsfLanguage::Japanese:
      return "ja-JP";
    case CsfLanguage::Korean:
      return "ko-KR";
    case CsfLanguage::ChineseCN:
      return "zh-CN";
    case CsfLanguage::ChineseTW:
      return "zh-TW";
    case CsfLanguage::Jabberwockie:
    case CsfLanguage::Unknown:
      break;
  }
  return std::nullopt;
}

CsfFile::CsfFile(const VirtualFile& file) {
  CsfReader(file.getBytes(), *this).read();
  if (language == CsfLanguage::Unknown || language == CsfLanguage::EnglishUS)
    language = detectLanguage(*this);
}

}  // namespace veldrun
