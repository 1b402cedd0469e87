#pragma once
// The back test as pictures: one self-contained HTML page (inline SVG and CSS, no script, no
// network, light and dark as the browser prefers, a print style sheet) with the verdict at the
// top and five charts, each with a title, a one-line caption and its numbers in a table:
//  1. the best of 841 under chance: the fair histories' best scores, the file's best marked;
//  2. the top methods: the best-rated methods' scores, each with its own 95th percentile under
//     chance, the quick picks' average and best across, coloured by family;
//  3. the advice followed: the combined pick's hits added up beside their chance and its band;
//  4. the numbers: how often each was drawn beside chance, and how long ago;
//  5. hit dates: a strip per drawing, by the methods that hit it and their most hits.
//
// Every figure is the back test's result as it stands; the page computes no statistic, it only
// turns numbers into SVG with the chart kit.

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>

#include "analysis/backtest.h"

namespace qv {

// What the page says of itself: when it was made and by which version of the program.
struct ReportStamp {
  std::string made;  // e.g. "2026-12-24 12:49 UTC"
  std::string version;
};

inline constexpr int kTopMethodsShown = 30;

std::string HtmlReport(const BacktestResult& result, const ReportStamp& stamp);

// The mark every report carries in its head, by which an earlier report is known.
inline constexpr std::string_view kReportMark =
    "<meta name=\"generator\" content=\"Quorvantixel back test report\">";

// True when the report may be written to `path`: nothing has the name, or an earlier report
// (it carries kReportMark near its start). Nothing else is replaced: not a page of the player's,
// and never a results file or a file a running copy holds.
bool MayWriteHtmlReport(const std::filesystem::path& path);

// The file the report of that name takes: the entry of its folder with that name in any case,
// or else the name in lower case; the folder as given.
std::filesystem::path HtmlReportPath(const std::filesystem::path& path);

enum class ReportWrite { Written, Exists, Failed, Stopped };
// Writes the page to `path` as the program writes its reports (Files: a new file whole or not
// at all, an earlier one replaced by a synced new file in one step), where MayWriteHtmlReport
// allows it. A name without a folder is a name of the current directory, found in any case; a
// new file's name is written in lower case, as all the program's files are.
// `stop`, when given and set by the time the page is written out, leaves everything as it was
// (Stopped).
ReportWrite WriteHtmlReport(const std::filesystem::path& path, std::string_view page,
                            const std::atomic<bool>* stop = nullptr);

}  // namespace qv
