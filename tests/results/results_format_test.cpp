/*
 * Checks, on text in memory, how result lines become drawings and how drawings become lines again.
 * A table of small texts and a seeded generator feed the reader, and each reading is judged first
 * by its message: 0 for success, 1 for a bad line, 7 for more than 200 lines. The writers are tied
 * to the reader by reading their output back and comparing the drawings. The store counts
 * positions and drawings from 1, and a helper turns it into plain lists that compare with ==.
 */
#include "results/results_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qv {
namespace {

struct Drawing {
  std::string date;
  std::vector<int> numbers;
  bool operator==(const Drawing&) const = default;
};

// Slot 0 is skipped and the two indexes are swapped, since the store keeps the position first and
// the drawing second. The loop also stops at kDrawingSlots, so a larger lineCount cannot lead it
// past the slots.
std::vector<Drawing> DrawingsOf(const ResultsReading& r) {
  std::vector<Drawing> out;
  for (int i = 1; i <= r.lineCount && i <= kDrawingSlots; ++i) {
    Drawing d{r.drawings.dates[static_cast<size_t>(i)], {}};
    for (int k = 1; k <= r.picksPerDrawing; ++k)
      d.numbers.push_back(r.drawings.numbers[static_cast<size_t>(k)][static_cast<size_t>(i)]);
    out.push_back(d);
  }
  return out;
}

std::string Lines(int count, std::string_view line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::string(line) + "\r\n";
  return text;
}

struct ReaderCase {
  std::string_view name;
  std::string text;
  int message;
  std::vector<Drawing> drawings;  // checked only when message is 0
  int largest = -1;               // -1: not checked
};

// The rows agree with a number field of two characters after each blank: in 'A  5 6' the field '
// 5' gives 5, while in 'A  12 7' the field ' 1' gives 1 and the 2 is lost. A line is cut at 255
// characters: 252 D's and ' 5 6' make 256, so the 6 falls off and one number is left. A signed
// value keeps its low 8 bits, -5 as 251; a zero, also -0, becomes 99.
std::vector<ReaderCase> ReaderCases() {
  // The first error or the 201st line ends the reading, whichever comes first: a short line at 151
  // gives message 1, and one at 250 is not reached, so the answer is 7. An empty line between
  // drawings has no numbers and fails against their count, which is why LF CR, taken as two line
  // ends, is refused. The largest number is kept up to the error, so 'B 40 x' still reports 40.
  return {
      {"one drawing", "3/24/93 3 10 7\r\n", 0, {{"3/24/93", {3, 10, 7}}}, 10},
      {"long date cut to 8", "123456789012 5 6\r\n", 0, {{"12345678", {5, 6}}}, 6},
      {"one trailing blank", "A 1 2 \r\nB 3 4\r\n", 0, {{"A", {1, 2}}, {"B", {3, 4}}}, 4},
      {"two trailing blanks", "A 1 2  \r\n", 1, {}},
      {"two blanks before one digit", "A  5 6\r\n", 0, {{"A", {5, 6}}}},
      {"two blanks before two digits misread", "A  12 7\r\n", 0, {{"A", {1, 7}}}, 7},
      {"zero is 99 and not largest", "A 0 5\r\n", 0, {{"A", {99, 5}}}, 5},
      {"date only", "3/24/93\r\n", 0, {{"3/24/93", {}}}, 0},
      {"date with one blank", "3/24/93 \r\n", 0, {{"3/24/93", {}}}, 0},
      {"blank at position 1 belongs to the date", " 3 4\r\n", 0, {{" 3", {4}}}},
      {"empty line after numbers", "A 1 2\r\n\r\nB 1 2\r\n", 1, {}},
      {"letter", "A 1 x\r\n", 1, {}},
      {"lone sign", "A - 5\r\n", 1, {}},
      {"hex is no number", "A $5\r\n", 1, {}},
      {"other count", "A 1 2\r\nB 1 2 3\r\n", 1, {}},
      {"signed numbers keep their low 8 bits",
       "A -5 +7\r\nB -0 -1\r\n",
       0,
       {{"A", {251, 7}}, {"B", {99, 255}}},
       255},
      {"bare CR", "A 1 2\rB 3 4\r", 0, {{"A", {1, 2}}, {"B", {3, 4}}}},
      {"bare LF", "A 1 2\nB 3 4\n", 0, {{"A", {1, 2}}, {"B", {3, 4}}}},
      {"LF CR is two line ends", "A 1 2\n\rB 3 4\n", 1, {}},
      {"no line end at the end", "A 1 2\r\nB 3 4", 0, {{"A", {1, 2}}, {"B", {3, 4}}}},
      {"Ctrl-Z ends the file",
       "A 1 2\r\n\x1a"
       "B x\r\n",
       0,
       {{"A", {1, 2}}}},
      {"Ctrl-Z inside a line", "A 1 2\r\nB 3 4\x1a 5\r\n", 0, {{"A", {1, 2}}, {"B", {3, 4}}}},
      {"empty file", "", 0, {}, 0},
      {"only Ctrl-Z", "\x1a", 0, {}, 0},
      {"ten numbers", "A 1 2 3 4 5 6 7 8 9 10\r\n", 0, {{"A", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}}},
      {"eleven numbers", "A 1 2 3 4 5 6 7 8 9 10 11\r\n", 1, {}},
      {"long line cut at 255", std::string(252, 'D') + " 5 6\r\n", 0, {{"DDDDDDDD", {5}}}, 5},
      {"long line of numbers", "A" + std::string(300, ' ') + "\r\n", 1, {}},
      {"NUL and high bytes in a date",
       std::string("\0\xff\x01 1 2\r\n", 8),
       0,
       {{std::string("\0\xff\x01", 3), {1, 2}}}},
      {"NUL in a number", std::string("A 1 \0\r\n", 7), 1, {}},
      {"200 lines", Lines(200, "1/1/91 4 5"), 0, {}},
      {"201 lines", Lines(201, "1/1/91 4 5"), 7, {}, 5},
      {"300 lines", Lines(300, "1/1/91 4 5"), 7, {}},
      {"the reading stops at a 201st line, before an error further on",
       Lines(249, "1/1/91 4 5") + "X 4\r\n" + Lines(50, "Y 1 2"),
       7,
       {}},
      {"an error before line 201 is an error",
       Lines(150, "1/1/91 4 5") + "X 4\r\n" + Lines(100, "Y 1 2"),
       1,
       {}},
      {"largest up to the error", "A 7 8\r\nB 40 x\r\n", 1, {}, 40},
  };
}

TEST(ResultsReader, TableOfLines) {
  for (const ReaderCase& c : ReaderCases()) {
    SCOPED_TRACE(std::string(c.name));
    const ResultsReading r = ReadResultsText(c.text);
    EXPECT_EQ(r.message, c.message);
    if (c.largest >= 0) {
      EXPECT_EQ(r.largestNumber, c.largest);
    }
    // Rows with message 0 and no drawings listed, such as the 200 equal lines, are checked for the
    // message and, where given, the largest number.
    if (c.message != 0 || c.drawings.empty()) continue;
    EXPECT_EQ(r.lineCount, static_cast<int>(c.drawings.size()));
    EXPECT_EQ(DrawingsOf(r), c.drawings);
  }
}

TEST(ResultsReader, TwoHundredLinesAllKept) {
  std::string text;
  for (int i = 1; i <= 200; ++i)
    text.append("D").append(std::to_string(i)).append(" ").append(std::to_string(i % 50)).append(" 3\r\n");
  const ResultsReading r = ReadResultsText(text);
  ASSERT_EQ(r.message, 0);
  EXPECT_EQ(r.lineCount, 200);
  EXPECT_EQ(r.picksPerDrawing, 2);
  EXPECT_EQ(r.largestNumber, 49);
  EXPECT_EQ(r.drawings.dates[200], "D200");
  EXPECT_EQ(r.drawings.numbers[1][200], 99);  // 200 % 50 is 0
  EXPECT_EQ(r.drawings.numbers[1][199], 49);
}

TEST(ResultsWriter, LinesAsTheFileHoldsThem) {
  DrawingStore s;
  s.drawingCount = 2;
  s.picksPerDrawing = 3;
  s.dates[1] = "3/24/93";
  s.dates[2] = "3/27/93";
  const uint8_t nums[2][3] = {{3, 10, 7}, {99, 1, 45}};
  for (int i = 0; i < 2; ++i)
    for (int k = 0; k < 3; ++k)
      s.numbers[static_cast<size_t>(k + 1)][static_cast<size_t>(i + 1)] = nums[i][k];
  EXPECT_EQ(ResultsFileText(s), "3/24/93 3 10 7\r\n3/27/93 99 1 45\r\n");
  EXPECT_EQ(AppendedDrawingLine(s, 2), "3/27/93 99 1 45 \r\n");
  // What the program writes reads back as the same drawings.
  const ResultsReading r = ReadResultsText(ResultsFileText(s) + AppendedDrawingLine(s, 1));
  ASSERT_EQ(r.message, 0);
  EXPECT_EQ(DrawingsOf(r), (std::vector<Drawing>{
                               {"3/24/93", {3, 10, 7}}, {"3/27/93", {99, 1, 45}}, {"3/24/93", {3, 10, 7}}}));
}

TEST(ResultsWriter, AppendedText) {
  const std::string line = "B 3 4 \r\n";
  EXPECT_EQ(AppendedText("", line), line);
  EXPECT_EQ(AppendedText("A 1 2\r\n", line), "A 1 2\r\n" + line);
  EXPECT_EQ(AppendedText("A 1 2", line), "A 1 2\r\n" + line);  // a last line without its line end
  // A Ctrl-Z with nothing after it is dropped, whereas one that hides text is kept behind the new
  // line, as shown below. Were the line put after a Ctrl-Z, the reader would stop before it.
  EXPECT_EQ(AppendedText("A 1 2\r\n\x1a", line), "A 1 2\r\n" + line);
  EXPECT_EQ(AppendedText("A 1 2\n", line), "A 1 2\n" + line);
  // The new line goes where the reader ends; what follows the Ctrl-Z stays after it.
  const std::string hidden = "\x1a" + std::string(200, 'x') + "\r\n";
  EXPECT_EQ(AppendedText("A 1 2\r\n" + hidden, line), "A 1 2\r\n" + line + hidden);
  EXPECT_EQ(AppendedText("A 1 2" + hidden, line), "A 1 2\r\n" + line + hidden);
}

// A small generator of results-file-like bytes, seeded so that every run sees the same files.
class ByteSource {
 public:
  explicit ByteSource(uint32_t seed) : state_(seed) {}
  // The state wraps at 32 bits, which unsigned arithmetic allows. The low 8 bits are thrown away
  // because in a generator of this kind they repeat after short cycles, and Below takes its
  // remainder from the low end of what is left.
  uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  uint32_t Below(uint32_t n) { return Next() % n; }
  char Byte() {
    static constexpr std::string_view kCommon = "          0123456789012345\r\n\r\n/-+A";
    // One byte in eight is any value at all, one is a Ctrl-Z or a NUL, and six come from kCommon,
    // where a character that is repeated comes up more often.
    switch (Below(8)) {
      case 0: return static_cast<char>(Below(256));
      case 1: return Below(2) ? '\x1a' : '\0';
      default: return kCommon[Below(static_cast<uint32_t>(kCommon.size()))];
    }
  }

