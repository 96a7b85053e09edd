// libFuzzer target: which header any bytes begin with and the code size that
// follows it; the two-piece form, fed the file's start and the bytes at
// e_lfanew, must agree with the whole-file form.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

#include "exehdr/elf_image.h"
#include "exehdr/exe_kind.h"
#include "exehdr/pe_image.h"

namespace {

using namespace vorn::exehdr;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto copy = std::make_unique<std::uint8_t[]>(size);
  if (size != 0) std::memcpy(copy.get(), data, size);
  const std::span<const std::uint8_t> file(copy.get(), size);
  const ExeIdentity whole = IdentifyExe(file);
  const std::uint16_t code_size = CodeSizeFor(whole);
  Check(code_size == kKeepCodeSize || code_size == 32 || code_size == 64);
  Check((whole.kind == ExeKind::kElf) == IsElf(file));
  Check((whole.kind == ExeKind::kPe) == IsPe(file));
  const std::optional<std::uint32_t> at = NewHeaderOffset(file);
  std::span<const std::uint8_t> new_header;
  if (at && *at < size) new_header = file.subspan(*at, std::min<std::size_t>(size - *at, kIdentifyNewHeaderBytes));
  const ExeIdentity pieces = IdentifyExe(file.first(std::min<std::size_t>(size, kIdentifyStartBytes)), new_header);
  Check(pieces.kind == whole.kind && pieces.machine == whole.machine && pieces.wide == whole.wide);
  return 0;
}
