/*
 * Writes game state to JSON and reads it back through matching sets of calls. Both sides keep a
 * stack of open records and lists: a begin call pushes, its end call pops, and named values belong
 * to the entry on top, so calls must nest exactly. The reader also tracks the path of each entry
 * and checks kind and range before it stores a value, so that an error names the place in the
 * state.
 */
#include "engine/game/state/state_json.h"

#include <limits>

#include "engine/data/base64.h"
#include "engine/game/random/prng.h"

namespace veldrun::game {

// --- writer ---

StateWriter::StateWriter(bool withDerived) : withDerived_(withDerived) {
  // The root stays at the bottom of the stack, so values written outside a record land in it.
  stack_.push_back(&root_);
}

void StateWriter::bytes(std::string_view name, std::vector<uint8_t>& value) {
  put(name, base64::encode(std::string_view(reinterpret_cast<const char*>(value.data()), value.size())));
}

void StateWriter::prng(std::string_view name, Prng& generator) {
  put(name, StateJson(generator.capture()));
}

bool StateWriter::present(std::string_view name, bool isPresent) {
  // Absence is written as an explicit null, because the reader treats a missing key as an error.
  if (!isPresent) put(name, nullptr);
  return isPresent;
}

void StateWriter::beginRecord(std::string_view name) {
  // The stack holds a pointer into the parent, so the parent must gain nothing more until this
  // record is closed; growing a container can move its elements.
  StateJson& record = (*stack_.back())[std::string(name)] = StateJson::object();
  stack_.push_back(&record);
}

void StateWriter::endRecord() {
  stack_.pop_back();
}

size_t StateWriter::beginList(std::string_view name, size_t count) {
  StateJson& list = (*stack_.back())[std::string(name)] = StateJson::array();
  stack_.push_back(&list);
  // The count passes through unchanged; the reader returns the saved size instead, so callers loop
  // on the returned value in both directions.
  return count;
}

void StateWriter::beginItem() {
  StateJson& list = *stack_.back();
  // The item is added before its address is taken, and must be ended before the next one is added,
  // as a growing array may move its items.
  list.push_back(StateJson::object());
  stack_.push_back(&list.back());
}

void StateWriter::endItem() {
  stack_.pop_back();
}
void StateWriter::endList() {
  stack_.pop_back();
}

void StateWriter::derived(std::string_view name, const nlohmann::json& value) {
  if (withDerived_) put(name, StateJson(value));
}

void StateWriter::fail(std::string_view reason) {
  throw StateError("Cannot capture state: " + std::string(reason));
}

// --- reader ---

StateReader::StateReader(const StateJson& root) {
  if (!root.is_object()) throw StateError("Invalid state: expected an object");
  // Only a pointer to the root is kept, so the document must outlive the reader. The empty path
  // lets top-level names appear without a leading dot.
  stack_.push_back({&root, ""});
}

// Inside "players[1]", the name shroud gives "players[1].shroud".
std::string StateReader::pathOf(std::string_view name) const {
  const std::string& base = stack_.back().path;
  return base.empty() ? std::string(name) : base + "." + std::string(name);
}

void StateReader::failAt(const std::string& path, std::string_view reason) const {
  throw StateError("Invalid state " + path + ": " + std::string(reason));
}

void StateReader::fail(std::string_view reason) {
  // Blames the member asked for last, so a caller's check belongs right after the read it judges.
  failAt(lastPath_, reason);
}

const StateJson& StateReader::member(std::string_view name) {
  // Recorded before the lookup, so a missing key and the caller's later checks report this same
  // path.
  lastPath_ = pathOf(name);
  const StateJson& record = *stack_.back().value;
  if (!record.is_object()) failAt(stack_.back().path, "expected a record");
  auto it = record.find(std::string(name));
  if (it == record.end()) failAt(lastPath_, "missing");
  return *it;
}

int64_t StateReader::integer(std::string_view name, int64_t min, int64_t max) {
  const StateJson& value = member(name);
  if (value.is_number_integer()) {
    // Values above the signed 64-bit range would turn negative if read as signed, so they are
    // tested unsigned first. The minimum needs no test here, since the callers pass zero or less.
    if (value.is_number_unsigned()) {
      const uint64_t u = value.get<uint64_t>();
      if (u > static_cast<uint64_t>(max)) failAt(lastPath_, "out of range");
      return static_cast<int64_t>(u);
    }
    const int64_t i = value.get<int64_t>();
    if (i < min || i > max) failAt(lastPath_, "out of range");
    return i;
  }
  // Fractional kinds end here too, so 3.0 is refused although it is whole.
  failAt(lastPath_, "expected an integer");
}

void StateReader::field(std::string_view name, bool& value) {
  const StateJson& v = member(name);
  if (!v.is_boolean()) failAt(lastPath_, "expected a flag");
  value = v.get<bool>();
}

void StateReader::field(std::string_view name, int32_t& value) {
  value = static_cast<int32_t>(
      integer(name, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void StateReader::field(std::string_view name, uint32_t& value) {
  value = static_cast<uint32_t>(integer(name, 0, std::numeric_limits<uint32_t>::max()));
}

void StateReader::field(std::string_view name, int64_t& value) {
  value = integer(name, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}

void StateReader::field(std::string_view name, double& value) {
  const StateJson& v = member(name);
  // Integers are accepted as well, so a whole value may be stored as 4 or 4.0.
  if (!v.is_number()) failAt(lastPath_, "expected a number");
  value = v.get<double>();
}

void StateReader::field(std::string_view name, std::string& value) {
  const StateJson& v = member(name);
  if (!v.is_string()) failAt(lastPath_, "expected a text");
  value = v.get<std::string>();
}

void StateReader::field(std::string_view name, TileCoords& value) {
  const StateJson& v = member(name);
  if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer())
    failAt(lastPath_, "expected [rx, ry]");
  const int64_t rx = v[0].get<int64_t>(), ry = v[1].get<int64_t>();
  // An unsigned value too big for int64 has turned negative by now, so the test against zero
  // catches it as well.
  if (rx < 0 || ry < 0 || rx > std::numeric_limits<int>::max() || ry > std::numeric_limits<int>::max())
    failAt(lastPath_, "out of range");
  value = {static_cast<int>(rx), static_cast<int>(ry)};
}

void StateReader::field(std::string_view name, std::vector<uint32_t>& ids) {
  const StateJson& v = member(name);
  if (!v.is_array()) failAt(lastPath_, "expected a list of ids");
  // Read into a local list first, so a bad id leaves the caller's list as it was.
  std::vector<uint32_t> read;
  read.reserve(v.size());
  for (const StateJson& id : v) {
    // Parsed integers without a minus sign are held as unsigned, so this refuses negative numbers
    // and fractions alike.
    if (!id.is_number_unsigned() || id.get<uint64_t>() > std::numeric_limits<uint32_t>::max())
      failAt(lastPath_, "expected a list of ids");
    read.push_back(id.get<uint32_t>());
  }
  ids = std::move(read);
}

void StateReader::bytes(std::string_view name, std::vector<uint8_t>& value) {
  const StateJson& v = member(name);
  // A value that is not text and text that does not decode both end as an empty result and share
  // one message.
  std::optional<std::string> decoded = v.is_string() ? base64::decode(v.get<std::string>()) : std::nullopt;
  if (!decoded) failAt(lastPath_, "expected Base64 bytes");
  value.assign(decoded->begin(), decoded->end());
}

void StateReader::prng(std::string_view name, Prng& generator) {
  const StateJson& v = member(name);
  try {
    // restore checks everything before changing the generator; its error is raised again with the
    // path added.
    generator.restore(nlohmann::json(v));
  } catch (const Error& e) {
    failAt(lastPath_, e.what());
  }
}

// The caller's flag is ignored: the saved value decides, null meaning absent. The key itself must
// exist.
bool StateReader::present(std::string_view name, bool) {
  return !member(name).is_null();
}

void StateReader::beginRecord(std::string_view name) {
  const StateJson& record = member(name);
  if (!record.is_object()) failAt(lastPath_, "expected a record");
  stack_.push_back({&record, lastPath_});
}

void StateReader::endRecord() {
  stack_.pop_back();
}

// The caller's count is ignored and the saved size returned, leaving the caller to resize or
// refuse.
size_t StateReader::beginList(std::string_view name, size_t) {
  const StateJson& list = member(name);
  if (!list.is_array()) failAt(lastPath_, "expected a list");
  stack_.push_back({&list, lastPath_});
  return list.size();
}

void StateReader::beginItem() {
  Frame& list = stack_.back();
  // The position is kept in the list's own frame, so lists nested inside an item do not disturb
  // it.
  const size_t index = list.nextItem++;
  if (index >= list.value->size()) failAt(list.path, "too few items");
  const StateJson& item = (*list.value)[index];
  std::string path = list.path + "[" + std::to_string(index) + "]";
  if (!item.is_object()) failAt(path, "expected a record");
  stack_.push_back({&item, std::move(path)});
}

void StateReader::endItem() {
  // Uncovers the list's frame again, whose counter already points at the next item.
  stack_.pop_back();
}
void StateReader::endList() {
  stack_.pop_back();
}

}  // namespace veldrun::game
