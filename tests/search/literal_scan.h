// The window-by-window Horspool search written out step by step, as the
// oracle for the engine's found offsets and window tops: it holds one window
// of the file at a time, tests candidates only inside it and reloads it when
// they leave it. A match the first window holds leaves the window there; a
// match found after a reload gets the viewer's window around it, filled from
// the first window as the engine fills it. All limits are 64-bit, so it ends where a 32-bit version
// would wrap.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "search/memory_source.h"
#include "search/upper_case_table.h"

namespace vorn::test {

struct LiteralOutcome {
  int result = 0;  // 1 found, 0 not found
  std::uint64_t found = 0;
  std::uint64_t top = 0;
  bool stayed_in_window = true;  // every compared byte lay in the window in hand
  bool reloaded = false;         // the match lay past the first window
};

class LiteralScan {
 public:
  LiteralScan(const FileImage& file, WindowModel window, std::vector<std::uint8_t> pattern, bool folded)
      : file_(file), window_(window), pattern_(std::move(pattern)), folded_(folded) {}

  LiteralOutcome Forward(std::int64_t start, std::int64_t lower, std::int64_t upper) {
    const auto length = static_cast<std::int64_t>(pattern_.size());
    start = std::max(start, lower);
    if (start + length > upper) return {};
    window_.EnsureRange(static_cast<std::uint64_t>(start), pattern_.size(), file_.length);
    first_window_ = window_;
    std::array<std::int64_t, 256> skip;
    skip.fill(length);
    for (std::int64_t i = 0; i <= length - 2; ++i) skip[pattern_[i]] = length - 1 - i;
    LiteralOutcome outcome;
    for (;;) {
      const std::int64_t end = std::min<std::int64_t>(Bottom(), upper);
      std::int64_t k = length;
      while (k <= end - start) {
        if (MatchesFromLast(start + k - length, outcome)) return Found(start + k - length, outcome);
        k += skip[Mapped(start + k - 1, outcome)];
      }
      const std::int64_t s = start + k - length;
      if (s + length > upper) return {0, 0, 0, outcome.stayed_in_window};
      window_.Fill(static_cast<std::uint64_t>(s), file_.length);
      reloaded_ = true;
      start = s;
    }
  }

  LiteralOutcome Backward(std::int64_t start, std::int64_t lower, std::int64_t upper) {
    const auto length = static_cast<std::int64_t>(pattern_.size());
    if (start + length > upper) {
      if (upper < length) return {};
      start = upper - length;
    }
    if (start < lower) return {};
    window_.EnsureRange(static_cast<std::uint64_t>(start), pattern_.size(), file_.length);
    first_window_ = window_;
    std::array<std::int64_t, 256> skip;
    skip.fill(length);
    for (std::int64_t i = length - 1; i >= 1; --i) skip[pattern_[i]] = i;
    const auto capacity = static_cast<std::int64_t>(window_.capacity);
    LiteralOutcome outcome;
    for (;;) {
      const std::int64_t base = std::max(Top(), lower);
      std::int64_t d = start - base;
      while (d >= 0) {
        if (MatchesFromFirst(base + d, outcome)) return Found(base + d, outcome);
        d -= skip[Mapped(base + d, outcome)];
      }
      const std::int64_t s = base + d;
      if (s < lower) return {0, 0, 0, outcome.stayed_in_window};
      window_.Fill(static_cast<std::uint64_t>(s + length > capacity ? s + length - capacity : 0), file_.length);
      reloaded_ = true;
      start = s;
    }
  }

 private:
  std::int64_t Top() const { return static_cast<std::int64_t>(window_.top); }
  std::int64_t Bottom() const { return static_cast<std::int64_t>(window_.bottom); }

  std::uint8_t Mapped(std::int64_t offset, LiteralOutcome& outcome) const {
    if (offset < Top() || offset >= Bottom()) outcome.stayed_in_window = false;
    const std::uint8_t byte = file_.At(static_cast<std::uint64_t>(offset));
    return folded_ ? kUpperCaseTable[byte] : byte;
  }
  bool MatchesFromLast(std::int64_t at, LiteralOutcome& outcome) const {
    for (auto i = static_cast<std::int64_t>(pattern_.size()); i-- > 0;) {
      if (Mapped(at + i, outcome) != pattern_[i]) return false;
    }
    return true;
  }
  bool MatchesFromFirst(std::int64_t at, LiteralOutcome& outcome) const {
    for (std::size_t i = 0; i < pattern_.size(); ++i) {
      if (Mapped(at + static_cast<std::int64_t>(i), outcome) != pattern_[i]) return false;
    }
    return true;
  }
  LiteralOutcome Found(std::int64_t at, const LiteralOutcome& outcome) const {
    WindowModel window = first_window_;
    if (reloaded_) window.EnsureRange(static_cast<std::uint64_t>(at), pattern_.size(), file_.length);
    return {1, static_cast<std::uint64_t>(at), window.top, outcome.stayed_in_window, reloaded_};
  }

  const FileImage& file_;
  WindowModel window_;
  WindowModel first_window_;
  bool reloaded_ = false;
  std::vector<std::uint8_t> pattern_;
  bool folded_;
};

}  // namespace vorn::test
