#include "views/code_edit.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/key_bar.h"
#include "console/messages.h"
#include "dialogs/assemble_line.h"
#include "dialogs/crypt_window.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/info_screen.h"
#include "files/file_open.h"
#include "views/code_page.h"
#include "views/edit_page.h"

namespace vorn {
namespace {

// The key bar: every key is live, the blank ones too.
// clang-format off
constexpr KeyBarRow kKeys[] = {
    // key  label     active
    {1,     "Info",   kKeyAlways},
    {2,     "Asm",    kKeyAlways},
    {3,     "Undo",   kKeyAlways},
    {7,     "Crypt",  kKeyAlways},
    {8,     "SetCry", kKeyAlways},
    {9,     "Update", kKeyAlways},
    {10,    "Trunc",  kKeyAlways},
};
// clang-format on
static_assert(ValidKeyBarRows(kKeys));
constexpr KeyBarImage kKeyBar{kKeys, kKeyAlways, BlankKeys::kActive};
constexpr std::string_view kHelpSection = "[CodeEdit]";
constexpr std::string_view kPastLastOffset = "Instruction would pass offset FFFFFFFE";

// The move of the assembler window off the cursor's row: the window and
// its shadow cover rows centre - 1 .. centre + 2, so a cursor row inside
// low .. high is uncovered by the smaller move down or up.
int PromptRowOffset(int low, int high, int row) {
  if (row < low || row > high) return 0;
  const int down = row - low + 1;
  const int up = high - row + 1;
  return up < down ? -up : down;
}

class CodeEditor {
 public:
  CodeEditor(Console& console, CodeViewParts parts)
      : console_(console),
        parts_(parts),
        view_(parts_.view),
        b_(view_.files.buffer),
        at_(view_.positions),
        page_size_(view_.pages.code_page_bound),
        rows_(std::min(console.content_rows(), kCodeLineOffsets)) {}

  EditResult Run() {
    BeginEdit(page_, view_.files, at_, page_size_);
    index_ = std::min(at_.current_offset - at_.frame, page_size_ - 1);
    // The copy keeps its size until editing ends, so no change is lost when
    // the window changes size; the page shows the lines that fit, and a
    // cursor below them comes up onto the last one.
    const Console::RepaintScope repaint(console_, [this] {
      rows_ = std::min(console_.content_rows(), kCodeLineOffsets);
      Draw();
    });
    const Console::ClickScope clicks(console_);
    while (result_ == kEditing) {
      Draw();
      Act(ReadKeyWithBar(console_, kKeyBar.labels(), {kBlankLabels, nullptr}, KeyInput::kText));
    }
    at_.current_offset = Offset();
    EndEdit(console_, page_, view_.files, at_, result_ == kWrittenCode);
    return static_cast<EditResult>(result_);
  }

 private:
  static constexpr int kEditing = -1, kLeftCode = 0, kWrittenCode = 2;

  std::uint32_t Offset() const { return page_.frame + index_; }
  std::uint32_t LineOffset(int row) const { return parts_.code.line_offsets[static_cast<std::size_t>(row)]; }
  std::uint32_t Valid() const { return EditValidCount(b_, at_, page_size_); }

  // Lays the page out from the copy; a cursor behind the page's last
  // instruction goes back onto its last byte.
  void Draw() {
    at_.current_offset = Offset();
    cursor_row_ = LayoutPage(console_, parts_, page_.frame, Draw::kYes, &page_);
    if (cursor_row_ >= rows_) {
      index_ = at_.page_end - 1 - page_.frame;
      at_.current_offset = Offset();
      cursor_row_ = LayoutPage(console_, parts_, page_.frame, Draw::kYes, &page_);
      cursor_row_ = std::min(cursor_row_, rows_ - 1);
    }
    const auto within = static_cast<int>(Offset() - LineOffset(cursor_row_));
    console_.SetCursor(cursor_row_ + 1, disasm::kBytesColumn + 2 * within + digit_);
  }

  // What an edit gives back when it is refused.
  struct Snapshot {
    std::vector<std::uint8_t> bytes;
    std::uint32_t length = 0;
    std::uint32_t index = 0;
    int digit = 0;
    CryptState crypt;
  };

  Snapshot Take() const { return {page_.bytes, b_.length, index_, digit_, view_.crypt}; }

  void GiveBack(const Snapshot& before) {
    while (b_.length > before.length && RemoveLastEditByte(page_, b_)) {
    }
    page_.bytes = before.bytes;
    index_ = before.index;
    digit_ = before.digit;
    view_.crypt = before.crypt;
  }

  // A byte the copy holds as changed: appended, or not the file's.
  bool Changed(std::uint32_t offset) const {
    if (offset >= b_.length) return false;
    if (offset >= page_.starting_length) return true;
    const std::uint8_t* copy = EditByteAddress(page_, offset);
    return copy != nullptr && offset >= b_.top && offset < b_.bottom && *copy != *BytePointer(b_, offset);
  }

