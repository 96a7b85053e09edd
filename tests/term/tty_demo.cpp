// A tiny program on the real terminal for the end-to-end test: draws a
// frame, shows the keys it reads as hex codes (pasted ones marked "p"), and
// ends on "q" (0), an exit signal (128 + signal), "k" (abort) or "s"
// (SIGSEGV), the last two to check the crash path. It reads keys as the
// console's key loops do, dropping type-ahead before each wait; "w" makes
// one frame slow (600 ms busy), "f" floods the terminal with frames. The
// line it prints at the end carries EXIT_TEXT, through the output filter.
//
//   tty_demo PIDFILE [EXIT_TEXT]
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "base/printable.h"
#include "term/tty_terminal.h"

namespace {

using vorn::Cell;
using vorn::KeyCode;

void PutText(vorn::Terminal& t, int row, const std::string& text, std::uint8_t attr) {
  std::vector<Cell> cells(static_cast<size_t>(t.Size().cols), Cell{' ', attr});
  for (size_t i = 0; i < text.size() && i < cells.size(); ++i) {
    cells[i].ch = static_cast<std::uint8_t>(text[i]);
  }
  t.Show(cells, row * t.Size().cols);
}

struct ShownKey {
  KeyCode key;
  bool pasted;
};

void Draw(vorn::TtyTerminal& t, const std::deque<ShownKey>& keys) {
  PutText(t, 0, "TTY DEMO READY", 0x70);
  std::string line = "KEYS:";
  char hex[8];
  for (const ShownKey& k : keys) {
    std::snprintf(hex, sizeof hex, " %04X", k.key);
    line += hex;
    if (k.pasted) line += "p";
  }
  PutText(t, 1, line, 0x1B);
  PutText(t, 2, "SIZE " + std::to_string(t.Size().rows) + "x" + std::to_string(t.Size().cols), 0x07);
  // Control bytes from the buffer show as their glyphs, never act.
  std::string controls = "CTRL ";
  for (int b = 1; b < 0x20; ++b) controls.push_back(static_cast<char>(b));
  controls += "\x7f|";
  PutText(t, 3, controls, 0x07);
  // The last row ends in the bottom-right cell, which must not scroll.
  PutText(t, t.Size().rows - 1, std::string(static_cast<size_t>(t.Size().cols), '='), 0x30);
  t.SetCursor(5, 7);
  t.SetCursorVisible(true);
  t.SetCursorShape(vorn::CursorShape::kInsert);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  std::unique_ptr<vorn::TtyTerminal> t = vorn::OpenTty(&error);
  if (!t) {
    std::fprintf(stderr, "tty_demo: %s\n", error.c_str());
    return 1;
  }
  if (argc > 1) {
    if (FILE* f = std::fopen(argv[1], "w")) {
      std::fprintf(f, "%d\n", static_cast<int>(getpid()));
      std::fclose(f);
    }
  }
  std::deque<ShownKey> keys;
  int code = 0;
  for (;;) {
    Draw(*t, keys);
    t->FlushTypeAhead();
    // The frame takes a new size blank: the picture is drawn again for it.
    while (!t->PeekKey() && t->ExitSignal() == 0) {
      if (t->Wait(-1) == vorn::WaitResult::kResized) Draw(*t, keys);
    }
    if (t->ExitSignal() != 0) {
      code = 128 + t->ExitSignal();
      break;
    }
    const vorn::TerminalKey taken = t->PopKey();
    const KeyCode k = taken.code;
    if (k == 'q') break;
    if (k == 'k') std::abort();
    if (k == 's') raise(SIGSEGV);
    keys.push_back({k, taken.pasted});
    if (keys.size() > 12) keys.pop_front();
    if (k == 'w') {
      Draw(*t, keys);
      t->Flush();
      std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }
    for (int frame = 0; k == 'f' && frame < 100000 && t->ExitSignal() == 0; ++frame) {
      PutText(*t, 2 + frame % 20, std::string(200, static_cast<char>('A' + frame % 26)),
              static_cast<std::uint8_t>(frame));
      t->Flush();
    }
  }
  t.reset();  // restores the terminal before the message
  std::printf("tty_demo done %d %s\n", code, argc > 2 ? vorn::PrintableText(argv[2]).c_str() : "");
  return code;
}
