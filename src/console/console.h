// The console core: the screen buffer every picture is drawn into, the
// cursor, the colours, key reading with the key stack, the beep and the
// stack of framed windows. The widgets (message boxes, pick lists, the line
// editor, the status line and the key bar) are built on it in files of their
// own. It knows the terminal and nothing of the rest of the program.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/color_table.h"
#include "console/frame.h"
#include "console/key_input.h"
#include "console/keys.h"
#include "term/terminal.h"

namespace vorn {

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
  // Where the line of key numbers starts drawing (0 or 1).
  int key_number_start() const { return key_number_start_; }
  // The indicator setting fixes the left column, the content width and where
  // the key numbers start: "L" (default), "P", or any other letter.
  void SetIndicator(char letter);
  void SetBeepEnabled(bool enabled) { beep_enabled_ = enabled; }
  // While windows opened before a change of size are open, these keep
  // giving the places of the size they were opened at, and drawing there is
  // moved to where the windows stand now (see FollowTerminalSize).
  int CenterRow(int height) const;
  int CenterColumn(int width) const;
  int CellAddress(int row, int col) const;

  ColorTable& colors() { return colors_; }
  std::uint8_t Color(ColorEntry entry) const { return colors_[entry]; }
  Terminal& terminal() { return terminal_; }
  const Cell& CellAt(int row, int col) const { return screen_[static_cast<size_t>(CellAddress(row, col))]; }

  // --- cursor --------------------------------------------------------------------
  void SetCursor(int row, int col);
  void HideCursor(bool reset_shape);
  void SetCursorShape(bool insert);

  // --- drawing into the buffer; each shows what it wrote ---------------------
  // Spans are row-major and may run on into the following rows; cells outside
  // the buffer are dropped.
  void PutCells(int row, int col, std::string_view text, int count, std::uint8_t attr);
  void PutCellsPadded(int row, int col, std::string_view text, int count, int width, std::uint8_t fill_char,
                      std::uint8_t attr);
  void PutCellsAttrs(int row, int col, std::string_view text, int count, std::span<const std::uint8_t> attrs);
  void ShowCells(int row, int col, int count);
  void ShowScreen();
  void FillCells(int row, int col, int count, std::uint8_t ch, std::uint8_t attr);
  // Writes min(count, length up to the first zero) characters, keeping attributes.
  void PutChars(int row, int col, std::string_view text, int count);
  void FillAttr(int row, int col, int count, std::uint8_t attr);
  void FillThenPutChars(int row, int col, std::string_view text, int count, std::uint8_t fill_char, std::uint8_t attr);
  void ClearLines(int first_row, int line_count, std::uint8_t attr);
  // Sends what was shown since the last flush to the terminal now; for
  // pictures that stay up while no key is read (the busy notice).
  void Present();

  // --- keyboard ------------------------------------------------------------------
  // The top of the key stack, else the next key of the keyboard that the
  // loop takes (see KeyInput). Every key read sees a flushed picture; an
  // exit signal leaves through ExitProgram.
  KeyCode ReadKey(KeyInput input = KeyInput::kCommands, MouseInput mouse = MouseInput::kIgnored);
  // What the kMouseKey ReadKey returned last reported.
  const MouseReport& last_mouse() const { return last_mouse_; }
  // A loop that acts on clicks in its picture (the views and editors) holds
  // one while it runs; the key bar read hands it the clicks that are not on
  // the key bar, as long as no window of a dialog lies over its picture.
  class ClickScope {
   public:
    explicit ClickScope(Console& console);
    ~ClickScope();
    ClickScope(const ClickScope&) = delete;
    ClickScope& operator=(const ClickScope&) = delete;

   private:
    Console& console_;
  };
  // While one lives, drawing goes to the key bar's row itself: the bar
  // belongs to the picture under the windows, which never moves, whereas
  // a window opened at a taller size may have that row among its own.
  class KeyBarScope {
   public:
    explicit KeyBarScope(Console& console) : console_(console) { console_.drawing_key_bar_ = true; }
    ~KeyBarScope() { console_.drawing_key_bar_ = false; }
    KeyBarScope(const KeyBarScope&) = delete;
    KeyBarScope& operator=(const KeyBarScope&) = delete;

   private:
    Console& console_;
  };
  bool ClicksTaken() const { return !click_scopes_.empty() && click_scopes_.back() == windows_open(); }
  // Where the top window lies on the screen now (its whole image, margins
  // included); all zero when none is open.
  struct WindowRect {
    int top = 0, left = 0, height = 0, width = 0;
    bool Holds(int row, int col) const { return row >= top && row < top + height && col >= left && col < left + width; }
  };
  WindowRect TopWindow() const;
  void PushKey(KeyCode key);
  // Whether a key the loop takes is waiting; for a loop of commands, pasted
  // keys at the head of the keyboard's queue are dropped on the way.
  bool KeyWaiting(KeyInput input = KeyInput::kCommands);
  // Whether the key ReadKey returned last came from a paste.
  bool LastKeyPasted() const { return last_pasted_; }
  bool CtrlHeld();
  void FlushKeyboard();
  // Waits for a key, a Ctrl change or a signal; the wait flushes the picture,
  // and an exit signal leaves through ExitProgram.
  WaitResult WaitForEvent();
  // The abort test of long operations: consumes waiting keyboard keys up to
  // and including the first Esc (true), or all of them (false).
  bool EscPending();
  // At most one beep per ten seconds, and none when beeping is disabled.
  void Beep();
  int keys_stacked() const { return static_cast<int>(key_stack_.size()); }

