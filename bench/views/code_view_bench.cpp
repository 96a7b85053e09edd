// The Code view's costs: drawing a page at the largest screen (132 x 76),
// Up at a page's first row (stepping back over a page of bytes), and Refer
// scanning a 64 MiB file that holds no branch to its target.
//
// Code: the file named by VORN_BENCH_CODE16 (for example real 16-bit images
// one after the other), else 48 KiB of random bytes with a fixed seed. The
// 64 MiB file: VORN_BENCH_REFER_FILE, else that code repeated to 64 MiB in a
// temporary file. bench/views/compare_refer.sh runs Refer beside objdump.
//
// BM_Scan: the scan under Refer (a target no branch has) and under the
// instruction-text search (a pattern no line matches) over the file named by
// VORN_BENCH_SCAN_FILE (a GiB, say, in /dev/shm), on one thread and on
// every processor; skipped without it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "commands/search_progress.h"
#include "console/console.h"
#include "dialogs/file_dialogs.h"
#include "files/file_io.h"
#include "files/file_open.h"
#include "state/program_state.h"
#include "term/fake_terminal.h"
#include "views/code_page.h"
#include "views/code_scan.h"
#include "views/code_scan_core.h"
#include "views/code_step_back.h"

namespace {

using namespace vorn;

constexpr int kRows = 76, kCols = 132;

std::vector<std::uint8_t> Code() {
  if (const char* path = std::getenv("VORN_BENCH_CODE16")) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!bytes.empty()) return bytes;
  }
  std::mt19937 random(7);
  std::vector<std::uint8_t> bytes(kBufferSize);
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

// A program state whose window holds the code (its first 48 KiB) as a file
// of that length would; no file behind it, so nothing may refill it.
struct Window {
  explicit Window(const std::vector<std::uint8_t>& code) : console(terminal) {
    AllocateStorage(state.files.buffer);
    FileBuffer& b = state.files.buffer;
    const auto length = static_cast<std::uint32_t>(std::min<std::size_t>(code.size(), kBufferSize));
    std::memcpy(b.storage.get(), code.data(), length);
    b.top = 0;
    b.bottom = b.length = length;
    b.last = length - 1;
    state.pages = PageSizesFor(console.content_rows());
  }
  FakeTerminal terminal{kRows, kCols};
  Console console;
  ProgramState state;
};

void BM_DrawCodePage(benchmark::State& bench) {
  Window w(Code());
  CodeViewParts parts = CodeViewPartsOf(w.state);
  const std::uint32_t last_frame = w.state.files.buffer.length - w.state.pages.code_page_bound;
  std::uint32_t frame = 0;
  for (auto _ : bench) {
    w.state.positions.current_offset = frame + 7;
    LayoutPage(w.console, parts, frame, Draw::kYes);
    frame = w.state.positions.page_end < last_frame ? w.state.positions.page_end : 0;
  }
  bench.SetItemsProcessed(static_cast<std::int64_t>(bench.iterations()) * w.console.content_rows());
  bench.SetLabel("rows drawn");
}

// Up at the first row: the instruction before the frame, found by decoding
// the code page bound's bytes before it (74 rows x 15 = 1,110).
void BM_StepBackOverAPage(benchmark::State& bench) {
  Window w(Code());
  const FileBuffer& b = w.state.files.buffer;
  const std::uint32_t bound = w.state.pages.code_page_bound;
  std::uint32_t offset = bound;
  for (auto _ : bench) {
    benchmark::DoNotOptimize(StepBackInWindow(b, w.state.decoder, offset, 1, bound));
    offset = offset + 997 < b.length ? offset + 997 : bound;
  }
  bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) * bound);
}

// A match shown after a search: the same, decoding again from up to 15
// later starts while the decoding straddles the offset. Every 997th offset
// is taken, most of them inside an instruction, where every start is tried.
void BM_StepBackInStepOverAPage(benchmark::State& bench) {
  Window w(Code());
  const FileBuffer& b = w.state.files.buffer;
  const std::uint32_t bound = w.state.pages.code_page_bound;
  std::uint32_t offset = bound;
  for (auto _ : bench) {
    benchmark::DoNotOptimize(StepBackInStepInWindow(b, w.state.decoder, offset, 37, bound));
    offset = offset + 997 < b.length ? offset + 997 : bound;
  }
  bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) * bound);
}

