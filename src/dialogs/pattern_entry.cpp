#include "dialogs/pattern_entry.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/hex_text.h"
#include "console/console.h"
#include "console/frame.h"
#include "console/key_bar.h"

namespace vorn {
namespace {

constexpr int kWindowWidth = 66;
constexpr int kSearchRows = 3;
constexpr int kReplaceRows = 7;
constexpr int kAsciiCells = kMaxPatternLength;    // one cell a byte
constexpr int kHexCells = 3 * kMaxPatternLength;  // two digits and a blank a byte
constexpr int kHexRowBelow = 2;                   // the Hex field lies two rows below the ASCII field
constexpr int kLabelWidth = 6;                    // "ASCII:" and "  Hex:"; the fields follow at once
constexpr int kReplacementRowBelow = 4;           // replacement fields below the pattern's
constexpr std::uint8_t kFreeCell = 0xB0;          // light shade marks a field's free cells
constexpr std::string_view kHelpSection = "[FindEdit]";

// The window's title, with blanks where the editor writes the direction and
// the area; those words start this far from the ASCII field's column.
constexpr std::string_view kTitle = "[F2:        /F4:     ]";
constexpr int kDirectionColumn = 4 - kLabelWidth;
constexpr int kAreaColumn = 16 - kLabelWidth;
static_assert(kTitle.substr(4, 8) == "        " && kTitle.substr(16, 5) == "     ");

constexpr std::string_view kAsciiLabel = "ASCII:";
constexpr std::string_view kHexLabel = "  Hex:";
// 29 line characters, " Replace ", 28 line characters: the window's width.
constexpr std::string_view kSeparator =
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4 Replace "
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4";
static_assert(kSeparator.size() == kWindowWidth && kSeparator.substr(29, 9) == " Replace ");

// The key bar: every key is live, the blank ones too, and F7 when the
// fields take instructions.
constexpr KeyWhen kWithAssembler = 1;
// clang-format off
constexpr KeyBarRow kKeys[] = {
    // key  label     active
    {2,     "Direct", kKeyAlways},
    {4,     "Area",   kKeyAlways},
    {7,     "Asm",    kWithAssembler},
};
// clang-format on
static_assert(ValidKeyBarRows(kKeys));

enum : int { kEditing = -1 };

int ClampedLength(std::int16_t length, int capacity) { return std::clamp<int>(length, 0, capacity); }

// One run of the editor over one buffer: the cursor, the insert mode and the
// count of keys handled start afresh each time.
class PatternEditor {
 public:
  PatternEditor(Console& console, SearchState& search, PatternAssembler* assembler, int row, int column,
                PatternBuffer buffer, int title_distance)
      : console_(console),
        search_(search),
        assembler_(assembler),
        row_(row),
        column_(column),
        title_row_(row - title_distance),
        bytes_(buffer.bytes.first(std::min<size_t>(buffer.bytes.size(), kMaxPatternLength))),
        capacity_(static_cast<int>(bytes_.size())),
        length_ref_(buffer.length),
        length_(ClampedLength(buffer.length, capacity_)),
        key_bar_(kKeys, assembler_ != nullptr ? kWithAssembler : kKeyAlways, BlankKeys::kActive) {}

  int Run() {
    while (result_ == kEditing) {
      Draw();
      const KeyCode key = ReadKey();
      if (!SwitchesField(key)) {
        HandleKey(key);
        ++keys_handled_;
      }
      length_ = std::max(length_, cursor_);
      length_ref_ = static_cast<std::int16_t>(length_);
    }
    console_.FillAttr(FieldRow(), column_, kHexCells, console_.Color(kColorDialog));
    console_.HideCursor(true);
    return result_;
  }

 private:
  bool hex() const { return search_.exact_match; }
  int FieldRow() const { return hex() ? row_ + kHexRowBelow : row_; }
  int CursorColumn() const { return column_ + (hex() ? 3 * cursor_ : cursor_); }

  KeyCode ReadKey() {
    // The fields take text, so a paste comes in as typed characters.
    return ReadKeyWithBar(console_, key_bar_.labels(), {kBlankLabels, nullptr}, KeyInput::kText);
  }

  void Draw() {
    console_.PutChars(title_row_, column_ + kDirectionColumn, search_.backward ? "Backward" : "Forward ", 8);
    console_.PutChars(title_row_, column_ + kAreaColumn, search_.block_only ? "Block" : "Full ", 5);
    DrawPatternFields(console_, row_, column_, bytes_, length_, hex(), FieldColors::kActiveField);
    console_.SetCursor(FieldRow(), CursorColumn());
    console_.SetCursorShape(insert_);
  }

  bool SwitchesField(KeyCode key) {
    if (key != key::kTab && key != key::kUp && key != key::kDown) return false;
    search_.exact_match = !search_.exact_match;
    return true;
  }

