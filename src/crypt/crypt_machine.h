// The crypt interpreter: runs the program over one unit of an editor's copy
// and says how far the editor's cursor moves.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "crypt/crypt_program.h"

namespace vorn::crypt {

enum class CryptStepResult : std::int8_t {
  kDone = 1,
  kDivideByZero = 0,
  kDivideOverflow = -1,
};

// Executes the program for the unit at unit[0] (unit.size() must be at least
// the unit width; a shorter span is left alone and gives kDone without
// running). Starts at the resume line and runs until a loop stores the unit
// back; the registers and the resume line carry over to the next unit. A
// division error leaves the unit unchanged, the resume line on the division
// and the registers as they were at that point.
CryptStepResult CryptStep(CryptProgram& program, std::span<std::uint8_t> unit);

enum class CryptRunStatus : std::uint8_t {
  kDone,            // the unit was processed
  kOutside,         // no whole unit at the index in that direction: nothing done
  kEmptyProgram,    // no lines yet: the caller opens the crypt window instead
  kDivideByZero,    // "Divide by 0"
  kDivideOverflow,  // "Divide overflow"
};

struct CryptRunResult {
  CryptRunStatus status = CryptRunStatus::kOutside;
  int step = 0;  // how far the cursor moves: +width, -width or 0
};

// Runs the program on the unit at copy[index]. valid is the number of bytes
// of the copy that hold file data: going forward only a unit that ends inside
// them is processed, and the cursor stays on the last unit; going backward a
// unit inside the copy is processed whatever valid says.
CryptRunResult CryptRun(CryptProgram& program, std::span<std::uint8_t> copy, std::uint32_t index,
                        std::uint32_t valid);

// The error message of a status, empty for those that are no error.
std::string_view CryptRunMessage(CryptRunStatus status);

}  // namespace vorn::crypt
