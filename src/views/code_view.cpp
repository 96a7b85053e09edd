#include "views/code_view.h"

#include <algorithm>
#include <array>
#include <optional>

#include "commands/block_commands.h"
#include "commands/replace.h"
#include "commands/search_run.h"
#include "console/console.h"
#include "console/key_bar.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/goto_offset.h"
#include "dialogs/pattern_assembler.h"
#include "disasm/decoder_state.h"
#include "views/code_edit.h"
#include "views/code_markers.h"
#include "views/code_movement.h"
#include "views/code_page.h"
#include "views/code_scan.h"
#include "views/code_step_back.h"
#include "views/header_view.h"
#include "views/view.h"
#include "views/view_keys.h"

namespace vorn {
namespace {

// The key bar. Labels are active only for what works: PutBlk and GetBlk
// while a block is marked, Files, PrvFil and NxtFil with two or more files.
// clang-format off
constexpr KeyBarRow kKeys[] = {
    // key  label     active
    {1,     "Info",   kKeyAlways},
    {2,     "PutBlk", kBlockMarked},
    {3,     "Edit",   kKeyAlways},
    {4,     "Mode",   kKeyAlways},
    {5,     "Goto",   kKeyAlways},
    {6,     "Refer",  kKeyAlways},
    {7,     "Search", kKeyAlways},
    {8,     "Header", kKeyAlways},
    {9,     "Files",  kSeveralFiles},
    {10,    "Quit",   kKeyAlways},
};
constexpr KeyBarRow kCtrlKeys[] = {
    {1,     "16/32",  kKeyAlways},
    {2,     "GetBlk", kBlockMarked},
    {3,     "Replac", kKeyAlways},
    {4,     "ReRead", kKeyAlways},
    {5,     "Base",   kKeyAlways},
    {6,     "NextRf", kKeyAlways},
    {7,     "NextSr", kKeyAlways},
    {8,     "PrvFil", kSeveralFiles},
    {9,     "NxtFil", kSeveralFiles},
    {10,    "SavSta", kKeyAlways},
};
// clang-format on
static_assert(ValidKeyBarRows(kKeys) && ValidKeyBarRows(kCtrlKeys));

std::uint16_t CodePageBound(const CodeViewParts& parts) {
  return static_cast<std::uint16_t>(parts.view.pages.code_page_bound);
}

void EnsurePage(Console& console, CodeViewParts& parts) {
  const std::uint32_t frame = parts.view.positions.frame;
  EnsureRangeOrExit(console, parts.view.files, frame, CodePageBound(parts), frame);
}

// A match is shown on a line of its own: the frame half a page of
// instructions above it, from which decoding reaches the match.
std::uint32_t FrameAboveMatch(Console& console, CodeViewParts& parts, std::uint32_t match) {
  return StepBackInStep(console, parts, match, console.content_rows() / 2);
}

// A search that found something moves the cursor there, with half a page
// of instructions above it.
void FollowSearchResult(Console& console, CodeViewParts& parts) {
  PerFileFlags& flags = parts.view.files.file.flags;
  if (flags.last_search_result <= 0) return;
  const SearchState& search = parts.view.search;
  ViewPositions& at = parts.view.positions;
  switch (flags.last_search_result) {
    case code_result::kReferenceFound: at.current_offset = search.reference_found; break;
    case code_result::kTextFound: at.current_offset = search.text_found; break;
    default: at.current_offset = search.found_offset; break;
  }
  at.frame = FrameAboveMatch(console, parts, at.current_offset);
  flags.last_search_result = 0;
}

// Far pointers and Refer count a DOS executable's load image from the
// header paragraphs the file has now: a header written at offset 0 changes
// them.
void FollowHeaderParagraphs(CodeViewParts& parts) {
  parts.code.references.image_start = std::uint32_t{parts.view.files.file.header_paragraphs} * 16;
}

// Replace shows each match as a found one is shown: the cursor on it with
// half a page of instructions above it, and all its bytes in the cursor's
// colour. The question keeps clear of the cursor's row.
int ShowCodeMatch(Console& console, CodeViewParts& parts) {
  ViewPositions& at = parts.view.positions;
  at.current_offset = parts.view.search.found_offset;
  at.frame = FrameAboveMatch(console, parts, at.current_offset);
  EnsurePage(console, parts);
  parts.code.cursor_length = MatchLength(parts.view.search);
  const int row = LayoutPage(console, parts, at.frame, Draw::kYes);
  parts.code.cursor_length = 1;
  return row;
}

std::int16_t ReplaceInCodeView(Console& console, CodeViewParts& parts) {
  const std::uint32_t frame = parts.view.positions.frame;
  // The most bytes a page can show after the frame, short of the last offset there is.
  const auto page_behind = static_cast<std::uint32_t>(
      std::min<std::uint64_t>(std::uint64_t{frame} + parts.view.pages.code_page_bound, kNoOffset));
  // Searches from the Code view itself (no editor): a "?" line becomes the
  // instruction-text search.
  PatternAssemblerWindow assembler(parts.decoder, parts.view.search, true);
  return Replace(
      console, parts.view, frame, page_behind, [&] { return ShowCodeMatch(console, parts); }, &assembler);
}

// "[" and "]": when the block has that end, the page starts at it.
void ToBlockEnd(const Block& block, BlockEnd end, ViewPositions& at) {
  if (GoToBlockEnd(block, end, at.current_offset)) at.frame = at.current_offset;
}

// The keys that run a command of the Code view's own; false for the others.
bool CodeCommandKey(KeyCode key, Console& console, CodeViewParts& parts) {
  std::int16_t& last_search_result = parts.view.files.file.flags.last_search_result;
  ViewPositions& at = parts.view.positions;
  switch (key) {
    case key::kF3:
      CodeEdit(console, parts);
      RedrawFromScratch(console, parts);
      break;
    case key::kF5:
      if (GotoOffset(console, at.current_offset, parts.view.base_offset, parts.view.files.buffer.length)) {
        at.frame = at.current_offset;
      }
      break;
    case '[': ToBlockEnd(parts.view.block, BlockEnd::kTop, at); break;
    case ']': ToBlockEnd(parts.view.block, BlockEnd::kBottom, at); break;
    case key::kF8:
      if (HeaderView(console, parts.view) != kNoOffset) at.frame = at.current_offset;
      break;
    case key::kF6:
      // Branches are searched for from the start of a DOS executable's load image.
      last_search_result = Refer(console, parts, parts.code.references.image_start, at.current_offset);
      break;
    case key::kCtrlF6: last_search_result = NextReference(console, parts); break;
    case key::kF7: {
      PatternAssemblerWindow assembler(parts.decoder, parts.view.search, true);
      last_search_result = SearchFirst(console, parts.view, at.current_offset, at.current_offset, &assembler);
      parts.code.text_search_active = false;
      break;
    }
    case key::kCtrlF7:
    case key::kShiftF7:
    case key::kCtrlEnter:
      last_search_result = parts.code.text_search_active ? NextTextSearch(console, parts)
                                                         : SearchNext(console, parts.view, Report::kShown);
      break;
    case key::kCtrlF3: last_search_result = ReplaceInCodeView(console, parts); break;
    case kTextSearchKey:
      last_search_result = TextSearch(console, parts, at.current_offset);
      parts.code.text_search_active = true;
      break;
    case key::kCtrlF1:
      disasm::SelectDefaultSize(parts.decoder, disasm::NextCodeSize(parts.decoder.default_size));
      RedrawFromScratch(console, parts);
      break;
    default: return false;
  }
  return true;
}

}  // namespace

void RedrawFromScratch(Console& console, CodeViewParts& parts) {
  parts.decoder.last_first_byte = 0;
  ClampToFile(console, parts);
  EnsurePage(console, parts);
  ViewPositions& at = parts.view.positions;
  LayoutPage(console, parts, at.frame, Draw::kNo);
  if (at.current_offset >= parts.code.layout_end) at.frame = at.current_offset;
}

namespace {

// The Code view in the shape of every view.
class CodeViewLoop final : public View {
 public:
  CodeViewLoop(Console& console, CodeViewParts parts) : console_(console), parts_(parts) {
    parts_.view.search.exact_match = true;
    // A file switch starts the view afresh; "0" never leads into the file left.
    KeepJumpsOf(parts_.code, parts_.view.files.list.current);
    FollowHeaderParagraphs(parts_);
    RedrawFromScratch(console_, parts_);
  }
  ViewParts& parts() { return parts_.view; }

