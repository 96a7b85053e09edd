#include "exehdr/exe_kind.h"

#include "exehdr/elf_image.h"
#include "exehdr/exe_header.h"
#include "exehdr/image_bytes.h"
#include "exehdr/pe_image.h"

namespace vorn::exehdr {
namespace {

constexpr std::uint32_t kPeSignature = 0x00004550;  // "PE\0\0"
constexpr std::uint64_t kMagicAt = 24;              // the optional header's magic, behind the COFF header

}  // namespace

ExeIdentity IdentifyExe(std::span<const std::uint8_t> start, std::span<const std::uint8_t> new_header) {
  if (IsElf(start)) {
    const ImageBytes in(start, start[5] == 2 ? ByteOrder::kBig : ByteOrder::kLittle);
    return {ExeKind::kElf, in.U16(18), start[4] == 2};
  }
  if (!IsExeSignature(start)) return {};
  const ImageBytes pe(new_header);
  if (!NewHeaderOffset(start) || !pe.Holds(0, 24) || pe.U32(0) != kPeSignature) return {ExeKind::kMz, 0, false};
  return {ExeKind::kPe, pe.U16(4), pe.U16(kMagicAt) == kPe32PlusMagic};
}

ExeIdentity IdentifyExe(std::span<const std::uint8_t> file) {
  const std::optional<std::uint32_t> at = NewHeaderOffset(file);
  std::span<const std::uint8_t> new_header;
  if (at && *at < file.size()) new_header = file.subspan(*at);
  return IdentifyExe(file, new_header);
}

std::uint16_t CodeSizeFor(const ExeIdentity& identity) {
  switch (identity.kind) {
    case ExeKind::kElf:
      if (identity.machine == kElfMachine386) return 32;
      if (identity.machine == kElfMachineX8664) return 64;
      return kKeepCodeSize;
    case ExeKind::kPe:
      if (identity.machine == kPeMachine386 && !identity.wide) return 32;
      if (identity.machine == kPeMachineAmd64 && identity.wide) return 64;
      return kKeepCodeSize;
    case ExeKind::kNone:
    case ExeKind::kMz: return kKeepCodeSize;
  }
  return kKeepCodeSize;
}

}  // namespace vorn::exehdr
