/*
 * Plays a terminal in memory, so that tests can compare the picture a byte stream leaves and catch
 * output it should not contain. Feed splits the bytes into control sequences, single controls and
 * UTF-8 characters; Control acts on the sequences, and Print writes characters with the current
 * pen. Pen, cursor, pending wrap and scroll region carry over from one Feed to the next.
 * Unexpected input is recorded through Error and decoding mostly goes on, so a test must look at
 * the errors as well as the cells.
 */
#include "vt_model.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace vorn::test {
namespace {

// Absent parameters become -1, and the result is never empty, so callers may read n[0] unchecked:
// "" gives {-1}, "5;" gives {5, -1}.
std::vector<int> Numbers(std::string_view params) {
  std::vector<int> out;
  int value = -1;
  for (char c : params) {
    if (c == ';') {
      out.push_back(value);
      value = -1;
    } else {
      value = (value < 0 ? 0 : value * 10) + (c - '0');
    }
  }
  out.push_back(value);
  return out;
}

std::string Hex(unsigned value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%X", value);
  return buffer;
}

// Besides C0, DEL and C1 this covers zero-width characters, direction marks, embeddings and
// isolates, and the byte order mark, none of which shows a glyph of its own.
bool IsControlCodePoint(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF;
}

// A count parameter: absent or 0 means 1.
int Count(const std::vector<int>& n) { return n[0] < 1 ? 1 : n[0]; }

}  // namespace

VtModel::VtModel(int rows, int cols, bool autowrap) : VtModel(rows, cols, VtBehaviour{autowrap}) {}

VtModel::VtModel(int rows, int cols, const VtBehaviour& behaviour)
    : rows_(rows), cols_(cols), behaviour_(behaviour), cells_(static_cast<size_t>(rows * cols)), bottom_(rows - 1) {}

void VtModel::FillAll(const ModelCell& c) {
  for (ModelCell& each : cells_) each = c;
}

// Only the background can come from the pen; after SGR 44 an erased cell has background 4 but the
// default foreground and no blink.
ModelCell VtModel::Blank() const {
  ModelCell blank;
  if (behaviour_.erase_in_current_background) blank.bg = pen_.bg;
  return blank;
}

// Nothing undecoded is kept between calls, so a sequence or character split over two Feeds is an
// error.
void VtModel::Feed(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == 0x1B) {
      if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
        // Only the ESC is skipped; the byte after it is then decoded by itself and may be printed.
        Error("ESC not followed by [");
        ++i;
        continue;
      }
      size_t j = i + 2;
      char marker = 0;
      if (j < bytes.size() && bytes[j] == '?') marker = bytes[j++];
      const size_t params_start = j;
      while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';')) ++j;
      const std::string_view params = bytes.substr(params_start, j - params_start);
      char intermediate = 0;
      if (j < bytes.size() && bytes[j] == ' ') intermediate = bytes[j++];
      if (j >= bytes.size()) {
        Error("sequence cut short");
        return;
      }
      Control(bytes[j], params, marker, intermediate);
      i = j + 1;
    } else if (b == '\r') {
      col_ = 0;
      pending_wrap_ = false;
      ++i;
    } else if (b == '\n') {
      LineFeed(false);
      ++i;
    } else if (b == '\b') {
      if (col_ > 0) --col_;
      pending_wrap_ = false;
      ++i;
    } else if (b < 0x20 || b == 0x7F) {
      Error("raw control byte " + Hex(b));
      ++i;
    } else if (b < 0x80) {
      Print(b);
      ++i;
    } else {
      // Continuation bytes and 0xC0 or 0xC1 cannot start a character, so they get length 0 and are
      // reported.
      const int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
      if (length == 0 || i + static_cast<size_t>(length) > bytes.size()) {
        Error("bad UTF-8 byte " + Hex(b));
        ++i;
        continue;
      }
      // The shift leaves the payload bits of the lead byte. For E2 94 80, 0xE2 & 0x0F is 2, then
      // 0x94 and finally 0x2500.
      char32_t cp = b & (0x7F >> length);
      for (int k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]);
        if ((c & 0xC0) != 0x80) Error("bad UTF-8 continuation");
        cp = (cp << 6) | (c & 0x3F);
      }
      if (IsControlCodePoint(cp)) Error("control code point " + Hex(cp));
      Print(cp);
      i += static_cast<size_t>(length);
    }
  }
}

