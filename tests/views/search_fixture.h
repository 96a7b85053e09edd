// A view over a real file for the tests of search and replace, with the
// keys a Replace must not take up before it asks for them.
#pragma once

#include <string>
#include <vector>

#include "views/view_fixture.h"

namespace vorn::test {

class SearchFixture : public ViewFixture {
 protected:
  void OpenBytes(const std::string& bytes) {
    Open(dir.Write("file.bin", std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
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
    const std::vector<std::uint8_t> bytes = Bytes();
    return {bytes.begin(), bytes.end()};
  }
  // The first screen from the from-th key on that shows text on row.
  const testing::Snapshot* ScreenWith(int row, const std::string& text, size_t from = 0) const {
    for (size_t k = from; k < terminal.at_take.size(); ++k) {
      if (terminal.at_take[k].RowText(row, 0, 80).find(text) != std::string::npos) return &terminal.at_take[k];
    }
    return nullptr;
  }
};

}  // namespace vorn::test
