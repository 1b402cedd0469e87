/*
 * Gives methods their texts and names, and turns codes such as "A5" into a family letter with a
 * depth and back. A family that FindFamily does not find yields an empty view, not an error.
 */
#include "methods/catalogue.h"

#include "core/text_value.h"

namespace qv {

std::string_view FamilyText(char family, int depth) {
  // Tested before the lookup, since FindFamily is given the family alone and cannot tell depths
  // apart.
  if (family == 'A' && depth > kLastAverageDepth) return kLongNotShownText;
  const FamilyEntry* entry = FindFamily(family);
  return entry ? entry->text : std::string_view{};
}

std::string_view FamilyName(char family, int depth) {
  if (family == 'A' && depth > kLastAverageDepth) return kLongNotShownName;
  const FamilyEntry* entry = FindFamily(family);
  return entry ? entry->name : std::string_view{};
}

std::string MethodText(MethodNumber m) {
  std::string text(1, m.family);
  text += std::to_string(m.depth);
  return text;
}

MethodNumber ChosenMethodFromCode(std::string_view code) {
  // Each length test stands before the indexing it guards. A depth may not start with 0, so "A05"
  // is refused, which callers see as {' ', 0}.
  const bool refused = code.empty() || code[0] < 'A' || code.size() < 2 || !IsDigit(code[1]) ||
                       code[1] == '0' || (code.size() > 2 && !IsDigit(code[2]));
  if (refused) return {' ', 0};
  return {code[0], static_cast<uint8_t>(TextValue(code.substr(1)))};
}

std::string DescribeMethod(const DrawingStore& store, char family, int depth, int target) {
  std::string text;
  text.reserve(96);
  text = "Checking method ";
  text += family;
  text += std::to_string(depth);
  text += " (";
  text += FamilyText(family, depth);
  if (family == 'J') {
    text += "past drawings)";
  } else {
    text += std::to_string(depth);
    text += " drwgs bef. ";
    // A target outside the stored dates just leaves the date out.
    if (target >= 0 && target < static_cast<int>(store.dates.size())) text += store.dates[target];
    text += ")";
  }
  return text;
}

}  // namespace qv
