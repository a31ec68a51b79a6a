// INI text: parsing, every typed getter, and writing it back.
#include "engine/data/formats/ini/ini_file.h"
#include "fuzz/fuzz_target.h"

namespace veldrun::fuzz {
namespace {

void read(std::span<const uint8_t> bytes) {
  IniFile ini =
      IniFile::fromVirtualFile(VirtualFile::fromBytes(Bytes(bytes.begin(), bytes.end()), "fuzz.ini"));
  // Each value goes through all the getters whatever its text looks like, so numbers are read as
  // flags and words as numbers.
  for (const IniSection* section : ini.getOrderedSections()) {
    for (const auto& [key, value] : section->entries()) {
      section->getNumber(key);
      section->getBool(key);
      section->getArray(key);
      section->getNumberArray(key);
    }
  }
  // Parses the written text once more. The two objects are not compared, and an Error thrown here
  // is ignored by runOne like any other.
  IniFile(ini.toString());
}

std::vector<Bytes> seeds() {
  // The first seed uses the syntax in its regular forms; the second has a byte order mark, CRLF
  // line ends, an unclosed header, a line without a value and an empty key.
  return {bytesOf("; comment\n[General]\nName=Rules\nSpeed=4.5\nList=a,b,c\nFlag=yes\n"
                  "[Child]:[General]\n+=extra\nValues[]=1\nValues[]=2\n#include=other.ini\n"),
          bytesOf("\xEF\xBB\xBF[A]\r\nk = v ; tail\r\n[B\nbroken\n=empty key\n")};
}

}  // namespace
VELDRUN_FUZZ_TARGET(ini, read, seeds, ".ini")
}  // namespace veldrun::fuzz
