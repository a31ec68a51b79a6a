/*
 * Builds the bytes of a CSF table in the layout CsfReader expects. The overload for a CsfFile
 * wraps each stored text as a label with one value and hands the list to the main writeCsf, which
 * writes the header and then the labels in the order given.
 */
#include "engine/data/formats/csf/csf_writer.h"

#include "common/error.h"
#include "common/text.h"
#include "engine/data/data_stream.h"
#include "engine/data/formats/csf/csf_format.h"

namespace veldrun {

namespace {

void writeMagic(DataStream& out, const std::array<uint8_t, 4>& magic) {
  out.writeUint8Array(magic);
}

// The file stores lengths as signed 32-bit numbers, so a larger one would read back as negative.
int32_t checkedLength(size_t length) {
  if (length > static_cast<size_t>(INT32_MAX)) throw Error("CSF field too long");
  return static_cast<int32_t>(length);
}

}  // namespace

std::vector<uint8_t> writeCsf(std::span<const CsfLabel> labels, CsfLanguage language, int32_t version) {
  size_t valueCount = 0;
  // The total goes into the header, ahead of the labels, so it is summed first.
  for (const CsfLabel& label : labels) valueCount += label.values.size();
  DataStream out;
  writeMagic(out, csf::kFileMagic);
  out.writeInt32(version);
  out.writeInt32(checkedLength(labels.size()));
  out.writeInt32(checkedLength(valueCount));
  out.writeInt32(0);
  out.writeInt32(static_cast<int32_t>(language));
  for (const CsfLabel& label : labels) {
    writeMagic(out, csf::kLabelMagic);
    out.writeInt32(checkedLength(label.values.size()));
    out.writeInt32(checkedLength(label.name.size()));
    out.writeBytes(label.name);
    for (const CsfValue& value : label.values) {
      writeMagic(out, value.extra ? csf::kValueWithExtraMagic : csf::kValueMagic);
      std::u16string units = text::utf8ToUtf16(value.text);
      // Counts UTF-16 units, unlike the name and extra lengths, which count bytes: "é" is two
      // bytes of UTF-8 but one unit.
      out.writeInt32(checkedLength(units.size()));
      // Inverted as the reader expects, so 'A' (0x0041) goes out as 0xFFBE.
      for (char16_t unit : units) out.writeUint16(static_cast<uint16_t>(~unit));
      if (value.extra) {
        out.writeInt32(checkedLength(value.extra->size()));
        out.writeBytes(*value.extra);
      }
    }
  }
  return out.toBytes();
}

std::vector<uint8_t> writeCsf(const CsfFile& csf) {
  std::vector<CsfLabel> labels;
  labels.reserve(csf.data.size());
  for (const auto& [name, text] : csf.data) labels.push_back({name, {{text, std::nullopt}}});
  return writeCsf(labels, csf.language);
}

}  // namespace veldrun
