#pragma once
// The machine under the program: text display, keyboard, speaker, printer, files and the
// break key. Two backends implement it: the terminal (termios and ANSI sequences) and the
// headless one the tests drive.

#include <cstdint>
#include <string_view>

#include "core/program_files.h"
#include "platform/files.h"
#include "platform/text_screen.h"

namespace qv {

class Platform {
 public:
  virtual ~Platform() = default;

  TextScreen& screen() { return screen_; }
  const TextScreen& screen() const { return screen_; }
  Files& files() { return files_; }

  // Keyboard: one byte per call, blocking; an extended key arrives as 0 and then its scan code.
  virtual uint8_t ReadKey() = 0;
  // True when a key is waiting; does not read it.
  virtual bool KeyPressed() = 0;

  // Speaker. A frequency of 18 Hz or less sounds nothing.
  virtual void Sound(uint16_t hz) = 0;
  virtual void NoSound() = 0;
  virtual void Delay(int ms) = 0;
  // True when a tone is heard as it is given (a speaker); false where only the bell can stand in
  // for the long beeps, so a short tone would only cost its time.
  virtual bool SoundsTones() const { return true; }

  // The first parallel port: every print reaches it before the call returns; a failure is an
  // I/O error.
  virtual void Print(std::string_view text) = 0;

  // The text mode is monochrome or black-and-white.
  virtual bool MonochromeDisplay() const = 0;

  // Gives the presenter a chance to show the screen during long runs without waiting;
  // the terminal backend limits itself to about 60 frames a second.
  virtual void Present() {}

 protected:
  explicit Platform(Files files) : files_(std::move(files)) {}

 private:
  TextScreen screen_;
  Files files_;
};

// Sounds a tone for a number of milliseconds.
inline void Tone(Platform& p, uint16_t hz, int ms) {
  p.Sound(hz);
  p.Delay(ms);
  p.NoSound();
}

}  // namespace qv
