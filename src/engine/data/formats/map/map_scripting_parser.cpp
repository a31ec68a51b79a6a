// Tags, triggers, events, actions and their linking; cell tags; variables.
#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "common/log.h"
#include "common/numbers.h"
#include "common/ordered_map.h"
#include "common/text.h"
#include "engine/data/formats/map/map_errors.h"
#include "engine/data/formats/map/map_fields.h"
#include "engine/data/formats/map/map_section_parsers.h"
#include "engine/data/formats/map/map_trigger_types.h"

namespace veldrun::map_parse {

namespace {

using map_fields::at;

// One action is its type, a numeric parameter, five text parameters and the seventh parameter.
constexpr size_t kFieldsPerAction = 8;

// Puts back the commas that split took out: from index 2, the fields 0, name, a, b give "a,b".
std::string joinFrom(const std::vector<std::string>& fields, size_t first) {
  std::string out;
  for (size_t i = first; i < fields.size(); ++i) {
    if (i > first) out += ',';
    out += fields[i];
  }
  return out;
}

bool isNonZero(std::string_view text) {
  return map_fields::leadingInteger(text) != 0;
}

void readTags(const IniFile& ini, MapContents& map) {
  forEachValue(ini, "Tags", [&](const std::string& id, const std::string& value) {
    std::vector<std::string> fields = map_fields::split(value);
    if (fields.size() >= 3) {
      std::optional<int> lifetime = map_fields::parseInteger(fields[0]);
      // The range must hold before the number is cast to TagRepeatType below.
      if (!lifetime || *lifetime < 0 || *lifetime > 2) {
        log::warn(kComponent, "Invalid lifetime value {} for tag id {}. Skipping.", fields[0], id);
        return;
      }
      map.tags.push_back({id, static_cast<TagRepeatType>(*lifetime), fields[1], joinFrom(fields, 2)});
    } else if (fields.size() == 2 && fields[1] == "<none>") {
      map.tags.push_back({id, TagRepeatType::OnceAny, fields[0], fields[1]});
    } else {
      log::warn(kComponent, "Invalid tag {}={}. Skipping.", id, value);
    }
  });
}

void readTriggers(const IniFile& ini, MapContents& map) {
  forEachValue(ini, "Triggers", [&](const std::string& id, const std::string& value) {
    std::vector<std::string> f = map_fields::split(value);
    // Fields 0 to 7 are indexed directly below, so a shorter entry has to be dropped here.
    if (f.size() < 8) {
      log::warn(kComponent, "Invalid trigger {}={}. Skipping.", id, value);
      return;
    }
    MapTrigger trigger;
    trigger.id = id;
    trigger.houseName = f[0];
    if (f[1] != "<none>") trigger.attachedTriggerId = f[1];
    trigger.name = f[2];
    trigger.disabled = isNonZero(f[3]);
    trigger.easy = isNonZero(f[4]);
    trigger.medium = isNonZero(f[5]);
    trigger.hard = isNonZero(f[6]);
    trigger.mustTransfer = isNonZero(f[7]);
    map.triggers.push_back(std::move(trigger));
  });
}

// What one trigger id collected from the event and action sections. It is keyed by the lower-case
// id, so the sections may differ in letter case, and waits here until linkTriggers copies it into
// the triggers.
struct TriggerScripts {
  std::vector<MapEvent> events;
  std::vector<MapAction> actions;
  bool unknownEvents = false;
  bool unknownActions = false;
};
using ScriptsById = StringMap<TriggerScripts>;

// Events vary in length, so each one's start is known only after reading the one before. A
// malformed event therefore ends the entry and marks the trigger incomplete, while events already
// read are kept.
void readEvents(const IniFile& ini, MapContents& map, ScriptsById& scripts) {
  forEachValue(ini, "Events", [&](const std::string& id, const std::string& value) {
    std::vector<std::string> f = map_fields::split(value);
    TriggerScripts& target = scripts[text::toLowerAscii(id)];
    std::optional<int> count = map_fields::parseInteger(at(f, 0));
    // The smallest entry with an event has four fields: count, type, first parameter and one text
    // parameter. A count of zero passes and adds nothing.
    if (!count || (*count > 0 && f.size() < 4)) {
      map.incompleteTriggerIds.insert(id);
      return;
    }
    size_t position = 1;
    for (int index = 0; index < *count; ++index) {
      std::optional<int> type = map_fields::parseInteger(at(f, position));
      std::optional<double> first = num::parseNumber(at(f, position + 1));
      // The first parameter decides the length. In "2,5,0,7,6,2,1,3" the event of type 5 has first
      // parameter 0 and takes only "7", moving the position from 1 to 4; type 6 has first
      // parameter 2 and takes "1" and "3", ending at 8.
      size_t textParams = first && *first == 2 ? 2 : 1;
      if (!type || !first || at(f, position + 1).empty() || position + 2 + textParams > f.size()) {
        log::warn(kComponent, "Invalid event {}={}. Skipping{}.", id, value, index == 0 ? "" : " remainder");
        map.incompleteTriggerIds.insert(id);
        return;
      }
      MapEvent event{id, index, *type, *first, {}};
      for (size_t i = 0; i < textParams; ++i) event.params.push_back(f[position + 2 + i]);
      // Advance before the type check, so that an unknown event is stepped over by its own length
      // and the following ones are still read.
      position += 2 + textParams;
      if (!isKnownMapEventType(*type)) {
        log::warn(kComponent, "Unknown event type {} for trigger id {}. Skipping.", *type, id);
        map.unknownEventTypes.insert(*type);
        target.unknownEvents = true;
        continue;
      }
      target.events.push_back(std::move(event));
    }
  });
}

// An integer, or letters as a base-26 number with A = 0 (AA = 26), saturating; nullopt otherwise.
std::optional<int64_t> readSeventhParam(std::string_view text) {
  if (std::optional<int> integer = map_fields::parseInteger(text)) return *integer;
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  for (char c : text) {
    char upper = text::asciiUpper(c);
    if (upper < 'A' || upper > 'Z') return std::nullopt;
    // Letters count from 1 here and the return takes 1 off: "AB" gives 1, then 1 · 26 + 2 = 28, so
    // the result is 27. Clamping at each letter keeps a long text from overflowing the 64-bit
    // value.
    value = std::min(kMax, value * 26 + (upper - 'A' + 1));
  }
  return std::min(kMax, value) - 1;
}

// Actions have a fixed length, so one with a bad or unknown type is skipped alone and the rest are
// still read. A count that is not an integer is taken as zero.
void readActions(const IniFile& ini, MapContents& map, ScriptsById& scripts) {
  forEachValue(ini, "Actions", [&](const std::string& id, const std::string& value) {
    std::vector<std::string> f = map_fields::split(value);
    TriggerScripts& target = scripts[text::toLowerAscii(id)];
    int count = map_fields::parseInteger(at(f, 0)).value_or(0);
    // Two actions need 1 + 8 · 2 = 17 fields. Testing for fewer than 9 first also keeps the size
    // minus one from wrapping on an empty list.
    if (count > 0 && (f.size() < 9 || f.size() - 1 < kFieldsPerAction * static_cast<size_t>(count))) {
      log::warn(kComponent, "Invalid action {}={}. Skipping.", id, value);
      return;
    }
    for (int index = 0; index < count; ++index) {
      size_t base = 1 + kFieldsPerAction * static_cast<size_t>(index);
      std::optional<int> type = map_fields::parseInteger(f[base]);
      if (!type) {
        log::warn(kComponent, "Invalid action type for trigger id \"{}\". Skipping.", id);
        continue;
      }
      if (!isKnownMapActionType(*type)) {
        log::warn(kComponent, "Unknown action type {} for trigger id \"{}\". Skipping.", *type, id);
        map.unknownActionTypes.insert(*type);
        target.unknownActions = true;
        continue;
      }
      MapAction action{id, index, *type, num::parseNumber(f[base + 1]).value_or(0), {}, 0};
      // Empty texts become "0", so the list has five elements whatever the entry left blank.
      for (size_t i = 2; i <= 6; ++i) action.textParams.push_back(f[base + i].empty() ? "0" : f[base + i]);
      std::optional<int64_t> seventh = readSeventhParam(f[base + 7]);
      // For this type a missing, unreadable or below -1 value aborts the whole map; other types
      // fall back to 0.
      if (*type == static_cast<int>(MapActionType::SetObjectTechLevel) && (!seventh || *seventh < -1)) {
        throw MapFileError("Invalid P7 tech level: " + f[base + 7]);
      }
      action.seventhParam = seventh.value_or(0);
      target.actions.push_back(std::move(action));
    }
  });
}

// Gives each trigger its events and actions, resolves attachments, and gives
// every chain the tag of its root; roots without a tag are removed.
void linkTriggers(MapContents& map, ScriptsById& scripts) {
  // The first trigger of each id and of each name, and the first tag naming
  // each trigger, so linking stays linear in large maps.
  CaseInsensitiveMap<MapTrigger*> byId;
  CaseInsensitiveMap<MapTrigger*> byName;
  // These maps hold pointers into map.triggers, so the vector must not grow or shrink until
  // linking is done.
  for (MapTrigger& t : map.triggers) {
    byId.insert(t.id, &t);
    byName.insert(t.name, &t);
  }
  // An id match wins over a name match.
  auto find = [&](std::string_view idOrName) -> MapTrigger* {
    if (MapTrigger** t = byId.find(idOrName)) return *t;
    MapTrigger** t = byName.find(idOrName);
    return t ? *t : nullptr;
  };
  CaseInsensitiveMap<size_t> firstTagFor;
  for (size_t i = 0; i < map.tags.size(); ++i) firstTagFor.insert(map.tags[i].triggerId, i);
  // The first tag naming the trigger by id or by name.
  auto tagOf = [&](const MapTrigger& t) -> const MapTag* {
    // The tag count stands for "not found". Taking the smaller index picks the earlier tag,
    // whether it matched by id or by name.
    size_t first = map.tags.size();
    if (const size_t* byTriggerId = firstTagFor.find(t.id)) first = *byTriggerId;
    if (const size_t* byTriggerName = firstTagFor.find(t.name)) first = std::min(first, *byTriggerName);
    return first < map.tags.size() ? &map.tags[first] : nullptr;
  };
  // Ids that another trigger attaches to. A trigger absent from this set is the root of a chain,
  // so the set must be complete before the roots are walked.
  StringSet attached;
  for (MapTrigger& trigger : map.triggers) {
    if (TriggerScripts* own = scripts.find(text::toLowerAscii(trigger.id))) {
      // Copied rather than moved, because trigger ids differing only in letter case share one
      // script entry.
      trigger.events = own->events;
      trigger.actions = own->actions;
      trigger.hasUnknownEvents = own->unknownEvents;
      trigger.hasUnknownActions = own->unknownActions;
    }
    if (!trigger.attachedTriggerId) continue;
    // An attachment that resolves to nothing leaves attachedTrigger unset, and the chain ends at
    // this trigger.
    if (MapTrigger* target = find(*trigger.attachedTriggerId)) {
      trigger.attachedTrigger = target->id;
      attached.insert(target->id);
    }
  }
  StringSet removed;
  // Walks a chain from its root, stopping at a trigger seen before.
  auto forChain = [&](MapTrigger& root, auto&& visit) {
    // Without this set, a chain that runs back into itself would loop forever.
    StringSet seen;
    for (MapTrigger* t = &root; t && seen.insert(t->id);
         t = t->attachedTrigger ? find(*t->attachedTrigger) : nullptr) {
      visit(*t);
    }
  };
  for (MapTrigger& root : map.triggers) {
    if (attached.contains(root.id)) continue;
    if (const MapTag* tag = tagOf(root)) {
      // If A attaches to B and B to C, A is the root and its tag goes to all three, even if B or C
      // is named by a tag of its own.
      forChain(root, [&](MapTrigger& t) { t.tag = tag->id; });
    } else {
      log::warn(kComponent, "Trigger {} has no associated tag or valid root trigger. Skipping.", root.id);
      // Only the ids are noted here; erasing now would shift the elements that the pointers and
      // this loop still use.
      forChain(root, [&](MapTrigger& t) { removed.insert(t.id); });
    }
  }
  std::erase_if(map.triggers, [&](const MapTrigger& t) { return removed.contains(t.id); });
}

}  // namespace

// Linking comes last because it needs the tags, the triggers and the scripts gathered from both
// sections.
void readTagsAndTriggers(const IniFile& ini, MapContents& map) {
  readTags(ini, map);
  readTriggers(ini, map);
  ScriptsById scripts;
  readEvents(ini, map, scripts);
  readActions(ini, map, scripts);
  linkTriggers(map, scripts);
}

void readCellTags(const IniFile& ini, MapContents& map) {
  // The format number decides how a cell is packed, so iniFormat must be set before this runs.
  int stride = map.iniFormat < 4 ? 128 : 1000;
  forEachValue(ini, "CellTags", [&](const std::string& key, const std::string& value) {
    std::optional<int> cell = map_fields::parseInteger(key);
    if (cell) map.cellTags.push_back({value, map_fields::unpackCell(*cell, stride)});
  });
}

// The key is the variable's index, and a later entry with the same index replaces the earlier one.
void readVariables(const IniFile& ini, MapContents& map) {
  forEachValue(ini, "VariableNames", [&](const std::string& key, const std::string& value) {
    std::optional<int> index = map_fields::parseInteger(key);
    if (!index) {
      log::warn(kComponent, "Map [VariableNames] contains non-numeric index \"{}\". Skipping.", key);
      return;
    }
    std::vector<std::string> fields = map_fields::split(value);
    std::string_view flag = fields.size() > 1 ? std::string_view(fields[1]) : std::string_view("0");
    map.variables[*index] = {fields.empty() ? std::string() : fields[0], false, isNonZero(flag)};
  });
}

}  // namespace veldrun::map_parse
