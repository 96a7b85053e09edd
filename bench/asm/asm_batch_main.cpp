// The batch assembler on standard input, for the side-by-side script:
//     asm_batch 16|32|64 [HEXADDRESS] <lines
#include <cstdlib>
#include <iostream>

#include "batch/asm_batch.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: asm_batch 16|32|64 [HEXADDRESS] <lines\n";
    return 2;
  }
  const int bits = std::atoi(argv[1]);
  const auto size = static_cast<uint16_t>(bits == 32 || bits == 64 ? bits : 16);
  const auto address = static_cast<uint32_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 16) : 0);
  std::ios::sync_with_stdio(false);
  return vorn::assembler::RunAssemblerBatch(size, address, std::cin, std::cout);
}
