// Tags, triggers, events and actions of maps, and how triggers are linked.
#include <gtest/gtest.h>

#include "common/log.h"
#include "engine/data/formats/map/map_errors.h"
#include "engine/data/formats/map/map_file.h"
#include "engine/data/formats/map/map_trigger_types.h"
#include "engine/data/formats/map/map_writer.h"

namespace veldrun {
namespace {

// A minimal map with the given scripting sections (INI text).
std::string mapWith(const std::string& scripting) {
  // The scripting text is parsed first and the required parts are added to it, so a test writes
  // only the sections it is about. The tile pack is empty, but its section has to exist or
  // decoding fails.
  IniFile ini(scripting);
  IniSection& map = ini.getOrCreateSection("Map");
  map.set("Size", "0,0,2,2");
  map.set("Theater", "TEMPERATE");
  writeTilePack(ini, {});
  writeOverlayPacks(ini, {});
  return ini.toString();
}

// The pointer refers into map.triggers and is valid only as long as the map. Null means that the
// decoder did not keep the trigger. Ids are compared with exact case.
const MapTrigger* findTrigger(const MapFile& map, std::string_view id) {
  for (const MapTrigger& t : map.triggers) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

TEST(MapScripting, TagsNeedALifetimeOrANoneTrigger) {
  LogCapture log;
  MapFile map(
      mapWith("[Tags]\n"
              "T1=0,Name,01000012\n"
              "T2=2,Joined,a,b\n"
              "T3=Name,<none>\n"
              "T4=Name,01000012\n"
              "T5=7,Name,x\n"
              "T6=single\n"));
  ASSERT_EQ(map.tags.size(), 3u);
  EXPECT_EQ(map.tags[0], (MapTag{"T1", TagRepeatType::OnceAny, "Name", "01000012"}));
  // Everything after the second comma belongs to the trigger id, so commas inside it survive.
  EXPECT_EQ(map.tags[1].triggerId, "a,b");
  EXPECT_EQ(map.tags[1].lifetime(), 2);
  EXPECT_EQ(map.tags[2], (MapTag{"T3", TagRepeatType::OnceAny, "Name", "<none>"}));
  EXPECT_TRUE(log.contains("[MapFile] Invalid tag T4=Name,01000012. Skipping."));
  EXPECT_TRUE(log.contains("[MapFile] Invalid lifetime value 7 for tag id T5. Skipping."));
  EXPECT_TRUE(log.contains("[MapFile] Invalid tag T6=single. Skipping."));
}

TEST(MapScripting, AttachedTriggersInheritTheRootTag) {
  LogCapture log;
  // TAG1 names only ROOT; CHILD and GRAND get it through the chain of attached triggers. ORPHAN
  // starts a chain that no tag points to, so it and its child are dropped.
  MapFile map(
      mapWith("[Tags]\n"
              "TAG1=1,Root tag,ROOT\n"
              "[Triggers]\n"
              "ROOT=Neutral,CHILD,Root,0,1,1,0,0\n"
              "CHILD=Neutral,grandchild name,Child,1,0,0,1,1\n"
              "GRAND=Neutral,<none>,Grandchild Name,0,1,1,1,0\n"
              "ORPHAN=Neutral,ORPHANCHILD,Orphan,0,1,1,1,0\n"
              "ORPHANCHILD=Neutral,<none>,Orphan child,0,1,1,1,0\n"
              "SHORT=Neutral,<none>,Short\n"));
  ASSERT_EQ(map.triggers.size(), 3u);
  for (const char* id : {"ROOT", "CHILD", "GRAND"}) {
    const MapTrigger* t = findTrigger(map, id);
    ASSERT_NE(t, nullptr) << id;
    EXPECT_EQ(t->tag, "TAG1") << id;
  }
  const MapTrigger& child = *findTrigger(map, "CHILD");
  // attachedTriggerId keeps the text from the file, while attachedTrigger holds the id it was
  // resolved to, here by a name in different letter case.
  EXPECT_EQ(child.attachedTriggerId, "grandchild name");
  EXPECT_EQ(child.attachedTrigger, "GRAND");  // found by name
  // The last five fields are disabled, easy, medium, hard and mustTransfer, here 1,0,0,1,1.
  EXPECT_TRUE(child.disabled && child.hard && child.mustTransfer);
  EXPECT_FALSE(child.easy || child.medium);
  EXPECT_EQ(findTrigger(map, "GRAND")->attachedTriggerId, std::nullopt);
  EXPECT_TRUE(
      log.contains("[MapFile] Trigger ORPHAN has no associated tag or valid root trigger. Skipping."));
  EXPECT_TRUE(log.contains("[MapFile] Invalid trigger SHORT=Neutral,<none>,Short. Skipping."));
}

TEST(MapScripting, LinkingPrefersIdsOverNamesAndTheFirstTag) {
  MapFile map(
      mapWith("[Tags]\n"
              "T1=0,By name,Root name\n"
              "T2=0,By id,ROOT\n"
              "[Triggers]\n"
              "ROOT=Neutral,TWIN,Root name,0,1,1,1,0\n"
              "TWIN=Neutral,<none>,Twin,0,1,1,1,0\n"
              "OTHER=Neutral,<none>,TWIN,0,1,1,1,0\n"));
  // "TWIN" is one trigger's id and another's name: the id wins.
  EXPECT_EQ(findTrigger(map, "ROOT")->attachedTrigger, "TWIN");
  // T1 names the root by name, T2 by id: the first tag in the file wins.
  EXPECT_EQ(findTrigger(map, "ROOT")->tag, "T1");
  // TWIN has no tag of its own and inherits the one chosen for ROOT.
  EXPECT_EQ(findTrigger(map, "TWIN")->tag, "T1");
  // OTHER is a root without a tag of its own.
  EXPECT_EQ(findTrigger(map, "OTHER"), nullptr);
}

TEST(MapScripting, EventsAndTheirParameters) {
  LogCapture log;
  // [Tags] appears twice and both parts count: TR needs the first, TR2 and TR3 the second, or they
  // would be dropped as untagged.
  MapFile map(
      mapWith("[Tags]\nT=0,t,TR\n"
              "[Triggers]\nTR=Neutral,<none>,x,0,1,1,1,0\nTR2=Neutral,<none>,TR2,0,1,1,1,0\nTR3=Neutral,<"
              "none>,TR3,0,1,1,1,0\n"
              "[Tags]\nT2=0,t,TR2\nT3=0,t,TR3\n"
              "[Events]\n"
              "tr=3,13,0,600,2,2,name,extra,18,0,5\n"
              "TR2=2,13,0,600,bad\n"
              "TR3=x,1,2\n"));
  const MapTrigger& tr = *findTrigger(map, "TR");
  // The line splits into 13,0,600, then 2,2,name,extra, then 18,0,5. The second number decides the
  // length: with 2 an event has two parameters, with 0 only one. Type 18 is unknown and skipped,
  // so two of three remain.
  ASSERT_EQ(tr.events.size(), 2u);
  // The key "tr" finds trigger TR regardless of case, and the event keeps the key's spelling.
  EXPECT_EQ(tr.events[0], (MapEvent{"tr", 0, 13, 0, {"600"}}));
  EXPECT_EQ(tr.events[1], (MapEvent{"tr", 1, 2, 2, {"name", "extra"}}));
  EXPECT_TRUE(tr.hasUnknownEvents);
  EXPECT_TRUE(map.unknownEventTypes.contains(18));
  EXPECT_TRUE(log.contains("[MapFile] Unknown event type 18 for trigger id tr. Skipping."));
  // The line promises two events, but the second is broken. The one already read is kept and the
  // trigger is marked incomplete.
  EXPECT_EQ(findTrigger(map, "TR2")->events.size(), 1u);
  EXPECT_TRUE(log.contains("[MapFile] Invalid event TR2=2,13,0,600,bad. Skipping remainder."));
  EXPECT_TRUE(map.incompleteTriggerIds.contains("TR2"));
  // A count that is no number leaves nothing to read, and this also marks the trigger as
  // incomplete.
  EXPECT_TRUE(map.incompleteTriggerIds.contains("TR3"));
}

TEST(MapScripting, ActionsAndTheSeventhParameter) {
  LogCapture log;
  MapFile map(
      mapWith("[Tags]\nT=0,t,TR\n"
              "[Triggers]\nTR=Neutral,<none>,x,0,1,1,1,0\n"
              "[Actions]\n"
              "TR=7,11,4,,a,,,,B,11,0,0,0,0,0,0,AA,11,0,0,0,0,0,0,12,11,0,0,0,0,0,0,-,11,0,0,0,0,0,0,"
              "ZZZZZZZZZZZZZZ,x,0,0,0,0,0,0,0,77,0,0,0,0,0,0,0\n"
              "T2=2,11,0,0,0,0,0,0,0\n"));
  const MapTrigger& tr = *findTrigger(map, "TR");
  // Each action takes eight fields: a type, six parameters and the seventh. Seven actions are
  // listed; type "x" and type 77 are skipped, leaving five.
  ASSERT_EQ(tr.actions.size(), 5u);
  // Empty parameters are read as "0".
  EXPECT_EQ(tr.actions[0], (MapAction{"TR", 0, 11, 4, {"0", "a", "0", "0", "0"}, 1}));
  std::vector<int64_t> sevenths;
  for (const MapAction& a : tr.actions) sevenths.push_back(a.seventhParam);
  // Letters count from A = 0, so B is 1 and AA follows Z as 26. Plain digits are read as a number,
  // "-" gives 0, and the long run of Z is capped at 2147483646.
  EXPECT_EQ(sevenths, (std::vector<int64_t>{1, 26, 12, 0, 2147483646}));
  EXPECT_TRUE(log.contains("[MapFile] Invalid action type for trigger id \"TR\". Skipping."));
  EXPECT_TRUE(log.contains("[MapFile] Unknown action type 77 for trigger id \"TR\". Skipping."));
  EXPECT_TRUE(map.unknownActionTypes.contains(77));
  // T2 announces two actions but has fields for one. The whole line is refused, whereas a broken
  // event line keeps what was read.
  EXPECT_TRUE(log.contains("[MapFile] Invalid action T2=2,11,0,0,0,0,0,0,0. Skipping."));

  for (const char* level : {"-1", "5", "C"}) {
    // Action 106 reads its seventh parameter as a tech level. The map has no [Triggers], so the
    // check runs even for actions that belong to no trigger.
    EXPECT_NO_THROW(MapFile(mapWith("[Actions]\nTR=1,106,0,0,0,0,0,0," + std::string(level) + "\n")))
        << level;
  }
  // "-" means 0 for the other actions but is refused as a tech level, and the error stops the
  // whole map from loading.
  for (const char* level : {"-2", "1.5", "-"}) {
    try {
      MapFile(mapWith("[Actions]\nTR=1,106,0,0,0,0,0,0," + std::string(level) + "\n"));
      // Reached only if the constructor did not throw.
      ADD_FAILURE() << level;
    } catch (const MapFileError& e) {
      EXPECT_EQ(std::string(e.what()), "Invalid P7 tech level: " + std::string(level));
    }
  }
}

TEST(MapScripting, VariablesAndKnownTypes) {
  LogCapture log;
  MapFile map(mapWith("[VariableNames]\n0=Alarm,1\n3=Quiet\nx=Bad,0\n"));
  EXPECT_EQ(map.variables.at(0), (MapVariable{"Alarm", false, true}));
  // Without a value after the name the last field is false, while the 1 after Alarm sets it. The
  // middle field is false in both cases.
  EXPECT_EQ(map.variables.at(3), (MapVariable{"Quiet", false, false}));
  EXPECT_EQ(map.variables.size(), 2u);
  EXPECT_TRUE(log.contains("[MapFile] Map [VariableNames] contains non-numeric index \"x\". Skipping."));
  EXPECT_TRUE(isKnownMapEventType(static_cast<int>(MapEventType::ObjectLost)));
  EXPECT_FALSE(isKnownMapEventType(3));
  EXPECT_TRUE(isKnownMapActionType(149));
  // The known types have gaps: 11 and 149 are valid actions but 10 is not, so a range check would
  // not do.
  EXPECT_FALSE(isKnownMapActionType(10));
}

}  // namespace
}  // namespace veldrun
