#include "views/hex_view.h"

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
#include "views/header_view.h"
#include "views/hex_edit.h"
#include "views/hex_movement.h"
#include "views/hex_page.h"
#include "views/view.h"
#include "views/view_keys.h"
#include "views/view_status.h"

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
    {7,     "Search", kKeyAlways},
    {8,     "Header", kKeyAlways},
    {9,     "Files",  kSeveralFiles},
    {10,    "Quit",   kKeyAlways},
};
constexpr KeyBarRow kCtrlKeys[] = {
    {2,     "GetBlk", kBlockMarked},
    {3,     "Replac", kKeyAlways},
    {4,     "ReRead", kKeyAlways},
    {5,     "Base",   kKeyAlways},
    {7,     "NextSr", kKeyAlways},
    {8,     "PrvFil", kSeveralFiles},
    {9,     "NxtFil", kSeveralFiles},
    {10,    "SavSta", kKeyAlways},
};
// clang-format on
static_assert(ValidKeyBarRows(kKeys) && ValidKeyBarRows(kCtrlKeys));

// Ins: the cursor behind the last byte, on a page that shows the last line
// above it, and the editor started there.
void EditBehindTheEnd(Console& console, ViewPositions& at, std::uint32_t length) {
  at.current_offset = length;
  at.frame = RoundDown16(length > kHexLineBytes ? length - kHexLineBytes : length);
  console.PushKey(key::kF3);
}

// "[" and "]": when the block has that end, the page moves to it.
void ToBlockEnd(const Block& block, BlockEnd end, ViewPositions& at) {
  if (GoToBlockEnd(block, end, at.current_offset)) at.frame = RoundDown16(at.current_offset);
}

// The keys of the Hex view that move the cursor or the page; false when the
// key is not one of them.
bool HexMoveKey(KeyCode key, ViewPositions& at, std::uint32_t length, std::uint32_t& found_offset, std::uint32_t page) {
  constexpr std::uint32_t n = kHexLineBytes;
  switch (key) {
    case key::kUp: LineUp(at, length, page, n); break;
    case key::kDown: LineDown(at, length, page, n); break;
    case key::kLeft: ByteLeft(at, length, page, n); break;
    case key::kRight: ByteRight(at, length, page, n); break;
    case key::kHome: LineHome(at, length, page, n); break;
    case key::kPgUp:
      PageUp(at, length, page, n) ? CursorToLastLine(at, length, page, n) : CursorToFirstLine(at, length, page, n);
      break;
    case key::kPgDn:
      PageDown(at, length, page, n) ? CursorToFirstLine(at, length, page, n) : CursorToLastLine(at, length, page, n);
      break;
    case key::kCtrlPgUp: ScrollUp(at, length, page, n); break;
    case key::kCtrlPgDn: ScrollDown(at, length, page, n); break;
    case key::kCtrlHome: HexToStart(at, found_offset); break;
    case key::kCtrlEnd: HexToEnd(at, length, page, found_offset); break;
    case key::kCtrlLeft: FrameLeft(at, page); break;
    case key::kCtrlRight: FrameRight(at); break;
    default: return false;
  }
  return true;
}

// A click on a byte of the page, its digits or its character, puts the
// cursor on it; a click beside the bytes or behind the file's end does not.
void ClickHex(const Console& console, const MouseReport& mouse, ViewPositions& at, std::uint32_t length) {
  const HexPlace place = HexPlaceAt(mouse.col);
  if (mouse.row < 1 || mouse.row > console.content_rows() || place.index < 0) return;
  const std::uint64_t offset =
      std::uint64_t{at.frame} + std::uint64_t(mouse.row - 1) * kHexLineBytes + static_cast<std::uint64_t>(place.index);
  if (offset < length) at.current_offset = static_cast<std::uint32_t>(offset);
}

void DrawHexScreen(Console& console, ViewParts& parts, std::uint32_t cursor_length = 1) {
  ViewPositions& at = parts.positions;
  const std::uint32_t page = parts.pages.hex_page;
  EnsureRangeOrExit(console, parts.files, at.frame, static_cast<std::uint16_t>(page), at.frame);
  HexPageSource source{parts.files.buffer, parts.block, parts.base_offset, console.colors()};
  source.current_offset = at.current_offset;
  source.cursor_length = cursor_length;
  at.page_end = DrawHexPage(console, source, at.frame);
  DrawViewStatus(console, parts, ViewMode::kHex, "", at.page_end);
}

// Replace shows each match as the view shows a found one: the current
// offset on it and its line at the top of the page; all its bytes take
// the cursor's colour.
int ShowHexMatch(Console& console, ViewParts& parts) {
  ViewPositions& at = parts.positions;
  at.current_offset = parts.search.found_offset;
  at.frame = RoundDown16(at.current_offset);
  DrawHexScreen(console, parts, MatchLength(parts.search));
  return 0;
}

