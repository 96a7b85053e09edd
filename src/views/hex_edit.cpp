#include "views/hex_edit.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "console/console.h"
#include "console/key_bar.h"
#include "dialogs/crypt_window.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/info_screen.h"
#include "views/bits_edit.h"
#include "views/edit_page.h"
#include "views/hex_movement.h"
#include "views/hex_page.h"
#include "views/view_status.h"

namespace vorn {
namespace {

// The key bar: every key is live, the blank one too.
// clang-format off
constexpr KeyBarRow kKeys[] = {
    // key  label     active
    {1,     "Info",   kKeyAlways},
    {3,     "Undo",   kKeyAlways},
    {4,     "Byte",   kKeyAlways},
    {5,     "Word",   kKeyAlways},
    {6,     "Dword",  kKeyAlways},
    {7,     "Crypt",  kKeyAlways},
    {8,     "SetCry", kKeyAlways},
    {9,     "Update", kKeyAlways},
    {10,    "Trunc",  kKeyAlways},
};
// clang-format on
static_assert(ValidKeyBarRows(kKeys));
constexpr KeyBarImage kKeyBar{kKeys, kKeyAlways, BlankKeys::kActive};
constexpr std::string_view kHelpSection = "[HexEdit]";
constexpr std::uint32_t kRow = kHexLineBytes;

enum class Column : std::uint8_t { kHex, kChar };

class HexEditor {
 public:
  HexEditor(Console& console, ViewParts parts)
      : console_(console),
        parts_(parts),
        b_(parts.files.buffer),
        at_(parts.positions),
        page_size_(parts.pages.hex_page) {}

  EditResult Run() {
    valid_ = BeginEdit(page_, parts_.files, at_, page_size_);
    index_ = std::min(at_.current_offset - at_.frame, page_size_ - 1);
    // The copy keeps the size it started with until editing ends, so no
    // change is lost or moved when the window changes size; the screen
    // shows the rows of it that fit, and the cursor stays on them.
    const Console::RepaintScope repaint(console_, [this] {
      KeepCursorShown();
      Draw();
    });
    const Console::ClickScope clicks(console_);
    while (result_ == kEditing) {
      Draw();
      Act(ReadKeyWithBar(console_, kKeyBar.labels(), {kBlankLabels, nullptr}, KeyInput::kText));
      index_ = std::min({index_, page_size_ - 1, ShownBytes() - 1});
    }
    at_.current_offset = Offset();
    EndEdit(console_, page_, parts_.files, at_, result_ == kWrittenCode);
    return static_cast<EditResult>(result_);
  }

 private:
  // kEditing is never returned; the other two are cast to EditResult and must agree with its
  // values.
  static constexpr int kEditing = -1, kLeftCode = 0, kWrittenCode = 2;

  std::uint32_t Offset() const { return page_.frame + index_; }
  bool BeforeStart() const { return Offset() < page_.starting_length; }

  // Rows of the copy the screen shows now.
  std::uint32_t ShownBytes() const {
    return std::min(page_size_, static_cast<std::uint32_t>(console_.content_rows()) * kRow);
  }

  void KeepCursorShown() {
    if (index_ >= ShownBytes()) index_ = ShownBytes() - kRow + index_ % kRow;
  }

  void Draw() {
    at_.current_offset = Offset();
    HexPageSource source{b_, parts_.block, parts_.base_offset, console_.colors()};
    source.current_offset = at_.current_offset;
    source.edit = &page_;
    at_.page_end = DrawHexPage(console_, source, at_.frame);
    DrawViewStatus(console_, parts_, ViewMode::kHex, "", at_.page_end);
    const int i = static_cast<int>(index_ % kRow);
    // nibble_ moves the cursor one column right, onto the low digit. The page's first row stands
    // on screen row 1.
    const int col = column_ == Column::kHex ? HexDigitColumn(i) + nibble_ : HexCharColumn(i);
    console_.SetCursor(static_cast<int>(index_ / kRow) + 1, col);
  }