  // The end of the last row as the copy lays out now.
  std::uint32_t ShownEnd() {
    at_.current_offset = Offset();
    LayoutPage(console_, parts_, page_.frame, Draw::kNo, &page_);
    return at_.page_end;
  }

  // Whether a changed byte lies behind the last row, where it is neither
  // shown nor reachable by the cursor (and so by Undo).
  bool ChangeHidden() {
    const std::uint64_t end = std::uint64_t{page_.frame} + EditLengthOnPage(page_, b_);
    for (std::uint64_t offset = ShownEnd(); offset < end; ++offset) {
      if (Changed(static_cast<std::uint32_t>(offset))) return true;
    }
    return false;
  }

  // Undo on the last row may shorten its instruction: the changed bytes of
  // the old one that no row shows any more are taken back with it. Bytes
  // behind the last instruction do not change how it decodes, so the rows
  // stay as they are.
  void UndoHidden() {
    const std::uint32_t end = ShownEnd();
    for (std::uint32_t offset = end; offset < page_.starting_length && EditByteAddress(page_, offset); ++offset) {
      RestoreEditByte(page_, b_, offset);
    }
    while (b_.length > end && RemoveLastEditByte(page_, b_)) {
    }
  }

  // Whether the key takes back a byte of the last row's instruction.
  bool UndoesOnTheLastRow(KeyCode key) const {
    std::uint32_t undone = Offset();
    if (key == key::kBackspace) {
      if (index_ == 0) return false;
      --undone;
    } else if (key != key::kF3) {
      return false;
    }
    return cursor_row_ == rows_ - 1 && undone >= LineOffset(rows_ - 1);
  }

  // Every byte the copy holds as changed stays on a row of the page, in its
  // colour and within reach of Undo. An edit that would leave one behind the
  // last row (a shorter instruction there, or rows that now end earlier) is
  // refused and given back; Undo of the last row's instruction takes its
  // hidden bytes back with it.
  void Act(KeyCode key) {
    const Snapshot before = Take();
    const bool undo_on_last_row = UndoesOnTheLastRow(key);
    ActOnKey(key);
    if (result_ != kEditing || !ChangeHidden()) return;
    if (undo_on_last_row) {
      UndoHidden();
    } else {
      GiveBack(before);
      console_.Beep();
    }
  }

  void ActOnKey(KeyCode key) {
    switch (key) {
      case key::kF1: InfoScreen(console_, view_.files, view_.block, page_.frame); break;
      case key::kF2:
      case key::kTab:
      case key::kEnter: Assemble(); break;
      case key::kF3: Undo(); break;
      case key::kF7: Crypt(); break;
      case key::kF8: CryptWindow(console_, CryptParts()); break;
      case key::kF9: Update(); break;
      case key::kF10: Trunc(); break;
      case key::kEsc: result_ = kLeftCode; break;
      case key::kAltH: console_.Help(kHelpSection); break;
      case key::kBackspace: Backspace(); break;
      case kMouseKey: Click(); break;
      default:
        if (!Move(key) && !Type(key)) console_.Beep();
        break;
    }
  }

  // The cursor keys; false when the key is none of them. The editor never
  // scrolls: PgUp, PgDn, Home and End beep.
  bool Move(KeyCode key) {
    switch (key) {
      case key::kLeft: Left(); break;
      case key::kRight: Right(); break;
      case key::kUp:
        if (cursor_row_ > 0) index_ = LineOffset(cursor_row_ - 1) - page_.frame;
        break;
      case key::kDown:
        if (cursor_row_ < rows_ - 1 && LineOffset(cursor_row_ + 1) < b_.length) {
          index_ = LineOffset(cursor_row_ + 1) - page_.frame;
        }
        break;
      case key::kCtrlHome: index_ = 0, digit_ = 0; break;
      case key::kCtrlEnd: index_ = Valid(), digit_ = 0; break;
      default: return false;
    }
    return true;
  }

  // A click on a digit of an instruction's bytes puts the cursor on it, on
  // the instruction's first byte for a click elsewhere on its row.
  void Click() {
    const MouseReport& mouse = console_.last_mouse();
    if (mouse.row > rows_) return;
    const CodePlace place = CodePlaceAt(parts_.code, console_.content_rows(), b_.length, mouse.row, mouse.col);
    if (!place.found || place.offset < page_.frame || place.offset - page_.frame > Valid()) return;
    index_ = place.offset - page_.frame;
    digit_ = place.digit;
  }

  void Left() {
    if (digit_ == 1) {
      digit_ = 0;
    } else if (index_ > 0) {
      --index_;
      digit_ = 1;
    } else {
      digit_ = 1;  // the first byte of the page: to its low digit
    }
  }

  // Up to the place just behind the last byte, where typing appends.
  void Right() {
    if (Offset() >= b_.length) return;
    if (digit_ == 0) {
      digit_ = 1;
    } else {
      ++index_;
      digit_ = 0;
    }
  }

