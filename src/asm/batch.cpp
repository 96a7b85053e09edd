#include "asm/batch.h"

#include <istream>
#include <ostream>
#include <string_view>

#include "asm/assemble_text.h"
#include "base/hex_text.h"

namespace vorn::assembler {
namespace {

// Only what is made here is printed: digits, blanks and the fixed messages.
// The input line itself never reaches the output.
class BatchAssembler {
 public:
  BatchAssembler(uint16_t code_size, uint32_t address, std::ostream& out)
      : target_{code_size, address, 0}, out_(out) {}

  void Line(std::string& text) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    for (char& c : text) {
      if (c == '\t') c = ' ';
    }
    if (text.find_first_not_of(' ') == std::string::npos) {
      out_.put('\n');
      return;
    }
    const AsmResult result = AssembleText(text, target_);
    if (!result.ok()) {
      all_assembled_ = false;
      constexpr std::string_view kPrefix = "error: ";
      out_.write(kPrefix.data(), static_cast<std::streamsize>(kPrefix.size()));
      const std::string_view message = result.message();
      out_.write(message.data(), static_cast<std::streamsize>(message.size()));
      out_.put('\n');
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
    out_.write(hex, length);
    target_.address += static_cast<uint32_t>(result.status);
  }

  int Status() const { return all_assembled_ && out_.flush().good() ? 0 : 1; }

 private:
  AsmTarget target_;
  std::ostream& out_;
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
  while (std::getline(in, text)) batch.Line(text);
  return batch.Status();
}

}  // namespace vorn::assembler
