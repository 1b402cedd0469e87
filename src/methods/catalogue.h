#pragma once
// The method catalogue: the ten families, their texts, the depths the analysis visits, and the
// written forms of a method.

#include <array>
#include <string>
#include <string_view>

#include "methods/prediction_list.h"
#include "results/drawing_store.h"

namespace qv {

struct FamilyEntry {
  char letter;
  std::string_view text;         // description text, ends with one space (family A: depths up to 30)
  uint8_t firstPredictingDepth;  // the depths that predict numbers in the analysis ...
  uint8_t lastPredictingDepth;   // ... run from first to last
  uint8_t lastVisitedDepth;      // the analysis leaves the family after this depth
  std::string_view name;         // the short name methods.txt heads the family with
};

// The analysis visits every family at the depths kFirstAnalysedDepth .. min(kLastAnalysedDepth,
// target - 2), and leaves families A and I at their last visited depth (where RunMethod reports
// lastDepth).
inline constexpr int kFirstAnalysedDepth = 2;
inline constexpr int kLastAnalysedDepth = 99;
inline constexpr int kFamilyCount = 10;

inline constexpr std::string_view kLongNotShownText = "long not shown numbers in last ";
inline constexpr int kLastAverageDepth = 30;  // family A reads kLongNotShownText above this depth
inline constexpr std::string_view kLongNotShownName = "Long not shown";  // family A's name above it

inline constexpr std::array<FamilyEntry, kFamilyCount> kCatalogue = {{
    {'A', "aver. of each position from past ", 2, 37, 38, "Averages"},
    {'B', "least frequent numbers in last ", 3, 99, 99, "Least frequent"},
    {'C', "least frequent numbers in last ", 3, 99, 99, "Least frequent"},
    {'D', "repeated bet from ", 2, 99, 99, "Repeated bet"},
    {'E', "experimental on past ", 2, 99, 99, "Geometric mean"},
    {'F', "experimental on past ", 2, 99, 99, "Extrapolation"},
    {'G', "most frequent numbers in last ", 3, 99, 99, "Most frequent"},
    {'H', "unknown system with past ", 2, 99, 99, "Unknown system"},
    {'I', "geom. aver. of each pos. from past ", 2, 25, 25, "Geometric averages"},
    {'J', "quick-pick, independendent on ", 2, 99, 99, "Quick pick"},
}};

// The families' letters run from the first entry's to the last entry's, one after another.
inline constexpr char kFirstFamily = kCatalogue.front().letter;
inline constexpr char kLastFamily = kCatalogue.back().letter;
static_assert([] {
  for (size_t i = 0; i < kCatalogue.size(); ++i)
    if (kCatalogue[i].letter != static_cast<char>(kFirstFamily + static_cast<int>(i))) return false;
  return true;
}());

// The catalogue entry of a family letter; nullptr for a letter of no family.
constexpr const FamilyEntry* FindFamily(char family) {
  return family >= kFirstFamily && family <= kLastFamily
             ? &kCatalogue[static_cast<size_t>(family - kFirstFamily)]
             : nullptr;
}
// The entry of a letter known to be a family's.
constexpr const FamilyEntry& FamilyOf(char family) {
  return kCatalogue[static_cast<size_t>(family - kFirstFamily)];
}

// The families' letters separated by blanks, "A B C ... J", as the command line offers them.
inline constexpr auto kFamilyLetterArray = [] {
  std::array<char, 2 * kFamilyCount - 1> letters{};
  for (size_t i = 0; i < kCatalogue.size(); ++i) {
    letters[2 * i] = kCatalogue[i].letter;
    if (2 * i + 1 < letters.size()) letters[2 * i + 1] = ' ';
  }
  return letters;
}();
inline constexpr std::string_view kFamilyLetters(kFamilyLetterArray.data(), kFamilyLetterArray.size());

// The family's description text at this depth; empty for a letter of no family.
std::string_view FamilyText(char family, int depth);
// The family's short name at this depth, as methods.txt and a report's legend give it (family
// A is two, by depth); empty for a letter of no family.
std::string_view FamilyName(char family, int depth);

// The written form of a method: the letter, then the depth in decimal ("A12", "J2", "H99").
std::string MethodText(MethodNumber m);

// The method a typed code names, as the Choose Methods screen and the command lines read it. A
// code is refused when its first character is below "A", its second is not a digit 1..9, or a
// third is not a digit; a refused code makes the method " " 0, which the prediction still
// writes (only a never-filled slot, letter 0, is skipped).
MethodNumber ChosenMethodFromCode(std::string_view code);

// The progress text of the analysis, for example
// "Checking method A12 (aver. of each position from past 12 drwgs bef. 3/24/93)".
std::string DescribeMethod(const DrawingStore& store, char family, int depth, int target);

}  // namespace qv
