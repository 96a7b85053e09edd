// Decoder throughput, in instructions per second.
//
// "Real" code is a buffer of varied instruction encodings (below) repeated to
// 64 KB, or the file named by VORN_BENCH_CODE16 / VORN_BENCH_CODE32 /
// VORN_BENCH_CODE64 when set (for example a boot sector image, a module's or
// a library's .text). "Random" code is
// 64 KB of random bytes with a fixed seed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "disasm/code_line.h"
#include "disasm/decoder.h"

namespace {

using namespace vorn::disasm;

constexpr std::size_t kBufferSize = 1 << 16;
constexpr std::size_t kGuard = 16;

// Encodings as compilers and hand-written 16/32-bit code use them; each is
// one instruction in either code size.
const std::vector<std::vector<uint8_t>> kEncodings = {
    {0x55},                                      // push bp
    {0x89, 0xE5},                                // mov bp,sp
    {0x83, 0xEC, 0x10},                          // sub sp,010
    {0x8B, 0x46, 0x08},                          // mov ax,[bp][00008]
    {0x8B, 0x04, 0x88},                          // mov with SIB (32-bit)
    {0x8B, 0x84, 0x8B, 0x00, 0x10, 0x00, 0x00},  // mov with SIB and disp32
    {0x26, 0x8B, 0x07},                          // mov ax,es:[bx]
    {0x66, 0x8B, 0x07},                          // operand-size prefix
    {0x3D, 0x34, 0x12, 0x00, 0x00},              // cmp acc,imm
    {0x74, 0x05},                                // je
    {0x0F, 0x84, 0x00, 0x01, 0x00, 0x00},        // je near
    {0xE8, 0x00, 0x10, 0x00, 0x00},              // call
    {0xC7, 0x45, 0xFC, 0x01, 0x00, 0x00, 0x00},  // mov d,[ebp][-0004],imm
    {0x81, 0xC3, 0x78, 0x56, 0x34, 0x12},        // add bx,imm
    {0xB8, 0x41, 0x42, 0x43, 0x44},              // mov acc,imm with a comment
    {0x0F, 0xB6, 0x45, 0x08},                    // movzx
    {0xF3, 0xA5},                                // repe movsw
    {0xCD, 0x21},                                // int 21
    {0xD1, 0xE0},                                // shl ax,1
    {0xFF, 0x76, 0x04},                          // push w,[bp][00004]
    {0x31, 0xC0},                                // xor ax,ax
    {0xC9},                                      // leave
    {0xC3},                                      // retn
    {0x90},                                      // nop
};

// The same for 64-bit code as compilers emit it: REX, memory relative to
// the next instruction, the later general-purpose instructions and SSE/AVX.
const std::vector<std::vector<uint8_t>> kEncodings64 = {
    {0xF3, 0x0F, 0x1E, 0xFA},                          // endbr64
    {0x55},                                            // push rbp
    {0x48, 0x89, 0xE5},                                // mov rbp,rsp
    {0x41, 0x57},                                      // push r15
    {0x48, 0x83, 0xEC, 0x18},                          // sub rsp,018
    {0x48, 0x8B, 0x05, 0x10, 0x20, 0x00, 0x00},        // mov rax,[rip=...]
    {0x48, 0x8D, 0x3D, 0x10, 0x20, 0x00, 0x00},        // lea rdi,[rip=...]
    {0xFF, 0x15, 0x10, 0x20, 0x00, 0x00},              // call q,[rip=...]
    {0x41, 0xB8, 0x01, 0x00, 0x00, 0x00},              // mov r8d,000000001
    {0x4C, 0x89, 0x44, 0x24, 0x08},                    // mov [rsp][00008],r8
    {0x85, 0xC0},                                      // test eax,eax
    {0x0F, 0x84, 0x00, 0x01, 0x00, 0x00},              // je near
    {0x48, 0x63, 0xD0},                                // movsxd rdx,eax
    {0x0F, 0xB6, 0x04, 0x17},                          // movzx eax,b,[rdi][rdx]
    {0x48, 0x0F, 0x44, 0xC2},                          // cmove rax,rdx
    {0x66, 0x0F, 0xEF, 0xC0},                          // pxor xmm0,xmm0
    {0xC5, 0xFE, 0x6F, 0x06},                          // vmovdqu ymm0,[rsi]
    {0xC5, 0xFD, 0x74, 0x0F},                          // vpcmpeqb ymm1,ymm0,[rdi]
    {0xF3, 0x0F, 0xBC, 0xC0},                          // tzcnt eax,eax
    {0xE8, 0x00, 0x10, 0x00, 0x00},                    // call
    {0x66, 0x0F, 0x1F, 0x44, 0x00, 0x00},              // nop w,[rax][rax][00000]
    {0x5D},                                            // pop rbp
    {0xC3},                                            // retn
};

std::vector<uint8_t> WithGuard(std::vector<uint8_t> bytes) {
  bytes.insert(bytes.end(), kGuard, 0xFF);
  return bytes;
}

std::vector<uint8_t> RealCode(const char* variable, const std::vector<std::vector<uint8_t>>& encodings = kEncodings) {
  if (const char* path = std::getenv(variable)) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!bytes.empty()) return WithGuard(bytes);
  }
  std::vector<uint8_t> bytes;
  while (bytes.size() < kBufferSize) {
    for (const auto& encoding : encodings) bytes.insert(bytes.end(), encoding.begin(), encoding.end());
  }
  return WithGuard(bytes);
}

