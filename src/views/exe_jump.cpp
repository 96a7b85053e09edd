#include "views/exe_jump.h"

#include "console/messages.h"
#include "views/exe_header_form.h"

namespace vorn {

std::optional<std::uint32_t> OffsetInFile(Console& console, std::uint64_t offset, std::uint32_t length) {
  if (offset < length) return static_cast<std::uint32_t>(offset);
  ShowError(console, kOutsideFile);
  return std::nullopt;
}

std::optional<std::uint32_t> EntryInFile(Console& console, const exehdr::ImageMap& map, std::uint64_t entry) {
  if (const std::optional<std::uint64_t> offset = exehdr::FileOffsetOf(map, entry)) {
    return static_cast<std::uint32_t>(*offset);
  }
  ShowError(console, kEntryOutsideFile);
  return std::nullopt;
}

std::string EntryOffsetText(const exehdr::ImageMap& map, std::uint64_t entry) {
  const std::optional<std::uint64_t> offset = exehdr::FileOffsetOf(map, entry);
  return offset ? HexDigits(*offset, 8) : "outside the file";
}

}  // namespace vorn