  // --- windows -------------------------------------------------------------------
  // Opens a centred window with its shadow, saving what they cover; a fifth
  // window is not drawn. Parts off the screen are neither saved nor drawn.
  void OpenWindow(int h, int w, FrameImage image, std::uint8_t attr, int row_offset);
  void CloseWindow();
  void DropWindow();
  int windows_open() const;

  // --- following the terminal's size ------------------------------------------
  static constexpr int kMinRows = 21, kMinCols = 80;
  static constexpr int kMaxRows = 76, kMaxCols = 132;
  // The view or editor that owns the picture under the windows draws it
  // again, at the new geometry, when the size changes. Scopes nest: the
  // innermost one repaints.
  class RepaintScope {
   public:
    RepaintScope(Console& console, std::function<void()> repaint);
    ~RepaintScope();
    RepaintScope(const RepaintScope&) = delete;
    RepaintScope& operator=(const RepaintScope&) = delete;

   private:
    Console& console_;
  };
  // Called first after a change of size, for the sizes that follow from the
  // geometry (the program's page sizes).
  void SetGeometryHandler(std::function<void()> handler) { geometry_handler_ = std::move(handler); }
  // How many times the layout followed a new size; a loop that drew its own
  // picture (the key bar) compares it to see that it must draw again.
  int layouts() const { return layouts_; }
  // The labels the key bar shows now, kept so that a new layout draws them
  // again; DrawKeyBar records them.
  struct KeyBarShown {
    std::array<char, 60> text{};
    std::array<std::uint8_t, 10> flags{};
    bool flagged = false;
  };
  KeyBarShown& key_bar_shown() { return key_bar_shown_; }
  // Takes the terminal's size when it changed: below 80 x 21 a notice is
  // shown until the window is large enough again (only signals end that
  // wait); then the geometry, the buffer, the picture under the windows and
  // the windows themselves, centred again with what they showed, follow
  // the new size. Key waits call it; nothing else needs to.
  void FollowTerminalSize();

  // --- help ----------------------------------------------------------------------
  // Called for Alt-H inside the console's own loops with the section name
  // (for example "[StringEdit]"); without a handler the key beeps.
  class HelpHandler {
   public:
    virtual void ShowHelp(std::string_view section) = 0;

   protected:
    ~HelpHandler() = default;
  };
  void SetHelpHandler(HelpHandler* handler) { help_handler_ = handler; }
  void Help(std::string_view section);

 private:
  struct WindowEntry;
  // A window's picture while the buffer is made anew for another size.
  struct HeldWindow;
  void WaitUntilLargeEnough();
  void ShowTooSmall(TermSize size);
  // Draws a window at its place for the geometry now, saving what it and
  // its shadow cover; cell (r, c) of the window comes from picture.
  void PlaceWindow(WindowEntry& entry, const std::function<Cell(int, int)>& picture);
  void EndFrozenCentre();
  void MoveIntoWindow(int& row, int& col) const;
  // Leaves through ExitProgram when the terminal reports an exit signal.
  void CheckExitSignal();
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
  // Drops a pasted key that reached a loop of commands; the first of a paste beeps.
  void DropPastedKey();

  Terminal& terminal_;
  int rows_ = 0, cols_ = 0;
  // The geometry windows are centred in: the size the open windows were
  // opened at, else rows_ and cols_.
  int centre_rows_ = 0, centre_cols_ = 0;
  TermSize term_size_;  // the terminal's size the layout follows
  int layouts_ = 0;
  KeyBarShown key_bar_shown_;
  std::function<void()> geometry_handler_;
  std::vector<std::function<void()>> repaints_;
  int left_column_ = 1, content_width_ = 0, key_number_start_ = 0;
  char indicator_ = 'L';
  bool beep_enabled_ = true;
  std::int64_t last_beep_ = 0;
  bool beeped_ = false;  // the first beep of a run always sounds
  bool dirty_ = false;   // shown or cursor changed since the last flush
  ColorTable colors_ = kDefaultColors;
  std::vector<Cell> screen_;
  std::vector<KeyCode> key_stack_;
  bool last_pasted_ = false;
  MouseReport last_mouse_;
  std::vector<int> click_scopes_;  // the windows open when each scope began
  bool drawing_key_bar_ = false;
  bool dropping_paste_ = false;  // pasted keys were dropped since the last key returned
  std::vector<WindowEntry> windows_;
  HelpHandler* help_handler_ = nullptr;
};

}  // namespace vorn
