#include "dialogs/crypt_window.h"

#include <array>
#include <string>
#include <string_view>

#include "base/hex_text.h"
#include "console/console.h"
#include "console/key_bar.h"
#include "console/messages.h"
#include "console/string_edit.h"
#include "crypt/crypt_compile.h"
#include "crypt/crypt_edit.h"
#include "crypt/crypt_line.h"
#include "crypt/crypt_machine.h"
#include "crypt/crypt_store.h"
#include "dialogs/asm_window.h"
#include "dialogs/info_screen.h"
#include "files/file_in_use.h"
#include "files/file_status.h"

namespace vorn {
namespace {

using crypt::CryptProgram;
using crypt::kCryptLineCount;

// The window's content, 17 lines of 41 columns, one per program line:
//
//   col  0-1   line number            19  B3
//        2     resume mark ">"        21-27  register "AX=xxxx" (lines 1-8)
//        3-17  the line's text        29  BA
//                                     31-40  reminder (lines 1-11)
//
// The title's "xxxx" (unit size) and "xxxxxxxx" (direction), the text and
// the register digits are written over it while the window is up.
constexpr int kWidth = 41;
constexpr int kMarkColumn = 2;
constexpr int kTextColumn = 3;
constexpr int kTextCells = crypt::kCryptTextLength;
constexpr int kRegisterColumn = 21;
constexpr int kRegisterDigitsColumn = 24;
constexpr int kReminderColumn = 31;
// Both title columns are positions inside kTitle, counted from its "[": the first "x" of the size
// is character 4, that of the direction character 12. They must move with the title's text.
constexpr int kSizeTitleColumn = 4;
constexpr int kDirectionTitleColumn = 12;

constexpr std::string_view kTitle = "[F2:xxxx/F3:xxxxxxxx]";
// The key bar: every key is live, the blank ones too.
// clang-format off
constexpr KeyBarRow kKeys[] = {
    // key  label     active
    {1,     "Info",   kKeyAlways},
    {2,     "Size",   kKeyAlways},
    {3,     "Direct", kKeyAlways},
    {4,     "Clear",  kKeyAlways},
    {5,     "ClrReg", kKeyAlways},
    {7,     "Exit",   kKeyAlways},
    {9,     "Store",  kKeyAlways},
    {10,    "Load",   kKeyAlways},
};
// clang-format on
static_assert(ValidKeyBarRows(kKeys));
constexpr KeyBarImage kKeyBar{kKeys, kKeyAlways, BlankKeys::kActive};
constexpr std::string_view kHelpSection = "[Crypt]";
constexpr std::string_view kStoreTitle = " Filename for store crypt program ";
constexpr std::string_view kLoadTitle = " Filename for load crypt program ";
constexpr KeyCode kResumeUp = '-', kResumeDown = '+';

// The registers in the order the window lists them, which is not their
// storage order.
struct ShownRegister {
  std::string_view name;
  crypt::CryptRegister reg;
};
// The position in this table is the window row. BuildLines writes the names and Draw the digits by
// the same index, so a value stays beside its name whatever the order here.
constexpr std::array<ShownRegister, crypt::kCryptRegisterCount> kShownRegisters{{
    // clang-format off
    {"AX", crypt::kAx}, {"BX", crypt::kBx}, {"CX", crypt::kCx}, {"DX", crypt::kDx},
    {"SI", crypt::kSi}, {"DI", crypt::kDi}, {"BP", crypt::kBp}, {"SP", crypt::kSp},
    // clang-format on
}};

using WindowLine = std::array<char, kWidth>;

// The text must fit between column and the end of the line, as nothing is cut. While kLines is
// built at compile time, a write past the end is a compile error.
constexpr void Put(WindowLine& line, int column, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) line[static_cast<std::size_t>(column) + i] = text[i];
}

constexpr std::array<WindowLine, kCryptLineCount> BuildLines() {
  std::array<WindowLine, kCryptLineCount> lines{};
  for (int i = 0; i < kCryptLineCount; ++i) {
    WindowLine& line = lines[static_cast<std::size_t>(i)];
    // The value-initialised lines hold zero characters, so the blanks have to go in before the
    // pieces are written over them.
    line.fill(' ');
    const int number = i + 1;
    // Numbers are right-aligned in two cells: 9 leaves column 0 blank, 17 puts "1" there and "7"
    // in column 1.
    if (number >= 10) line[0] = static_cast<char>('0' + number / 10);
    line[1] = static_cast<char>('0' + number % 10);
    line[19] = '\xB3';
    line[29] = '\xBA';
    if (i < static_cast<int>(kShownRegisters.size())) {
      Put(line, kRegisterColumn, kShownRegisters[static_cast<std::size_t>(i)].name);
      // The "=" lands in column 23, so the four "x" fill columns 24 to 27, where Draw puts the
      // digits from kRegisterDigitsColumn on.
      Put(line, kRegisterColumn + 2, "=xxxx");
    }
    if (i < static_cast<int>(crypt::kCryptMnemonics.size())) {
      Put(line, kReminderColumn, crypt::kCryptMnemonics[static_cast<std::size_t>(i)].reminder);
    }
  }
  return lines;
}
constexpr std::array<WindowLine, kCryptLineCount> kLines = BuildLines();

// The result points into line and copies nothing; Run passes only elements of the static kLines,
// which outlive the window.
std::string_view View(const WindowLine& line) { return {line.data(), line.size()}; }

class CryptWindowLoop {
 public:
  CryptWindowLoop(Console& console, const CryptWindowParts& parts)
      : console_(console),
        parts_(parts),
        program_(parts.crypt.program),
        top_(console.CenterRow(kCryptLineCount)),
        left_(console.CenterColumn(kWidth)) {}

