// libFuzzer target for crypt lines read by the assembler's parser: the first
// byte picks the line (0..16), the rest is the text. A refused line leaves
// the program exactly as it was; a taken one holds at most 15 characters, a
// record inside the machine's tables, and runs over the input's bytes
// without leaving them.
#include <cstdint>
#include <string>
#include <vector>

#include "crypt/crypt_edit.h"
#include "crypt/crypt_line.h"
#include "crypt/crypt_machine.h"

namespace {

using namespace vorn::crypt;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// Four lines already there, so that the new one can replace a line, follow
// the last or lie beyond it.
CryptProgram Bystander() {
  CryptProgram program;
  for (const char* text : {"mov bl,1", "add al,bl", "add bl,1", "loop 2"}) {
    std::string line = text;
    Check(CompileCryptLine(program, line, program.line_count) == CryptLineResult::kDone);
    AcceptEnteredLine(program, program.line_count);
  }
  return program;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0 || size > 128) return 0;
  const int line = data[0] % kCryptLineCount;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string typed = text;
  static const CryptProgram kBystander = Bystander();
  CryptProgram program = kBystander;
  const CryptLineResult result = CompileCryptLine(program, text, line);
  Check(text.size() == typed.size());
  if (result != CryptLineResult::kDone) {
    Check(!CryptLineMessage(result).empty());
    Check(program == kBystander);
    return 0;
  }
  Check(text.size() <= static_cast<std::size_t>(kCryptTextLength));
  Check(LineText(program.texts[static_cast<std::size_t>(line)]) == text);
  const CryptRecord& record = program.records[static_cast<std::size_t>(line)];
  Check(record.first < 8 && record.second < 8);
  if (record.operation == CryptOperation::kLoop) Check(record.value >= 1 && record.value <= line);

  if (line >= program.line_count) AcceptEnteredLine(program, line);
  WriteClosingLoop(program);
  std::vector<std::uint8_t> copy(data, data + size);
  std::uint32_t index = 0;
  for (std::size_t i = 0; i < copy.size(); ++i) {
    const CryptRunResult run = CryptRun(program, copy, index, static_cast<std::uint32_t>(copy.size()));
    if (run.step <= 0) break;
    index += static_cast<std::uint32_t>(run.step);
    Check(index < copy.size());
  }
  return 0;
}
