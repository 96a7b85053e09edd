// A view over a real file, for the tests of search and replace: the file on
// disk, the program state with it open, and a terminal that keeps the
// screen each time a key is read.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_fixture.h"
#include "console/keys.h"
#include "dialogs/file_dialogs.h"
#include "files/file_open.h"
#include "state/program_state.h"
#include "support/temp_dir.h"

namespace vorn::test {

class FileScreen : public ::testing::Test {
 protected:
  FileScreen() {
    state.pages = PageSizesFor(console.content_rows());
    EXPECT_TRUE(AllocateStorage(state.files.buffer));
  }
  ~FileScreen() override { CloseFile(state.files.file, state.block); }

  void Open(const std::string& bytes) {
    name = dir.Write("file.bin", std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    OpenFile(console, state.files, state.positions, state.block, state.search, name);
  }
  // Keys that arrive only when the program reads one: a Replace takes up
  // keys typed ahead while it looks for Esc.
  void Later(const std::vector<KeyCode>& keys) {
    for (const KeyCode k : keys) {
      terminal.PushCtrl(false);
      terminal.PushKey(k);
    }
  }
  std::string FileText() const {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The first screen, from the start key on, that shows text on row.
  const testing::Snapshot* ScreenWith(int row, const std::string& text, size_t from = 0) const {
    for (size_t k = from; k < terminal.at_take.size(); ++k) {
      if (terminal.at_take[k].RowText(row, 0, 80).find(text) != std::string::npos) return &terminal.at_take[k];
    }
    return nullptr;
  }
  const testing::Snapshot& LastScreen() const { return terminal.at_take.back(); }

  TempDir dir;
  std::string name;
  testing::RecordingTerminal terminal{25, 80};
  Console console{terminal};
  ProgramState state;
};

}  // namespace vorn::test
