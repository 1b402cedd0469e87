// The terminal platform on a pseudo-terminal: the test plays the terminal on the master side.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/io_error.h"
#include "platform/terminal.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Drives the terminal platform end to end over a pseudo-terminal: the platform gets the slave
// side, while the test types keys, sets the size and reads the output on the master side. Output
// gathers in received_ until ReadUntil or Take hands it over and empties it, so a look covers what
// came since the last one. The fixture owns the terminal and a scratch directory, and both outlive
// the platform built inside a test body. Signals are raised in the test process itself, and the
// next platform call is expected to show their effect.
class PseudoTerminal {
 public:
  PseudoTerminal(int columns, int rows) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    // A failure here leaves slave_ at -1; ok() then reports false and SetUp stops the test before
    // its body runs.
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    Resize(columns, rows);
  }
  ~PseudoTerminal() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  bool ok() const { return slave_ >= 0; }
  int slave() const { return slave_; }

  // The new size alone sends this process no SIGWINCH, as the pseudo-terminal is opened with
  // O_NOCTTY and is not its controlling terminal. Tests that resize under a running platform raise
  // the signal themselves.
  void Resize(int columns, int rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(master_, TIOCSWINSZ, &ws);
  }
  // A failed assertion leaves this helper but not the test that called it.
  void Type(const std::string& bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }

  // What the program has sent since the last look, read until the text appears or ten seconds
  // have passed.
  std::string ReadUntil(const std::string& text) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Running out of time is no failure here: whatever came is returned, so callers must look for
    // the text themselves. Output that arrived along with the text is returned and forgotten too.
    while (received_.find(text) == std::string::npos && std::chrono::steady_clock::now() < limit)
      ReadSome(50);
    return std::exchange(received_, {});
  }
  // Everything sent until now, and forgets it.
  std::string Take() {
    // A timeout of zero takes what is already waiting and never blocks, so an empty result means
    // nothing had been sent yet.
    while (ReadSome(0)) {
    }
    return std::exchange(received_, {});
  }

 private:
  // False means that nothing came in time, or an error or the end of the stream; Take relies on
  // this to end its loop.
  bool ReadSome(int timeoutMs) {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    received_.append(buffer, static_cast<size_t>(n));
    return true;
  }

  int master_ = -1;
  int slave_ = -1;
  std::string received_;
};

class TerminalPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty_.ok());
    // The process id keeps test processes that run side by side out of each other's files.
    dir_ = fs::temp_directory_path() / ("quorv_terminal_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  TerminalSetup PtySetup(bool monochrome = false) const {
    TerminalSetup s;
    s.inputFd = s.outputFd = pty_.slave();
    s.holdStandardError = false;
    s.directory = dir_;
    s.monochrome = monochrome;
    return s;
  }

  PseudoTerminal pty_{100, 30};
  fs::path dir_;
};

TEST_F(TerminalPlatformTest, KeysArriveAsDosCodesAndTheBreakKeyOnlyRings) {
  TerminalPlatform p(PtySetup());
  // Up, Ctrl+C, q and Delete (0x7f) make four reads: Up arrives as the DOS pair 0 and 72, Ctrl+C
  // yields nothing, and 0x7f becomes Backspace, 8.
  pty_.Type("\x1b[A\x03q\x7f");
  EXPECT_EQ(p.ReadKey(), 0);
  EXPECT_EQ(p.ReadKey(), 72);
  EXPECT_EQ(p.ReadKey(), 'q');  // Ctrl+C is not delivered as a key
  EXPECT_EQ(p.ReadKey(), 8);
  EXPECT_NE(pty_.ReadUntil("\a").find('\a'), std::string::npos);  // it rang instead
  EXPECT_FALSE(p.KeyPressed());

  pty_.Type("\x1b");  // a lone Esc comes through after its short wait
  EXPECT_EQ(p.ReadKey(), 27);
}

TEST_F(TerminalPlatformTest, KeyTypedDuringADelayIsKept) {
  TerminalPlatform p(PtySetup());
  pty_.Type("x");
  // The key is waiting before the first delay, so it must outlast two delays and a tone and still
  // be reported by both KeyPressed and ReadKey.
  p.Delay(20);
  p.Sound(1000);
  p.Delay(1);
  p.NoSound();
  EXPECT_TRUE(p.KeyPressed());
  EXPECT_EQ(p.ReadKey(), 'x');
}

