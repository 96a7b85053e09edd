// The batch entry: one output line per input line, addresses that follow the
// bytes, the exit status, and nothing of the input echoed.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "batch/asm_batch.h"

namespace vorn::assembler {
namespace {

struct BatchRun {
  int status;
  std::string output;
};

BatchRun Assemble(uint16_t size, uint32_t address, const std::vector<std::string>& lines) {
  std::ostringstream out;
  const int status = RunAssemblerBatch(size, address, lines, out);
  return {status, out.str()};
}

TEST(AssemblerBatchTest, EachLineFollowsTheBytesOfTheOneBefore) {
  // nop at 100, the short jump at 101 back to 100, the near call at 103.
  const BatchRun run = Assemble(16, 0x100, {"nop", "jmp short 100", "call 100"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "90\nEB FD\nE8 FA FF\n");
}

TEST(AssemblerBatchTest, AFailedLineTakesNoRoom) {
  const BatchRun run = Assemble(32, 0, {"mov ax,ffff", "jmp short 0", "MOV EAX,[EBX]"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "error: Invalid operand\nEB FE\n8B 03\n");
}

TEST(AssemblerBatchTest, EmptyLinesGiveEmptyLines) {
  const BatchRun run = Assemble(16, 0, {"", "   ", "cli"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "\n\nFA\n");
}

TEST(AssemblerBatchTest, StreamLinesWithCarriageReturnsAndTabs) {
  std::istringstream in("mov\tax,bx\r\nint 21\nrep\n");
  std::ostringstream out;
  EXPECT_EQ(RunAssemblerBatch(16, 0, in, out), 0);
  EXPECT_EQ(out.str(), "8B C3\nCD 21\nF3\n");
}

TEST(AssemblerBatchTest, InputTextNeverReachesTheOutput) {
  const BatchRun run = Assemble(16, 0, {"\x1b]0;title\x07", "mov ax,\x1b[31m", "\x9b" "2J"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "error: Illegal instruction\nerror: Invalid operand\nerror: Illegal instruction\n");
}

TEST(AssemblerBatchTest, AFailedWriteIsAFailure) {
  std::ostringstream out;
  out.setstate(std::ios::badbit);
  EXPECT_EQ(RunAssemblerBatch(16, 0, std::vector<std::string>{"nop"}, out), 1);
}

}  // namespace
}  // namespace vorn::assembler
