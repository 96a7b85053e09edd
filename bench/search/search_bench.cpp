// Search throughput over a file in the page cache, in bytes per second, with
// the pattern absent so that the whole file is scanned:
//   Engine: the search as the program runs it (pieces read with pread, the
//           vector scan, one EnsureRange of a 48 KiB window);
//   EngineFoundNearEnd: the same search with the pattern planted 4 KiB
//           before the file's end, which it finds;
//   Memmem48K: a plain memmem over 48 KiB reads;
//   Horspool48K: a plain Horspool scan over 48 KiB reads, window by window;
//   Read48K / ReadPiece: the reads alone;
//   KernelInCache: the vector scan over one piece already in memory.
// The file is VORN_SEARCH_BENCH_FILE; the patterns are
// VORN_SEARCH_BENCH_PATTERN8 and VORN_SEARCH_BENCH_PATTERN20;
// VORN_SEARCH_BENCH_READ sets the engine's piece size (default 1 MiB).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "search/byte_source.h"
#include "search/find_match.h"
#include "search/scan_pattern.h"
#include "search/search_engine.h"
#include "search/search_state.h"
#include "search/upper_case_table.h"

namespace {

using namespace vorn;

constexpr std::size_t kWindowSize = 49152;

// A variable that is set but empty yields the empty string, not the fallback.
std::string Env(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : fallback;
}

// The argument picks which variable to read and does not cut or check the text: callers take the
// real length from the string. Any value but 8 selects the longer pattern.
std::string PatternOf(std::int64_t length) {
  return length == 8 ? Env("VORN_SEARCH_BENCH_PATTERN8", "Qrstuvwx")
                     : Env("VORN_SEARCH_BENCH_PATTERN20", "Qrstuvwxyz0123456789");
}

// The defaults mean "no file": Ready refuses a negative descriptor as well as a length of 0, which
// is also what a failed fstat leaves.
struct File {
  int fd = -1;
  std::uint64_t length = 0;
};

File OpenFile() {
  // Initialised on the first call, so the benchmarks share one descriptor and the variable is read
  // once. Sharing works because pread takes its own offset and leaves the file position alone.
  static File file = [] {
    File f;
    f.fd = open(Env("VORN_SEARCH_BENCH_FILE", "").c_str(), O_RDONLY);
    struct stat st {};
    if (f.fd >= 0 && fstat(f.fd, &st) == 0) f.length = static_cast<std::uint64_t>(st.st_size);
    return f;
  }();
  return file;
}

// Repeats pread until count bytes are in, since one call may return fewer. A result below count
// therefore means the end of the file: asking for 49152 bytes 1000 before the end gives 1000. An
// error gives -1 even when earlier bytes had arrived.
std::int64_t ReadAt(int fd, std::uint8_t* into, std::size_t count, std::uint64_t offset) {
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = pread(fd, into + got, count - got, static_cast<off_t>(offset + got));
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<std::int64_t>(got);
}

// The file as the program's window layer would give it: pread for pieces, a
// 48 KiB window filled by EnsureRange.
// With a planted pattern, the file reads as if it held the pattern there.
class PreadSource : public ByteSource {
 public:
  explicit PreadSource(File file) : file_(file), window_(kWindowSize) {}
  void Plant(std::uint64_t at, const std::string& pattern) {
    planted_at_ = at;
    planted_ = pattern;
  }
  std::uint32_t Length() override { return static_cast<std::uint32_t>(file_.length); }
  bool EnsureRange(std::uint32_t offset, std::uint16_t, ViewerWindow& window) override {
    const std::uint64_t top = offset > kWindowSize / 2 ? offset - kWindowSize / 2 : 0;
    const std::int64_t got = Read(top, {window_.data(), kWindowSize});
    window = {static_cast<std::uint32_t>(top), static_cast<std::uint32_t>(top + got),
              static_cast<std::uint32_t>(kWindowSize), window_.data()};
    return got >= 0;
  }
  std::int64_t Read(std::uint64_t offset, std::span<std::uint8_t> into) override {
    const std::int64_t got = ReadAt(file_.fd, into.data(), into.size(), offset);
    for (std::size_t i = 0; i < planted_.size() && got > 0; ++i) {
      const std::uint64_t at = planted_at_ + i;
      if (at >= offset && at < offset + static_cast<std::uint64_t>(got)) {
        into[at - offset] = static_cast<std::uint8_t>(planted_[i]);
      }
    }
    return got;
  }
  bool StopRequested() override { return false; }
  std::size_t ReadSize() const override {
    return std::stoul(Env("VORN_SEARCH_BENCH_READ", std::to_string(kDefaultReadSize).c_str()));
  }

