#pragma once
// Key reading, the message and prompt lines (row 25) and the key-hint line (row 24).

#include <cstdint>
#include <string_view>

#include "core/scan_codes.h"
#include "screen/ui.h"

namespace qv {

// Key codes as ReadKeyCode folds them.
namespace key {
inline constexpr uint8_t Enter = 32;  // Enter and Space
inline constexpr uint8_t Esc = 27;
inline constexpr uint8_t Tab = 9;
inline constexpr uint8_t Backspace = 8;
inline constexpr uint8_t CtrlP = 16;
inline constexpr uint8_t Home = 38;
inline constexpr uint8_t Up = 37;
inline constexpr uint8_t PgUp = 64;
inline constexpr uint8_t Left = 126;
inline constexpr uint8_t Right = 124;
inline constexpr uint8_t End = 95;
inline constexpr uint8_t Down = 35;
inline constexpr uint8_t PgDn = 33;
inline constexpr uint8_t F1 = scan::F1;  // extended keys without a code of their own keep their scan code
inline constexpr uint8_t F2 = scan::F2;
}  // namespace key

// The numbers of the prompts, messages and key-hint lines, as the screens name them.
namespace prompt {
inline constexpr int Blank = 0;
inline constexpr int LoadOrAddDrawings = 1;
inline constexpr int EnterFileName = 2;
inline constexpr int EnterLargestNumber = 3;
inline constexpr int EnterDrawingDate = 4;
inline constexpr int EnterPicksPerDrawing = 5;
inline constexpr int PressEnterForFileName = 6;
inline constexpr int PressEnterForLargestNumber = 7;
inline constexpr int PressEnterForDrawingDate = 8;
inline constexpr int EnterFirstDrawingDate = 9;
inline constexpr int EnterWinningNumber = 10;
inline constexpr int ViewResults = 11;
inline constexpr int ReturnToMainMenu = 12;
inline constexpr int EscToFileMenu = 13;
inline constexpr int AnalyzeMethods = 14;
inline constexpr int EscToAnalysisMenu = 15;
inline constexpr int ReviewAnalysis = 16;
inline constexpr int AnalysisInProgress = 17;
inline constexpr int ReviewRatings = 18;
inline constexpr int ReviewHitDates = 19;
inline constexpr int EnterMethod = 20;
inline constexpr int ChooseMethods = 21;
inline constexpr int EnterBestMethodCount = 22;
inline constexpr int ReviewPrediction = 23;
inline constexpr int ChangeOptions = 24;
inline constexpr int AskShowNumbers = 25;
inline constexpr int EnterAmountOfNumbers = 26;
inline constexpr int EnterMinimumHits = 27;
inline constexpr int EnterPredictTarget = 28;
inline constexpr int ConfirmExit = 29;
inline constexpr int EnterPicksPerTicket = 30;
inline constexpr int ChooseWheelParameters = 31;
inline constexpr int EnterWheelNumber = 32;
inline constexpr int ReviewWheel = 33;
inline constexpr int EscToWheelingMenu = 34;
inline constexpr int WheelNumbers = 35;
inline constexpr int WheelingInProgress = 36;
inline constexpr int EnterGuarantee = 37;
inline constexpr int AskSoundOnHit = 39;
inline constexpr int EnterStartingMethod = 40;
}  // namespace prompt

namespace message {
inline constexpr int Clear = 0;
inline constexpr int ReadError = 1;
inline constexpr int CreateFileQuestion = 2;
inline constexpr int FileNotSelected = 3;
inline constexpr int NotEnoughData = 4;
inline constexpr int TooFewWheelNumbers = 5;
inline constexpr int GuaranteeTooHigh = 6;
inline constexpr int FileTooLarge = 7;
inline constexpr int TooManyDrawings = 9;
inline constexpr int DrawingExists = 10;
}  // namespace message

namespace keyhints {
inline constexpr int Blank = 0;
inline constexpr int Menu = 1;
inline constexpr int Paging = 2;
inline constexpr int Help = 3;
inline constexpr int WheelParameters = 5;
}  // namespace keyhints

// Folds a key (its first byte, and the scan code when the first byte is 0) to its code.
uint8_t FoldKey(uint8_t first, uint8_t scanCode);

// Waits for a key, clicks (1000 Hz, 1 ms), stores the folded code in ui.keyCode and returns it.
uint8_t ReadKeyCode(Ui& ui);

// Message n (0..10) on row 25; beeps and pauses for pauseTenths tenths of a second unless n is 0;
// messages 2 and 10 then wait for a key (read into ui.keyCode).
void ShowMessage(Ui& ui, int number, int pauseTenths);
// Prompt n (0..40) centred on row 25.
void ShowPrompt(Ui& ui, int number);
// Key-hint line n (0..5) on row 24.
void ShowKeyHints(Ui& ui, int number);

std::string_view MessageText(int number);  // with its leading blanks
std::string_view PromptText(int number);
// The column a prompt text starts in: (80 - length) / 2, halves to even.
int PromptColumn(std::string_view text);

}  // namespace qv