TEST_F(TerminalPlatformTest, KeysTypedAheadBeyondFifteenAreDroppedWithTheBell) {
  TerminalPlatform p(PtySetup());
  pty_.Take();
  // Ten thousand keys arrive while the program is busy with a tone; it keeps reading them.
  for (int chunk = 0; chunk < 10; ++chunk) {
    // Typed in portions with a delay after each, because the terminal's input queue is limited and
    // the platform reads it on this same thread: one huge write could find the queue full with
    // nobody to empty it.
    pty_.Type(std::string(1000, 'x'));
    p.Delay(5);
  }
  // Being the last key typed, y shows which end is dropped: the loop below must see nothing but x,
  // so the oldest keys are kept and the newest lost.
  pty_.Type("y");
  p.Delay(5);
  int keys = 0;
  while (p.KeyPressed()) {
    EXPECT_EQ(p.ReadKey(), 'x');
    ++keys;
  }
  EXPECT_EQ(keys, KeyDecoder::kBufferedKeys);
  EXPECT_NE(pty_.ReadUntil("\a").find('\a'), std::string::npos);
  // Once there is room again, keys are taken as they come.
  pty_.Type("z");
  EXPECT_EQ(p.ReadKey(), 'z');
}

TEST_F(TerminalPlatformTest, SigintBeepsAndIsNoKey) {
  TerminalPlatform p(PtySetup());
  pty_.Take();
  // The handler has run by the time raise returns, so the KeyPressed below already finds the
  // signal noted.
  std::raise(SIGINT);
  EXPECT_FALSE(p.KeyPressed());
  EXPECT_NE(pty_.ReadUntil("\a").find('\a'), std::string::npos);
}

TEST_F(TerminalPlatformTest, OnlyTheLongBeepsRingTheBell) {
  TerminalPlatform p(PtySetup());
  pty_.Take();
  Tone(p, 1000, 1);  // key click
  Tone(p, 310, 10);  // menu tone
  Tone(p, 800, 10);  // a two-hit tone has the message beep's pitch but is short
  // Emptied before the long beep, so a bell found afterwards can only be that beep's.
  EXPECT_EQ(pty_.Take().find('\a'), std::string::npos);
  Tone(p, 800, 250);  // the message beep
  EXPECT_NE(pty_.ReadUntil("\a").find('\a'), std::string::npos);
}

TEST_F(TerminalPlatformTest, ScreenIsShownWithTheCursorWhileWaitingForAKey) {
  TerminalPlatform p(PtySetup());
  std::string out = pty_.ReadUntil("\x1b[?1049h");
  // The alternate screen is entered first, then automatic wrap is turned off and the cursor
  // hidden.
  EXPECT_NE(out.find("\x1b[?1049h\x1b[?7l\x1b[?25l"), std::string::npos);
  pty_.Take();
  p.screen().GotoXY(5, 3);
  p.screen().TextColor(14);
  // Three code page 437 bytes from column 5 fill columns 5 to 7, which puts the text cursor at
  // column 8 of row 3, as checked below.
  p.screen().Write("\xc9\xcd\xbb");
  // Typed before ReadKey is called, since the same thread would otherwise wait for a key forever.
  pty_.Type("k");
  EXPECT_EQ(p.ReadKey(), 'k');
  out = pty_.ReadUntil("\x1b[?25h");
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos);  // the first frame paints everything
  EXPECT_NE(out.find("\x1b[93m╔═╗"), std::string::npos);
  EXPECT_NE(out.find("\x1b[3;8H\x1b[?25h"), std::string::npos);  // the cursor after the text

  // The terminal's cursor already stands at column 8, so the expected output has a colour change
  // but no cursor movement.
  p.screen().Write("!");
  pty_.Type("j");
  EXPECT_EQ(p.ReadKey(), 'j');
  out = pty_.ReadUntil("\x1b[?25h");
  // Only the change, with the cursor hidden meanwhile and shown again right after the new text.
  EXPECT_EQ(out, "\x1b[?25l\x1b[93m!\x1b[?25h");
}

TEST_F(TerminalPlatformTest, SmallTerminalShowsANoticeUntilEnlarged) {
  TerminalPlatform p(PtySetup());
  p.screen().Write("MAIN MENU");
  pty_.Resize(60, 20);
  std::raise(SIGWINCH);
  // A delay of no length still gives the platform the chance to act on the resize.
  p.Delay(0);
  std::string out = pty_.ReadUntil("enlarge");
  EXPECT_NE(out.find("Please enlarge the terminal to 80 x 25 characters."), std::string::npos);
  // The text was written but not yet shown when the terminal shrank, so it must be missing from
  // all output so far.
  EXPECT_EQ(out.find("MAIN MENU"), std::string::npos);
  pty_.Take();
  // Exactly the smallest size the notice asks for, which must be enough; the screen then has to be
  // cleared and painted anew, not just patched.
  pty_.Resize(80, 25);
  std::raise(SIGWINCH);
  p.Delay(0);
  out = pty_.ReadUntil("MAIN MENU");
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(out.find("MAIN MENU"), std::string::npos);
}