  int Run() {
    console_.HideCursor(false);
    std::array<std::string_view, kCryptLineCount> lines;
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = View(kLines[i]);
    console_.OpenWindow(
        kCryptLineCount, kWidth,
        BuildFrame(kCryptLineCount, kWidth, kTitle, Align::kLeft, {}, Align::kCenter, lines, Align::kLeft),
        console_.Color(kColorDialog), 0);
    if (program_.line_count == 0) console_.PushKey(key::kEnter);
    for (;;) {
      Draw();
      const KeyCode key = ReadKeyWithBar(console_, kKeyBar.labels(), {kBlankLabels, nullptr});
      if (key == key::kEsc || key == key::kF7) break;
      Act(key);
      crypt::ClampCursorLine(program_);
    }
    console_.CloseWindow();
    crypt::WriteClosingLoop(program_);
    return program_.line_count;
  }

 private:
  // Writes only the changing cells over the fixed frame. It must run after OpenWindow, which shows
  // the placeholders of kTitle and kLines.
  void Draw() {
    const bool bytes = program_.width == crypt::CryptWidth::kByte;
    const bool forward = program_.direction == crypt::CryptDirection::kForward;
    // The title lies in the frame's top border, one row above the first content row. "Forward "
    // carries a blank so that it also covers the last letter of "Backward".
    console_.PutChars(top_ - 1, left_ + kSizeTitleColumn, bytes ? "Byte" : "Word", 4);
    console_.PutChars(top_ - 1, left_ + kDirectionTitleColumn, forward ? "Forward " : "Backward", 8);
    for (int i = 0; i < kCryptLineCount; ++i) {
      const int row = top_ + i;
      const ColorEntry entry = i == program_.cursor_line ? kColorDialogCurrent : kColorDialog;
      console_.PutChars(row, left_ + kMarkColumn, i == program_.resume_line ? ">" : " ", 1);
      // Filling all the text cells first removes the rest of a longer earlier text and carries the
      // current line's colour across the whole field.
      console_.FillThenPutChars(row, left_ + kTextColumn, crypt::LineText(program_.texts[static_cast<std::size_t>(i)]),
                                kTextCells, ' ', console_.Color(entry));
    }
    for (std::size_t i = 0; i < kShownRegisters.size(); ++i) {
      char digits[4];
      // Two bytes give four hexadecimal digits. The array has no room for a terminating zero, so
      // the length is passed along with it.
      HexValueToText(program_.registers[kShownRegisters[i].reg], digits, 2);
      console_.PutChars(top_ + static_cast<int>(i), left_ + kRegisterDigitsColumn, {digits, 4}, 4);
    }
  }

  void Act(KeyCode key) {
    switch (key) {
      case key::kF1: InfoScreen(console_, parts_.files, parts_.block, parts_.frame); break;
      case key::kF2: crypt::ToggleCryptWidth(program_); break;
      case key::kF3: crypt::ToggleCryptDirection(program_); break;
      case key::kF4: crypt::ClearCryptProgram(program_); break;
      case key::kF5: crypt::ClearCryptRegisters(program_); break;
      case key::kF9: StoreCrypt(console_, parts_.crypt, parts_.files); break;
      case key::kF10:
        // A file that is refused leaves the program as it was.
        LoadCrypt(console_, parts_.crypt);
        break;
      case key::kAltH: console_.Help(kHelpSection); break;
      case key::kEnter: Enter(); break;
      case key::kIns: Insert(); break;
      case key::kDel: crypt::DeleteCryptLine(program_, program_.cursor_line); break;
      case key::kHome: program_.cursor_line = 0; break;
      case key::kEnd: program_.cursor_line = program_.line_count; break;
      case key::kUp: --program_.cursor_line; break;
      case key::kDown: ++program_.cursor_line; break;
      case kResumeDown: crypt::MoveResumeLine(program_, +1); break;
      case kResumeUp: crypt::MoveResumeLine(program_, -1); break;
      default: console_.Beep(); break;
    }
  }