// Down a row; on the bottom margin the region scrolls (in the current
// background where erasing keeps it), which the renderer may want for a line
// feed but never for a wrap.
void VtModel::LineFeed(bool wrapped) {
  pending_wrap_ = false;
  if (row_ == bottom_) {
    // A wrap that scrolls is counted apart from a requested line feed, so a test can tell them
    // apart.
    ++(wrapped ? scrolls_ : lines_moved_);
    MoveLines(top_, 1, false);
  } else if (row_ + 1 < rows_) {
    ++row_;
  }
}

// The wrap is deferred: filling the last column leaves the cursor there, and only the next
// character moves down. A full bottom row therefore does not scroll by itself.
void VtModel::Print(char32_t cp) {
  if (pending_wrap_) {
    pending_wrap_ = false;
    col_ = 0;
    LineFeed(true);
  }
  ModelCell& c = cell(row_, col_);
  c = pen_;
  // Bold is applied to the cell, not the pen, so it outlasts a colour change: 96 then 36 still
  // prints colour 14 until 22 or 0 clears it.
  if (behaviour_.bright_is_bold && bold_ && c.fg >= 0 && c.fg < 8) c.fg += 8;
  c.cp = cp;
  if (col_ + 1 < cols_) {
    ++col_;
  } else if (behaviour_.autowrap) {
    pending_wrap_ = true;
  }
}

// Inserts (or deletes) count lines at row first, within the scroll region.
void VtModel::MoveLines(int first, int count, bool insert) {
  const int last = bottom_;
  // With the bottom margin at row 5 and first at 3, at most three lines move; at that limit
  // nothing is copied and all three are blanked.
  count = std::min(count, last - first + 1);
  const auto row_at = [&](int r) { return cells_.begin() + static_cast<long>(r) * cols_; };
  if (insert) {
    // Source and destination overlap, so lines moving down are copied from the end, and lines
    // moving up from the start.
    std::copy_backward(row_at(first), row_at(last + 1 - count), row_at(last + 1));
    std::fill(row_at(first), row_at(first + count), Blank());
  } else {
    std::copy(row_at(first + count), row_at(last + 1), row_at(first));
    std::fill(row_at(last + 1 - count), row_at(last + 1), Blank());
  }
}

void VtModel::Move(char final, int n) {
  switch (final) {
    // The margin stops the cursor only when it starts on the inner side of it; from outside, the
    // screen edge does.
    case 'A': row_ = std::max(row_ - n, row_ >= top_ ? top_ : 0); break;
    case 'B': row_ = std::min(row_ + n, row_ <= bottom_ ? bottom_ : rows_ - 1); break;
    case 'C': col_ = std::min(col_ + n, cols_ - 1); break;
    case 'D': col_ = std::max(col_ - n, 0); break;
    case 'G': col_ = std::min(n, cols_) - 1; break;
    case 'd': row_ = std::min(n, rows_) - 1; break;
    default: break;
  }
  pending_wrap_ = false;
}

