// libFuzzer target: which header any bytes begin with and the code size that
// follows it (the two-piece form, fed the file's start and the bytes at
// e_lfanew, must agree with the whole-file form), and the Code view's image
// of the file: its names and its mapped branch targets.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "exehdr/elf_image.h"
#include "exehdr/exe_image.h"
#include "exehdr/exe_kind.h"
#include "exehdr/fuzz/fuzz_input.h"
#include "exehdr/pe_image.h"

using namespace vorn::exehdr;
using vorn::exehdr::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vorn::exehdr::fuzz::FuzzFile input(data, size);
  const std::span<const std::uint8_t> file = input.bytes();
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
  // The Code view's image: names and mapped targets inside the file.
  const ExeImage image = ReadExeImage(file, size);
  Check(image.mapped == (whole.kind == ExeKind::kElf || whole.kind == ExeKind::kPe));
  for (const ExeName& name : image.names) Check(name.offset < size && NameAt(image, name.offset) != nullptr);
  for (std::uint32_t offset = 0; offset < size; offset += 97) {
    for (const std::uint16_t size_of_code : {std::uint16_t{32}, std::uint16_t{64}}) {
      const MappedTarget target = MapBranchTarget(image, offset, offset * 31 + 5, size_of_code);
      if (target.kind == TargetKind::kOffset) Check(target.value < size);
    }
  }
  return 0;
}