  // A line entered just after the last one opens the next new line at once,
  // as long as there is room for one.
  void Enter() {
    const int line = program_.cursor_line;
    if (!EditCryptLine(console_, program_, line)) return;
    // AcceptEnteredLine stands first because it must run for every compiled line. When that line
    // fills the program, only the queued Enter is left out.
    if (crypt::AcceptEnteredLine(program_, line) && program_.line_count < kCryptLineCount) {
      console_.PushKey(key::kEnter);
    }
  }

  // The lines are shown moved while the new one is typed. Esc in the
  // assembler window takes it out again: the program is as it was before
  // Ins, loop texts included.
  void Insert() {
    const CryptProgram before = program_;
    const int line = program_.cursor_line;
    if (!crypt::InsertCryptLine(program_, line)) return;
    // Run draws only between keys and this one is still being handled, so the moved lines need a
    // drawing of their own.
    Draw();
    if (!EditCryptLine(console_, program_, line)) program_ = before;
  }

  Console& console_;
  const CryptWindowParts& parts_;
  CryptProgram& program_;
  const int top_;   // the first content row
  const int left_;  // the first content column
};

}  // namespace

// The program may change here (its registers, its direction): the next
// Crypt press starts a new walk.
int CryptWindow(Console& console, const CryptWindowParts& parts) {
  parts.crypt.walk_end = {};
  return CryptWindowLoop(console, parts).Run();
}

bool EditCryptLine(Console& console, CryptProgram& program, int line) {
  // Copied once, before the loop, so that a refused text comes back for correction instead of the
  // line's old text.
  std::string text(crypt::LineText(program.texts[static_cast<std::size_t>(line)]));
  for (;;) {
    if (!AsmWindow(console, text, 0)) return false;
    const crypt::CryptLineResult result = crypt::CompileCryptLine(program, text, line);
    if (result == crypt::CryptLineResult::kDone) return true;
    ShowError(console, crypt::CryptLineMessage(result));
  }
}

void StoreCrypt(Console& console, CryptState& crypt, const FileAccess& files) {
  if (AskString(console, kStoreTitle, crypt.file_name) == 0) return;
  if (NamesFileInUse(crypt.file_name, files)) {
    ShowError(console, crypt::CryptFileMessage(crypt::CryptFileStatus::kCannotCreate));
    return;
  }
  ShowBusy(console);
  int error = 0;
  const crypt::CryptFileStatus status = crypt::StoreCryptFile(crypt.file_name, crypt.program, &error);
  HideBusy(console);
  if (status == crypt::CryptFileStatus::kWriteError) {
    ShowError(console, WriteMessage({FileStatus::kWriteError, error, false}));
  } else if (status != crypt::CryptFileStatus::kDone) {
    ShowError(console, crypt::CryptFileMessage(status));
  }
}

bool LoadCrypt(Console& console, CryptState& crypt) {
  if (AskString(console, kLoadTitle, crypt.file_name) == 0) return false;
  const crypt::CryptFileStatus status = crypt::LoadCryptFile(crypt.file_name, crypt.program);
  // False tells the caller only that no clearing is due. It also covers a zero from AskString and,
  // below, failures other than invalid data, which have shown their message.
  if (status == crypt::CryptFileStatus::kDone) return false;
  ShowError(console, crypt::CryptFileMessage(status));
  return status == crypt::CryptFileStatus::kInvalidData;
}

int CryptAtCursor(Console& console, const CryptWindowParts& parts, std::span<std::uint8_t> copy, std::uint32_t index,
                  std::uint32_t valid) {
  const crypt::CryptRunResult run =
      crypt::CryptWalk(parts.crypt.program, parts.crypt.walk_end, copy, parts.frame, index, valid);
  switch (run.status) {
    case crypt::CryptRunStatus::kEmptyProgram: CryptWindow(console, parts); return 0;
    case crypt::CryptRunStatus::kOutside:
    case crypt::CryptRunStatus::kWalkEnded: console.Beep(); return 0;
    default: break;
  }
  const std::string_view message = crypt::CryptRunMessage(run.status);
  if (!message.empty()) ShowError(console, message);
  return run.step;
}

}  // namespace vorn
