/*
 * Writes a report through a sink that keeps a text copy for the file and shows another in the work
 * window, then compares the two. Ink applies to what is written after it, and a write goes to both
 * copies unless it names one. The fixtures set up the window first, in colour or in monochrome.
 */
#include "screen/echoed_report.h"

#include <gtest/gtest.h>

#include "support/session.h"

namespace qv {
namespace {

class EchoedReportTest : public test::Session {
 protected:
  explicit EchoedReportTest(bool monochrome = false) : test::Session(monochrome) {
    prog.ui.SetWorkWindow({22, 6, 76, 22});
    // A text-mode attribute has three bits for the background, so DarkGray, 8, leaves 0: the tests
    // expect Black.
    prog.ui.Bg(Colour::DarkGray);
  }
};

TEST_F(EchoedReportTest, EachCopyGetsItsTextAndTheWindowItsInks) {
  EchoedReport sink(prog.ui);
  sink.SetInk(ReportInk::Plain);
  sink.Line(" Method #A2");
  sink.SetInk(ReportInk::Hit, 3);
  sink.Line("   Hit 3 on 1/2/93");
  sink.SetInk(ReportInk::Hit, 6);
  sink.Write("   Hit 6");
  sink.Write(" (file)", ReportCopy::FileOnly);
  sink.Write(" (window)", ReportCopy::WindowOnly);
  // This ends the line in both copies, though their last pieces differ.
  sink.EndLine();
  sink.SetInk(ReportInk::Numbers);
  sink.Line("    1, 2");
  sink.Line("Total", ReportCopy::FileOnly);
  EXPECT_EQ(sink.text(), " Method #A2\r\n   Hit 3 on 1/2/93\r\n   Hit 6 (file)\r\n    1, 2\r\nTotal\r\n");
  EXPECT_EQ(Text(8, 22, 38), "   Hit 6 (window)");
  // Total is the fifth line of the file, but row 10, the window's fifth, stays blank.
  EXPECT_EQ(Text(10, 22, 30), "         ");
  EXPECT_INK(6, 22, 32, Colour::White, Colour::Black);
  EXPECT_INK(7, 22, 39, Colour::Yellow, Colour::Black);
  EXPECT_INK(8, 22, 29, Colour::Red, Colour::Black, true);  // six hits blink
  EXPECT_INK(9, 22, 29, Colour::Red, Colour::Black);
}

class MonochromeEchoedReport : public EchoedReportTest {
 protected:
  MonochromeEchoedReport() : EchoedReportTest(true) {
    // The base constructor has already set the window and background when these monochrome
    // settings are made.
    prog.ui.monochromeMode = true;
    prog.ui.hitColours = kMonochromeHitColours;
    prog.ui.palette.ApplyMonochromeRemap();
  }
};

TEST_F(MonochromeEchoedReport, NumbersInLightGreen) {
  EchoedReport sink(prog.ui);
  sink.SetInk(ReportInk::Numbers);
  sink.Line("    1, 2");
  sink.SetInk(ReportInk::Hit, 3);
  sink.Line("   Hit 3");
  EXPECT_INK(6, 22, 29, Colour::LightGreen, Colour::Black);
  // The hit colours come from the monochrome set: three hits are Brown here and Yellow on a colour
  // screen.
  EXPECT_INK(7, 22, 29, Colour::Brown, Colour::Black);
}

}  // namespace
}  // namespace qv
