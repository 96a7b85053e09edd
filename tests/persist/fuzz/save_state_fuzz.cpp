// libFuzzer target: reads any bytes as a save-state file. A record that is
// taken must hold only values the program could have written, and written
// again it must read back as the same bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "persist/save_state_file.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckRanges(const vorn::SavedState& s) {
  Check(vorn::SaveStateNamesFit(s));
  Check(s.base_index < 8);
  Check(s.line_feed_kind < 4 && s.line_end_length == (s.line_feed_kind == 0 ? 2 : 1));
  Check(s.default_size + s.other_size == 48 && (s.default_size == 16 || s.default_size == 32));
  for (const std::int16_t current : s.current_bookmark) Check(current >= -1 && current < 8);
  Check((s.wrap == 'Y' || s.wrap == 'N') && (s.tabs == 'Y' || s.tabs == 'N'));
  Check(s.view_mode >= 1 && s.view_mode <= 3);
  Check(s.block_state <= 2 && (s.block_state != 2 || s.block_top <= s.block_bottom));
  Check(s.search.pattern_length >= 0 && s.search.pattern_length <= 20);
  Check(s.search.replace_length >= 0 && s.search.replace_length <= 20);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vorn::SavedState state;
  if (vorn::ReadSaveState(std::span(data, size), state) != vorn::SaveStateStatus::kOk) return 0;
  CheckRanges(state);
  const vorn::SaveStateBytes once = vorn::BuildSaveState(state);
  vorn::SavedState again;
  Check(vorn::ReadSaveState(once, again) == vorn::SaveStateStatus::kOk);
  Check(vorn::BuildSaveState(again) == once);
  return 0;
}
