#include "commands/bash_completion.h"

#include "commands/command_options.h"

namespace qv {

namespace {

// The helpers: bash-completion's _init_completion and _filedir, and two of the program's own.
// A results file is a plain file whose first line is a drawing ("1/2/91 4 11 34 41 43 44");
// the program's own files are never one. A wheel report is a .lot file, or the printer's
// file (.prn) with printed wheels in it. Only the first 40 bytes of a file are read. Where
// the folder holds no results file, or the word names another folder, file names are offered.
constexpr std::string_view kHelpers =
    R"(# bash completion for quorvantixel, written by the build from the program's table of
# commands and options.

_quorvantixel_results_files()
{
    local cur=$1 f line
    local -a found=()
    if [[ $cur != */* ]]; then
        while IFS= read -r f; do
            [[ -f $f && -r $f ]] || continue
            case ${f,,} in
                quorvant.cfg | *.lot | lpt1.prn | .qvtmp* | .qvsafe-*) continue ;;
            esac
            line=
            IFS= read -r -n 40 line < "$f" 2> /dev/null
            [[ $line =~ ^[0-9]{1,2}/[0-9]{1,2}/[0-9]{2}[[:blank:]]+[0-9] ]] && found+=("$f")
        done < <(compgen -f -- "$cur")
    fi
    if ((${#found[@]})); then
        COMPREPLY=("${found[@]}")
    else
        _filedir
    fi
}

_quorvantixel_value()
{
    local kind=$1 cur=$2 choices=$3
    case $kind in
        choice) COMPREPLY=($(compgen -W "$choices" -- "$cur")) ;;
        file) _filedir ;;
        results) _quorvantixel_results_files "$cur" ;;
        wheel) _filedir '@(lot|prn)' ;;
        *) COMPREPLY=() ;;
    esac
}

)";

std::string_view KindWord(ValueKind kind) {
  switch (kind) {
    case ValueKind::Choice: return "choice";
    case ValueKind::File:
    case ValueKind::NewFile: return "file";
    case ValueKind::ResultsFile: return "results";
    case ValueKind::WheelReport: return "wheel";
    case ValueKind::None:
    case ValueKind::Number:
    case ValueKind::Text: return "none";
  }
  return "none";
}

// Adds a word to a list, after the separator when the list is not empty.
void AddWord(std::string& list, char separator, std::string_view word) {
  if (!list.empty()) list += separator;
  list += word;
}

std::string Words(std::span<const OptionSpec> options, bool withHelp) {
  std::string words;
  for (const OptionSpec& option : options) AddWord(words, ' ', option.name);
  if (withHelp) AddWord(words, ' ', CommandHelpOption().name);
  return words;
}

// One branch of the command's case: its options, the kinds of their values, and the kinds of
// its other arguments in order.
std::string CommandBranch(const CommandSpec& command) {
  std::string valued, cases, kinds;
  for (const OptionSpec& option : command.options) {
    if (option.kind == ValueKind::None) continue;
    AddWord(valued, '|', option.name);
    cases += "                ";
    cases += option.name;
    cases += ") _quorvantixel_value ";
    cases += KindWord(option.kind);
    cases += " \"$cur\" \"";
    cases += option.choices;
    cases += "\"; return ;;\n";
  }
  for (const ArgumentSpec& argument : command.arguments) AddWord(kinds, ' ', KindWord(argument.kind));
  std::string text = "        ";
  text += command.name;
  text += ")\n            options=\"";
  text += Words(command.options, true);
  text += "\"\n            valued=\"";
  text += valued;
  text += "\"\n            arguments=(";
  text += kinds;
  text += ")\n";
  if (!cases.empty()) {
    text += "            case $prev in\n";
    text += cases;
    text += "            esac\n";
  }
  text += "            ;;\n";
  return text;
}

}  // namespace

std::string BashCompletionScript() {
  std::string names;  // "help COMMAND" takes a command's name
  for (const CommandSpec& command : Commands()) AddWord(names, ' ', command.name);
  std::string commands = names;
  AddWord(commands, ' ', "help");
  AddWord(commands, ' ', Words(ProgramOptions(), false));
  std::string text(kHelpers);
  text += "_quorvantixel()\n{\n";
  text += "    local cur prev words cword split\n";
  text += "    _init_completion -s || return\n\n";
  text += "    if ((cword == 1)); then\n";
  text += "        COMPREPLY=($(compgen -W \"";
  text += commands;
  text += "\" -- \"$cur\"))\n";
  text += "        return\n";
  text += "    fi\n\n";
  text += "    local options valued\n";
  text += "    local -a arguments\n";
  text += "    case ${words[1]} in\n";
  text += "        help)\n            ((cword == 2)) && COMPREPLY=($(compgen -W \"" + names +
          "\" -- \"$cur\"))\n            return ;;\n";
  for (const CommandSpec& command : Commands()) text += CommandBranch(command);
  text += "        *) return ;;\n";
  text += "    esac\n\n";
  text += R"(    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi

    # Which of the command's other arguments this word is: the words before it that are
    # neither an option ("-" alone is one, standard input) nor an option's value.
    local i n=0
    for ((i = 2; i < cword; i++)); do
        if [[ ${words[i]} == -?* ]]; then
            [[ ${words[i]} != *=* && "|$valued|" == *"|${words[i]}|"* ]] && ((i++))
        else
            ((n++))
        fi
    done
    ((n < ${#arguments[@]})) && _quorvantixel_value "${arguments[n]}" "$cur" ""
}
complete -F _quorvantixel quorvantixel
)";
  return text;
}

}  // namespace qv
