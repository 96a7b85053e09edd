// libFuzzer target for the scan: the input gives the pattern, the way of
// comparing, a window size, a start and a block, and the file. Every kernel
// must find what a naive search finds, and the engine must find it too and
// leave the window where the step-by-step window scan leaves it.
//
// Input: byte 0 flags (bit 0 folded, bit 1 backward, bit 2 block only),
// byte 1 pattern length (taken 1 .. 20), byte 2 window size (40 + byte),
// bytes 3-4 start, 5-6 block top, 7-8 block bottom, 9-10 read size, then the
// pattern, then the file.
#include <cstdint>
#include <vector>

#include "search/find_match.h"
#include "search/literal_scan.h"
#include "search/memory_source.h"
#include "search/naive_search.h"
#include "search/scan_pattern.h"
#include "search/search_engine.h"
#include "search/upper_case_table.h"

namespace {

using namespace vorn;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

std::uint16_t Word(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | at[1] << 8); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kHead = 11;
  if (size < kHead) return 0;
  const bool folded = data[0] & 1;
  const bool backward = data[0] & 2;
  const bool block_only = data[0] & 4;
  const std::size_t length = 1 + data[1] % kMaxPatternLength;
  if (size < kHead + length) return 0;
  SearchState state;
  state.pattern_length = static_cast<std::int16_t>(length);
  for (std::size_t i = 0; i < length; ++i) state.pattern[i] = data[kHead + i];
  FoldPattern(state, state.pattern_length);
  state.exact_match = !folded;
  state.backward = backward;
  state.block_only = block_only;
  const std::vector<std::uint8_t> file(data + kHead + length, data + size);
  const std::vector<std::uint8_t> pattern(folded ? state.folded_pattern.begin() : state.pattern.begin(),
                                          (folded ? state.folded_pattern.begin() : state.pattern.begin()) + length);

  // The pure scan, every kernel.
  const ScanPattern prepared = PrepareScan(state);
  const test::FileImage image = test::FileImage::Of(file);
  const auto last = static_cast<std::int64_t>(file.size()) - static_cast<std::int64_t>(length);
  const auto first_match = test::NaiveFind(image, 0, last, false, pattern, folded);
  const auto last_match = test::NaiveFind(image, last, 0, true, pattern, folded);
  for (const ScanKernel kernel : {ScanKernel::kPortable, ScanKernel::kSse2, ScanKernel::kAvx2}) {
    if (!KernelAvailable(kernel)) continue;
    const std::size_t forward = FindForward(prepared, file, kernel);
    const std::size_t back = FindBackward(prepared, file, kernel);
    Check(first_match ? forward == static_cast<std::size_t>(*first_match) : forward == kNoMatch);
    Check(last_match ? back == static_cast<std::size_t>(*last_match) : back == kNoMatch);
  }

  // The engine against the window-by-window scan.
  test::MemorySource source(image, 40 + data[2]);
  source.read_size = 40 + Word(data + 9) % 4096;
  const std::uint32_t start = Word(data + 3);
  const std::uint32_t top = Word(data + 5);
  const std::uint32_t bottom = Word(data + 7);
  const MarkedBlock block{true, top < bottom ? top : bottom, top < bottom ? bottom : top};
  const bool block_fits = block.bottom < file.size();
  if (block_only && !block_fits) return 0;
  const test::WindowModel before = source.window;
  const ScanOutcome outcome = SearchFrom(state, {start, start, start, block}, source);
  test::LiteralScan literal(image, before, pattern, folded);
  const std::int64_t lower = block_only ? block.top : 0;
  const std::int64_t upper = block_only ? std::int64_t{block.bottom} + 1 : static_cast<std::int64_t>(file.size());
  const bool inside = block_only && block.top <= start && start <= block.bottom;
  const std::int64_t from = !block_only || inside ? start : backward ? block.bottom : block.top;
  const test::LiteralOutcome want =
      backward ? literal.Backward(from, lower, upper) : literal.Forward(from, lower, upper);
  Check((outcome.result == SearchResult::kFound) == (want.result == 1));
  if (want.result == 1) {
    Check(outcome.found_offset == want.found);
    Check(outcome.window_top == want.top);
  }
  return 0;
}
