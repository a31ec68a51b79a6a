#include "engine/data/formats/ini/ini_text_parser.h"

#include <optional>

#include "common/text.h"
#include "engine/data/formats/ini/ini_file.h"

namespace veldrun {

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kRootSectionName = "__ROOT__";
constexpr std::string_view kIncludeSectionName = "#include";

// The first position of `a` or `b` in `s` from `start`, or npos. (The
// library's find_first_of searches the set once per character, which
// dominates parsing time on large files.)
size_t findEither(std::string_view s, char a, char b, size_t start = 0) {
  for (size_t i = start; i < s.size(); ++i) {
    if (s[i] == a || s[i] == b) return i;
  }
  return std::string_view::npos;
}

// Trims, removes one pair of enclosing quotes, cuts at the first ";" or "#"
// (also inside quotes) and trims again.
std::string_view cleanText(std::string_view raw) {
  std::string_view s = text::trim(raw);
  if (!s.empty() && ((s.front() == '"' && s.back() == '"') || (s.front() == '\'' && s.back() == '\''))) {
    s = s.size() >= 2 ? s.substr(1, s.size() - 2) : std::string_view();
  }
  size_t comment = findEither(s, ';', '#');
  if (comment != std::string_view::npos) s = s.substr(0, comment);
  return text::trim(s);
}

// "[Name]  ; comment" and "[Name] // comment" become "[Name]".
std::string_view stripHeaderComment(std::string_view line) {
  for (size_t bracket = line.find(']'); bracket != std::string_view::npos;
       bracket = line.find(']', bracket + 1)) {
    std::string_view rest = text::trimStart(line.substr(bracket + 1));
    if (rest.starts_with("//") || rest.starts_with(";") || rest.starts_with("#"))
      return line.substr(0, bracket + 1);
  }
  return line;
}

// The name of a "[name]" header, or nullopt when the line is not one.
std::optional<std::string_view> headerName(std::string_view line) {
  if (line.size() < 3 || line.front() != '[' || line.back() != ']') return std::nullopt;
  std::string_view inner = line.substr(1, line.size() - 2);
  if (inner.find(']') != std::string_view::npos) return std::nullopt;
  if (text::equalsIgnoreCase(text::trim(inner), kIncludeSectionName)) return kIncludeSectionName;
  return cleanText(inner);
}

// Sections under their exact spelling, in order of first appearance.
class ParsedSections {
 public:
  // The index of the section spelled `name`, created when new.
  size_t indexOf(std::string_view name) {
    if (size_t* index = byName_.find(name)) return *index;
    byName_.insert(std::string(name), sections_.size());
    sections_.emplace_back(std::string(name));
    return sections_.size() - 1;
  }
  std::vector<IniSection>& all() { return sections_; }

 private:
  std::vector<IniSection> sections_;
  StringMap<size_t> byName_;
};

void addEntry(IniSection& section, std::string_view line) {
  size_t equals = line.find('=');
  std::string_view key = cleanText(line.substr(0, equals));
  std::string_view value =
      equals == std::string_view::npos ? std::string_view() : cleanText(line.substr(equals + 1));
  if (key.ends_with("[]")) {
    key.remove_suffix(2);
    section.appendToList(std::string(key), std::string(value));
  } else {
    section.set(std::string(key), std::string(value));
  }
}

}  // namespace

void parseIniText(std::string_view input, IniFile& into) {
  std::string_view rest =
      input.starts_with(kUtf8ByteOrderMark) ? input.substr(kUtf8ByteOrderMark.size()) : input;
  ParsedSections parsed;
  std::optional<size_t> current;
  while (!rest.empty()) {
    size_t end = findEither(rest, '\r', '\n');
    std::string_view line = text::trim(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') line = stripHeaderComment(line);
    if (std::optional<std::string_view> name = headerName(line)) {
      current = parsed.indexOf(*name);
      continue;
    }
    if (line.front() == '=') continue;
    if (!current) current = parsed.indexOf(kRootSectionName);
    addEntry(parsed.all()[*current], line);
  }
  for (IniSection& section : parsed.all()) {
    if (IniSection* existing = into.getSection(section.name())) {
      existing->mergeWith(section);
    } else {
      into.getOrCreateSection(section.name()) = std::move(section);
    }
  }
}

}  // namespace veldrun