std::vector<uint8_t> RandomCode() {
  std::mt19937 random(7);
  std::vector<uint8_t> bytes(kBufferSize);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  return WithGuard(bytes);
}

// Decodes the whole buffer as the Code view's scans do: no byte columns, no
// references.
void DecodeBuffer(benchmark::State& bench, const std::vector<uint8_t>& buffer, uint16_t size) {
  const uint32_t length = static_cast<uint32_t>(buffer.size() - kGuard);
  DecoderState state;
  SelectDefaultSize(state, size);
  InstructionLine line;
  int64_t instructions = 0;
  for (auto _ : bench) {
    for (uint32_t at = 0; at < length;) {
      SyncOperandSizes(state);
      line.Clear();
      at += DecodeInstruction(state, line, DecodeSource{buffer.data() + at, at, length, 0}, nullptr, TopLevel::kNo);
      ++instructions;
    }
    benchmark::DoNotOptimize(line.chars.data());
  }
  bench.SetItemsProcessed(instructions);
  bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations()) * length);
}

// The dump's line: offset, bytes, text, written in the dump's two steps
// into an output buffer as the dump writes them (without the write(2)).
void DumpBuffer(benchmark::State& bench, const std::vector<uint8_t>& buffer, uint16_t size) {
  const uint32_t length = static_cast<uint32_t>(buffer.size() - kGuard);
  DecoderState state;
  SelectDefaultSize(state, size);
  InstructionLine line;
  std::vector<char> output(1 << 16);
  int64_t instructions = 0;
  for (auto _ : bench) {
    char* text = output.data();
    for (uint32_t at = 0; at < length;) {
      const DecodeSource source{buffer.data() + at, at, length, 0};
      const uint16_t count = DecodeForDump(state, line, source);
      WriteDumpStart(source, count, text);
      text += WriteDumpEnd(line, text).length;
      *text++ = '\n';
      if (text - output.data() > (1 << 16) - 512) text = output.data();
      at += count;
      ++instructions;
    }
    benchmark::DoNotOptimize(output.data());
  }
  bench.SetItemsProcessed(instructions);
}

void BM_Decode16Real(benchmark::State& bench) { DecodeBuffer(bench, RealCode("VORN_BENCH_CODE16"), 16); }
void BM_Decode32Real(benchmark::State& bench) { DecodeBuffer(bench, RealCode("VORN_BENCH_CODE32"), 32); }
void BM_Decode64Real(benchmark::State& bench) { DecodeBuffer(bench, RealCode("VORN_BENCH_CODE64", kEncodings64), 64); }
void BM_Decode16Random(benchmark::State& bench) { DecodeBuffer(bench, RandomCode(), 16); }
void BM_Decode32Random(benchmark::State& bench) { DecodeBuffer(bench, RandomCode(), 32); }
void BM_Decode64Random(benchmark::State& bench) { DecodeBuffer(bench, RandomCode(), 64); }
void BM_DumpLine16Real(benchmark::State& bench) { DumpBuffer(bench, RealCode("VORN_BENCH_CODE16"), 16); }
void BM_DumpLine32Real(benchmark::State& bench) { DumpBuffer(bench, RealCode("VORN_BENCH_CODE32"), 32); }
void BM_DumpLine64Real(benchmark::State& bench) {
  DumpBuffer(bench, RealCode("VORN_BENCH_CODE64", kEncodings64), 64);
}

BENCHMARK(BM_Decode16Real);
BENCHMARK(BM_Decode32Real);
BENCHMARK(BM_Decode64Real);
BENCHMARK(BM_Decode16Random);
BENCHMARK(BM_Decode32Random);
BENCHMARK(BM_Decode64Random);
BENCHMARK(BM_DumpLine16Real);
BENCHMARK(BM_DumpLine32Real);
BENCHMARK(BM_DumpLine64Real);

}  // namespace
