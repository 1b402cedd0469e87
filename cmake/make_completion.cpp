// Writes the bash completion script, made from the program's table of commands and options,
// to the file named (the build runs it; see cmake/install.cmake).
#include <fstream>
#include <iostream>

#include "commands/bash_completion.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_completion FILE\n";
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << qv::BashCompletionScript();
  out.close();
  if (!out) {
    std::cerr << "make_completion: " << argv[1] << " could not be written\n";
    return 1;
  }
  return 0;
}
