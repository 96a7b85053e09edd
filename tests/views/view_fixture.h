// A view on a real file, driven through the scripted terminal: the program
// state as the shell holds it, and the screen as it stood at every key.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_fixture.h"
#include "dialogs/file_dialogs.h"
#include "files/file_open.h"
#include "state/program_state.h"
#include "support/temp_dir.h"
#include "views/hex_view.h"

namespace vorn::test {

class ViewFixture : public ::testing::Test {
 protected:
  ViewFixture() {
    state.pages = PageSizesFor(console.content_rows());
    EXPECT_TRUE(AllocateStorage(state.files.buffer));
  }
  ~ViewFixture() override { CloseFile(state.files.file, state.block); }

  void Open(const std::string& name) {
    OpenFile(console, state.files, state.positions, state.block, state.search, name);
  }
  // A file whose byte i is TempDir::Pattern(i), opened.
  std::string OpenPattern(const std::string& name, std::uint32_t length) {
    const std::string path = dir.WritePattern(name, length);
    Open(path);
    return path;
  }
  // Runs the Hex view on the keys, then F10 leaves it.
  ViewMode RunHex(const std::vector<KeyCode>& keys) {
    terminal.PushKeys(keys);
    terminal.PushKey(key::kF10);
    const ViewMode next = HexView(console, ViewPartsOf(state));
    EXPECT_EQ(terminal.KeysLeft(), 0u) << "keys left unread";
    return next;
  }
  // The screen when the k-th scripted key (from 0) was taken.
  const testing::Snapshot& AtKey(size_t k) const { return terminal.at_take.at(k); }
  // The screen when the last key (F10) was taken.
  const testing::Snapshot& Last() const { return terminal.at_take.back(); }
  std::vector<std::uint8_t> Bytes() const { return TempDir::ReadBytes(state.files.file.name); }
  std::uint8_t Color(ColorEntry entry) const { return kDefaultColors[entry]; }

  TempDir dir;
  testing::RecordingTerminal terminal{25, 80};
  Console console{terminal};
  ProgramState state;
};

}  // namespace vorn::test
