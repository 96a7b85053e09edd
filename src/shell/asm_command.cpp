/*
 * Wraps the process's standard descriptors in C++ streams and passes them with the code size and
 * address to the batch assembler, whose return value becomes the exit code.
 */
#include "shell/asm_command.h"

#include <unistd.h>

#include <istream>
#include <ostream>

#include "asm/batch.h"
#include "shell/descriptor_streams.h"

namespace vorn {

int RunAsmCommand(const CommandLine& command_line) {
  const std::uint16_t size = command_line.asm_code_size;
  const std::uint32_t at = command_line.asm_address;
  DescriptorOutput out_buffer(STDOUT_FILENO);
  std::ostream out(&out_buffer);
  // Returning here leaves standard input untouched.
  if (!command_line.files.empty()) return assembler::RunAssemblerBatch(size, at, command_line.files, out);
  DescriptorInput in_buffer(STDIN_FILENO);
  std::istream in(&in_buffer);
  return assembler::RunAssemblerBatch(size, at, in, out);
}

}  // namespace vorn