  void Draw() override {
    FollowHeaderParagraphs(parts_);
    FollowSearchResult(console_, parts_);
    ClampToFile(console_, parts_);
    EnsurePage(console_, parts_);
    cursor_row_ = LayoutPage(console_, parts_, at().frame, vorn::Draw::kYes);
  }
  // A new size gives a new page; a cursor the page no longer shows gets half
  // a page of instructions above it, as after a search.
  void Relayout() override {
    ClampToFile(console_, parts_);
    EnsurePage(console_, parts_);
    LayoutPage(console_, parts_, at().frame, vorn::Draw::kNo);
    if (at().current_offset >= parts_.code.layout_end) {
      at().frame = StepBack(console_, parts_, at().current_offset, console_.content_rows() / 2);
      EnsurePage(console_, parts_);
    }
    cursor_row_ = LayoutPage(console_, parts_, at().frame, vorn::Draw::kYes);
  }
  ViewKeyBar KeyBar() override { return ViewKeyBar(kKeys, kCtrlKeys, ViewKeyConditions(parts_.view)); }
  void Click(const MouseReport& mouse) override {
    const CodePlace place =
        CodePlaceAt(parts_.code, console_.content_rows(), parts_.view.files.buffer.length, mouse.row, mouse.col);
    if (place.found) at().current_offset = place.offset;
  }
  bool MoveKey(KeyCode key) override { return CodeMoveKey(console_, parts_, key, cursor_row_); }
  KeyOutcome CommandKey(KeyCode key) override { return {CodeCommandKey(key, console_, parts_), std::nullopt}; }
  // A letter or digit that no command took may be a marker's.
  void RefuseKey(KeyCode key) override {
    if (key >= key::kFirstExtended || !SelectMarker(parts_.code, at(), key)) console_.Beep();
  }
  void AfterKey() override { StretchMarking(parts_.view); }

 private:
  ViewPositions& at() { return parts_.view.positions; }

  Console& console_;
  CodeViewParts parts_;
  int cursor_row_ = 0;  // the cursor's row on the page laid out last
};

}  // namespace

ViewMode CodeView(Console& console, CodeViewParts parts) {
  CodeViewLoop view(console, parts);
  return RunViewLoop(console, ViewMode::kCode, view.parts(), view);
}

}  // namespace vorn
