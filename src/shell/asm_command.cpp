#include "shell/asm_command.h"

#include <iostream>

#include "asm/batch.h"

namespace vorn {

int RunAsmCommand(const CommandLine& command_line) {
  const std::uint16_t size = command_line.asm_code_size;
  const std::uint32_t at = command_line.asm_address;
  if (command_line.files.empty()) return assembler::RunAssemblerBatch(size, at, std::cin, std::cout);
  return assembler::RunAssemblerBatch(size, at, command_line.files, std::cout);
}

}  // namespace vorn
