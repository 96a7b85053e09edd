// The edit line, 46 characters:
//
//   col  0       8 9      17 18     26 27     35 36 37 38
//        bbbbbbbb _ bbbbbbbb _ bbbbbbbb _ bbbbbbbb _ DD _ hex digits
//        byte 3     byte 2     byte 1     byte 0
//
// byte 0 is the one at the lowest address, each group most significant bit
// first; with fewer than four bytes only the rightmost groups are used.
#include "views/bits_edit.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/hex_text.h"
#include "console/console.h"
#include "console/key_bar.h"

namespace vorn {
namespace {

constexpr int kLineWidth = 46;
constexpr int kGroupPitch = 9;  // eight digits and a blank
constexpr int kLastDigitColumn = 34;
constexpr int kBarColumn = 36;
constexpr int kHexColumn = 38;
constexpr std::uint8_t kBar = 0xDD;
constexpr std::string_view kHelpSection = "[BitsEdit]";
// The key bar: every key is live, the blank ones too.
// clang-format off
constexpr KeyBarRow kKeys[] = {
    // key  label     active
    {2,     "Not",    kKeyAlways},
    {3,     "Undo",   kKeyAlways},
    {9,     "Update", kKeyAlways},
};
// clang-format on
static_assert(ValidKeyBarRows(kKeys));
constexpr KeyBarImage kKeyBar{kKeys, kKeyAlways, BlankKeys::kActive};

using Line = std::array<std::uint8_t, kLineWidth>;

// One int carries both state and outcome: -1 keeps the loop running, 0 is Esc, and a positive
// value is the byte count to write back.
enum : int { kEditing = -1, kLeft = 0 };

bool IsDigit(std::uint8_t c) { return c == '0' || c == '1'; }

// The value read back from the digits, bit 0 the rightmost.
std::uint32_t LineValue(const Line& line) {
  std::uint32_t value = 0;
  int bit = 0;
  // Starting at column 34 keeps the hex digits, which may also be 0 or 1, out of the value. Blanks
  // don't advance bit, so the gaps between groups cost nothing, and at most 32 digits keep the
  // shift below 32.
  for (int col = kLastDigitColumn; col >= 0; --col) {
    const std::uint8_t c = line[static_cast<size_t>(col)];
    if (!IsDigit(c)) continue;
    if (c == '1') value |= 1u << bit;
    ++bit;
  }
  return value;
}

void WriteHex(Line& line, std::uint32_t value, std::uint32_t n) {
  char digits[8];
  HexValueToText(value, digits, static_cast<int>(n));
  std::copy(digits, digits + 2 * n, line.begin() + kHexColumn);
}

// Bytes are taken lowest address first as the low end of the value: 34 12 with n = 2 puts 34 in
// columns 27 to 34, 12 in columns 18 to 25, and shows 1234 in hex.
Line StartingLine(std::span<const std::uint8_t> bytes, std::uint32_t n) {
  Line line;
  line.fill(' ');
  std::uint32_t value = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    const int first = (3 - static_cast<int>(i)) * kGroupPitch;
    for (int bit = 0; bit < 8; ++bit) {
      line[static_cast<size_t>(first + bit)] = (bytes[i] >> (7 - bit)) & 1 ? '1' : '0';
    }
    value |= std::uint32_t{bytes[i]} << (8 * i);
  }
  line[kBarColumn] = kBar;
  WriteHex(line, value, n);
  return line;
}

// These columns border the blanks at 8, 17 and 26. A step of two from them keeps the cursor on a
// digit, so Digit() never overwrites a separator.
bool AfterGroup(int col) { return col == 7 || col == 16 || col == 25; }
bool BeforeGroup(int col) { return col == 9 || col == 18 || col == 27; }

struct BitsEditor {
  Console& console;
  std::uint32_t n;
  Line start;
  Line work;
  int first_column;
  int cursor;
  int result = kEditing;

  void Right() { cursor = std::min(cursor + (AfterGroup(cursor) ? 2 : 1), kLastDigitColumn); }
  // The clamp also covers the skip: with one byte, Left at column 27 computes 25 and stays at 27.
  void Left() { cursor = std::max(cursor - (BeforeGroup(cursor) ? 2 : 1), first_column); }
  std::uint8_t& Digit() { return work[static_cast<size_t>(cursor)]; }

  // Draws the line with its hex digits following the bits, every character
  // that differs from the starting line in the changed colour.
  void Draw() {
    // The hex digits must be refreshed before the comparison below, so that they change colour
    // along with the bits.
    WriteHex(work, LineValue(work), n);
    std::array<std::uint8_t, kLineWidth> attrs;
    for (size_t i = 0; i < attrs.size(); ++i) {
      attrs[i] = console.Color(work[i] == start[i] ? kColorDialog : kColorDialogChanged);
    }
    const int row = console.CenterRow(1), col = console.CenterColumn(kLineWidth);
    console.PutCellsAttrs(row, col, std::string_view(reinterpret_cast<const char*>(work.data()), work.size()),
                          kLineWidth, attrs);
    console.SetCursor(row, col + cursor);
  }

  void Act(KeyCode key) {
    switch (key) {
      case '0':
      case '1':
        Digit() = static_cast<std::uint8_t>(key);
        Right();
        break;
      case key::kF2:
        Digit() = Digit() == '0' ? '1' : '0';
        Right();
        break;
      case key::kF3:
        Digit() = start[static_cast<size_t>(cursor)];
        Right();
        break;
      case key::kBackspace:
        if (cursor != first_column) {
          Left();
          Digit() = start[static_cast<size_t>(cursor)];
        }
        break;
      case key::kLeft: Left(); break;
      case key::kRight: Right(); break;
      case key::kHome: cursor = first_column; break;
      case key::kEnd: cursor = kLastDigitColumn; break;
      case key::kF9:
      case key::kEnter: result = static_cast<int>(n); break;
      case key::kEsc: result = kLeft; break;
      case key::kAltH: console.Help(kHelpSection); break;
      default: console.Beep(); break;
    }
  }
};

}  // namespace

std::uint32_t BitsEdit(Console& console, std::span<std::uint8_t> bytes, BitsWidth width, std::uint32_t index,
                       std::uint32_t valid) {
  const std::uint32_t n = BitsByteCount(width);
  if (std::uint64_t{index} + n > valid || n > bytes.size()) {
    console.Beep();
    return 0;
  }
  const Line start = StartingLine(bytes, n);
  const int first_column = (4 - static_cast<int>(n)) * kGroupPitch;
  BitsEditor editor{console, n, start, start, first_column, first_column};
  console.OpenWindow(1, kLineWidth, BuildFrame(1, kLineWidth, {}, Align::kCenter, {}, Align::kCenter, {}, Align::kLeft),
                     console.Color(kColorDialog), 0);
  while (editor.result == kEditing) {
    editor.Draw();
    editor.Act(ReadKeyWithBar(console, kKeyBar.labels(), {kBlankLabels, nullptr}, KeyInput::kText));
  }
  console.CloseWindow();
  if (editor.result <= 0) return 0;
  const std::uint32_t value = LineValue(editor.work);
  for (std::uint32_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
  return n;
}

}  // namespace vorn
