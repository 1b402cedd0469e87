// The man page against the program's table of options: every command has its synopsis, its
// subsection of COMMANDS and its exit status, and every option the commands read is named in
// its command's subsection, so that an option added to the table without its documentation
// fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "commands/command_options.h"
#include "core/program_name.h"

namespace qv {
namespace {

std::string ReadManPage() {
  std::ifstream in(QV_DOC_DIR "/quorvantixel.6");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text from the line ".SH NAME" (or ".SS NAME") up to the next heading of that level or
// above; empty when there is none.
std::string Section(const std::string& page, const std::string& macro, std::string_view name) {
  std::string heading = macro + " " + std::string(name) + "\n";
  size_t start = page.find("\n" + heading);
  if (start == std::string::npos) {
    heading = macro + " \"" + std::string(name) + "\"\n";
    start = page.find("\n" + heading);
  }
  if (start == std::string::npos) return "";
  start += heading.size() + 1;
  size_t end = page.find("\n.SH ", start);
  if (macro == ".SS") end = std::min(end, page.find("\n.SS ", start));
  return page.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
}

// How roff source writes a text: a hyphen as "\-".
std::string Roff(std::string_view text) {
  std::string roff;
  for (const char c : text) roff += c == '-' ? std::string("\\-") : std::string(1, c);
  return roff;
}

// The whole word is in the text, not only a longer option that begins with it.
bool HasOption(const std::string& text, std::string_view option) {
  const std::regex word(std::regex_replace(Roff(option), std::regex(R"([\\\-])"), R"(\$&)") +
                        R"((?![a-z]|\\-[a-z]))");
  return std::regex_search(text, word);
}

TEST(ManPage, NamesEveryCommandAndOptionOfTheTable) {
  const std::string page = ReadManPage();
  ASSERT_FALSE(page.empty()) << "no man page at " QV_DOC_DIR;
  for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "KEYS", "COMMANDS", "FILES", "ENVIRONMENT",
                              "EXIT STATUS", "EXAMPLES"})
    EXPECT_FALSE(Section(page, ".SH", section).empty()) << "no section " << section;

  EXPECT_NE(page.find("\n.TH QUORVANTIXEL 6 "), std::string::npos);
  EXPECT_NE(page.find(" \"Quorvantixel " + std::string(kVersion) + "\" "), std::string::npos)
      << "the page's heading does not name version " << kVersion;
  const std::string synopsis = Section(page, ".SH", "SYNOPSIS");
  const std::string commands = Section(page, ".SH", "COMMANDS");
  const std::string exitStatus = Section(page, ".SH", "EXIT STATUS");
  for (const OptionSpec& option : ProgramOptions())
    EXPECT_TRUE(HasOption(synopsis, option.name)) << option.name << " is not in the SYNOPSIS";
  for (const CommandSpec& command : Commands()) {
    SCOPED_TRACE(command.name);
    const std::string name = Roff(command.name);
    // A synopsis of its own, ended before the next begins.
    const size_t form = synopsis.find(".SY \"quorvantixel " + name + "\"\n");
    EXPECT_NE(form, std::string::npos) << "no synopsis";
    if (form != std::string::npos) {
      EXPECT_LT(synopsis.find("\n.YS\n", form), synopsis.find("\n.SY", form + 1))
          << "the synopsis has no .YS";
    }
    // An entry of its own: a tagged paragraph (.TP, or .TQ under another command's tag).
    EXPECT_TRUE(exitStatus.find(".TP\n.B quorvantixel " + name + "\n") != std::string::npos ||
                exitStatus.find(".TQ\n.B quorvantixel " + name + "\n") != std::string::npos)
        << "no entry in EXIT STATUS";
    const std::string subsection = Section(commands, ".SS", name);
    ASSERT_FALSE(subsection.empty()) << "no subsection .SS " << name << " under COMMANDS";
    EXPECT_TRUE(HasOption(subsection, CommandHelpOption().name));
    for (const OptionSpec& option : command.options)
      EXPECT_TRUE(HasOption(subsection, option.name)) << option.name << " is not in its subsection";
  }
}

// An option the page shows under COMMANDS is one the program knows, so the page cannot
// keep an option that was renamed or dropped.
TEST(ManPage, ShowsNoOptionTheProgramDoesNotKnow) {
  std::set<std::string> known;
  for (const OptionSpec& option : ProgramOptions()) known.insert(Roff(option.name));
  for (const CommandSpec& command : Commands()) {
    known.insert(Roff(CommandHelpOption().name));
    for (const OptionSpec& option : command.options) known.insert(Roff(option.name));
  }
  const std::string page = ReadManPage();
  const std::regex option(R"(\\-\\-[a-z]+(\\-[a-z]+)*)");
  for (const std::string& section : {Section(page, ".SH", "SYNOPSIS"), Section(page, ".SH", "COMMANDS")})
    for (auto it = std::sregex_iterator(section.begin(), section.end(), option); it != std::sregex_iterator();
         ++it)
      EXPECT_TRUE(known.contains(it->str())) << it->str() << " is no option of the program";
}

}  // namespace
}  // namespace qv
