#pragma once
// Test support: a fresh Program on the headless platform in a temporary directory, and screen
// assertions that read like the screen itself.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless.h"
#include "program.h"

namespace qv::test {

// A temporary directory removed again at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  void WriteFile(std::string_view name, std::string_view content) const;
  std::string ReadFile(std::string_view name) const;
  bool Exists(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

// The whole program, or any part of it, on the headless platform.
class Session : public ::testing::Test {
 protected:
  explicit Session(bool monochrome = false);

  TempDir dir;
  HeadlessPlatform platform;
  Program prog;

  // Queues keys (see ParseKeyScript).
  void Keys(std::string_view script) { platform.Keys(script); }
  // Runs the whole program; returns its exit status.
  int RunWholeProgram();

  // A screen row as UTF-8 with trailing blanks removed.
  std::string Row(int row) const { return platform.screen().Utf8Row(row); }
  // The text of a row between two columns (inclusive), as UTF-8.
  std::string Text(int row, int fromColumn, int toColumn) const;
  // Foreground and background colour numbers of a cell, and its blink bit.
  int Fg(int column, int row) const { return platform.screen().cell(column, row).attr & 0x0F; }
  int BgAt(int column, int row) const { return (platform.screen().cell(column, row).attr >> 4) & 0x07; }
  bool Blink(int column, int row) const { return (platform.screen().cell(column, row).attr & 0x80) != 0; }
  std::string Dump() const { return platform.Dump(); }
};

// Compares rows first..first+n-1 with the expected texts (trailing blanks ignored).
::testing::AssertionResult ScreenRowsAre(const HeadlessPlatform& platform, int firstRow,
                                         const std::vector<std::string>& expected);

}  // namespace qv::test

#define EXPECT_SCREEN(firstRow, ...) \
  EXPECT_TRUE(::qv::test::ScreenRowsAre(platform, firstRow, std::vector<std::string> __VA_ARGS__))
