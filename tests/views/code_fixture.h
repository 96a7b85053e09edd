// A Code view over a real file on a scripted terminal: the program state a
// view gets, the console, and the screen as it stood whenever a key was taken.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_fixture.h"
#include "console/keys.h"
#include "dialogs/file_dialogs.h"
#include "files/file_open.h"
#include "state/program_state.h"
#include "support/temp_dir.h"
#include "views/code_page.h"
#include "views/code_view.h"

namespace vorn::test {

class CodeFixture : public ::testing::Test {
 protected:
  CodeFixture() : console(terminal) {
    EXPECT_TRUE(AllocateStorage(state.files.buffer));
    state.pages = PageSizesFor(console.content_rows());
  }
  ~CodeFixture() override { CloseFile(state.files.file, state.block); }

  void Open(const std::vector<std::uint8_t>& bytes) { OpenPath(dir.Write("code.bin", bytes)); }
  void OpenPath(const std::string& path) {
    OpenFile(console, state.files, state.positions, state.block, state.search, path);
  }
  void Place(std::uint32_t frame, std::uint32_t cursor) {
    state.positions.frame = frame;
    state.positions.current_offset = cursor;
  }

  CodeViewParts Parts() { return CodeViewPartsOf(state); }

  // In a script of keys: no key waits here. A scan reads every key waiting
  // while it runs (to see an Esc), so the keys meant for after it come
  // behind a pause.
  static constexpr KeyCode kPause = 0;
  // Runs the view over keys and then F10; returns what the view returned.
  // The screens at the keys are those of this run.
  ViewMode Run(const std::vector<KeyCode>& keys) {
    terminal.at_take.clear();
    for (KeyCode k : keys) {
      if (k == kPause) {
        terminal.PushCtrl(false);
      } else {
        terminal.PushKey(k);
      }
    }
    terminal.PushKey(key::kF10);
    return CodeView(console, Parts());
  }
  // Lays the page out and draws it, as the view does before it reads a key.
  int Draw() {
    CodeViewParts parts = Parts();
    EnsureRangeOrExit(console, state.files, state.positions.frame,
                      static_cast<std::uint16_t>(state.pages.code_page_bound), state.positions.frame);
    return LayoutPage(console, parts, state.positions.frame, vorn::Draw::kYes);
  }

  std::uint32_t frame() const { return state.positions.frame; }
  std::uint32_t cursor() const { return state.positions.current_offset; }
  // A content row from the content area's left column (1) to the screen's end.
  std::string Row(int row) const { return terminal.RowText(row, 1, 79); }
  // The same row on the screen shown when the n-th key was taken.
  std::string RowAtKey(size_t n, int row) const { return terminal.at_take.at(n).RowText(row, 1, 79); }
  // Whether any screen shown at a key held the text.
  bool Showed(const std::string& text) const { return terminal.Showed(text); }
  std::uint8_t Attr(int row, int col) const { return terminal.At(row, col).attr; }

  TempDir dir;
  testing::RecordingTerminal terminal{25, 80};
  Console console;
  ProgramState state;
};

// 16-bit code, one instruction per entry.
inline std::vector<std::uint8_t> Code(const std::vector<std::vector<std::uint8_t>>& instructions) {
  std::vector<std::uint8_t> bytes;
  for (const auto& instruction : instructions) bytes.insert(bytes.end(), instruction.begin(), instruction.end());
  return bytes;
}

// A blank-padded text of width characters.
inline std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

}  // namespace vorn::test
