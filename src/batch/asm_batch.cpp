#include "batch/asm_batch.h"

#include <istream>
#include <ostream>
#include <string_view>

#include "asm/assemble_text.h"
#include "base/hex_text.h"

namespace vorn::assembler {
namespace {

// Only what is made here is printed: digits, blanks and the fixed messages.
// The input line itself never reaches the output. Output lines are collected
// and written in large pieces.
class BatchAssembler {
 public:
  BatchAssembler(uint16_t code_size, uint32_t address, std::ostream& out) : target_{code_size, address, 0}, out_(out) {}

  void Line(std::string& text) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    for (char& c : text) {
      if (c == '\t') c = ' ';
    }
    if (text.find_first_not_of(' ') == std::string::npos) {
      pending_ += '\n';
    } else {
      Assemble(text);
    }
    if (pending_.size() >= kChunk) Flush();
  }

  // Writes what was collected.
  void Flush() {
    out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    out_.flush();
    pending_.clear();
  }

  int Status() {
    Flush();
    return all_assembled_ && out_.good() ? 0 : 1;
  }

 private:
  static constexpr std::size_t kChunk = 1 << 16;

  void Assemble(std::string& text) {
    const AsmResult result = AssembleInPlace(text, target_);
    if (!result.ok()) {
      all_assembled_ = false;
      pending_ += "error: ";
      pending_ += result.message();
      pending_ += '\n';
      return;
    }
    char hex[3 * kMaxInstructionLength];
    int length = 0;
    for (uint8_t byte : result.code()) {
      if (length != 0) hex[length++] = ' ';
      HexToText(&byte, hex + length, 1);
      length += 2;
    }
    hex[length++] = '\n';
    pending_.append(hex, static_cast<std::size_t>(length));
    target_.address += static_cast<uint32_t>(result.length());
  }

  AsmTarget target_;
  std::ostream& out_;
  std::string pending_;
  bool all_assembled_ = true;
};

}  // namespace

int RunAssemblerBatch(uint16_t code_size, uint32_t address, std::span<const std::string> lines, std::ostream& out) {
  BatchAssembler batch(code_size, address, out);
  std::string text;
  for (const std::string& line : lines) {
    text = line;
    batch.Line(text);
  }
  return batch.Status();
}

int RunAssemblerBatch(uint16_t code_size, uint32_t address, std::istream& in, std::ostream& out) {
  BatchAssembler batch(code_size, address, out);
  std::string text;
  while (std::getline(in, text)) {
    batch.Line(text);
    // Someone typing lines sees each answer before the next line is read.
    if (in.rdbuf()->in_avail() <= 0) batch.Flush();
  }
  return batch.Status();
}

}  // namespace vorn::assembler
