// The renderer's cost and output size for the updates a session is made of,
// and the key decoder's speed. "bytes" is what one update sends.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "term/key_decoder.h"
#include "term/renderer.h"

namespace vorn {
namespace {

constexpr int kRows = 25, kCols = 80;

Frame HexPage(std::uint32_t top) {
  // A hex view's page: offset, sixteen bytes in hex, sixteen glyphs.
  Frame f(kRows, kCols);
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) f.at(r, c) = {' ', 0x1B};
    const std::uint32_t offset = top + static_cast<std::uint32_t>(r) * 16;
    for (int d = 0; d < 8; ++d) f.at(r, 7 - d).ch = static_cast<std::uint8_t>(kHex[(offset >> (4 * d)) & 15]);
    for (int i = 0; i < 16; ++i) {
      const auto byte = static_cast<std::uint8_t>((offset + static_cast<std::uint32_t>(i)) * 2654435761u >> 24);
      f.at(r, 10 + 3 * i).ch = static_cast<std::uint8_t>(kHex[byte >> 4]);
      f.at(r, 11 + 3 * i).ch = static_cast<std::uint8_t>(kHex[byte & 15]);
      f.at(r, 60 + i).ch = byte;
    }
  }
  return f;
}

RenderOptions Options() {
  RenderOptions o;
  o.visible_rows = kRows;
  o.visible_cols = kCols;
  return o;
}

void Run(benchmark::State& state, Frame shown, const Frame& target, RepaintMode mode) {
  shown.pen.attr = 0x1B;  // the page's colour, as the previous flush left it
  std::string out;
  out.reserve(64 * 1024);
  const RenderOptions options = Options();
  for (auto _ : state) {
    out.clear();
    RenderFrame(target, shown, mode, options, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}

void BM_FullRepaint(benchmark::State& state) { Run(state, Frame(kRows, kCols), HexPage(0), RepaintMode::kFull); }
BENCHMARK(BM_FullRepaint);

// Down arrow in the hex view: the highlighted byte moves by one row.
void BM_CursorDown(benchmark::State& state) {
  Frame shown = HexPage(0);
  shown.at(3, 10).attr = shown.at(3, 11).attr = shown.at(3, 60).attr = 0x71;
  Frame target = HexPage(0);
  target.at(4, 10).attr = target.at(4, 11).attr = target.at(4, 60).attr = 0x71;
  Run(state, shown, target, RepaintMode::kChanges);
}
BENCHMARK(BM_CursorDown);

// PgDn: every content row changes.
void BM_PageDown(benchmark::State& state) { Run(state, HexPage(0), HexPage(16 * 23), RepaintMode::kChanges); }
BENCHMARK(BM_PageDown);

// Scrolling one line: the rows shift, so most cells differ.
void BM_ScrollOneLine(benchmark::State& state) { Run(state, HexPage(0), HexPage(16), RepaintMode::kChanges); }
BENCHMARK(BM_ScrollOneLine);

// Typing one character in a line editor.
void BM_TypeOneCharacter(benchmark::State& state) {
  Frame shown = HexPage(0);
  shown.cursor = {10, 20, true, CursorShape::kInsert};
  Frame target = shown;
  target.at(10, 20).ch = 'x';
  target.cursor.col = 21;
  Run(state, shown, target, RepaintMode::kChanges);
}
BENCHMARK(BM_TypeOneCharacter);

void BM_DecodeKeys(benchmark::State& state) {
  const std::string input = "hello\x1bOP\x1b[1;5D\x1b[24~\x1bx\r\x1b[57442u\x1b[1;5P\x1b[57442;5:3u\x1b[11^\xc3\xa9";
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());
  KeyDecoder decoder;
  std::int64_t now = 0;
  for (auto _ : state) {
    decoder.Feed({bytes, input.size()}, now++);
    while (decoder.HasKey()) benchmark::DoNotOptimize(decoder.PopKey());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}
BENCHMARK(BM_DecodeKeys);

}  // namespace
}  // namespace vorn
