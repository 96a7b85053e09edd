/*
 * Connects the batch assembler to the process's standard descriptors, choosing between argument
 * lines and standard input.
 */
#include "batch/asm_command.h"

#include <unistd.h>

#include <istream>
#include <ostream>

#include "batch/asm_batch.h"
#include "batch/descriptor_streams.h"

namespace vorn {

int RunAsmCommand(std::uint16_t size, std::uint32_t at, const std::vector<std::string>& lines) {
  // Declared before the stream that holds its address, so it is destroyed after it.
  DescriptorOutput out_buffer(STDOUT_FILENO);
  std::ostream out(&out_buffer);
  if (!lines.empty()) return assembler::RunAssemblerBatch(size, at, lines, out);
  DescriptorInput in_buffer(STDIN_FILENO);
  std::istream in(&in_buffer);
  return assembler::RunAssemblerBatch(size, at, in, out);
}

}  // namespace vorn
