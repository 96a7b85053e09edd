// Terminal modes as a stack: turning a mode on records the sequence that
// turns it off, so one unwinding restores everything, in reverse order, on
// exit, fatal error, suspend and signal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class ModeStack {
 public:
  // Records a mode: `on` is appended to out now, `off` kept for unwinding.
  // Either may be empty (a restore with nothing to send at start, or a mode
  // that needs no undoing). Returns the mode's index.
  size_t Push(std::string_view on, std::string_view off, std::string& out);
  // Changes what unwinding sends for a mode (the cursor style the terminal
  // reported once it answered).
  void ReplaceOff(size_t index, std::string_view off);

  // Every `on`, first first: re-entering after a suspend.
  std::string EnterAll() const;
  // Every `off`, last first.
  std::string LeaveAll() const;
  bool empty() const { return modes_.empty(); }

 private:
  struct Mode {
    std::string on, off;
  };
  std::vector<Mode> modes_;
};

}  // namespace vorn
