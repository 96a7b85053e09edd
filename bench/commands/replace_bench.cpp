// Replace All over a 16 MiB file with 100,000 matches ("needle" every 167
// bytes, replaced by "NEEDLE"), as the program runs it behind a scripted
// terminal: the question answered A once, every later match replaced in
// window-sized writes. The file lives in VORN_BENCH_REPLACE_DIR (default
// /tmp) and is written afresh before each run, outside the time taken.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "commands/replace.h"
#include "console/console.h"
#include "console/keys.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/pattern_entry.h"
#include "files/file_open.h"
#include "search/search_state.h"
#include "state/program_state.h"
#include "term/fake_terminal.h"

namespace {

using namespace vorn;

constexpr std::size_t kFileBytes = 16u << 20;
constexpr std::size_t kMatches = 100000;
constexpr std::size_t kStep = 167;  // kMatches * kStep < kFileBytes

std::string FileText() {
  std::string text(kFileBytes, '.');
  for (std::size_t i = 0; i < kMatches; ++i) text.replace(i * kStep, 6, "needle");
  return text;
}

void BM_ReplaceAll100kIn16MiB(benchmark::State& bench) {
  const char* dir = std::getenv("VORN_BENCH_REPLACE_DIR");
  const std::string path =
      std::string(dir != nullptr ? dir : "/tmp") + "/vorn-replace-bench-" + std::to_string(getpid()) + ".bin";
  const std::string text = FileText();
  for (auto _ : bench) {
    bench.PauseTiming();
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    FakeTerminal terminal{25, 80};
    Console console(terminal);
    ProgramState state;
    AllocateStorage(state.files.buffer);
    state.pages = PageSizesFor(console.content_rows());
    OpenFile(console, state.files, state.positions, state.block, state.search, path);
    SearchState& search = state.search;
    const std::string from = "needle", to = "NEEDLE";
    std::copy(from.begin(), from.end(), search.pattern.begin());
    search.pattern_length = 6;
    std::copy(to.begin(), to.end(), search.replacement.begin());
    search.replace_length = 6;
    search.exact_match = -1;
    terminal.PushKeys({key::kEnter, key::kEnter});  // the entry takes both as they are
    terminal.PushCtrl(false);
    terminal.PushKey('A');
    terminal.PushCtrl(false);  // no key during the replacements,
    terminal.PushKey('x');     // one for the "Total replaces: " box
    ViewParts parts = ViewPartsOf(state);
    const ShowMatch show = [] { return 0; };
    bench.ResumeTiming();
    Replace(console, parts, 0, 0, show, kNoPatternAssembler);
    bench.PauseTiming();
    CloseFile(state.files.file, state.block);
    std::ifstream in(path, std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (after.find("needle") != std::string::npos) bench.SkipWithError("a match was left");
    bench.ResumeTiming();
  }
  unlink(path.c_str());
}

BENCHMARK(BM_ReplaceAll100kIn16MiB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
