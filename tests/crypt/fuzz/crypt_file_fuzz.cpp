// libFuzzer target for the crypt-file reader: any bytes either leave the
// program exactly as it was or load a program that stores back to the same
// file and runs over the bytes behind it without leaving its tables. The
// target is built with the library's bounds assertions on, so an index
// outside the record or register tables stops it.
#include <cstdint>
#include <cstring>
#include <vector>

#include "crypt/crypt_edit.h"
#include "crypt/crypt_file.h"
#include "crypt/crypt_machine.h"

namespace {

using namespace vorn::crypt;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

CryptProgram Bystander() {
  CryptProgram program;
  program.width = CryptWidth::kWord;
  program.registers = {1, 2, 3, 4, 5, 6, 7, 8};
  return program;
}

void RunOver(CryptProgram program, std::vector<std::uint8_t> copy) {
  WriteClosingLoop(program);
  const std::uint32_t size = static_cast<std::uint32_t>(copy.size());
  std::uint32_t index = program.direction == CryptDirection::kForward ? 0 : size - 1;
  for (std::uint32_t i = 0; i < size; ++i) {
    const CryptRunResult result = CryptRun(program, copy, index, size);
    Check(result.step >= -2 && result.step <= 2);
    Check(program.resume_line >= 0 && program.resume_line < kCryptLineCount);
    if (result.step == 0) break;
    index = static_cast<std::uint32_t>(static_cast<std::int64_t>(index) + result.step);
    Check(index < size);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > 1 << 12) return 0;
  const std::span<const std::uint8_t> file(data, size);
  CryptProgram program = Bystander();
  if (ReadCryptFile(file, program) != CryptReadResult::kLoaded) {
    Check(program == Bystander());
    return 0;
  }
  Check(program.line_count <= kCryptLineCount);
  const CryptFileBytes again = BuildCryptFile(program);
  CryptProgram reloaded;
  Check(ReadCryptFile(again, reloaded) == CryptReadResult::kLoaded);
  Check(reloaded == program);
  // The file's bytes match what it says, but for the spare byte and what
  // follows a text's terminator.
  Check(std::memcmp(again.data(), data, kCryptSignatureSize + 134) == 0);

  if (size > kCryptFileSize) RunOver(program, {data + kCryptFileSize, data + size});
  return 0;
}
