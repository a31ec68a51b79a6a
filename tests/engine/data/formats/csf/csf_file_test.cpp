// Reading and writing CSF string tables, including damaged ones.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "common/log.h"
#include "engine/data/formats/csf/csf_file.h"
#include "engine/data/formats/csf/csf_writer.h"

namespace veldrun {
namespace {

// Writes small string tables with writeCsf, reads them back through CsfFile and checks the labels
// as well as the logged messages. readCsf wraps the bytes as a virtual file, so no file on disk is
// needed. The damage tests start from the writer's output and either cut it short or overwrite one
// integer, so their offsets depend on the written layout and on the order of kLabels.
CsfFile readCsf(std::vector<uint8_t> bytes) {
  return CsfFile(VirtualFile::fromBytes(std::move(bytes), "test.csf"));
}

// Order and lengths matter: the tests expect GUI:OK with its 6 letters first, the tank with its
// extra string second, and the labels with no pair and two pairs as entries 3 and 4.
const std::vector<CsfLabel> kLabels = {
    {"GUI:OK", {{"OK", std::nullopt}}},
    {"Name:Tank", {{"Grizzly Tank €", std::string("extra")}}},
    {"GUI:Empty", {}},
    {"GUI:Two", {{"a", std::nullopt}, {"b", std::nullopt}}},
    {"THEME:Intro", {{"Intro", std::nullopt}}},
};

TEST(CsfFile, ReadsWhatTheWriterWrites) {
  LogCapture log;
  CsfFile csf = readCsf(writeCsf(kLabels, CsfLanguage::German));
  EXPECT_EQ(csf.language, CsfLanguage::German);
  EXPECT_EQ(csf.getIsoLocale(), "de-DE");
  ASSERT_EQ(csf.data.size(), 5u);
  EXPECT_EQ(*csf.data.find("GUI:OK"), "OK");
  EXPECT_EQ(*csf.data.find("NAME:TANK"), "Grizzly Tank €");
  EXPECT_EQ(*csf.data.find("GUI:EMPTY"), "");
  // With two pairs neither "a" nor "b" is kept; the label stays with an empty value.
  EXPECT_EQ(*csf.data.find("GUI:TWO"), "");
  EXPECT_TRUE(log.contains(
      "[CsfFile] Entry 3/5: Label 'GUI:Empty' has 0 pairs (expected 1). Treating as empty string."));
  EXPECT_TRUE(log.contains(
      "[CsfFile] Entry 4/5: Label 'GUI:Two' has 2 pairs (expected 1). Treating as empty string."));
  // Round trip through the model.
  CsfFile again = readCsf(writeCsf(csf));
  EXPECT_EQ(again.data.size(), csf.data.size());
  EXPECT_EQ(*again.data.find("NAME:TANK"), "Grizzly Tank €");
}

TEST(CsfFile, TruncationAtEveryByteKeepsEveryCompleteLabel) {
  std::vector<uint8_t> full = writeCsf(kLabels);
  // Where each label's bytes end: the size of a table holding it and those before it.
  std::vector<size_t> labelEnds;
  // Each end counts the header plus the first n labels, so the last one equals full.size().
  for (size_t n = 1; n <= kLabels.size(); ++n) labelEnds.push_back(writeCsf({kLabels.data(), n}).size());
  // The tank's extra string is optional at the very end: cut inside its length field, the value stands.
  size_t tankValueEnd = labelEnds[1] - 4 - 5;
  for (size_t cut = 0; cut <= full.size(); ++cut) {
    SCOPED_TRACE(cut);
    LogCapture log;
    CsfFile csf =
        readCsf(std::vector<uint8_t>(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut)));
    size_t expected = 0;
    for (size_t i = 0; i < labelEnds.size(); ++i) {
      // The extra string takes 4 length bytes and 5 letters, so the tank's value ends 9 bytes
      // before its label does. With 0 to 3 of the length bytes left the label still counts; with
      // all 4 present but letters missing it does not.
      bool complete = cut >= labelEnds[i] || (i == 1 && cut >= tankValueEnd && cut < tankValueEnd + 4);
      // Moves on only when all earlier labels were complete, so expected is the length of an
      // unbroken run from the first label.
      if (complete && expected == i) expected = i + 1;
    }
    EXPECT_EQ(csf.data.size(), expected);
    if (cut < full.size()) {
      EXPECT_GE(log.count(LogLevel::Error) + log.count(LogLevel::Warn), 1u);
    }
    // The last label is left out because a cut at its end is the whole file. At the earlier ends
    // the header still promises more labels, so the parser looks for another magic and finds no
    // bytes.
    for (size_t i = 0; i + 1 < labelEnds.size(); ++i) {
      if (cut == labelEnds[i]) {
        EXPECT_TRUE(log.contains("Not enough data for LBL magic. Stopping."));
      }
    }
  }
}

// `bytes` with the little-endian value `v` at `at`.
std::vector<uint8_t> withInt32(std::vector<uint8_t> bytes, size_t at, int32_t v) {
  // An offset that no longer fits the table throws here instead of writing past the buffer.
  if (at + 4 > bytes.size()) throw std::out_of_range("withInt32");
  std::memcpy(bytes.data() + at, &v, 4);
  return bytes;
}

TEST(CsfFile, BadLengthsStopTheParse) {
  std::vector<uint8_t> bytes = writeCsf(kLabels);
  // The first label's name length sits after the header, the label magic and the pair count.
  {
    std::vector<uint8_t> negative = withInt32(bytes, 24 + 8, -1);
    LogCapture log;
    EXPECT_TRUE(readCsf(negative).data.empty());
    EXPECT_TRUE(log.contains("[CsfFile] Entry 1/5: Invalid negative labelNameLength -1. Stopping parse."));
  }
  {
    // The length sits at 24 + 8 = 32, and reading its 4 bytes moves on to 36, the position in the
    // message. The whole table is shorter than 1025 bytes.
    std::vector<uint8_t> tooLong = withInt32(bytes, 24 + 8, 1025);
    LogCapture log;
    EXPECT_TRUE(readCsf(tooLong).data.empty());
    EXPECT_TRUE(log.contains(
        "[CsfFile] Entry 1/5: labelNameLength 1025 is invalid or would read past EOF. Pos: 36, "));
  }
  {
    // After "GUI:OK" and the value magic.
    std::vector<uint8_t> hugeValue = withInt32(bytes, 24 + 12 + 6 + 4, 0x7FFFFFFF);
    LogCapture log;
    // The name starts at 36, its 6 letters end at 42 and the value magic at 46, where the length
    // was overwritten. 0x7FFFFFFF is positive, so a check for negative lengths alone would let it
    // through.
    EXPECT_TRUE(readCsf(hugeValue).data.empty());
    EXPECT_TRUE(log.contains("label 'GUI:OK'"));
  }
}

TEST(CsfFile, DetectsChineseFromTheIntroTheme) {
  const std::pair<std::string, CsfLanguage> cases[] = {
      {"开场", CsfLanguage::ChineseCN}, {"開場", CsfLanguage::ChineseTW}, {"Intro", CsfLanguage::EnglishUS}};
  for (const auto& [intro, expected] : cases) {
    // Detection may replace a declared EnglishUS or Unknown; the Korean table below keeps its
    // language despite the Chinese intro.
    for (CsfLanguage declared : {CsfLanguage::EnglishUS, CsfLanguage::Unknown}) {
      std::vector<CsfLabel> labels = {{"THEME:INTRO", {{intro, std::nullopt}}}};
      EXPECT_EQ(readCsf(writeCsf(labels, declared)).language, expected) << intro;
    }
  }
  std::vector<CsfLabel> labels = {{"THEME:INTRO", {{"开场", std::nullopt}}}};
  CsfFile korean = readCsf(writeCsf(labels, CsfLanguage::Korean));
  EXPECT_EQ(korean.language, CsfLanguage::Korean);
  EXPECT_EQ(readCsf(writeCsf(labels)).getIsoLocale(), "zh-CN");
  // Without labels there is no intro to judge by, so Unknown stays without a locale, whereas the
  // "Intro" case above turns Unknown into EnglishUS.
  EXPECT_EQ(readCsf(writeCsf({}, CsfLanguage::Unknown)).getIsoLocale(), std::nullopt);
}

}  // namespace
}  // namespace veldrun
