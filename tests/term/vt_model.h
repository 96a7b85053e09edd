// A small terminal for testing the renderer by the effect of its output: it
// understands exactly the sequences the renderer may send (CUP, VPA, CHA,
// CUU/CUD/CUF/CUB, CR, LF, BS, SGR, DECTCEM, DECSCUSR, the Linux cursor
// size, modes 7 and 2026, EL, ED, DECSTBM, IL, DL) and UTF-8 text, and
// records as an error anything else, above all any other raw control byte.
// It can behave as the terminal families differ: erasing in the current
// background or in the default colours (GNU screen), and bright foregrounds
// as bold that stays until SGR 22 (the Linux console).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorn::test {

struct ModelCell {
  char32_t cp = ' ';
  int fg = -1;  // ANSI colour 0..15; -1 = the terminal's default
  int bg = -1;
  bool blink = false;
  friend bool operator==(const ModelCell&, const ModelCell&) = default;
};

struct VtBehaviour {
  // With autowrap on, printing in the last column leaves a pending wrap, and
  // the next character wraps (and at the bottom scrolls), as a terminal that
  // ignores "autowrap off" would.
  bool autowrap = true;
  // Erased and inserted cells take the current background (xterm, VTE,
  // tmux, the Linux console), or the default one (GNU screen).
  bool erase_in_current_background = true;
  // 90..97 set bold and a colour 0..7, bold shows as bright, and only 0 or
  // 22 ends it (the Linux console).
  bool bright_is_bold = false;
};

class VtModel {
 public:
  VtModel(int rows, int cols, bool autowrap = true);
  VtModel(int rows, int cols, const VtBehaviour& behaviour);

  void Feed(std::string_view bytes);

  const ModelCell& at(int row, int col) const { return cells_[static_cast<size_t>(row * cols_ + col)]; }
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }
  bool cursor_visible() const { return cursor_visible_; }
  int cursor_style() const { return cursor_style_; }       // DECSCUSR Ps, -1 never set
  int linux_cursor_size() const { return linux_cursor_; }  // CSI ? n c, -1 never set
  bool autowrap() const { return behaviour_.autowrap; }
  int sync_depth() const { return sync_depth_; }
  int sync_blocks() const { return sync_blocks_; }
  // Lines scrolled by writing past the end of a line (a pending wrap): never
  // wanted. A line feed at the bottom margin moves the region's lines on
  // purpose and counts, as IL and DL do, in lines_moved.
  int scrolls() const { return scrolls_; }
  int lines_moved() const { return lines_moved_; }
  bool scroll_region_set() const { return top_ != 0 || bottom_ != rows_ - 1; }
  int scroll_top() const { return top_; }
  int scroll_bottom() const { return bottom_; }
  const std::vector<std::string>& errors() const { return errors_; }
  // Everything shown: every cell to a given state (for setting up garbage).
  void FillAll(const ModelCell& cell);

 private:
  void Print(char32_t cp);
  void LineFeed(bool wrapped);
  void Control(char final, std::string_view params, char marker, char intermediate);
  void Move(char final, int n);
  void Sgr(std::string_view params);
  void MoveLines(int first, int count, bool insert);
  ModelCell Blank() const;
  ModelCell& cell(int row, int col) { return cells_[static_cast<size_t>(row * cols_ + col)]; }
  void Error(std::string text) { errors_.push_back(std::move(text)); }

  int rows_, cols_;
  VtBehaviour behaviour_;
  std::vector<ModelCell> cells_;
  int row_ = 0, col_ = 0;
  int top_ = 0, bottom_ = 0;
  bool pending_wrap_ = false;
  bool cursor_visible_ = true;
  int cursor_style_ = -1;
  int linux_cursor_ = -1;
  int sync_depth_ = 0;
  int sync_blocks_ = 0;
  int scrolls_ = 0;
  int lines_moved_ = 0;
  ModelCell pen_;
  bool bold_ = false;
  std::vector<std::string> errors_;
};

}  // namespace vorn::test
