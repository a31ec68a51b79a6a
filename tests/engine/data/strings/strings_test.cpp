// The layered string table and its formatting.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/log.h"
#include "engine/data/strings/strings.h"

namespace veldrun {
namespace {

TEST(Strings, LabelsCompareCaseInsensitively) {
  Strings strings;
  strings.setValue("GUI:OKAY", "Okay");
  EXPECT_TRUE(strings.has("gui:okay"));
  EXPECT_EQ(strings.get("Gui:Okay"), "Okay");
  // Labels are stored in lower case, so the keys do not show the original spelling.
  EXPECT_EQ(strings.getKeys(), std::vector<std::string>{"gui:okay"});
}

TEST(Strings, HigherLayersWinAndLaterValuesWinWithinALayer) {
  struct Step {
    StringLayer layer;
    const char* text;
    const char* shown;
  };
  // Each step sets the same label and then checks the visible text. Runtime outranks User, so the
  // last step stores "user" but still shows "runtime again", just as a later retail value cannot
  // cover a runtime one.
  const Step steps[] = {
      {StringLayer::ApplicationFallback, "fallback", "fallback"},
      {StringLayer::RetailBase, "retail", "retail"},
      {StringLayer::Runtime, "runtime", "runtime"},
      {StringLayer::RetailBase, "retail again", "runtime"},
      {StringLayer::Runtime, "runtime again", "runtime again"},
      {StringLayer::User, "user", "runtime again"},
  };
  Strings strings;
  for (const Step& step : steps) {
    strings.setValue("GUI:Label", step.text, step.layer);
    EXPECT_EQ(strings.get("GUI:Label"), step.shown) << step.text;
  }
  StringExplanation explanation = strings.explain("gui:LABEL");
  EXPECT_TRUE(explanation.found);
  // The explanation keeps the label as it was asked for next to the lowercased form used for the
  // lookup.
  EXPECT_EQ(explanation.requested, "gui:LABEL");
  EXPECT_EQ(explanation.normalized, "gui:label");
  EXPECT_EQ(explanation.winner->value, "runtime again");
  std::vector<std::string> shadowed;
  for (const StringCandidate& c : explanation.shadowed) shadowed.push_back(c.value);
  // Losing values are listed from the highest layer down, and newest first within a layer: the
  // older runtime text precedes "user", and "retail again" precedes "retail".
  EXPECT_EQ(shadowed, (std::vector<std::string>{"runtime", "user", "retail again", "retail", "fallback"}));
  EXPECT_FALSE(strings.explain("missing").found);
}

TEST(Strings, CsfAndJsonLayersCarryProvenance) {
  CsfFile csf;
  csf.data.insert("GUI:OK", "OK retail");
  csf.data.insert("GUI:NEW", "New");
  Strings strings;
  // The number 5 is no string and is skipped, so only one label counts. With no layer given, the
  // values land in the application fallback layer, as checked below.
  EXPECT_EQ(strings.fromJson({{"GUI:OK", "OK"}, {"Count", 5}}).count, 1u);
  StringMergeResult merged =
      strings.fromCsf(csf, StringLayer::RetailBase, StringProvenance{"ra2.csf", "language.mix"});
  EXPECT_EQ(merged.count, 2u);
  // GUI:OK was already known from the JSON, so only GUI:NEW counts as a new key although both were
  // merged.
  EXPECT_EQ(merged.newKeys, 1u);
  EXPECT_EQ(strings.get("gui:ok"), "OK retail");
  StringExplanation explanation = strings.explain("GUI:OK");
  EXPECT_EQ(explanation.winner->provenance->archive, "language.mix");
  EXPECT_EQ(explanation.winner->layer, StringLayer::RetailBase);
  EXPECT_EQ(stringLayerName(explanation.shadowed[0].layer), "application-fallback");
  EXPECT_EQ(stringLayerPrecedence(StringLayer::Runtime), 600);
}

TEST(Strings, NarrowStringPlaceholdersAndArguments) {
  Strings strings;
  strings.setValue("TXT:Build", "Build %hs");
  // The h in "%hs" is dropped even when no arguments are given.
  EXPECT_EQ(strings.get("TXT:Build"), "Build %s");
  EXPECT_EQ(strings.get("TXT:Build", "Tank"), "Build Tank");
  strings.setValue("TXT:Cost", "%s costs %d credits");
  EXPECT_EQ(strings.get("TXT:Cost", "Tank", 700), "Tank costs 700 credits");
}

TEST(Strings, FormatMismatchFallsBackToTextAndArguments) {
  Strings strings;
  strings.setValue("TXT:Cost", "Cost %d");
  LogCapture log;
  // Text that is no number cannot fill %d. The raw pattern is then shown with the arguments
  // appended after a space, so the player still sees the value, and the mismatch is logged.
  EXPECT_EQ(strings.get("TXT:Cost", "lots"), "Cost %d lots");
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"[Strings] Format mismatch for \"TXT:Cost\" (\"Cost %d\")"});
  strings.setValue("TXT:Two", "%s and %s");
  EXPECT_EQ(strings.get("TXT:Two", "one"), "%s and %s one");
  // A lone percent sign at the end is an incomplete placeholder, so formatting with an argument
  // fails and takes the same fallback.
  strings.setValue("TXT:Bad", "100%");
  EXPECT_EQ(strings.get("TXT:Bad", 5), "100% 5");
}

TEST(Strings, MissingLabelsShowLiteralsOrTheLabel) {
  Strings strings;
  {
    // The block ends this capture before the next one starts, so each sees only its own messages.
    LogCapture log;
    EXPECT_EQ(strings.get("NOSTR:Hello"), "Hello");
    // The prefix is recognised in any case, and the rest is returned literally: the placeholder
    // stays and the argument is not used.
    EXPECT_EQ(strings.get("nostr:Hi %s", "x"), "Hi %s");
    EXPECT_EQ(log.records().size(), 0u);
  }
  LogCapture log;
  // An ordinary missing label is returned unchanged, so the gap is visible on screen as well as in
  // the log.
  EXPECT_EQ(strings.get("GUI:Missing"), "GUI:Missing");
  EXPECT_EQ(log.lines(), std::vector<std::string>{"[Strings] String with name \"GUI:Missing\" not found"});
}

}  // namespace
}  // namespace veldrun
