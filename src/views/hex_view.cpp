#include "views/hex_view.h"

#include "files/file_dialogs.h"

#include <array>
#include <optional>

#include "console/console.h"
#include "shell/program_state.h"
#include "views/hex_movement.h"
#include "views/hex_page.h"
#include "views/view_status.h"

namespace vorn {
namespace {

constexpr std::string_view kLabels = "Info  PutBlkEdit  Mode  Goto        SearchHeaderFiles Quit  ";
constexpr std::string_view kCtrlLabels = "      GetBlkReplacReReadBase        NextSrPrvFilNxtFilSavSta";
static_assert(kLabels.size() == 60 && kCtrlLabels.size() == 60);

// Labels are active only for what works. Info, PutBlk, Edit, Goto, Search,
// Header, GetBlk, Replace, Base, NextSr and SavSta come with their dialogs.
struct HexKeyBar {
  std::array<std::uint8_t, 10> normal{0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
  std::array<std::uint8_t, 10> ctrl{0, 0, 0, 1, 0, 0, 0, 0, 0, 0};

  explicit HexKeyBar(bool several_files) {
    normal[8] = several_files;  // Files
    ctrl[7] = ctrl[8] = several_files;  // PrvFil, NxtFil
  }
};

// The keys of the Hex view that move the cursor or the page; false when the
// key is not one of them.
bool MoveKey(KeyCode key, FileBuffer& b, std::uint32_t& found_offset, std::uint32_t page) {
  constexpr std::uint32_t n = kHexLineBytes;
  switch (key) {
    case key::kUp: LineUp(b, page, n); break;
    case key::kDown: LineDown(b, page, n); break;
    case key::kLeft: ByteLeft(b, page, n); break;
    case key::kRight: ByteRight(b, page, n); break;
    case key::kHome: LineHome(b, page, n); break;
    case key::kPgUp:
      PageUp(b, page, n) ? CursorToLastLine(b, page, n) : CursorToFirstLine(b, page, n);
      break;
    case key::kPgDn:
      PageDown(b, page, n) ? CursorToFirstLine(b, page, n) : CursorToLastLine(b, page, n);
      break;
    case key::kCtrlPgUp: ScrollUp(b, page, n); break;
    case key::kCtrlPgDn: ScrollDown(b, page, n); break;
    case key::kCtrlHome: HexToStart(b, found_offset); break;
    case key::kCtrlEnd: HexToEnd(b, page, found_offset); break;
    case key::kCtrlLeft: FrameLeft(b, page); break;
    case key::kCtrlRight: FrameRight(b); break;
    default: return false;
  }
  return true;
}

// The keys that leave the view or run a command; returns the next view mode
// when the key leaves the view. Keys of commands still to come beep.
std::optional<int> CommandKey(KeyCode key, Console& console, ProgramState& state) {
  FileAccess& files = state.files;
  switch (key) {
    case key::kF10:
      return kModeExit;
    case key::kEsc:
      files.file.flags.keep_time_stamp = true;
      return kModeExit;
    case key::kEnter:
      return kModeCode;
    case key::kF4:
      if (int mode = SelectMode(console, kModeHex); mode > 0) return mode;
      break;
    case key::kF9:
      ShowFileList(console, files.list);
      break;
    case key::kCtrlF8:
      PrevFile(files.list);
      break;
    case key::kCtrlF9:
      NextFile(files.list);
      break;
    case key::kCtrlF4:
      ReloadAroundFrame(console, files);
      break;
    default:
      console.Beep();
      break;
  }
  return std::nullopt;
}

void FollowSearchResult(ProgramState& state) {
  FileBuffer& b = state.files.buffer;
  PerFileFlags& flags = state.files.file.flags;
  if (flags.last_search_result > 0) {
    b.current_offset = state.search.found_offset;
    b.frame = RoundDown16(state.search.found_offset);
    flags.last_search_result = 0;
  }
  if (static_cast<std::uint64_t>(b.frame) + state.hex_page_size <= b.current_offset)
    b.frame = RoundDown16(b.current_offset);
}

}  // namespace

int HexView(Console& console, ProgramState& state) {
  FileBuffer& b = state.files.buffer;
  const HexKeyBar bar(state.files.list.count() >= 2);
  state.search.exact_match = true;
  b.frame = RoundDown16(b.frame);
  for (;;) {
    FollowSearchResult(state);
    EnsureRange(console, state.files, b.frame, static_cast<std::uint16_t>(state.hex_page_size));
    const HexPageSource source{b, state.block, state.base_offset, console.colors()};
    b.page_end = DrawHexPage(console, source);
    DrawViewStatus(console, state, "", b.page_end);

    const KeyCode key = console.ReadKeyWithBar({kLabels, bar.normal.data()}, {kCtrlLabels, bar.ctrl.data()});
    if (!MoveKey(key, b, state.search.found_offset, state.hex_page_size)) {
      if (std::optional<int> next = CommandKey(key, console, state)) return *next;
    }
    if (state.block.state == kBlockMarking) state.block.bottom = b.current_offset;
  }
}

}  // namespace vorn
