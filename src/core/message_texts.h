#pragma once
// The texts of the message line, the prompt line and the key-hint line, by the numbers the
// screens give them. The companion commands word their refusals with the same messages.

#include <string>
#include <string_view>

namespace qv {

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

std::string_view MessageText(int number);  // without the blanks the message line puts before it
std::string_view PromptText(int number);
// The column a prompt text starts in: (80 - length) / 2, halves to even.
int PromptColumn(std::string_view text);
// Key-hint line n (0..5): 79 characters (77 blanks for a line that is only cleared).
std::string KeyHintText(int number);

}  // namespace qv
