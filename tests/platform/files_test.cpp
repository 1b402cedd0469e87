#include "platform/files.h"

#include "support/session.h"

namespace qv {
namespace {

TEST(WildcardMatchTest, OriginalRulesWithoutCase) {
  struct Case {
    std::string_view pattern, name;
    bool match;
  };
  const Case cases[] = {
      {"DAILY*.*", "daily3.ca", true},
      {"DAILY*.*", "daily", true},
      {"DAILY*.*", "lotto.txt", false},
      {"DAILY3.*", "daily3.ca", true},
      {"DAILY3.*", "daily4.ca", false},
      {"D*3*.*", "daily4.txt", true},
      {"L?TTO*.*", "lotto649.txt", true},
      {"L?TTO*.*", "ltto.txt", false},
      {"LOTTO.T*", "lotto.txt", true},
      {"LOTTO.T*", "lotto", false},
      {"A??.*", "a.txt", true},
      {"*.*", "anything.at", true},
      {"*", "noext", true},
      {"*", "with.ext", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(FilesTest, NamesAreFoundWithoutCaseAndATrailingDotMeansNoExtension) {
  test::TempDir dir;
  dir.WriteFile("Daily4", "x");
  const Files files(dir.path());
  EXPECT_EQ(files.Resolve("DAILY4"), "Daily4");
  EXPECT_EQ(files.Resolve("DAILY4."), "Daily4");
  EXPECT_EQ(files.Resolve("DAILY5"), std::nullopt);
  EXPECT_EQ(files.PathFor("NEW.TXT").filename(), "new.txt");
  EXPECT_EQ(files.PathFor("NEW.").filename(), "new");
  EXPECT_EQ(files.Resolve("*.TXT"), std::nullopt);
  EXPECT_EQ(files.Resolve("../Daily4"), std::nullopt);
}

TEST(FilesTest, ReplaceSafelyKeepsTheOldContentUntilTheNewIsWhole) {
  test::TempDir dir;
  dir.WriteFile("lotto.txt", "old\r\n");
  const Files files(dir.path());
  ASSERT_TRUE(files.ReplaceSafely("LOTTO.TXT", "new\r\n"));
  EXPECT_EQ(dir.ReadFile("lotto.txt"), "new\r\n");
  EXPECT_EQ(files.Search("*.*"), std::vector<std::string>{"lotto.txt"});  // no temporary file left
  EXPECT_FALSE(files.ReplaceSafely("a/b", "x"));
}

}  // namespace
}  // namespace qv