  // A hexadecimal digit into the byte at the cursor; false for other keys.
  bool Type(KeyCode key) {
    const int value = key < key::kFirstExtended ? HexDigitValue(key) : -1;
    if (value < 0) return false;
    const std::uint8_t* byte = EditByteAddress(page_, Offset());
    if (byte == nullptr) return false;
    const auto stored = static_cast<std::uint8_t>(digit_ == 0 ? (*byte & 0x0F) | value << 4 : (*byte & 0xF0) | value);
    if (!StoreEditByte(page_, b_, Offset(), stored)) return false;
    if (digit_ == 0) {
      digit_ = 1;
    } else {
      digit_ = 0;
      ++index_;
    }
    return true;
  }

  void Undo() {
    if (Offset() < page_.starting_length) {
      RestoreEditByte(page_, b_, Offset());
      ++index_;
    } else if (b_.length != 0 && Offset() == b_.length - 1) {
      digit_ = 0;
      RemoveLastEditByte(page_, b_);
    }
  }

  void Backspace() {
    if (index_ == 0) return;
    if (Offset() <= page_.starting_length) {
      --index_;
      RestoreEditByte(page_, b_, Offset());
    } else if (Offset() == b_.length) {
      --index_;
      RemoveLastEditByte(page_, b_);
    } else if (Offset() + 1 == b_.length && digit_ == 1) {
      digit_ = 0;
      RemoveLastEditByte(page_, b_);
    }
  }

  // The assembled instruction replaces the bytes from the start of the
  // cursor's one; on any row but the last the window opens again (F2) for
  // the instruction that now follows.
  void Assemble() {
    digit_ = 0;
    const std::uint32_t start = LineOffset(cursor_row_);
    std::span<const std::uint8_t> offered;
    if (Offset() < b_.length) {
      const std::uint32_t place = start - page_.frame;
      offered = std::span<const std::uint8_t>(page_.bytes).subspan(place, EditLengthOnPage(page_, b_) - place);
    }
    const int centre = console_.CenterRow(1);
    const AsmLineParts asm_parts{parts_.decoder, view_.search, view_.base_offset, false, false};
    std::array<std::uint8_t, kMaxAsmBytes> out{};
    const int n =
        AssembleLine(console_, asm_parts, offered, start, PromptRowOffset(centre - 5, centre + 4, cursor_row_), out);
    if (n <= 0) return;
    // The whole instruction or nothing: a file ends at offset FFFFFFFF at
    // the latest, so its last byte lies at FFFFFFFE.
    if (std::uint64_t{start} + static_cast<std::uint64_t>(n) > kMaxFileLength) {
      ShowError(console_, kPastLastOffset);
      return;
    }
    if (EditByteAddress(page_, start + static_cast<std::uint32_t>(n) - 1) == nullptr) {
      console_.Beep();  // runs past the page's copy
      return;
    }
    const Snapshot before = Take();
    for (int i = 0; i < n; ++i) {
      if (!StoreEditByte(page_, b_, start + static_cast<std::uint32_t>(i), out[static_cast<std::size_t>(i)])) break;
    }
    if (cursor_row_ == rows_ - 1) {
      index_ = start - page_.frame;
    } else if (ChangeHidden()) {
      GiveBack(before);  // it would push a change behind the last row
      console_.Beep();
    } else {
      index_ = start + static_cast<std::uint32_t>(n) - page_.frame;
      console_.PushKey(key::kF2);
    }
  }

  CryptWindowParts CryptParts() const { return {view_.crypt, view_.files, view_.block, page_.frame}; }

  // The crypt program changes the copy only; a unit done moves the cursor
  // one unit on, forward or back.
  void Crypt() {
    const int step = CryptAtCursor(console_, CryptParts(), page_.bytes, index_, Valid());
    if (step == 0) return;
    index_ = static_cast<std::uint32_t>(static_cast<std::int64_t>(index_) + step);
    digit_ = 0;
  }

  void Update() {
    if (WriteEditPage(console_, page_, view_.files)) result_ = kWrittenCode;
  }

  void Trunc() {
    if (!TruncateEditPage(console_, page_, view_.files, Offset())) return;
    Update();
  }

  Console& console_;
  CodeViewParts parts_;
  ViewParts& view_;
  FileBuffer& b_;
  ViewPositions& at_;
  const std::uint32_t page_size_;
  int rows_;  // the lines the screen shows
  EditPage page_;
  std::uint32_t index_ = 0;
  int digit_ = 0;
  int cursor_row_ = 0;
  int result_ = kEditing;
};

}  // namespace

EditResult CodeEdit(Console& console, CodeViewParts parts) {
  if (!EnsureWritableOrShowError(console, parts.view.files.file)) return EditResult::kNotWritable;
  return CodeEditor(console, parts).Run();
}

}  // namespace vorn
