/*
 * Folds the pattern one byte at a time through the shared table; a negative length changes
 * nothing.
 */
#include "search/search_state.h"

#include <algorithm>

#include "search/upper_case_table.h"

namespace vorn {

void FoldPattern(SearchState& state, int length) {
  const int count = std::clamp(length, 0, kMaxPatternLength);
  for (int i = 0; i < count; ++i) state.folded_pattern[i] = kUpperCaseTable[state.pattern[i]];
}

}  // namespace vorn