 private:
  uint32_t state_;
};

std::string RandomResultsText(ByteSource& src) {
  std::string text;
  switch (src.Below(3)) {
    case 0: {  // plain noise
      const uint32_t n = src.Below(1200);
      for (uint32_t i = 0; i < n; ++i) text += src.Byte();
      break;
    }
    default: {  // well-formed lines with a few damaged bytes
      // One file in five has 190 to 219 lines, on both sides of the limit of 200, and the others
      // have 0 to 19. The picks run from 0 to 12 and so pass the limit of 10.
      const uint32_t lines = src.Below(5) == 0 ? 190 + src.Below(30) : src.Below(20);
      const uint32_t picks = src.Below(13);
      for (uint32_t i = 0; i < lines; ++i) {
        text += std::to_string(1 + src.Below(12)) + "/" + std::to_string(1 + src.Below(28)) + "/9" +
                std::to_string(src.Below(10));
        for (uint32_t k = 0; k < picks; ++k) text.append(" ").append(std::to_string(src.Below(100)));
        if (src.Below(4) == 0) text += ' ';
        if (src.Below(30) == 0) text += std::string(src.Below(400), src.Byte());
        text += src.Below(3) == 0 ? "\n" : "\r\n";
      }
      // The test for empty text also protects Below, which divides by its argument.
      for (uint32_t flips = src.Below(3); flips > 0 && !text.empty(); --flips)
        text[src.Below(static_cast<uint32_t>(text.size()))] = src.Byte();
      break;
    }
  }
  return text;
}

TEST(ResultsReader, SeededRandomFilesKeepTheStoreWhole) {
  ByteSource src(20240611u);
  int loaded = 0;
  for (int round = 0; round < 6000; ++round) {
    const std::string text = RandomResultsText(src);
    const ResultsReading r = ReadResultsText(text);
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(r.message == 0 || r.message == 1 || r.message == 7) << r.message;
    if (r.message != 0) continue;
    ++loaded;
    ASSERT_LE(r.lineCount, kMaxDrawings);
    ASSERT_LE(r.picksPerDrawing, kMaxPositions);
    bool small = true;
    for (int i = 1; i <= r.lineCount; ++i) {
      ASSERT_LE(r.drawings.dates[static_cast<size_t>(i)].size(), 8u);
      for (int k = 1; k <= r.picksPerDrawing; ++k) {
        const int n = r.drawings.numbers[static_cast<size_t>(k)][static_cast<size_t>(i)];
        ASSERT_NE(n, 0);
        // A 0 in the text is stored as 99 without counting as the largest, so a 99 may exceed
        // largestNumber.
        if (n != 99) {
          ASSERT_LE(n, r.largestNumber);
        }
        small = small && n <= 99;
      }
    }
    // Written back as the program writes it, a file of numbers up to 99 reads as the same drawings.
    if (small && r.lineCount > 0) {
      // The counts stand in the reading and have to be copied into the store, because the writer
      // takes them from there. A number above 99, such as 251 from -5, keeps its file out of this
      // round trip.
      DrawingStore s = r.drawings;
      s.drawingCount = static_cast<int16_t>(r.lineCount);
      s.picksPerDrawing = r.picksPerDrawing;
      const ResultsReading again = ReadResultsText(ResultsFileText(s));
      ASSERT_EQ(again.message, 0);
      ASSERT_EQ(DrawingsOf(again), DrawingsOf(r));
    }
  }
  EXPECT_GT(loaded, 600);  // the generator reaches the reader's successful paths too
}

}  // namespace
}  // namespace qv