  void Act(KeyCode key) {
    switch (key) {
      case key::kF3: Undo(); break;
      case key::kF4: Bits(BitsWidth::kByte); break;
      case key::kF5: Bits(BitsWidth::kWord); break;
      case key::kF6: Bits(BitsWidth::kDword); break;
      case key::kF1: InfoScreen(console_, parts_.files, parts_.block, page_.frame); break;
      case key::kF7: Crypt(); break;
      case key::kF8: CryptWindow(console_, CryptParts()); break;
      case key::kF9: Update(); break;
      case key::kF10: Trunc(); break;
      case key::kEsc: result_ = kLeftCode; break;
      case key::kAltH: console_.Help(kHelpSection); break;
      case key::kTab:
        column_ = column_ == Column::kHex ? Column::kChar : Column::kHex;
        nibble_ = 0;
        break;
      case key::kBackspace: Backspace(); break;
      case kMouseKey: Click(); break;
      default:
        if (!Move(key)) Type(key);
        break;
    }
  }

  // The cursor keys; false when the key is none of them.
  bool Move(KeyCode key) {
    switch (key) {
      case key::kLeft: Left(); break;
      case key::kRight: Right(); break;
      case key::kUp:
        if (index_ >= kRow) index_ -= kRow;
        break;
      case key::kDown:
        if (index_ + kRow < std::min(valid_, ShownBytes())) index_ += kRow;
        break;
      case key::kHome: index_ = index_ / kRow * kRow, nibble_ = 0; break;
      case key::kEnd: index_ = std::min(index_ / kRow * kRow + kRow - 1, valid_), nibble_ = 0; break;
      case key::kCtrlHome: index_ = 0, nibble_ = 0; break;
      case key::kCtrlEnd: index_ = valid_, nibble_ = 0, KeepCursorShown(); break;
      default: return false;
    }
    return true;
  }

  // A click on a digit or a character of the copy puts the cursor there,
  // up to the place just behind the last byte.
  void Click() {
    const MouseReport& mouse = console_.last_mouse();
    const HexPlace place = HexPlaceAt(mouse.col);
    if (mouse.row < 1 || place.index < 0) return;
    const std::uint32_t index =
        static_cast<std::uint32_t>(mouse.row - 1) * kRow + static_cast<std::uint32_t>(place.index);
    if (index >= ShownBytes() || index > valid_ || page_.frame + index > b_.length) return;
    index_ = index;
    column_ = place.in_chars ? Column::kChar : Column::kHex;
    nibble_ = place.digit;
  }

  // From a high digit the cursor goes to the low digit of the byte before, so in the hex column it
  // moves digit by digit.
  void Left() {
    if (column_ == Column::kHex && nibble_ == 1) {
      nibble_ = 0;
    } else if (index_ > 0) {
      --index_;
      if (column_ == Column::kHex) nibble_ = 1;
    }
  }

  // Up to the place just behind the last byte, where typing appends.
  void Right() {
    if (Offset() >= b_.length) return;
    if (column_ == Column::kHex && nibble_ == 0) {
      nibble_ = 1;
    } else {
      ++index_;
      nibble_ = 0;
    }
  }

  void Type(KeyCode key) {
    std::uint8_t* byte = EditByteAddress(page_, Offset());
    if (byte == nullptr || key >= key::kFirstExtended) return;
    if (column_ == Column::kChar) {
      if (Store(static_cast<std::uint8_t>(key))) ++index_;
      return;
    }
    const int digit = HexDigitValue(key);
    if (digit < 0) return;
    // Replaces one half of the byte and keeps the other: on 3A, typing C gives CA, then 7 gives
    // C7. At the append place, where the copy holds 0, C stores C0 and the file is a byte longer
    // before the second digit comes.
    const auto value = static_cast<std::uint8_t>(nibble_ == 0 ? (*byte & 0x0F) | digit << 4 : (*byte & 0xF0) | digit);
    if (!Store(value)) return;
    if (nibble_ == 0) {
      nibble_ = 1;
    } else {
      nibble_ = 0;
      ++index_;
    }
  }

