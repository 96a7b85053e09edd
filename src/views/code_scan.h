// The Code view's scans over the file's code: Refer finds the first branch
// to an offset, NextRf the next one, and the instruction-text search finds
// instructions whose text matches a pattern with "?" in it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "state/program_state.h"

namespace vorn {

class Console;

// Results beside those of every search (SearchResult): the view moves to
// reference_found or to text_found.
namespace code_result {
inline constexpr std::int16_t kReferenceFound = 2;
inline constexpr std::int16_t kTextFound = 3;
}  // namespace code_result

// Where a scan begins: with the instruction at start, or behind it (the
// instruction is decoded for its length and never matched).
enum class ScanFrom { kAt, kBehind };

// Decodes from start to the end of the file, instruction by instruction,
// until a branch targets the search's reference target (without a pattern:
// kReferenceFound, reference_found set) or an instruction's text matches
// the pattern (kTextFound, text_found and text_found_length set), in pieces
// on all processors (code_scan_core.h). kNotFound at the end of the file,
// kAborted on Esc; then the positions are as before. Shows the busy notice
// while it runs, the offset it has reached on the status line at its start
// and after every stretch, and the result's message at the end.
std::int16_t ScanCode(Console& console, CodeViewParts& parts, std::uint64_t start,
                      std::optional<std::string_view> pattern = std::nullopt, ScanFrom from = ScanFrom::kAt);

// F6: the first branch from start on whose target is target.
std::int16_t Refer(Console& console, CodeViewParts& parts, std::uint32_t start, std::uint32_t target);
// Ctrl-F6: the next branch to the same target, from behind the branch found
// last; "Target not selected" and
// kNotFound before any Refer.
std::int16_t NextReference(Console& console, CodeViewParts& parts);
// The instruction-text search for the search state's text pattern, from start.
std::int16_t TextSearch(Console& console, CodeViewParts& parts, std::uint64_t start);
// The same from behind the last match; kNothingDone before any match.
std::int16_t NextTextSearch(Console& console, CodeViewParts& parts);

}  // namespace vorn
