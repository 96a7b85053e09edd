/*
 * Stores on/off sequence pairs in push order; leaving only reads them, so the same modes can be
 * entered again.
 */
#include "term/mode_stack.h"

namespace vorn {

size_t ModeStack::Push(std::string_view on, std::string_view off, std::string& out) {
  out.append(on);
  modes_.push_back({std::string(on), std::string(off)});
  return modes_.size() - 1;
}

void ModeStack::ReplaceOff(size_t index, std::string_view off) {
  // An index Push never returned is ignored; sequences LeaveAll already built keep the old text.
  if (index < modes_.size()) modes_[index].off = off;
}

std::string ModeStack::EnterAll() const {
  std::string s;
  for (const Mode& m : modes_) s += m.on;
  return s;
}

std::string ModeStack::LeaveAll() const {
  std::string s;
  for (auto it = modes_.rbegin(); it != modes_.rend(); ++it) s += it->off;
  return s;
}

}  // namespace vorn
