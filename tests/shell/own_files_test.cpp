// The program's own files (the reports, the configuration and the printer file) never write into
// the selected results file, whatever link of their name leads there.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <functional>

#include "analysis/analysis_window.h"
#include "analysis/prediction.h"
#include "analysis/prediction_window.h"
#include "platform/io_error.h"
#include "results/file_session.h"
#include "results/program_results_file.h"
#include "shell/config_file.h"
#include "support/session.h"
#include "wheel/wheel_window.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class OwnFilesTest : public test::Session {
 protected:
  OwnFilesTest() {
    dir.WriteFile("lotto.txt", test::NumberedDrawings(30, 6));
    prog.store.resultsFileName = "LOTTO.TXT";
    LoadResultsFile(prog);
    for (int j = 1; j <= 8; ++j)
      prog.wheel.wheelNumbers[static_cast<size_t>(j)] = static_cast<uint8_t>(j * 3);
    prog.wheel.picksPerTicket = 6;
    prog.wheel.guarantee = 4;
  }
  fs::path Path(std::string_view name) const { return dir.path() / std::string(name); }
};

TEST_F(OwnFilesTest, NoLinkOfAnOwnFilesNameLeadsItIntoTheResultsFile) {
  ASSERT_TRUE(prog.store.FileSelected());
  const std::string drawings = dir.ReadFile("lotto.txt");
  struct Case {
    std::string_view name;
    std::function<void()> write;
  };
  const Case cases[] = {
      {"analysis.lot", [this] { RunAnalysis(prog); }},
      {"predict.lot", [this] { RunPrediction(prog); }},
      {"wheel.lot", [this] { RunWheel(prog); }},
      {"quorvant.cfg", [this] { WriteConfigFile(prog); }},
      {"lpt1.prn", [this] { prog.files().Append(kPrinterFileName, "printed\r\n"); }},
  };
  for (const Case& c : cases) {
    for (const bool symbolic : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (symbolic ? " as a symbolic link" : " as a hard link"));
      fs::remove(Path(c.name));
      if (symbolic)
        fs::create_symlink("lotto.txt", Path(c.name));
      else
        fs::create_hard_link(Path("lotto.txt"), Path(c.name));
      if (c.name == kPrinterFileName) {
        // The print is refused as a printer that is not ready.
        try {
          c.write();
          ADD_FAILURE() << "the print went through";
        } catch (const IoError& e) {
          EXPECT_EQ(e.file(), kPrinterFileName);
        }
      } else {
        c.write();
        // The report stands under its name as a file of its own.
        EXPECT_FALSE(fs::is_symlink(Path(c.name)));
        EXPECT_EQ(fs::hard_link_count(Path(c.name)), 1u);
        EXPECT_NE(dir.ReadFile(c.name), drawings);
        EXPECT_FALSE(dir.ReadFile(c.name).empty());
      }
      EXPECT_EQ(dir.ReadFile("lotto.txt"), drawings);
      EXPECT_TRUE(prog.files().HoldsClaim("lotto.txt"));
    }
  }
}

TEST_F(OwnFilesTest, PrinterFileLinkedToADeviceStillPrints) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  // The slave side stays open, so what is written waits there until it is read.
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  fs::create_symlink(::ptsname(master), Path(kPrinterFileName));
  prog.files().Append(kPrinterFileName, "QUORVANTIXEL PRINT");
  std::string received;
  pollfd p{master, POLLIN, 0};
  while (received.find("PRINT") == std::string::npos && ::poll(&p, 1, 5000) > 0) {
    char buf[256];
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) break;
    received.append(buf, static_cast<size_t>(n));
  }
  EXPECT_NE(received.find("QUORVANTIXEL PRINT"), std::string::npos) << received;
  ::close(slave);
  ::close(master);
}

}  // namespace
}  // namespace qv
