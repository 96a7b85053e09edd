// The console: the screen buffer every picture is drawn into, the cursor, the
// colours, key reading with the key stack and the key bar, the beep, framed
// windows with their messages and lists, the line editor and the status line.
// It knows the terminal and nothing of the rest of the program.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/color_table.h"
#include "term/terminal.h"

namespace vorn {

// Extended keys the program's loops test (0xFF00 | PC scan code).
namespace key {
inline constexpr KeyCode kBackspace = 8, kTab = 9, kCtrlEnter = 10, kEnter = 13, kEsc = 27;
inline constexpr KeyCode kF1 = 0xFF3B, kF2 = 0xFF3C, kF3 = 0xFF3D, kF4 = 0xFF3E, kF5 = 0xFF3F,
                         kF6 = 0xFF40, kF7 = 0xFF41, kF8 = 0xFF42, kF9 = 0xFF43, kF10 = 0xFF44;
inline constexpr KeyCode kShiftF7 = 0xFF5A;
inline constexpr KeyCode kCtrlF1 = 0xFF5E, kCtrlF2 = 0xFF5F, kCtrlF3 = 0xFF60, kCtrlF4 = 0xFF61,
                         kCtrlF5 = 0xFF62, kCtrlF6 = 0xFF63, kCtrlF7 = 0xFF64, kCtrlF8 = 0xFF65,
                         kCtrlF9 = 0xFF66, kCtrlF10 = 0xFF67;
inline constexpr KeyCode kHome = 0xFF47, kUp = 0xFF48, kPgUp = 0xFF49, kLeft = 0xFF4B,
                         kRight = 0xFF4D, kEnd = 0xFF4F, kDown = 0xFF50, kPgDn = 0xFF51,
                         kIns = 0xFF52, kDel = 0xFF53;
inline constexpr KeyCode kCtrlLeft = 0xFF73, kCtrlRight = 0xFF74, kCtrlEnd = 0xFF75,
                         kCtrlPgDn = 0xFF76, kCtrlHome = 0xFF77, kCtrlPgUp = 0xFF84;
inline constexpr KeyCode kAlt1 = 0xFF78, kAlt8 = 0xFF7F, kAlt0 = 0xFF81, kAltMinus = 0xFF82;
inline constexpr KeyCode kShiftTab = 0xFF0F, kAltX = 0xFF2D, kAltH = 0xFF23;
inline constexpr KeyCode kFirstExtended = 0xFF00;
}  // namespace key

// A key bar description: ten six-character labels (60 characters, F1 first)
// and an optional array of ten active flags (null: all inactive).
struct KeyBarLabels {
  std::string_view text;
  const std::uint8_t* flags = nullptr;
};
inline constexpr std::string_view kBlankLabels =
    "                                                            ";
static_assert(kBlankLabels.size() == 60);

// The numbers under the key bar: digit k at index 8k - 7, "10" at 72 and 73.
inline constexpr std::string_view kKeyNumberLine =
    " 1       2       3       4       5       6       7       8       9      10       ";
static_assert(kKeyNumberLine.size() == 81);
static_assert(kKeyNumberLine[1] == '1' && kKeyNumberLine[65] == '9' &&
              kKeyNumberLine.substr(72, 2) == "10");

// Title of the error boxes: the product word between two 0xFA dots.
inline constexpr std::string_view kMessageTitle = "\xFA" "Vorn" "\xFA";

// A window image of (w + 8) x (h + 4) characters, without attributes.
struct FrameImage {
  int width = 0;   // W
  int height = 0;  // H
  std::vector<std::uint8_t> chars;
};

enum class FKeys : std::uint8_t { kIgnored, kSelect };

// The fields of the status line's state part.
struct StatusFields {
  char state_letter = 'R';          // "R", "W" or "U"
  bool base_set = false;            // "*" after the state letter
  std::uint32_t shown_offset = 0;   // current offset plus base offset
  std::string_view view_text;       // up to 3 characters of the view's own
  std::string_view marks;           // "<Editor>" or the 8 bookmark marks
  std::uint32_t file_length = 0;
};

// The character table of the line editor's filters and the hexadecimal digits.
inline constexpr std::string_view kFilterTable = "*+-abcdef0123456789ABCDEF";
inline constexpr std::string_view kHexFilter = kFilterTable.substr(3);
inline constexpr std::string_view kOffsetFilter = kFilterTable.substr(1);

class Console {
 public:
  static constexpr int kKeyStackSize = 64;
  static constexpr int kMaxWindows = 4;

