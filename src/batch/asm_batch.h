// The assembler without a screen: lines of text in, one line of bytes (or an
// error) out for each.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>

namespace vorn::assembler {

// Assembles every line for 16-, 32- or 64-bit code, the first at address and each
// following one behind the bytes of the one before (a line that fails takes
// no room). Prints one line per input line: the bytes as upper-case
// hexadecimal pairs separated by blanks, "error: " and the message, or
// nothing on an empty line. Returns 0 when every line assembled and the
// output was written, 1 otherwise.
int RunAssemblerBatch(uint16_t code_size, uint32_t address, std::span<const std::string> lines, std::ostream& out);

// The same for every line of in (a line feed or carriage return and line
// feed ends a line).
int RunAssemblerBatch(uint16_t code_size, uint32_t address, std::istream& in, std::ostream& out);

}  // namespace vorn::assembler