  void HandleKey(KeyCode key) {
    switch (key) {
      case key::kEnter: result_ = length_; break;
      case key::kEsc: result_ = 0; break;
      case key::kF2: search_.backward = !search_.backward; break;
      case key::kF4: search_.block_only = !search_.block_only; break;
      case key::kF7: AssembleIntoPattern(); break;
      case key::kAltH: console_.Help(kHelpSection); break;
      case key::kHome: cursor_ = 0; break;
      case key::kEnd: cursor_ = length_; break;
      case key::kLeft: cursor_ = std::max(cursor_ - 1, 0); break;
      case key::kRight: cursor_ = std::min(cursor_ + 1, length_); break;
      case key::kPgUp:
      case key::kPgDn: length_ = cursor_ = 0; break;
      case key::kAltX:
      case key::kCtrlEnd: length_ = cursor_; break;
      case key::kIns: insert_ = !insert_; break;
      case key::kDel:
        if (cursor_ < length_) RemoveAt(cursor_);
        break;
      case key::kBackspace:
        if (cursor_ > 0) RemoveAt(--cursor_);
        break;
      default: TypeByte(key); break;
    }
  }

  void RemoveAt(int at) {
    std::copy(bytes_.begin() + at + 1, bytes_.begin() + length_, bytes_.begin() + at);
    --length_;
  }

  // Makes room for count bytes at the cursor.
  void OpenGap(int count) {
    std::copy_backward(bytes_.begin() + cursor_, bytes_.begin() + length_, bytes_.begin() + length_ + count);
    length_ += count;
  }

  // The first key of an entry that types a byte clears the buffer, even when
  // the key is then refused: typing at once replaces the old pattern, while
  // any editing or command key first keeps it.
  void TypeByte(KeyCode key) {
    if (keys_handled_ == 0) length_ = cursor_ = 0;
    if (length_ >= capacity_) return;
    const std::optional<std::uint8_t> byte = hex() ? ReadHexByte(key) : AsciiByte(key);
    if (!byte) return;
    if (insert_) OpenGap(1);
    bytes_[static_cast<size_t>(cursor_++)] = *byte;
  }

  // Control characters not taken as commands become bytes too (Ctrl-A gives
  // 01); extended keys have no byte.
  static std::optional<std::uint8_t> AsciiByte(KeyCode key) {
    if (key == 0 || key >= key::kFirstExtended || key > 0xFF) return std::nullopt;
    return static_cast<std::uint8_t>(key);
  }

  // A byte typed in the Hex field: the first digit shows at once in the
  // byte's first cell, then the editor waits for the second. Tab, Esc, Up and
  // Down abandon the half byte and are handled afterwards as usual;
  // Backspace and Del only abandon it; other keys are ignored.
  std::optional<std::uint8_t> ReadHexByte(KeyCode first) {
    const int high = first <= 0xFF ? HexDigitValue(static_cast<char>(first)) : -1;
    if (high < 0) return std::nullopt;
    const int hex_row = row_ + kHexRowBelow;
    const int cell = CursorColumn();
    std::string shown(1, static_cast<char>(first));
    if (insert_ || cursor_ == length_) {
      // The bytes from the cursor on make room for the new one.
      shown += ". ";
      if (insert_)
        AppendHexDigits(shown, bytes_.subspan(static_cast<size_t>(cursor_), static_cast<size_t>(length_ - cursor_)));
    }
    console_.PutChars(hex_row, cell, shown, static_cast<int>(shown.size()));
    console_.SetCursor(hex_row, cell + 1);
    for (;;) {
      const KeyCode key = ReadKey();
      if (key == key::kAltH) {
        console_.Help(kHelpSection);
      } else if (key == key::kTab || key == key::kEsc || key == key::kUp || key == key::kDown) {
        console_.PushKey(key);
        return std::nullopt;
      } else if (key == key::kBackspace || key == key::kDel) {
        return std::nullopt;
      } else if (const int low = key <= 0xFF ? HexDigitValue(static_cast<char>(key)) : -1; low >= 0) {
        return static_cast<std::uint8_t>(high * 16 + low);
      }
    }
  }

  static void AppendHexDigits(std::string& text, std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) {
      char digits[2];
      HexToText(&byte, digits, 1);
      text.append(digits, 2);
      text += ' ';
    }
  }

  // F7: the assembled instruction goes in at the cursor, or nothing changes
  // (with a beep) when it does not fit. The key is pushed again so that the
  // assembler's window opens for the next instruction.
  void AssembleIntoPattern() {
    if (assembler_ == nullptr) {
      console_.Beep();
      return;
    }
    search_.exact_match = true;
    std::array<std::uint8_t, kMaxPatternLength> assembled{};
    const auto offered = bytes_.subspan(static_cast<size_t>(cursor_), static_cast<size_t>(length_ - cursor_));
    const int n = std::min(assembler_->Assemble(console_, offered, static_cast<std::uint32_t>(cursor_), assembled),
                           kMaxPatternLength);
    if (n <= 0) return;
    const int room = insert_ ? capacity_ - length_ : capacity_ - cursor_;
    if (n > room) {
      console_.Beep();
      return;
    }
    if (insert_) OpenGap(n);
    std::copy_n(assembled.begin(), n, bytes_.begin() + cursor_);
    cursor_ += n;
    console_.PushKey(key::kF7);
    assembler_->Assembled();
  }

