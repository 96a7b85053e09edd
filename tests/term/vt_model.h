// A small terminal for testing the renderer by the effect of its output: it
// understands exactly the sequences the renderer may send (CUP, SGR,
// DECTCEM, DECSCUSR, the Linux cursor size, modes 7 and 2026, EL, ED) and
// UTF-8 text, and records as an error anything else, above all any raw
// control byte.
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

class VtModel {
 public:
  // autowrap: the state the terminal starts in. With it on, printing in the
  // last column leaves a pending wrap, and the next character wraps (and at
  // the bottom scrolls), as a terminal that ignores "autowrap off" would.
  VtModel(int rows, int cols, bool autowrap = true);

  void Feed(std::string_view bytes);

  const ModelCell& at(int row, int col) const { return cells_[static_cast<size_t>(row * cols_ + col)]; }
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }
  bool cursor_visible() const { return cursor_visible_; }
  int cursor_style() const { return cursor_style_; }        // DECSCUSR Ps, -1 never set
  int linux_cursor_size() const { return linux_cursor_; }   // CSI ? n c, -1 never set
  bool autowrap() const { return autowrap_; }
  int sync_depth() const { return sync_depth_; }
  int sync_blocks() const { return sync_blocks_; }
  int scrolls() const { return scrolls_; }
  const std::vector<std::string>& errors() const { return errors_; }
  // Everything shown: every cell to a given state (for setting up garbage).
  void FillAll(const ModelCell& cell);

 private:
  void Print(char32_t cp);
  void Control(char final, std::string_view params, char marker, char intermediate);
  void Sgr(std::string_view params);
  void Error(std::string text) { errors_.push_back(std::move(text)); }

  int rows_, cols_;
  std::vector<ModelCell> cells_;
  int row_ = 0, col_ = 0;
  bool pending_wrap_ = false;
  bool autowrap_;
  bool cursor_visible_ = true;
  int cursor_style_ = -1;
  int linux_cursor_ = -1;
  int sync_depth_ = 0;
  int sync_blocks_ = 0;
  int scrolls_ = 0;
  ModelCell pen_;
  std::vector<std::string> errors_;
};

}  // namespace vorn::test