TEST_F(TerminalPlatformTest, KeysTypedWhileTheNoticeIsShownAreDiscarded) {
  TerminalPlatform p(PtySetup());
  pty_.Resize(60, 20);
  std::raise(SIGWINCH);
  p.Delay(0);
  pty_.ReadUntil("enlarge");
  pty_.Type("\x1b[B");  // Down, taken in during a delay
  p.Delay(100);
  EXPECT_FALSE(p.KeyPressed());
  pty_.Type("x");  // taken in by the test for a waiting key
  // Asked repeatedly for about a tenth of a second, so that a key taken in late would be noticed
  // too.
  for (int i = 0; i < 20; ++i) {
    EXPECT_FALSE(p.KeyPressed());
    ::usleep(5000);
  }
  pty_.Resize(80, 25);
  std::raise(SIGWINCH);
  // Typed after the resize but before the platform has run again: the resize must be dealt with
  // before the key is read, or k would be discarded like the keys before it.
  pty_.Type("k");
  EXPECT_EQ(p.ReadKey(), 'k') << "the first key after the screen came back";
}

TEST_F(TerminalPlatformTest, SigtermUnwindsAndTheModesAreRestored) {
  termios before{};
  ASSERT_EQ(::tcgetattr(pty_.slave(), &before), 0);
  {
    TerminalPlatform p(PtySetup());
    termios raw{};
    ::tcgetattr(pty_.slave(), &raw);
    // Shows that the platform did change the modes; without this the comparison at the end would
    // prove nothing.
    EXPECT_EQ(raw.c_lflag & ICANON, 0u);
    std::raise(SIGTERM);
    try {
      p.KeyPressed();
      ADD_FAILURE() << "SIGTERM did not end the wait";
    } catch (const TerminationRequest& t) {
      EXPECT_EQ(t.signal, SIGTERM);
    }
  }
  // Read after the block has ended, when the platform's destructor has run.
  termios after{};
  ASSERT_EQ(::tcgetattr(pty_.slave(), &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_cc[VINTR], before.c_cc[VINTR]);
  const std::string out = pty_.ReadUntil("\x1b[?1049l");
  EXPECT_NE(out.find("\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l"), std::string::npos);
  // The second search starts one past the first match, so it finds only a repeated return to the
  // normal screen.
  EXPECT_EQ(out.find("\x1b[?1049l", out.find("\x1b[?1049l") + 1), std::string::npos);  // once
}

TEST_F(TerminalPlatformTest, LastFrameStaysOnTheNormalScreen) {
  TerminalPlatform p(PtySetup());
  p.screen().GotoXY(10, 5);
  // From row 5 the two line ends take the text cursor to column 1 of row 7, hence the closing
  // 7;1H.
  p.screen().WriteLn("HAVE A NICE");
  p.screen().WriteLn();
  p.Restore(true);
  const std::string out = pty_.ReadUntil("\x1b[0m\x1b[7;1H");
  const size_t left = out.find("\x1b[?1049l");
  ASSERT_NE(left, std::string::npos);
  EXPECT_TRUE(out.substr(left).starts_with("\x1b[?1049l\x1b[0m\x1b[H\x1b[2J\x1b[1;1H"))
      << "the frame follows the return to the normal screen, which is cleared first";
  EXPECT_NE(out.find("HAVE A NICE", left), std::string::npos);
  EXPECT_TRUE(out.ends_with("\x1b[0m\x1b[7;1H")) << "the cursor where the text cursor was";
}

TEST_F(TerminalPlatformTest, PrinterIsAFileAppendedAtOnce) {
  {
    TerminalPlatform p(PtySetup());
    p.Print("Quorvantixel version 2.5s\r\n");
    p.Print("\r\n");
    // Read while the platform still exists, so the text cannot have waited for its destructor.
    std::ifstream in(dir_ / "lpt1.prn", std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), "Quorvantixel version 2.5s\r\n\r\n");
  }
  // Only printouts are added to: a link in the printer's place to a results file (not the
  // selected one), or to any other file, leads nothing into it; nor can a directory be written.
  const std::string results = "3/24/93 3 10 7\r\n3/27/93 4 12 45\r\n";
  std::ofstream(dir_ / "lotto.txt", std::ios::binary) << results;
  std::ofstream(dir_ / "notes.txt", std::ios::binary) << "my notes\r\n";
  // The empty name stands for the directory case; the other two become links, resolved relative to
  // the scratch directory.
  for (const char* target : {"lotto.txt", "notes.txt", ""}) {
    SCOPED_TRACE(target);
    // Removes the link itself and not the file it leads to, so the targets stay for the checks.
    fs::remove(dir_ / "lpt1.prn");
    if (*target)
      fs::create_symlink(target, dir_ / "lpt1.prn");
    else
      fs::create_directory(dir_ / "lpt1.prn");
    TerminalPlatform p(PtySetup());
    try {
      p.Print("Quorvantixel version 2.5s\r\n");
      ADD_FAILURE() << "the print was written";
    } catch (const IoError& e) {
      EXPECT_EQ(e.code(), kErrPrinterNotReady);
      EXPECT_EQ(e.file(), "lpt1.prn");
    }
  }
  std::ifstream in(dir_ / "lotto.txt", std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), results);
}