  Console& console_;
  SearchState& search_;
  PatternAssembler* assembler_;
  const int row_, column_, title_row_;
  const std::span<std::uint8_t> bytes_;
  const int capacity_;
  std::int16_t& length_ref_;
  int length_;
  int cursor_ = 0;
  bool insert_ = false;
  int keys_handled_ = 0;  // field switches not counted
  int result_ = kEditing;
  KeyBarImage key_bar_;
};

// The entry window: the search's 3 rows, or the replace's 7. Returns the row
// and column of the pattern's ASCII field.
struct FieldPlace {
  int row;
  int column;
};

FieldPlace OpenEntryWindow(Console& console, int rows) {
  static constexpr std::array<std::string_view, kReplaceRows> kLines = {kAsciiLabel, {}, kHexLabel, kSeparator,
                                                                        kAsciiLabel, {}, kHexLabel};
  const auto lines = std::span<const std::string_view>(kLines).first(static_cast<size_t>(rows));
  console.OpenWindow(rows, kWindowWidth,
                     BuildFrame(rows, kWindowWidth, kTitle, Align::kLeft, {}, Align::kCenter, lines, Align::kLeft),
                     console.Color(kColorDialog), 0);
  return {console.CenterRow(rows), console.CenterColumn(kWindowWidth) + kLabelWidth};
}

void Opened(PatternAssembler* assembler) {
  if (assembler != nullptr) assembler->EntryOpened();
}

PatternBuffer PatternOf(SearchState& search) { return {search.pattern, search.pattern_length}; }
PatternBuffer ReplacementOf(SearchState& search) { return {search.replacement, search.replace_length}; }

}  // namespace

void DrawPatternFields(Console& console, int row, int column, std::span<const std::uint8_t> bytes, int length,
                       bool hex_active, FieldColors colors) {
  length = std::clamp(length, 0, static_cast<int>(std::min<size_t>(bytes.size(), kMaxPatternLength)));
  const auto shown = bytes.first(static_cast<size_t>(length));
  const std::uint8_t window = console.Color(kColorDialog);
  const std::uint8_t field = colors == FieldColors::kPlain ? window : console.Color(kColorDialogCurrent);
  // Cell by cell: a zero byte shows as a blank and does not end the text.
  const std::string ascii(shown.begin(), shown.end());
  console.PutCellsPadded(row, column, ascii, length, kAsciiCells, kFreeCell, hex_active ? window : field);
  std::string digits;
  for (const std::uint8_t byte : shown) {
    char pair[2];
    HexToText(&byte, pair, 1);
    digits.append(pair, 2);
    digits += ' ';
  }
  console.PutCellsPadded(row + kHexRowBelow, column, digits, static_cast<int>(digits.size()), kHexCells, kFreeCell,
                         hex_active ? field : window);
}

int EditPattern(Console& console, SearchState& search, PatternAssembler* assembler, int row, int column,
                PatternBuffer buffer, int title_distance) {
  return PatternEditor(console, search, assembler, row, column, buffer, title_distance).Run();
}

int EnterSearchPattern(Console& console, SearchState& search, PatternAssembler* assembler) {
  Opened(assembler);
  const FieldPlace place = OpenEntryWindow(console, kSearchRows);
  const int result = EditPattern(console, search, assembler, place.row, place.column, PatternOf(search),
                                 place.row - console.CenterRow(kSearchRows) + 1);
  console.CloseWindow();
  FoldPattern(search, search.pattern_length);
  return result;
}

int EnterReplacePatterns(Console& console, SearchState& search, PatternAssembler* assembler) {
  Opened(assembler);
  const FieldPlace place = OpenEntryWindow(console, kReplaceRows);
  const int replacement_row = place.row + kReplacementRowBelow;
  DrawPatternFields(console, replacement_row, place.column, search.replacement, search.replace_length, false,
                    FieldColors::kPlain);
  int result = EditPattern(console, search, assembler, place.row, place.column, PatternOf(search), 1);
  // Folded also when cancelled, as after a search's entry: the next search
  // compares with the pattern the entry showed.
  FoldPattern(search, search.pattern_length);
  if (result != 0) {
    result = EditPattern(console, search, assembler, replacement_row, place.column, ReplacementOf(search),
                         kReplacementRowBelow + 1);
  }
  console.CloseWindow();
  return result;
}

}  // namespace vorn