 private:
  File file_;
  std::vector<std::uint8_t> window_;
  std::uint64_t planted_at_ = 0;
  std::string planted_;
};

// The file, or false after telling the benchmark it has none.
bool Ready(benchmark::State& state, File& file) {
  file = OpenFile();
  if (file.fd >= 0 && file.length > 0) return true;
  // SkipWithError does not leave the benchmark function, so callers must return on false before
  // they reach their timing loop.
  state.SkipWithError("set VORN_SEARCH_BENCH_FILE to a large file");
  return false;
}

// Credits each iteration with the full file length, which holds only if the scan ran to the end; a
// match on the way would make the rate too high.
void CountWholeFile(benchmark::State& state, const File& file) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.length));
}

// The search record of pattern, compared exactly or folded.
SearchState SearchOf(const std::string& pattern, bool folded) {
  SearchState search;
  search.pattern_length = static_cast<std::int16_t>(pattern.size());
  std::copy(pattern.begin(), pattern.end(), search.pattern.begin());
  FoldPattern(search, search.pattern_length);
  search.exact_match = !folded;
  return search;
}

void Engine(benchmark::State& state) {
  File file;
  if (!Ready(state, file)) return;
  const std::string pattern = PatternOf(state.range(0));
  SearchState search = SearchOf(pattern, state.range(1) != 0);
  PreadSource source(file);
  for (auto _ : state) {
    const ScanOutcome outcome = SearchFrom(search, {}, source);
    if (outcome.result != SearchResult::kNotFound) {
      state.SkipWithError("the pattern is in the file");
      return;
    }
  }
  CountWholeFile(state, file);
}

// The same search finding the pattern 4 KiB before the end of the file:
// the bytes before the match are scanned once, as when it finds nothing.
void EngineFoundNearEnd(benchmark::State& state) {
  File file;
  if (!Ready(state, file)) return;
  const std::string pattern = PatternOf(state.range(0));
  SearchState search = SearchOf(pattern, state.range(1) != 0);
  PreadSource source(file);
  source.Plant(file.length - 4096, pattern);
  for (auto _ : state) {
    const ScanOutcome outcome = SearchFrom(search, {}, source);
    if (outcome.result != SearchResult::kFound || outcome.found_offset != file.length - 4096) {
      state.SkipWithError("the pattern is in the file before the planted one");
      return;
    }
  }
  CountWholeFile(state, file);
}

void Memmem48K(benchmark::State& state) {
  File file;
  if (!Ready(state, file)) return;
  const std::string pattern = PatternOf(state.range(0));
  std::vector<std::uint8_t> buffer(kWindowSize);
  for (auto _ : state) {
    std::uint64_t at = 0;
    bool found = false;
    while (at + pattern.size() <= file.length && !found) {
      const std::int64_t got = ReadAt(file.fd, buffer.data(), kWindowSize, at);
      if (got <= 0) break;
      found = memmem(buffer.data(), static_cast<std::size_t>(got), pattern.data(), pattern.size()) != nullptr;
      if (static_cast<std::size_t>(got) < kWindowSize) break;
      at += static_cast<std::uint64_t>(got) - pattern.size() + 1;
    }
    benchmark::DoNotOptimize(found);
  }
  CountWholeFile(state, file);
}