void VtModel::Control(char final, std::string_view params, char marker, char intermediate) {
  // Parameters are parsed before the sequence is known; each branch checks their number, apart
  // from SGR, which takes a list.
  const std::vector<int> n = Numbers(params);
  const std::string text = std::string(marker ? 1 : 0, marker) + std::string(params) +
                           std::string(intermediate ? 1 : 0, intermediate) + final;
  const bool plain = !marker && !intermediate;
  if (intermediate == ' ' && final == 'q' && !marker && n.size() == 1) {
    cursor_style_ = n[0] < 0 ? 0 : n[0];
  } else if (marker == '?' && (final == 'h' || final == 'l') && n.size() == 1) {
    const bool set = final == 'h';
    if (n[0] == 25) {
      cursor_visible_ = set;
    } else if (n[0] == 7) {
      behaviour_.autowrap = set;
      pending_wrap_ = false;
    } else if (n[0] == 2026) {
      if (set && sync_depth_ > 0) Error("nested ?2026h");
      if (!set && sync_depth_ == 0) Error("?2026l without ?2026h");
      sync_depth_ = set ? 1 : 0;
      if (set) ++sync_blocks_;
    } else {
      Error("unexpected mode " + text);
    }
  } else if (marker == '?' && final == 'c' && n.size() == 1) {
    linux_cursor_ = n[0];
  } else if (plain && final == 'H' && n.size() <= 2) {
    const int r = n[0] < 1 ? 1 : n[0];
    const int c = n.size() < 2 || n[1] < 1 ? 1 : n[1];
    // An outside position is reported, then clamped, so the cells stay addressable.
    if (r > rows_ || c > cols_) Error("CUP outside the screen: " + text);
    row_ = std::min(r, rows_) - 1;
    col_ = std::min(c, cols_) - 1;
    pending_wrap_ = false;
  } else if (plain && n.size() == 1 && std::string_view("ABCDGd").find(final) != std::string_view::npos) {
    if ((final == 'G' && n[0] > cols_) || (final == 'd' && n[0] > rows_)) Error("move outside the screen: " + text);
    Move(final, Count(n));
  } else if (plain && final == 'm') {
    Sgr(params);
  } else if (plain && (final == 'K' || final == 'J') && params.empty()) {
    // Erasing starts at the cursor and does not move it; J also clears the rows below.
    for (int c = col_; c < cols_; ++c) cell(row_, c) = Blank();
    for (int r = row_ + 1; final == 'J' && r < rows_; ++r) {
      for (int c = 0; c < cols_; ++c) cell(r, c) = Blank();
    }
  } else if (plain && final == 'r' && n.size() <= 2) {
    const int t = n[0] < 1 ? 1 : n[0];
    const int b = n.size() < 2 || n[1] < 1 ? rows_ : n[1];
    if (t >= b || b > rows_) Error("bad scroll region " + text);
    top_ = t - 1;
    bottom_ = std::min(b, rows_) - 1;
    row_ = col_ = 0;  // DECSTBM homes the cursor
    pending_wrap_ = false;
  } else if (plain && (final == 'L' || final == 'M') && n.size() == 1) {
    if (row_ < top_ || row_ > bottom_) Error("IL/DL outside the scroll region");
    MoveLines(row_, Count(n), final == 'L');
    lines_moved_ += Count(n);
    col_ = 0;
    pending_wrap_ = false;
  } else {
    Error("unexpected sequence " + text);
  }
}

void VtModel::Sgr(std::string_view params) {
  // Applied left to right, so in "0;96;44" the reset must come first. An empty parameter is -1 and
  // resets like 0.
  for (int v : Numbers(params)) {
    if (v <= 0) {
      pen_ = ModelCell{};
      bold_ = false;
    } else if (v >= 30 && v <= 37) {
      pen_.fg = v - 30;
    } else if (v >= 90 && v <= 97) {
      // With bright as bold, 96 stores colour 6 and leaves the 8 to Print; otherwise it stores 14
      // directly.
      pen_.fg = behaviour_.bright_is_bold ? v - 90 : v - 90 + 8;
      bold_ = true;
    } else if (v >= 40 && v <= 47) {
      pen_.bg = v - 40;
    } else if (v == 5) {
      pen_.blink = true;
    } else if (v == 25) {
      pen_.blink = false;
    } else if (v == 22) {
      bold_ = false;
    } else {
      Error("unexpected SGR " + std::to_string(v));
    }
  }
}

}  // namespace vorn::test
