// Preparing a pattern: probe choice by how common each byte is, skip tables
// built as the window-by-window scan builds them.
#include "search/scan_pattern.h"

#include <cassert>

#include "search/upper_case_table.h"

namespace vorn {
namespace {

constexpr ByteMap kIdentityMap = [] {
  ByteMap map{};
  for (int byte = 0; byte < 256; ++byte) map[byte] = static_cast<std::uint8_t>(byte);
  return map;
}();

// A rough share of each byte, in bytes per thousand, in the files this
// program is used on (executables and text). It only decides which pattern
// bytes the filter tests: a rare one lets the vector loop run on without
// stopping. Shares add up, so a letter compared folded counts both cases.
constexpr std::array<std::uint8_t, 256> kShare = [] {
  std::array<std::uint8_t, 256> share{};
  for (int byte = 0; byte < 256; ++byte) {
    std::uint8_t s = 2;  // most bytes of code and data
    if (byte >= 'A' && byte <= 'Z') s = 3;
    if (byte >= '0' && byte <= '9') s = 5;
    share[byte] = s;
  }
  // Lower-case letters of English text.
  // clang-format off
  constexpr struct { char letter; std::uint8_t share; } kLetters[] = {
      {'e', 60}, {'t', 45}, {'a', 40}, {'o', 38}, {'i', 36}, {'n', 35}, {'s', 33}, {'r', 30},
      {'h', 28}, {'d', 20}, {'l', 20}, {'c', 15}, {'u', 14}, {'m', 12}, {'p', 10}, {'f', 10},
      {'g', 10}, {'w', 10}, {'y', 9},  {'b', 7},  {'v', 5},  {'k', 4},  {'j', 1},  {'x', 1},
      {'q', 1},  {'z', 1}};
  // clang-format on
  for (const auto& [letter, s] : kLetters) share[static_cast<std::uint8_t>(letter)] = s;
  // Padding, blanks, line ends, punctuation, and frequent bytes of x86 code.
  for (const int byte :
       {0x01, 0x02, 0x04, 0x08, 0x0F, 0x10, 0x24, 0x44, 0x48, 0x89, 0x8B, 0x83, 0xC3, 0xE8, 0xCC, 0x90}) {
    share[byte] = 6;
  }
  share['.'] = share[','] = 8;
  share['\n'] = 20;
  share[0xFF] = 20;
  share[' '] = 120;
  share[0x00] = 100;
  return share;
}();

// The file bytes the map turns into value: none, one or two.
struct Preimage {
  int count = 0;
  std::array<std::uint8_t, 2> values{};
  int share = 0;  // of the file bytes that map to value
};

Preimage PreimageOf(const ByteMap& map, std::uint8_t value) {
  Preimage preimage;
  for (int byte = 0; byte < 256; ++byte) {
    if (map[byte] != value) continue;
    assert(preimage.count < 2);
    preimage.values[preimage.count++] = static_cast<std::uint8_t>(byte);
    preimage.share += kShare[byte];
  }
  if (preimage.count == 1) preimage.values[1] = preimage.values[0];
  return preimage;
}

// No byte has more than two preimages, so two compares test any position.
constexpr bool AtMostTwoPreimages(const ByteMap& map) {
  std::array<int, 256> count{};
  for (const std::uint8_t value : map) ++count[value];
  for (const int c : count) {
    if (c > 2) return false;
  }
  return true;
}
static_assert(AtMostTwoPreimages(kUpperCaseTable));

// The rarest position, then the rarest other position, preferring one whose
// byte differs from the first (two tests of the same byte filter less).
void ChooseProbes(ScanPattern& pattern, const std::array<Preimage, kMaxPatternLength>& pre) {
  int rare = 0;
  for (int i = 1; i < pattern.length; ++i) {
    if (pre[i].share < pre[rare].share) rare = i;
  }
  constexpr int kSameByte = 1000;  // above any share
  int second = rare;
  int best = 0;
  for (int i = 0; i < pattern.length; ++i) {
    if (i == rare) continue;
    const int score = pre[i].share + (pattern.bytes[i] == pattern.bytes[rare] ? kSameByte : 0);
    if (second == rare || score < best) {
      second = i;
      best = score;
    }
  }
  pattern.rare = {rare, pre[rare].values};
  pattern.second = {second, pre[second].values};
}

// Forward: a later position overwrites an earlier one, the last position
// stays out. Backward: the smallest position from 1 upward wins, position 0
// stays out. Both are indexed by the mapped byte, then spread over every file
// byte so that the scan needs one lookup.
void BuildSkips(ScanPattern& pattern) {
  const int length = pattern.length;
  std::array<std::uint8_t, 256> forward{};
  std::array<std::uint8_t, 256> backward{};
  forward.fill(static_cast<std::uint8_t>(length));
  backward.fill(static_cast<std::uint8_t>(length));
  for (int i = 0; i <= length - 2; ++i) forward[pattern.bytes[i]] = static_cast<std::uint8_t>(length - 1 - i);
  for (int i = length - 1; i >= 1; --i) backward[pattern.bytes[i]] = static_cast<std::uint8_t>(i);
  for (int byte = 0; byte < 256; ++byte) {
    pattern.forward_skip[byte] = forward[(*pattern.map)[byte]];
    pattern.backward_skip[byte] = backward[(*pattern.map)[byte]];
  }
}

}  // namespace

ScanPattern PrepareScan(std::span<const std::uint8_t> bytes, Comparison comparison) {
  assert(!bytes.empty() && bytes.size() <= static_cast<std::size_t>(kMaxPatternLength));
  ScanPattern pattern;
  pattern.length = static_cast<int>(bytes.size());
  pattern.map = comparison == Comparison::kExact ? &kIdentityMap : &kUpperCaseTable;
  std::array<Preimage, kMaxPatternLength> preimages{};
  for (int i = 0; i < pattern.length; ++i) {
    pattern.bytes[i] = bytes[i];
    preimages[i] = PreimageOf(*pattern.map, bytes[i]);
    if (preimages[i].count == 0) pattern.can_match = false;
  }
  ChooseProbes(pattern, preimages);
  BuildSkips(pattern);
  return pattern;
}

ScanPattern PrepareScan(const SearchState& state) {
  const auto length = static_cast<std::size_t>(state.pattern_length);
  if (state.exact_match) return PrepareScan({state.pattern.data(), length}, Comparison::kExact);
  return PrepareScan({state.folded_pattern.data(), length}, Comparison::kFolded);
}

}  // namespace vorn