  explicit Console(Terminal& terminal);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // --- geometry ----------------------------------------------------------------
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  int last_row() const { return rows_ - 1; }
  int content_rows() const { return rows_ - 2; }
  int left_column() const { return left_column_; }
  int content_width() const { return content_width_; }
  char indicator() const { return indicator_; }
  // The indicator setting fixes the left column, the content width and where
  // the key numbers start: "L" (default), "P", or any other letter.
  void SetIndicator(char letter);
  void SetBeepEnabled(bool enabled) { beep_enabled_ = enabled; }
  int CenterRow(int height) const;
  int CenterColumn(int width) const;
  int CellAddress(int row, int col) const { return row * cols_ + col; }

  ColorTable& colors() { return colors_; }
  std::uint8_t Color(ColorEntry entry) const { return colors_[entry]; }
  Terminal& terminal() { return terminal_; }
  const Cell& CellAt(int row, int col) const { return screen_[static_cast<size_t>(CellAddress(row, col))]; }

  // --- cursor --------------------------------------------------------------------
  void SetCursor(int row, int col);
  void HideCursor(bool reset_shape);
  void SetCursorShape(bool insert);

  // --- drawing into the buffer; each shows what it wrote ---------------------
  void PutCells(int row, int col, std::string_view text, int count, std::uint8_t attr);
  void PutCellsPadded(int row, int col, std::string_view text, int count, int width,
                      std::uint8_t fill_char, std::uint8_t attr);
  void PutCellsAttrs(int row, int col, std::string_view text, int count,
                     std::span<const std::uint8_t> attrs);
  void ShowCells(int row, int col, int count);
  void ShowScreen();
  void FillCells(int row, int col, int count, std::uint8_t ch, std::uint8_t attr);
  // Writes min(count, length up to the first zero) characters, keeping attributes.
  void PutChars(int row, int col, std::string_view text, int count);
  void FillAttr(int row, int col, int count, std::uint8_t attr);
  void FillThenPutChars(int row, int col, std::string_view text, int count,
                        std::uint8_t fill_char, std::uint8_t attr);
  void ClearLines(int first_row, int line_count, std::uint8_t attr);

  // --- key bar and keyboard -------------------------------------------------
  void DrawKeyNumbers();
  void DrawKeyBar(KeyBarLabels labels);
  // Draws the labels, discards type-ahead (not the key stack), shows the
  // Ctrl set while Ctrl is held and returns the next key.
  KeyCode ReadKeyWithBar(KeyBarLabels labels, KeyBarLabels ctrl_labels);
  // The top of the key stack, else the next key of the keyboard. Every key
  // read sees a flushed picture; an exit signal leaves through ExitProgram.
  KeyCode ReadKey();
  void PushKey(KeyCode key);
  bool KeyWaiting();
  bool CtrlHeld();
  void FlushKeyboard();
  // The abort test of long operations: consumes waiting keyboard keys up to
  // and including the first Esc (true), or all of them (false).
  bool EscPending();
  // At most one beep per ten seconds, and none when beeping is disabled.
  void Beep();
  int keys_stacked() const { return static_cast<int>(key_stack_.size()); }

