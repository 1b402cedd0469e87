/*
 * Joins the heading as std::string copies, which + can concatenate.
 */
#include "core/program_name.h"

namespace qv {

std::string PrintoutHeading(std::string_view title) {
  return std::string(kProgramTitle) + std::string(kVersion) + "\r\n\r\n" + std::string(title) + "\r\n\r\n";
}

}  // namespace qv