  // Stores at the cursor; an append at the last offset there is beeps.
  bool Store(std::uint8_t value) {
    if (!StoreEditByte(page_, b_, Offset(), value)) {
      console_.Beep();
      return false;
    }
    // Grows only for an append: with valid_ 10, storing at index 10 makes it 11, storing at 3
    // leaves it.
    valid_ = std::max(valid_, index_ + 1);
    return true;
  }

  // An appended byte is removed only from the end.
  void RemoveLast() {
    if (RemoveLastEditByte(page_, b_)) --valid_;
  }

  // One of the file's own bytes is restored and the cursor moves on, so repeated presses work
  // forward through the page. An appended byte goes only if it is the last; the cursor then stands
  // at the append place.
  void Undo() {
    if (BeforeStart()) {
      RestoreEditByte(page_, b_, Offset());
      ++index_;
      nibble_ = 0;
    } else if (index_ + 1 == valid_) {
      RemoveLast();
      nibble_ = 0;
    }
  }

  // Up to the starting length, the byte before the cursor is the file's own: the cursor steps back
  // first, because the restore uses Offset(). Beyond it only the last byte can go. With frame 0,
  // starting length 10 and valid_ 12, index 12 steps back to 11 and removes that byte; index 11 on
  // the low digit removes it in place, and on the high digit nothing happens.
  void Backspace() {
    if (index_ == 0) return;
    if (Offset() <= page_.starting_length) {
      --index_;
      RestoreEditByte(page_, b_, Offset());
    } else if (index_ == valid_) {
      --index_;
      RemoveLast();
    } else if (index_ + 1 == valid_ && nibble_ == 1) {
      RemoveLast();
      nibble_ = 0;
    }
  }

  void Bits(BitsWidth width) {
    const std::span<std::uint8_t> bytes = std::span<std::uint8_t>(page_.bytes).subspan(index_);
    const std::uint32_t step = BitsEdit(console_, bytes, width, index_, valid_);
    if (step == 0) return;
    index_ += step;
    nibble_ = 0;
  }

  CryptWindowParts CryptParts() const { return {parts_.crypt, parts_.files, parts_.block, page_.frame}; }

  // The crypt program changes the copy only; a unit done moves the cursor
  // one unit on, forward or back.
  void Crypt() {
    const int step = CryptAtCursor(console_, CryptParts(), page_.bytes, index_, valid_);
    if (step == 0) return;
    // Added in 64 bits because step may be negative: from index 24 a step of -8 gives 16.
    index_ = static_cast<std::uint32_t>(static_cast<std::int64_t>(index_) + step);
    nibble_ = 0;
  }

  void Update() {
    // After a failed write result_ stays kEditing, so the loop goes on with the copy.
    if (WriteEditPage(console_, page_, parts_.files)) result_ = kWrittenCode;
  }

  // The file is already cut when valid_ and the cursor are brought within the new end. Update then
  // writes the rest of the page, changes included, and ends the session if that succeeds.
  void Trunc() {
    if (!TruncateEditPage(console_, page_, parts_.files, Offset())) return;
    valid_ = std::min(valid_, EditLengthOnPage(page_, b_));
    index_ = std::min(index_, valid_);
    Update();
  }

  Console& console_;
  ViewParts parts_;
  FileBuffer& b_;
  ViewPositions& at_;
  const std::uint32_t page_size_;
  EditPage page_;
  std::uint32_t index_ = 0;
  // Count of existing bytes on the page, appended ones included; as an index it is the append
  // place.
  std::uint32_t valid_ = 0;
  // 0 for the high digit, 1 for the low one; it stays 0 in the character column.
  int nibble_ = 0;
  Column column_ = Column::kHex;
  int result_ = kEditing;
};

}  // namespace

EditResult HexEdit(Console& console, ViewParts parts) {
  // Checked before the editor starts, so a refusal leaves no session to end.
  if (!EnsureWritableOrShowError(console, parts.files.file)) return EditResult::kNotWritable;
  return HexEditor(console, parts).Run();
}

}  // namespace vorn
