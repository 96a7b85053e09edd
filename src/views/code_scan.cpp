#include "views/code_scan.h"

#include <cstring>

#include "commands/search_progress.h"
#include "console/console.h"
#include "console/messages.h"
#include "dialogs/file_dialogs.h"
#include "files/file_io.h"
#include "views/code_scan_core.h"

namespace vorn {
namespace {

// The file as the scan reads it: straight from the handle, on any thread;
// between stretches the scan's position goes on the status line and the
// keyboard is asked for Esc (an ending signal leaves from there too).
class ViewScanSource final : public CodeScanSource {
 public:
  ViewScanSource(Console& console, int handle) : console_(console), handle_(handle) {}

  std::int64_t Read(std::uint64_t offset, std::span<std::uint8_t> into) override {
    std::uint32_t got = 0;
    if (ReadFully(handle_, into.data(), static_cast<std::uint32_t>(into.size()), offset, got) != 0) return -1;
    return got;
  }
  bool StopRequested(std::uint64_t reached) override {
    ShowScanPosition(console_, reached);
    return console_.EscPending();
  }

 private:
  Console& console_;
  int handle_;
};

std::int16_t Scan(Console& console, CodeViewParts& parts, std::uint64_t start, std::optional<std::string_view> pattern,
                  ScanFrom from) {
  ViewParts& view = parts.view;
  FileBuffer& buffer = view.files.buffer;
  disasm::ReferenceList& references = parts.code.references;
  // No marker is recorded while scanning, but every branch still reports
  // its target as the last branch target.
  references.count = static_cast<std::uint16_t>(references.limit + 2);
  references.last_branch_target = disasm::kNoTarget;
  if (start >= buffer.length) return ResultCode(SearchResult::kNotFound);
  CodeScanRequest request;
  request.start = start;
  request.file_length = buffer.length;
  request.base_offset = view.base_offset;
  request.decoder = parts.decoder;
  request.references = references;
  request.target = view.search.reference_target;
  request.pattern = pattern;
  request.step_over = from == ScanFrom::kBehind;
  request.image = &parts.exe_image;
  ViewScanSource source(console, view.files.file.handle);
  const CodeScanOutcome outcome = ScanCodeInPieces(request, source, PlanCodeScan());
  parts.decoder = request.decoder;
  switch (outcome.result) {
    case CodeScanResult::kReadError: FatalError(console, "Read error", view.files.file.name);
    case CodeScanResult::kAborted: return ResultCode(SearchResult::kAborted);
    case CodeScanResult::kNotFound: return ResultCode(SearchResult::kNotFound);
    case CodeScanResult::kFound: break;
  }
  // The window is read around the instruction found, which the view moves to.
  const auto found = static_cast<std::uint32_t>(outcome.found);
  EnsureRangeOrExit(console, view.files, found, static_cast<std::uint16_t>(view.pages.code_page_bound), found);
  SearchState& search = view.search;
  if (!pattern) {
    search.reference_found = found;
    return code_result::kReferenceFound;
  }
  search.text_found = found;
  search.text_found_length = static_cast<std::int16_t>(outcome.length);
  return code_result::kTextFound;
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
  // Stored before the scan, so NextReference can use it even if nothing is found.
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
  // strnlen stops at the array's end if the pattern fills it without a terminator.
  const std::string_view pattern(text.data(), strnlen(text.data(), text.size()));
  return ScanCode(console, parts, start, pattern);
}

std::int16_t NextTextSearch(Console& console, CodeViewParts& parts) {
  const SearchState& search = parts.view.search;
  if (search.text_found == kNoOffset) return ResultCode(SearchResult::kNothingDone);
  const auto length = static_cast<std::uint16_t>(search.text_found_length);
  // A 3-byte match at 0x200 continues at 0x203, so matches do not overlap. Scan writes both values
  // only on a match.
  return TextSearch(console, parts, std::uint64_t{search.text_found} + length);
}

}  // namespace vorn
