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
};

// The analysis visits every family at the depths kFirstAnalysedDepth .. min(kLastAnalysedDepth,
// target - 2), and leaves families A and I at their last visited depth (where RunMethod reports
// lastDepth).
inline constexpr int kFirstAnalysedDepth = 2;
inline constexpr int kLastAnalysedDepth = 99;
inline constexpr int kFamilyCount = 10;

inline constexpr std::string_view kLongNotShownText = "long not shown numbers in last ";
inline constexpr int kLastAverageDepth = 30;  // family A reads kLongNotShownText above this depth

inline constexpr std::array<FamilyEntry, kFamilyCount> kCatalogue = {{
    {'A', "aver. of each position from past ", 2, 37, 38},
    {'B', "least frequent numbers in last ", 3, 99, 99},
    {'C', "least frequent numbers in last ", 3, 99, 99},
    {'D', "repeated bet from ", 2, 99, 99},
    {'E', "experimental on past ", 2, 99, 99},
    {'F', "experimental on past ", 2, 99, 99},
    {'G', "most frequent numbers in last ", 3, 99, 99},
    {'H', "unknown system with past ", 2, 99, 99},
    {'I', "geom. aver. of each pos. from past ", 2, 25, 25},
    {'J', "quick-pick, independendent on ", 2, 99, 99},
}};

// The catalogue entry of a family letter; nullptr for a letter outside 'A'..'J'.
constexpr const FamilyEntry* FindFamily(char family) {
  return family >= 'A' && family <= 'J' ? &kCatalogue[family - 'A'] : nullptr;
}

// The family's description text at this depth; empty for a letter outside 'A'..'J'.
std::string_view FamilyText(char family, int depth);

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
