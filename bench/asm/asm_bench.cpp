// Assembler throughput, in lines per second: the batch entry on 100,000
// generated lines (a mix of register, memory and immediate forms), and the
// parser and encoder alone on one line at a time.
#include <benchmark/benchmark.h>

#include <ostream>
#include <random>
#include <streambuf>
#include <string>
#include <vector>

#include "asm/assemble_text.h"
#include "batch/asm_batch.h"

namespace {

using namespace vorn::assembler;

// An output stream that keeps nothing.
class NullBuffer : public std::streambuf {
 protected:
  // Any result but end-of-file tells the stream the character was taken, so handing c back keeps
  // the stream in a good state.
  int_type overflow(int_type c) override { return c; }
  // Claims all n characters as written; a smaller count would set the stream's bad bit, and later
  // output would skip the buffer.
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// The fixed seed gives the same sequence of lines in each run, so results can be compared. A bits
// value other than 16 selects the 32-bit templates.
std::vector<std::string> GeneratedLines(uint16_t bits, std::size_t count) {
  static const char* const kTemplates16[] = {
      // clang-format off
      "mov ax,bx",        "add cx,01234",        "mov dx,[bx+si+012]", "mov [bp+di+040],al", "sub b,[bx],07",
      "push si",          "pop di",              "inc bp",             "shl ax,3",           "cmp dl,020",
      "xor ax,ax",        "lea si,[bp+si+010]",  "test al,al",         "and bx,[di]",        "imul ax,bx,05",
      "movzx ax,b,[bx]",  "jmp short 0",         "call 100",           "mov es,ax",          "rep movsb"};
  static const char* const kTemplates32[] = {
      "mov eax,ebx",          "add ecx,012345",          "mov edx,[ebx+esi*4+012]", "mov [ebp-8],al",
      "sub b,[eax],07",       "push esi",                "pop edi",                 "inc ebp",
      "shl eax,3",            "cmp dl,020",              "xor eax,eax",             "lea esi,[esp+010]",
      "test al,al",           "and ebx,[edi]",           "imul eax,ebx,05",         "movzx eax,b,[ebx]",
      "jmp short 0",          "call 100",                "mov eax,[012345678]",     "rep movsd"};
  // clang-format on
  std::mt19937 random(7);
  std::vector<std::string> lines(count);
  for (std::string& line : lines) {
    // The 20 is the length of both tables and must change with them: a larger number would read
    // past the end, a smaller one would leave the last templates out.
    line = bits == 16 ? kTemplates16[random() % 20] : kTemplates32[random() % 20];
  }
  return lines;
}

void BM_Batch(benchmark::State& state) {
  const auto bits = static_cast<uint16_t>(state.range(0));
  // Built ahead of the loop, so that generating the lines is not timed.
  const std::vector<std::string> lines = GeneratedLines(bits, 100000);
  NullBuffer buffer;
  std::ostream out(&buffer);
  for (auto _ : state) {
    // Jumps at varying addresses may fall out of range; only the work counts.
    benchmark::DoNotOptimize(RunAssemblerBatch(bits, 0x100, lines, out));
  }
  // One iteration assembles the whole batch, so it counts as 100,000 items and the rate comes out
  // in lines.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines.size()));
}
BENCHMARK(BM_Batch)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_AssembleText(benchmark::State& state) {
  const auto bits = static_cast<uint16_t>(state.range(0));
  const std::vector<std::string> lines = GeneratedLines(bits, 4096);
  std::size_t i = 0;
  for (auto _ : state) {
    // The mask wraps the index from 4095 back to 0. This works because 4096 is a power of two; the
    // count and the mask must change together.
    benchmark::DoNotOptimize(AssembleText(lines[i++ & 4095], bits, 0x100));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_AssembleText)->Arg(16)->Arg(32);

}  // namespace