// The window-by-window Horspool scan, exact, a 48 KiB read per window.
void Horspool48K(benchmark::State& state) {
  File file;
  if (!Ready(state, file)) return;
  const std::string text = PatternOf(state.range(0));
  const auto length = static_cast<std::int64_t>(text.size());
  std::array<std::int64_t, 256> skip;
  skip.fill(length);
  // A byte's skip is its distance from the pattern's last position; a repeated byte keeps the
  // smaller, later one. The last byte is left out, as its distance of 0 would stop the scan from
  // moving. For "Qrstuvwx", Q gives 7, w gives 1, and x keeps the full 8 like a byte not in the
  // pattern.
  for (std::int64_t i = 0; i + 2 <= length; ++i) skip[static_cast<std::uint8_t>(text[i])] = length - 1 - i;
  std::vector<std::uint8_t> window(kWindowSize);
  const auto file_end = static_cast<std::int64_t>(file.length);
  for (auto _ : state) {
    std::int64_t start = 0;
    bool found = false;
    while (!found && start + length <= file_end) {
      const std::int64_t got = ReadAt(file.fd, window.data(), kWindowSize, static_cast<std::uint64_t>(start));
      // k is the end of the pattern's current alignment in the window, one past its last byte, so
      // the first alignment ends at length.
      std::int64_t k = length;
      while (k <= got) {
        std::int64_t i = 0;
        while (i < length && window[k - 1 - i] == static_cast<std::uint8_t>(text[length - 1 - i])) ++i;
        if (i == length) {
          found = true;
          break;
        }
        // The skip goes by the byte under the pattern's last position, wherever the comparison
        // failed.
        k += skip[window[k - 1]];
      }
      // The next window starts at the first alignment that did not fit. With length 8 and k at
      // 49155, start moves by 49147, so the last 5 bytes are read again and no alignment is lost.
      start += k - length;
    }
    benchmark::DoNotOptimize(found);
  }
  CountWholeFile(state, file);
}

void ReadOnly(benchmark::State& state) {
  File file;
  if (!Ready(state, file)) return;
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    // The last read may run past the end of the file; ReadAt then returns just the bytes that are
    // there.
    for (std::uint64_t at = 0; at < file.length; at += buffer.size()) {
      benchmark::DoNotOptimize(ReadAt(file.fd, buffer.data(), buffer.size(), at));
    }
  }
  CountWholeFile(state, file);
}

void KernelInCache(benchmark::State& state) {
  File file;
  if (!Ready(state, file)) return;
  const bool folded = state.range(1) != 0;
  std::string text = PatternOf(state.range(0));
  if (folded) {
    for (char& c : text) c = static_cast<char>(kUpperCaseTable[static_cast<std::uint8_t>(c)]);
  }
  const ScanPattern pattern = PrepareScan({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()},
                                          folded ? Comparison::kFolded : Comparison::kExact);
  std::vector<std::uint8_t> piece(kDefaultReadSize);
  const std::int64_t got = ReadAt(file.fd, piece.data(), piece.size(), file.length / 3);
  piece.resize(static_cast<std::size_t>(std::max<std::int64_t>(got, 0)));
  for (auto _ : state) benchmark::DoNotOptimize(FindForward(pattern, piece));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * piece.size()));
}

// Registers four runs, both lengths with folded 0 and 1. The order matters: the functions read the
// length as range(0) and folded as range(1).
void PatternArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"length", "folded"});
  for (const int length : {8, 20}) {
    for (const int folded : {0, 1}) b->Args({length, folded});
  }
}

BENCHMARK(Engine)->Apply(PatternArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EngineFoundNearEnd)->Apply(PatternArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Memmem48K)->ArgName("length")->Arg(8)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Horspool48K)->ArgName("length")->Arg(8)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadOnly)
    ->ArgName("bytes")
    ->Arg(kWindowSize)
    ->Arg(kDefaultReadSize)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(KernelInCache)->Apply(PatternArgs)->UseRealTime();

}  // namespace
