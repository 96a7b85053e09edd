#include "views/code_scan.h"

#include <cstring>

#include "base/hex_text.h"
#include "console/console.h"
#include "console/messages.h"
#include "console/status_line.h"
#include "dialogs/file_dialogs.h"
#include "commands/search_progress.h"
#include "disasm/decoder.h"
#include "views/code_addresses.h"
#include "views/code_pattern.h"

namespace vorn {
namespace {

// Where the scan shows the offset it has reached, on the status line: a
// field of its own over the view's short text and the bookmark marks, apart
// from the current offset (columns 29-36) by the blank behind it. The view
// draws its status line again when the scan ends.
constexpr int kProgressColumn = 38;
constexpr int kProgressWidth = 12;

void ShowProgress(Console& console, std::uint64_t start) {
  char digits[8];
  HexValueToText(static_cast<std::uint32_t>(start), digits, 4);
  PutStatus(console, kProgressColumn, kProgressWidth, std::string_view(digits, sizeof digits));
}

// Whether the instruction at start settles the scan.
std::int16_t Match(CodeViewParts& parts, const disasm::InstructionLine& line, std::uint64_t start,
                   std::uint16_t length, std::optional<std::string_view> pattern) {
  SearchState& search = parts.view.search;
  if (!pattern) {
    // All bits set is "no target", also as the last branch target.
    const std::uint32_t target = search.reference_target;
    if (target == kNoOffset || parts.code.references.last_branch_target != target) return ResultCode(SearchResult::kNotFound);
    search.reference_found = static_cast<std::uint32_t>(start);
    return code_result::kReferenceFound;
  }
  if (!MatchesPattern(ScanTextOf(line).View(), *pattern)) return ResultCode(SearchResult::kNotFound);
  search.text_found = static_cast<std::uint32_t>(start);
  search.text_found_length = static_cast<std::int16_t>(length);
  return code_result::kTextFound;
}

std::int16_t Scan(Console& console, CodeViewParts& parts, std::uint64_t start,
                  std::optional<std::string_view> pattern, ScanFrom from) {
  ViewParts& view = parts.view;
  FileBuffer& buffer = view.files.buffer;
  disasm::ReferenceList& references = parts.code.references;
  // No marker is recorded while scanning, but every branch still reports
  // its target as the last branch target.
  references.count = static_cast<std::uint16_t>(references.limit + 2);
  references.last_branch_target = disasm::kNoTarget;
  if (start >= buffer.length) return ResultCode(SearchResult::kNotFound);
  const auto first = static_cast<std::uint32_t>(start);
  EnsureRangeOrExit(console, view.files, first, static_cast<std::uint16_t>(view.pages.code_page_bound), first);
  disasm::InstructionLine line;
  // Resuming behind a found instruction decodes it only to learn its length.
  bool step_over = from == ScanFrom::kBehind;
  for (int countdown = 0;; countdown = countdown == 0 ? kScanPollInterval - 1 : countdown - 1) {
    if (start >= buffer.length) return ResultCode(SearchResult::kNotFound);
    disasm::SyncOperandSizes(parts.decoder);
    if (countdown == 0) ShowProgress(console, start);
    line.Clear();
    const auto at = static_cast<std::uint32_t>(start);
    const disasm::DecodeSource source{BytePointer(buffer, at), at, buffer.length, view.base_offset};
    const bool mapped = MapsCode(parts.exe_image, parts.decoder);
    if (mapped) references.last_branch_target = disasm::kNoTarget;
    const std::uint16_t length =
        disasm::DecodeInstruction(parts.decoder, line, source, &references, disasm::TopLevel::kNo);
    // An ELF or PE file's branch is found where it lands through the headers.
    if (mapped && references.last_branch_target != disasm::kNoTarget) {
      references.last_branch_target =
          MappedTarget(parts.exe_image, at, references.last_branch_target, parts.decoder.default_size);
    }
    if (step_over) {
      step_over = false;
      references.last_branch_target = disasm::kNoTarget;  // the found branch's own target
    } else if (const std::int16_t found = Match(parts, line, start, length, pattern); found > 0) {
      return found;
    }
    if (countdown == 0 && console.EscPending()) return ResultCode(SearchResult::kAborted);
    start += length;
    // The next instruction may run past the window's bytes while the file
    // goes on: read the window from it.
    if (start + disasm::kDecodeReach > buffer.bottom && buffer.bottom < buffer.length && start < buffer.length) {
      buffer.top = static_cast<std::uint32_t>(start);
      FillBufferOrExit(console, view.files);
    }
  }
}

}  // namespace

std::int16_t ScanCode(Console& console, CodeViewParts& parts, std::uint64_t start,
                      std::optional<std::string_view> pattern, ScanFrom from) {
  disasm::DecoderState& decoder = parts.decoder;
  const std::uint16_t last_first_byte = decoder.last_first_byte;
  const std::uint16_t quiet_immediates = decoder.quiet_immediates;
  const SavedPositions saved = BeginSearch(console, parts.view);
  // The text compared is the text without the characters of immediates.
  if (pattern) decoder.quiet_immediates = 1;
  const std::int16_t result = Scan(console, parts, start, pattern, from);
  decoder.last_first_byte = last_first_byte;
  decoder.quiet_immediates = quiet_immediates;
  EndSearch(console, parts.view, saved, result);
  return result;
}

std::int16_t Refer(Console& console, CodeViewParts& parts, std::uint32_t start, std::uint32_t target) {
  parts.view.search.reference_target = target;
  return ScanCode(console, parts, start);
}

std::int16_t NextReference(Console& console, CodeViewParts& parts) {
  const SearchState& search = parts.view.search;
  if (search.reference_target == kNoOffset) {
    ShowError(console, "Target not selected");
    return ResultCode(SearchResult::kNotFound);
  }
  // Decoding goes on from the end of the branch found last, in step with the
  // instructions the scan went through to find it.
  return ScanCode(console, parts, search.reference_found, std::nullopt, ScanFrom::kBehind);
}

std::int16_t TextSearch(Console& console, CodeViewParts& parts, std::uint64_t start) {
  const auto& text = parts.view.search.text_pattern;
  const std::string_view pattern(text.data(), strnlen(text.data(), text.size()));
  return ScanCode(console, parts, start, pattern);
}

std::int16_t NextTextSearch(Console& console, CodeViewParts& parts) {
  const SearchState& search = parts.view.search;
  if (search.text_found == kNoOffset) return ResultCode(SearchResult::kNothingDone);
  const auto length = static_cast<std::uint16_t>(search.text_found_length);
  return TextSearch(console, parts, std::uint64_t{search.text_found} + length);
}

}  // namespace vorn