std::string ReferFile() {
  if (const char* path = std::getenv("VORN_BENCH_REFER_FILE")) return path;
  const std::string path = (std::filesystem::temp_directory_path() / "vorn-refer-bench.bin").string();
  if (std::filesystem::exists(path) && std::filesystem::file_size(path) == (64u << 20)) return path;
  const std::vector<std::uint8_t> code = Code();
  std::ofstream out(path, std::ios::binary);
  for (std::size_t written = 0; written < (64u << 20); written += code.size()) {
    out.write(reinterpret_cast<const char*>(code.data()),
              static_cast<std::streamsize>(std::min<std::size_t>(code.size(), (64u << 20) - written)));
  }
  return path;
}

// Refer from the start of the file to the position behind its last byte, to
// which no branch goes: the whole file is decoded, window by window.
void BM_Refer64MiB(benchmark::State& bench) {
  FakeTerminal terminal{kRows, kCols};
  Console console(terminal);
  ProgramState state;
  AllocateStorage(state.files.buffer);
  state.pages = PageSizesFor(console.content_rows());
  OpenFile(console, state.files, state.positions, state.block, state.search, ReferFile());
  CodeViewParts parts = CodeViewPartsOf(state);
  const std::uint32_t length = state.files.buffer.length;
  for (auto _ : bench) {
    terminal.PushCtrl(false);  // no key during the scan,
    terminal.PushKey('x');     // one for the "Target not found" box
    if (Refer(console, parts, 0, length) != ResultCode(SearchResult::kNotFound))
      bench.SkipWithError("a branch matched");
  }
  bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) * length);
  CloseFile(state.files.file, state.block);
}

class FileScanSource final : public CodeScanSource {
 public:
  explicit FileScanSource(int handle) : handle_(handle) {}
  std::int64_t Read(std::uint64_t offset, std::span<std::uint8_t> into) override {
    std::uint32_t got = 0;
    if (ReadFully(handle_, into.data(), static_cast<std::uint32_t>(into.size()), offset, got) != 0) return -1;
    return got;
  }
  bool StopRequested(std::uint64_t) override { return false; }

 private:
  int handle_;
};

// Arguments: 0 Refer, 1 text search; 0 one thread, 1 every processor.
void BM_Scan(benchmark::State& bench) {
  const char* path = std::getenv("VORN_BENCH_SCAN_FILE");
  CurrentFile file;
  file.name = path != nullptr ? path : "";
  std::uint32_t length = 0;
  if (path == nullptr || OpenReadOnly(file) != FileStatus::kOk || QueryLength(file.handle, length) != FileStatus::kOk) {
    bench.SkipWithError("VORN_BENCH_SCAN_FILE names no readable file");
    return;
  }
  CodeScanPlan plan = PlanCodeScan();
  if (bench.range(1) == 0) plan.threads = 1;
  FileScanSource source(file.handle);
  for (auto _ : bench) {
    CodeScanRequest request;
    request.file_length = length;
    disasm::SelectDefaultSize(request.decoder, 16);
    if (bench.range(0) == 0) {
      request.target = length;  // behind the last byte: no branch goes there
    } else {
      request.pattern = "mov ?,xyz";  // no register is called xyz
      request.decoder.quiet_immediates = 1;
    }
    if (ScanCodeInPieces(request, source, plan).result != CodeScanResult::kNotFound)
      bench.SkipWithError("a line matched");
  }
  bench.counters["threads"] = plan.threads;
  bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) * length);
  Block block;
  CloseFile(file, block);
}

BENCHMARK(BM_DrawCodePage);
BENCHMARK(BM_StepBackOverAPage);
BENCHMARK(BM_StepBackInStepOverAPage);
BENCHMARK(BM_Refer64MiB)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Scan)
    ->ArgNames({"text", "all"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