TEST_F(TerminalPlatformTest, LongRunsSendAboutSixtyFramesASecondNotEveryChange) {
  TerminalPlatform p(PtySetup());
  constexpr int kRewrites = 20000;
  for (int i = 0; i < kRewrites; ++i) {
    p.screen().GotoXY(1, 10);
    p.screen().Write(std::to_string(i));
    p.Present();
  }
  // The last state differs from every earlier one in all its cells, so the frame that shows it
  // carries the whole text whichever frame was sent before it.
  p.screen().GotoXY(1, 10);
  p.screen().Write("LAST!");
  p.Present();
  // The wait for a key must bring out the last state even if Present held it back as too soon
  // after the previous frame.
  pty_.Type("k");
  EXPECT_EQ(p.ReadKey(), 'k');
  const std::string out = pty_.ReadUntil("LAST!");
  EXPECT_NE(out.find("LAST!"), std::string::npos) << "the last state is shown";
  int frames = 0;
  // Counts cursor moves to row 10, where all the text is written, as frames; the limit is 2000 for
  // 20000 rewrites.
  for (size_t at = out.find("\x1b[10;"); at != std::string::npos; at = out.find("\x1b[10;", at + 1)) ++frames;
  EXPECT_LT(frames, kRewrites / 10);
}

TEST_F(TerminalPlatformTest, StandardErrorIsHeldBackUntilTheTerminalIsRestored) {
  std::FILE* capture = std::tmpfile();
  ASSERT_NE(capture, nullptr);
  std::fflush(stderr);
  // Standard error is swapped for the temporary file before the platform is built, so the file is
  // where the held text must be released.
  const int realStderr = ::dup(2);
  ::dup2(::fileno(capture), 2);
  auto captured = [&] {
    std::fflush(stderr);
    // Seeking to the end gives the size and leaves the offset shared with descriptor 2 where the
    // next write belongs; pread then reads without moving it.
    std::string text(static_cast<size_t>(::lseek(::fileno(capture), 0, SEEK_END)), '\0');
    const ssize_t got = ::pread(::fileno(capture), text.data(), text.size(), 0);
    text.resize(got < 0 ? 0 : static_cast<size_t>(got));
    return text;
  };
  // Kept outside the block so that the checks run once the real standard error is back.
  std::string during, after;
  {
    TerminalSetup setup = PtySetup();
    setup.holdStandardError = true;
    TerminalPlatform p(setup);
    std::fputs("a warning while the screen is up\n", stderr);
    during = captured();
    p.Restore(false);
    after = captured();
  }
  ::dup2(realStderr, 2);
  ::close(realStderr);
  std::fclose(capture);
  EXPECT_EQ(during, "");
  EXPECT_EQ(after, "a warning while the screen is up\n");
}

TEST_F(TerminalPlatformTest, RefusesATerminalThatCannotMoveItsCursorBeforeSendingAnything) {
  termios before{};
  ASSERT_EQ(::tcgetattr(pty_.slave(), &before), 0);
  TerminalSetup s = PtySetup();
  s.term = "dumb";
  s.cursorAddressing = false;
  try {
    TerminalPlatform p(s);
    ADD_FAILURE() << "the terminal was taken";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(
        e.what(),
        "this terminal cannot move its cursor (TERM=dumb); the program needs a full-screen terminal");
  }
  // The refusal must come before any escape sequence is sent and, as checked next, before the line
  // modes are touched.
  EXPECT_EQ(pty_.Take(), "");
  termios after{};
  ASSERT_EQ(::tcgetattr(pty_.slave(), &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
}

TEST(TerminalPlatformSetup, RefusesWhatIsNoTerminal) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  TerminalSetup s;
  // Both ends of a pipe are valid open descriptors, so the refusal is for not being a terminal and
  // not for a bad descriptor.
  s.inputFd = fds[0];
  s.outputFd = fds[1];
  s.holdStandardError = false;
  EXPECT_THROW(TerminalPlatform p(s), std::runtime_error);
  ::close(fds[0]);
  ::close(fds[1]);
}

}  // namespace
}  // namespace qv