std::int16_t ReplaceInHexView(Console& console, ViewParts& parts) {
  const std::uint32_t frame = parts.positions.frame;
  // The page after the frame, short of the last offset there is.
  const auto page_behind =
      static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{frame} + parts.pages.hex_page, kNoOffset));
  PatternAssemblerWindow assembler(parts.decoder, parts.search, false);
  return Replace(
      console, parts, frame, page_behind, [&] { return ShowHexMatch(console, parts); }, &assembler);
}

// The keys that run a command of the Hex view's own (not handled for the
// others); the entry point of an ELF or PE file leaves for the Code view.
KeyOutcome HexCommandKey(KeyCode key, Console& console, ViewParts& parts) {
  FileAccess& files = parts.files;
  ViewPositions& at = parts.positions;
  std::int16_t& last_search_result = files.file.flags.last_search_result;
  switch (key) {
    case key::kF5:
      if (GotoOffset(console, at.current_offset, parts.base_offset, files.buffer.length)) {
        at.frame = RoundDown16(at.current_offset);
      }
      break;
    case key::kF8: {
      bool to_code = false;
      if (HeaderView(console, parts, &to_code) == kNoOffset) break;
      // The entry point of an ELF or PE file is shown as code, from its
      // first instruction.
      if (to_code) {
        at.frame = at.current_offset;
        return {true, ViewMode::kCode};
      }
      at.frame = RoundDown16(at.current_offset);
      break;
    }
    case key::kF3: HexEdit(console, parts); break;
    case key::kIns: EditBehindTheEnd(console, parts.positions, files.buffer.length); break;
    case '[': ToBlockEnd(parts.block, BlockEnd::kTop, parts.positions); break;
    case ']': ToBlockEnd(parts.block, BlockEnd::kBottom, parts.positions); break;
    case key::kF7: {
      PatternAssemblerWindow assembler(parts.decoder, parts.search, false);
      last_search_result = SearchFirst(console, parts, at.current_offset, at.current_offset, &assembler);
      break;
    }
    case key::kCtrlF7:
    case key::kShiftF7:
    case key::kCtrlEnter: last_search_result = SearchNext(console, parts, Report::kShown); break;
    case key::kCtrlF3: last_search_result = ReplaceInHexView(console, parts); break;
    default: return {};
  }
  return {true, std::nullopt};
}

void FollowSearchResult(ViewParts& parts) {
  ViewPositions& at = parts.positions;
  PerFileFlags& flags = parts.files.file.flags;
  if (flags.last_search_result > 0) {
    at.current_offset = parts.search.found_offset;
    at.frame = RoundDown16(parts.search.found_offset);
    flags.last_search_result = 0;
  }
  if (static_cast<std::uint64_t>(at.frame) + parts.pages.hex_page <= at.current_offset)
    at.frame = RoundDown16(at.current_offset);
}

// The Hex view in the shape of every view.
class HexViewLoop final : public View {
 public:
  HexViewLoop(Console& console, ViewParts parts, ViewEntry entry) : console_(console), parts_(parts) {
    parts_.search.exact_match = true;
    if (entry == ViewEntry::kFresh) at().frame = RoundDown16(at().frame);
  }
  ViewParts& parts() { return parts_; }

  // A new size gives a new page size; the current offset stays on the page.
  void Draw() override {
    FollowSearchResult(parts_);
    DrawHexScreen(console_, parts_);
  }
  void Relayout() override { Draw(); }
  ViewKeyBar KeyBar() override { return ViewKeyBar(kKeys, kCtrlKeys, ViewKeyConditions(parts_)); }
  void Click(const MouseReport& mouse) override { ClickHex(console_, mouse, at(), length()); }
  bool MoveKey(KeyCode key) override {
    return HexMoveKey(key, at(), length(), parts_.search.found_offset, parts_.pages.hex_page);
  }
  KeyOutcome CommandKey(KeyCode key) override { return HexCommandKey(key, console_, parts_); }
  void RefuseKey(KeyCode /*key*/) override { console_.Beep(); }
  void AfterKey() override { StretchMarking(parts_); }

 private:
  ViewPositions& at() { return parts_.positions; }
  std::uint32_t length() const { return parts_.files.buffer.length; }

  Console& console_;
  ViewParts parts_;
};

}  // namespace

ViewMode HexView(Console& console, ViewParts parts, ViewEntry entry) {
  HexViewLoop view(console, parts, entry);
  return RunViewLoop(console, ViewMode::kHex, view.parts(), view);
}

}  // namespace vorn
