// What the assembler gives for one line: the machine code, or the error with
// the operand it concerns.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vorn::assembler {

// The errors and their numbers; the crypt compiler's results use the same
// numbers for the same messages.
enum class AsmError : int8_t {
  kInvalidOperand = -1,
  kIllegalInstruction = -2,
  kJumpOutOfRange = -3,
  kSizeMismatch = -4,
};
using enum AsmError;

// Empty for a number that names no error.
constexpr std::string_view AsmMessage(AsmError error) {
  switch (error) {
    case kInvalidOperand: return "Invalid operand";
    case kIllegalInstruction: return "Illegal instruction";
    case kJumpOutOfRange: return "Jump out of range";
    case kSizeMismatch: return "Operand size do not match or missing";
  }
  return "";
}

// Where an operand stands on the line; kNone for an error that concerns the
// line as a whole (the name, the rep prefix, operands that do not go
// together).
enum class OperandPlace : uint8_t { kNone = 0, kFirst = 1, kSecond = 2, kThird = 3 };

struct AsmFault {
  AsmError error = kInvalidOperand;
  OperandPlace operand = OperandPlace::kNone;

  bool operator==(const AsmFault&) const = default;
};

// The one way out of the parser and the encoders on an error; caught by
// ParseLine and EncodeInstruction, which return the fault.
struct AsmFailure {
  AsmFault fault;
};

[[noreturn]] inline void Fail(AsmError error, OperandPlace operand = OperandPlace::kNone) {
  throw AsmFailure{{error, operand}};
}

inline void Require(bool condition, AsmError error, OperandPlace operand = OperandPlace::kNone) {
  if (!condition) Fail(error, operand);
}

// The longest instruction the processor takes.
inline constexpr int kMaxInstructionLength = 15;

// The bytes of one instruction.
struct MachineCode {
  std::array<uint8_t, kMaxInstructionLength> bytes{};
  uint8_t length = 0;

  std::span<const uint8_t> span() const { return {bytes.data(), length}; }
};

// The machine code of a line, or why it was refused.
class AsmResult {
 public:
  explicit AsmResult(const MachineCode& code) : code_(code) {}
  explicit AsmResult(AsmFault fault) : fault_(fault) {}

  bool ok() const { return !fault_.has_value(); }
  // No bytes after an error.
  std::span<const uint8_t> code() const { return code_.span(); }
  int length() const { return code_.length; }
  const std::optional<AsmFault>& fault() const { return fault_; }
  // Empty for a line that assembled.
  std::string_view message() const { return fault_ ? AsmMessage(fault_->error) : std::string_view{}; }

 private:
  MachineCode code_;
  std::optional<AsmFault> fault_;
};

}  // namespace vorn::assembler
