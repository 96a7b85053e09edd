#include "crypt/crypt_edit.h"

#include <algorithm>
#include <cstddef>

namespace vorn::crypt {
namespace {

std::size_t At(int line) { return static_cast<std::size_t>(line); }

// An empty program counts as one line here, so the resume line is clamped to 0..0.
int LastLine(const CryptProgram& program) { return std::max(program.line_count, 1) - 1; }

void ClampResumeLine(CryptProgram& program) {
  program.resume_line = std::clamp(program.resume_line, 0, LastLine(program));
}

// "loop n" with n in hexadecimal, as the assembler reads numbers: a number
// starts with a decimal digit, so 10 is written 0a.
CryptText LoopText(int target) {
  constexpr char kDigits[] = "0123456789abcdef";
  char text[kCryptTextSize] = "loop ";
  std::size_t length = 5;
  if (target >= 0x10)
    text[length++] = kDigits[(target >> 4) & 0xF];
  else if (target >= 0xA)
    text[length++] = '0';
  text[length++] = kDigits[target & 0xF];
  CryptText result;
  SetLineText(result, {text, length});
  return result;
}

// Gives every loop of the program the target that map makes of its old one
// (both 0-based); a loop whose target changes is written anew.
template <typename Map>
void MoveLoopTargets(CryptProgram& program, Map map) {
  for (int line = 0; line < program.line_count; ++line) {
    CryptRecord& record = program.records[At(line)];
    if (record.operation != CryptOperation::kLoop) continue;
    // The map works on 0-based lines, hence the -1 and +1. The clamp's upper bound cannot fall
    // below 0, since this body runs only when there is a line.
    const int target = std::clamp(map(record.value - 1), 0, program.line_count - 1) + 1;
    if (target == record.value) continue;
    record.value = static_cast<std::uint16_t>(target);
    program.texts[At(line)] = LoopText(target);
  }
}

}  // namespace

void ClearCryptProgram(CryptProgram& program) {
  program.records = {};
  program.texts = {};
  program.resume_line = 0;
  program.line_count = 0;
  program.cursor_line = 0;
  ClearCryptRegisters(program);
}

void ClearCryptRegisters(CryptProgram& program) { program.registers = {}; }

void ToggleCryptWidth(CryptProgram& program) {
  program.width = program.width == CryptWidth::kByte ? CryptWidth::kWord : CryptWidth::kByte;
}

void ToggleCryptDirection(CryptProgram& program) {
  program.direction =
      program.direction == CryptDirection::kForward ? CryptDirection::kBackward : CryptDirection::kForward;
}

void MoveResumeLine(CryptProgram& program, int delta) {
  const int line = program.resume_line + delta;
  if (line >= 0 && line <= LastLine(program)) program.resume_line = line;
}

void ClampCursorLine(CryptProgram& program) {
  program.cursor_line = std::clamp(program.cursor_line, 0, std::min(program.line_count, kCryptLineCount - 1));
}

bool AcceptEnteredLine(CryptProgram& program, int line) {
  // Growth comes before the cursor clamp: entering index 3 of a three-line program raises the
  // count to 4 and lets the cursor reach 4.
  const bool grew = line == program.line_count && line < kCryptLineCount;
  if (grew) ++program.line_count;
  program.cursor_line = line + 1;
  ClampCursorLine(program);
  return grew;
}

bool InsertCryptLine(CryptProgram& program, int at) {
  const int count = program.line_count;
  if (count >= kCryptLineCount || at < 0 || at > count) return false;
  // Copies from the bottom up, so a line is read before it is overwritten.
  for (int line = count; line > at; --line) {
    program.records[At(line)] = program.records[At(line - 1)];
    program.texts[At(line)] = program.texts[At(line - 1)];
  }
  program.records[At(at)] = {};
  program.texts[At(at)] = {};
  program.line_count = count + 1;
  MoveLoopTargets(program, [at](int target) { return target >= at ? target + 1 : target; });
  if (count > 0 && program.resume_line >= at) ++program.resume_line;
  ClampResumeLine(program);
  return true;
}

bool DeleteCryptLine(CryptProgram& program, int at) {
  const int count = program.line_count;
  if (at < 0 || at >= count) return false;
  for (int line = at; line + 1 < count; ++line) {
    program.records[At(line)] = program.records[At(line + 1)];
    program.texts[At(line)] = program.texts[At(line + 1)];
  }
  program.line_count = count - 1;
  program.records[At(count - 1)] = {};
  program.texts[At(count - 1)] = {};
  MoveLoopTargets(program, [at](int target) { return target > at ? target - 1 : target; });
  if (program.resume_line > at) --program.resume_line;
  ClampResumeLine(program);
  return true;
}

void WriteClosingLoop(CryptProgram& program) {
  const int line = std::clamp(program.line_count, 0, kCryptLineCount);
  // A full program puts this at index 17, which fits because there are 18 records for 17 texts.
  program.records[At(line)] = {1, CryptOperation::kLoop, CryptWidth::kByte, CryptForm::kNone, 0, 0};
}

}  // namespace vorn::crypt
