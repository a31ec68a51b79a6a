// The English names the demo's string table gives its objects, sides and
// countries (labels "Name:" + rules name).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veldrun::demo {

// The label of a rules name, e.g. "Name:GACNST".
std::string nameLabel(std::string_view rulesName);
// Every named thing of the roster with its English name, in roster order.
const std::vector<std::pair<std::string, std::string>>& demoTitles();
// The English name of a rules name; throws std::logic_error for an unknown one.
const std::string& titleOf(std::string_view rulesName);

}  // namespace veldrun::demo
