#include "vt_model.h"

#include <cstdio>
#include <string>

namespace vorn::test {
namespace {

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

bool IsControlCodePoint(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || (cp >= 0x200B && cp <= 0x200F) ||
         (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF;
}

}  // namespace

VtModel::VtModel(int rows, int cols, bool autowrap)
    : rows_(rows), cols_(cols), cells_(static_cast<size_t>(rows * cols)), autowrap_(autowrap) {}

void VtModel::FillAll(const ModelCell& cell) {
  for (ModelCell& c : cells_) c = cell;
}

void VtModel::Feed(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == 0x1B) {
      if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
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
    } else if (b < 0x20 || b == 0x7F) {
      Error("raw control byte " + Hex(b));
      ++i;
    } else if (b < 0x80) {
      Print(b);
      ++i;
    } else {
      const int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
      if (length == 0 || i + static_cast<size_t>(length) > bytes.size()) {
        Error("bad UTF-8 byte " + Hex(b));
        ++i;
        continue;
      }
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

void VtModel::Print(char32_t cp) {
  if (pending_wrap_) {
    pending_wrap_ = false;
    col_ = 0;
    if (++row_ == rows_) {
      // Scrolling: everything moves up a row. The renderer must never let it.
      ++scrolls_;
      row_ = rows_ - 1;
      cells_.erase(cells_.begin(), cells_.begin() + cols_);
      cells_.resize(static_cast<size_t>(rows_ * cols_));
    }
  }
  ModelCell& cell = cells_[static_cast<size_t>(row_ * cols_ + col_)];
  cell = pen_;
  cell.cp = cp;
  if (col_ + 1 < cols_) {
    ++col_;
  } else if (autowrap_) {
    pending_wrap_ = true;
  }
}

void VtModel::Control(char final, std::string_view params, char marker, char intermediate) {
  const std::vector<int> n = Numbers(params);
  const std::string text = std::string(marker ? 1 : 0, marker) + std::string(params) +
                           std::string(intermediate ? 1 : 0, intermediate) + final;
  if (intermediate == ' ' && final == 'q' && !marker && n.size() == 1) {
    cursor_style_ = n[0] < 0 ? 0 : n[0];
  } else if (marker == '?' && (final == 'h' || final == 'l') && n.size() == 1) {
    const bool set = final == 'h';
    if (n[0] == 25) {
      cursor_visible_ = set;
    } else if (n[0] == 7) {
      autowrap_ = set;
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
  } else if (!marker && !intermediate && final == 'H' && n.size() <= 2) {
    const int r = n[0] < 1 ? 1 : n[0];
    const int c = n.size() < 2 || n[1] < 1 ? 1 : n[1];
    if (r > rows_ || c > cols_) Error("CUP outside the screen: " + text);
    row_ = (r > rows_ ? rows_ : r) - 1;
    col_ = (c > cols_ ? cols_ : c) - 1;
    pending_wrap_ = false;
  } else if (!marker && !intermediate && final == 'm') {
    Sgr(params);
  } else if (!marker && !intermediate && (final == 'K' || final == 'J') && params.empty()) {
    ModelCell blank = pen_;
    blank.cp = ' ';
    for (int c = col_; c < cols_; ++c) cells_[static_cast<size_t>(row_ * cols_ + c)] = blank;
    for (int r = row_ + 1; final == 'J' && r < rows_; ++r) {
      for (int c = 0; c < cols_; ++c) cells_[static_cast<size_t>(r * cols_ + c)] = blank;
    }
  } else {
    Error("unexpected sequence " + text);
  }
}

void VtModel::Sgr(std::string_view params) {
  for (int v : Numbers(params)) {
    if (v <= 0) {
      pen_ = ModelCell{};
    } else if (v >= 30 && v <= 37) {
      pen_.fg = v - 30;
    } else if (v >= 90 && v <= 97) {
      pen_.fg = v - 90 + 8;
    } else if (v >= 40 && v <= 47) {
      pen_.bg = v - 40;
    } else if (v == 5) {
      pen_.blink = true;
    } else {
      Error("unexpected SGR " + std::to_string(v));
    }
  }
}

}  // namespace vorn::test
