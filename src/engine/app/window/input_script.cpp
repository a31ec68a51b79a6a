/*
 * Turns the text of an input script into steps sorted by frame. The file is read whole and cut
 * into lines, and each line that is neither blank nor a remark is split into words, whose third
 * picks the action and what must follow it. The first unreadable line throws, so a caller gets the
 * full script or none of it.
 */
#include "engine/app/window/input_script.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "common/text.h"

namespace veldrun::app {

namespace {

// Runs of spaces give no empty words. The results are views into `line` and last only as long as
// its characters do.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  for (std::string_view word : text::split(line, ' ')) {
    if (!word.empty()) out.push_back(word);
  }
  return out;
}

// The whole word must be a number that fits an int: "-3" passes, while "12x", "+5" and an
// overflowing value give nothing.
std::optional<int> number(std::string_view word) {
  int value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

ScriptStep parseLine(std::string_view line, int lineNumber) {
  // Always throws; the return type only lets the callers below write `return fail(...)`.
  auto fail = [&](const std::string& why) -> ScriptStep {
    throw InputScriptError(fmt::format("line {}: {}", lineNumber, why));
  };
  const std::vector<std::string_view> w = words(line);
  if (w.size() < 3 || w[0] != "at") return fail("expected \"at FRAME ACTION ...\"");
  const std::optional<int> frame = number(w[1]);
  if (!frame || *frame < 1) return fail("the frame must be a whole number from 1");
  ScriptStep step;
  step.frame = *frame;
  const std::string_view action = w[2];
  auto point = [&](size_t at) {
    const std::optional<int> x = w.size() > at + 1 ? number(w[at]) : std::nullopt;
    // Read only when X was good, so the one check on Y covers both.
    const std::optional<int> y = x ? number(w[at + 1]) : std::nullopt;
    if (!y) fail("expected the pixel X Y");
    step.x = *x;
    step.y = *y;
  };
  if (action == "move") {
    step.action = ScriptAction::Move;
    point(3);
  } else if (action == "click") {
    step.action = ScriptAction::Click;
    // A lone "@" is no id; it goes on to be read as a pixel and fails there.
    if (w.size() > 3 && w[3].starts_with('@') && w[3].size() > 1) {
      step.widgetId = std::string(w[3].substr(1));
    } else {
      point(3);
      step.rightButton = w.size() > 5 && w[5] == "right";
    }
  } else if (action == "wheel") {
    step.action = ScriptAction::Wheel;
    const std::optional<int> steps = w.size() > 3 ? number(w[3]) : std::nullopt;
    if (!steps) return fail("expected the wheel's steps");
    step.y = *steps;
  } else if (action == "key") {
    step.action = ScriptAction::Key;
    if (w.size() < 4) return fail("expected the key's name");
    step.text = std::string(w[3]);
    for (size_t i = 4; i < w.size(); ++i) {
      if (w[i] == "ctrl") {
        step.ctrl = true;
      } else if (w[i] == "shift") {
        step.shift = true;
      } else if (w[i] == "alt") {
        step.alt = true;
      } else {
        return fail("unknown key modifier \"" + std::string(w[i]) + "\"");
      }
    }
  } else if (action == "text") {
    step.action = ScriptAction::Text;
    // The rest of the line after "text ", spaces kept.
    const size_t at = line.find("text") + 4;
    step.text = std::string(line.size() > at ? line.substr(at + 1) : std::string_view());
    if (step.text.empty()) return fail("expected the text");
  } else if (action == "quit") {
    step.action = ScriptAction::Quit;
  } else {
    return fail("unknown action \"" + std::string(action) + "\"");
  }
  return step;
}

}  // namespace

std::vector<ScriptStep> parseInputScript(std::string_view text) {
  std::vector<ScriptStep> steps;
  int lineNumber = 0;
  for (std::string_view line : text::split(text, '\n')) {
    // Skipped lines count too, so an error names the line as an editor shows it.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view trimmed = text::trim(line);
    if (trimmed.empty() || trimmed.starts_with('#')) continue;
    steps.push_back(parseLine(trimmed, lineNumber));
  }
  // WindowFrames walks the steps once, front to back, so they must be in frame order.
  std::stable_sort(steps.begin(), steps.end(),
                   [](const ScriptStep& a, const ScriptStep& b) { return a.frame < b.frame; });
  return steps;
}

std::vector<ScriptStep> readInputScript(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw InputScriptError("The input script " + file.string() + " cannot be read");
  std::stringstream bytes;
  bytes << in.rdbuf();
  return parseInputScript(bytes.str());
}

}  // namespace veldrun::app
