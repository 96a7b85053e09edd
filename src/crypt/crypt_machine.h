// The crypt interpreter: runs the program over one unit of an editor's copy
// and says how far the editor's cursor moves.
#pragma once

#include <array>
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
  kWalkEnded,       // the last unit of the walk was processed already: nothing done
  kEmptyProgram,    // no lines yet: the caller opens the crypt window instead
  kDivideByZero,    // "Divide by 0"
  kDivideOverflow,  // "Divide overflow"
};

struct CryptRunResult {
  CryptRunStatus status = CryptRunStatus::kOutside;
  int step = 0;  // how far the cursor moves: +width, -width or 0
};

// Runs the program on the unit at copy[index]. valid is the number of bytes
// of the copy that hold file data: in either direction only a unit that ends
// inside them is processed; at the last unit of the walk (the end of the
// data going forward, the start of the copy going backward) the cursor stays.
CryptRunResult CryptRun(CryptProgram& program, std::span<std::uint8_t> copy, std::uint32_t index, std::uint32_t valid);

// The last unit of a walk once it has been processed: the cursor stays on
// it, and pressing Crypt again must not transform it a second time.
struct CryptWalkEnd {
  bool reached = false;
  std::uint32_t offset = 0;  // the unit's file offset
  CryptWidth width = CryptWidth::kByte;
  std::array<std::uint8_t, 2> bytes{};  // what the run left in it
};

// CryptRun for the editors' Crypt key, the copy starting at file offset
// frame. Each unit is processed once: on the unit where the last walk ended,
// still holding what that run left, it does nothing and gives kWalkEnded.
CryptRunResult CryptWalk(CryptProgram& program, CryptWalkEnd& walk_end, std::span<std::uint8_t> copy,
                         std::uint32_t frame, std::uint32_t index, std::uint32_t valid);

// The error message of a status, empty for those that are no error.
std::string_view CryptRunMessage(CryptRunStatus status);

}  // namespace vorn::crypt
