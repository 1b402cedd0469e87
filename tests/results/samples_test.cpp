/*
 * Checks the sample files twice over: first their raw bytes as the platform reads them, then the
 * drawings the program's own loader makes of the same file. The loader takes its file name from
 * the store and leaves its result there, so the name must be set before the load and the checks
 * come after it. One program serves sample after sample, so each load has to replace what the
 * previous one left. The methods text is only scanned byte by byte, and the number of methods it
 * states is compared with a sum over the catalogue.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "methods/catalogue.h"
#include "platform/headless.h"
#include "program.h"
#include "results/program_results_file.h"

namespace qv {
namespace {

struct Sample {
  std::string_view name;
  // An upper limit, not the exact largest number: a sample need not contain the highest number of
  // its game.
  int drawings, picks, largestAtMost;
  bool distinct;  // no number twice in one drawing
};

// m/d/yy as a number that grows with the date.
int DateKey(const std::string& date) {
  std::istringstream in(date);
  int m = 0, d = 0, y = 0;
  char s1 = 0, s2 = 0;
  in >> m >> s1 >> d >> s2 >> y;
  EXPECT_TRUE(in && s1 == '/' && s2 == '/' && m >= 1 && m <= 12 && d >= 1 && d <= 31) << date;
  // Years below 50 fall in the 2000s: 9/19/92 gives 19920919 and 1/2/05 gives 20050102, so the
  // order holds across the century.
  return (y < 50 ? 2000 + y : 1900 + y) * 10000 + m * 100 + d;
}

TEST(Samples, LoadAsTheirGamesAndKeepTheFormat) {
  const Sample samples[] = {{"lotto649.txt", 180, 6, 49, true},
                            {"full649.txt", 200, 6, 49, true},
                            {"daily3.ca", 200, 3, 10, false},
                            {"decco.txt", 150, 4, 13, false}};
  HeadlessPlatform platform{Files(QV_SAMPLES_DIR)};
  Program prog(platform);
  for (const Sample& s : samples) {
    SCOPED_TRACE(std::string(s.name));
    // Twelve characters is the longest DOS 8.3 name: eight, the dot and three.
    EXPECT_LE(s.name.size(), 12u);
    ASSERT_TRUE(FileExists(prog, s.name));
    const std::string text = platform.files().Read(s.name);
    size_t lineEnds = 0;
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') {
        ++lineEnds;
        EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "line end at " << i;
      }
    EXPECT_EQ(lineEnds, static_cast<size_t>(s.drawings));
    EXPECT_TRUE(text.ends_with("\r\n"));

    prog.store.resultsFileName = std::string(s.name);
    LoadResultsFile(prog);
    const DrawingStore& st = prog.store;
    ASSERT_EQ(st.resultsFileName, s.name);
    EXPECT_EQ(st.drawingCount, s.drawings);
    EXPECT_EQ(st.picksPerDrawing, s.picks);
    EXPECT_LE(st.largestNumber, s.largestAtMost);
    EXPECT_EQ(st.repeatsInDrawings, !s.distinct);
    // Drawings and positions both count from 1. The comparison is strict, so two drawings on one
    // date fail as well as a step back.
    for (int i = 1; i <= st.drawingCount; ++i) {
      if (i > 1) {
        EXPECT_LT(DateKey(st.dates[static_cast<size_t>(i - 1)]), DateKey(st.dates[static_cast<size_t>(i)]));
      }
      std::set<int> seen;
      for (int k = 1; k <= st.picksPerDrawing; ++k) {
        const int n = st.numbers[static_cast<size_t>(k)][static_cast<size_t>(i)];
        EXPECT_TRUE(n >= 1 && n <= s.largestAtMost) << "drawing " << i << " position " << k;
        seen.insert(n);
      }
      if (s.distinct) {
        EXPECT_EQ(seen.size(), static_cast<size_t>(s.picks)) << "drawing " << i;
      }
    }
  }
}

// The description of the methods that the help refers the player to: plain text in lines of
// at most 80 columns with CR LF line ends, naming as many predicting methods as there are.
TEST(Samples, MethodsTextIsPlainTextForTheScreen) {
  HeadlessPlatform platform{Files(QV_SAMPLES_DIR)};
  const std::optional<std::string> file = platform.files().TryRead("methods.txt");
  ASSERT_TRUE(file.has_value());
  const std::string& text = *file;
  ASSERT_TRUE(text.ends_with("\r\n"));
  size_t lineStart = 0;
  int line = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\r') {
      EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "a CR without LF on line " << line;
    } else if (c == '\n') {
      EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "an LF without CR on line " << line;
      // The CR is not counted as a column. The test against lineStart comes first so that an empty
      // line never looks back past its own start, or before the text when i is 0.
      const size_t end = i > lineStart && text[i - 1] == '\r' ? i - 1 : i;
      EXPECT_LE(end - lineStart, 80u) << "line " << line;
      lineStart = i + 1;
      ++line;
    } else {
      EXPECT_TRUE(c >= ' ' && c <= '~') << "character " << int(c) << " on line " << line;
    }
  }
  int predicting = 0;
  // Both depths are included, hence the 1: depths 2 to 5 count as 4 methods.
  for (const FamilyEntry& f : kCatalogue) predicting += f.lastPredictingDepth - f.firstPredictingDepth + 1;
  EXPECT_NE(text.find("there are " + std::to_string(predicting) + " methods"), std::string::npos);
}

}  // namespace
}  // namespace qv
