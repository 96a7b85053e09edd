#include "dialogs/pattern_assembler.h"

#include <algorithm>
#include <array>

#include "dialogs/assemble_line.h"

namespace vorn {
namespace {

// The assembler window opens this many rows below the screen's centre,
// clear of the pattern entry's window.
constexpr int kAsmRowOffset = 4;

}  // namespace

int PatternAssemblerWindow::Assemble(Console& console, std::span<const std::uint8_t> offered, std::uint32_t address,
                                     std::span<std::uint8_t, kMaxPatternLength> out) {
  // The pattern has no file position: offsets are pattern indexes, shown
  // and taken without the base offset, and no reference is recorded.
  const AsmLineParts parts{decoder_, search_, 0, in_code_view_, assembled_into_pattern_};
  std::array<std::uint8_t, kMaxAsmBytes> code{};
  const int n = AssembleLine(console, parts, offered, address, kAsmRowOffset, code);
  if (n <= 0) return 0;
  const auto count = std::min<std::size_t>(static_cast<std::size_t>(n), out.size());
  std::copy_n(code.begin(), count, out.begin());
  return static_cast<int>(count);
}

}  // namespace vorn