  // --- windows -------------------------------------------------------------------
  FrameImage BuildFrame(int h, int w, std::string_view title, char title_align,
                        std::string_view bottom, char bottom_align,
                        std::span<const std::string_view> lines, char lines_align) const;
  // Opens a centred window with its shadow, saving what they cover; a fifth
  // window is not drawn. Parts off the screen are neither saved nor drawn.
  void OpenWindow(int h, int w, FrameImage image, std::uint8_t attr, int row_offset);
  void CloseWindow();
  void DropWindow();
  int windows_open() const;
  // Shows text in a one-line window until a key; returns the key AND 0x5F.
  KeyCode MessageBox(std::string_view text, std::string_view title, std::string_view bottom,
                     int row_offset);
  KeyCode ShowError(std::string_view text);
  KeyCode ShowError2(std::string_view text1, std::string_view text2);
  KeyCode AskYesNo(std::string_view question);
  void ShowBusy(std::string_view text = {});
  void HideBusy();
  // A scrolling list; top and current are kept by the caller. Returns the
  // current index on Enter, -1 on Esc, 0..9 for F1..F10 when they select.
  int PickList(std::span<const std::string_view> items, int height, int width, int& top,
               int& current, std::string_view title, std::string_view bottom, FKeys fkeys,
               std::uint8_t window_attr, std::uint8_t item_attr, std::uint8_t current_attr);
  int SimplePickList(std::span<const std::string_view> items, int& current,
                     std::string_view title, std::string_view bottom);

  // --- line editor and status line ---------------------------------------------
  // Edits text in place in a field of max cells; filter empty means any character.
  int StringEdit(int row, int col, std::string& text, int max, std::string_view filter,
                 std::uint8_t edit_attr, std::uint8_t done_attr);
  int AskString(std::string_view title, std::string& text);
  void PutStatus(int col, int width, std::string_view text);
  void DrawStatus(const StatusFields& fields);
  // The position of offset in a file of length bytes: a bar in the free
  // column, or a percentage in the status line with the "P" setting.
  void DrawIndicator(std::uint32_t offset, std::uint32_t length);

  // Called for Alt-H inside the console's own loops with the section name
  // (for example "[StringEdit]"); without a handler the key beeps.
  using HelpHandler = void (*)(void* context, std::string_view section);
  void SetHelpHandler(HelpHandler handler, void* context) {
    help_handler_ = handler;
    help_context_ = context;
  }
  void Help(std::string_view section);

 private:
  struct WindowEntry;
  // Leaves through ExitProgram when the terminal reports an exit signal.
  void CheckExitSignal();
  // Waits for a key, a Ctrl change or a signal; the wait flushes the picture.
  WaitResult WaitForEvent();
  // Flushes what was shown since the last flush or wait.
  void Present();
  // Hands the buffer cells [first, first + count) to the terminal, row by row.
  void ShowLinear(int first, int count);
  // The buffer cell at a linear address, or null outside the buffer.
  Cell* CellAtAddress(int address);
  // Writes count cells of text (a zero byte, or a byte past the text, as a
  // blank) from a linear address without showing them.
  void WriteCells(int first, std::string_view text, int count, std::uint8_t attr);
  // The cell at (row, col), or null when that lies off the screen.
  Cell* CellOnScreen(int row, int col);
  void DarkenShadow(WindowEntry& entry, int row, int col);

  Terminal& terminal_;
  int rows_ = 0, cols_ = 0;
  int left_column_ = 1, content_width_ = 0, key_number_start_ = 0;
  char indicator_ = 'L';
  bool beep_enabled_ = true;
  std::int64_t last_beep_ = 0;
  bool beeped_ = false;  // the first beep of a run always sounds
  bool dirty_ = false;   // shown or cursor changed since the last flush
  ColorTable colors_ = kDefaultColors;
  std::vector<Cell> screen_;
  std::vector<KeyCode> key_stack_;
  std::vector<WindowEntry> windows_;
  HelpHandler help_handler_ = nullptr;
  void* help_context_ = nullptr;
};

// Exits the program after showing the message in an error box.
[[noreturn]] void FatalError(Console& console, std::string_view message);

}  // namespace vorn
