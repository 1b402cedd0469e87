#pragma once
// Sessions of the analysis area on the headless platform, with tables filled by hand: drawings
// with plain dates, ratings, recorded hits and an analysis report.

#include <string>
#include <vector>

#include "support/session.h"

namespace qv::test {

class AnalysisSession : public Session {
 protected:
  AnalysisSession() { prog.ui.mainMenuSelection = 2; }

  // A selected results file of n drawings dated "d/1/93", the default target after them.
  void Drawings(int n) {
    prog.store.resultsFileName = "LOTTO.TXT";
    prog.store.drawingCount = static_cast<int16_t>(n);
    prog.store.picksPerDrawing = 6;
    for (int d = 1; d <= n; ++d) prog.store.dates[static_cast<size_t>(d)] = std::to_string(d) + "/1/93";
    prog.options.predictTarget = static_cast<int16_t>(n + 1);
  }
  // Records a hit under a drawing in its first free slot.
  void Hit(int drawing, char family, int depth, int hits) {
    DrawingHits& slots = (*prog.tables.hitsByDrawing)[drawing];
    for (HitRecord& slot : slots) {
      if (slot.family != 0) continue;
      slot = {family, static_cast<uint8_t>(depth), static_cast<uint8_t>(hits)};
      return;
    }
    FAIL() << "drawing " << drawing << " has no free slot";
  }
  void AddRating(char family, int depth, int score) {
    prog.tables.ratingTable[++prog.tables.ratingCount] = {family, static_cast<uint8_t>(depth),
                                                          static_cast<int16_t>(score)};
  }
  // Writes the analysis report as a run leaves it and makes the analysis current.
  void Report(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    dir.WriteFile("analysis.lot", text);
    prog.analysis.analysisValid = true;
    prog.analysis.analysisLineCount = 1 + static_cast<int>(lines.size());
    prog.analysis.firstShownResultLine = 1;
    prog.ui.report(ReportId::Analysis).MarkForReload();
  }
  // The rows of a window (screen coordinates), trailing blanks removed.
  std::vector<std::string> WindowRows(const Rect& r) const {
    std::vector<std::string> rows;
    for (int row = r.top; row <= r.bottom; ++row) {
      std::string text = Text(row, r.left, r.right);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      rows.push_back(text);
    }
    return rows;
  }
};

}  // namespace qv::test
