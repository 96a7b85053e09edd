// Running the reference tools of the differential tests: a command's output,
// a private temporary folder, and objdump's listing of a binary.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vorn::assembler::oracle {

// Runs shell commands and keeps what they print, and turns objdump's listing of a flat binary into
// pairs of offset and text. Disassemble calls RunCommand and picks the instruction lines out of
// its output, so a listing with none gives an empty vector. TempDir removes its folder, with all
// in it, when it goes out of scope.
struct CommandResult {
  int status = -1;
  std::string output;
};

inline CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[65536];
  std::size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  // pclose waits for the command to end and gives its wait status, not the bare exit code: on
  // Linux an exit with 1 reads 256.
  result.status = pclose(pipe);
  return result;
}

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vorn-asm-oracle-XXXXXX").string();
    // mkdtemp fills in the X letters in place; if it fails, path_ stays empty and the destructor
    // removes nothing.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ListedInstruction {
  uint32_t offset = 0;
  std::string text;  // mnemonic and operands, runs of blanks squeezed
};

// objdump's Intel-syntax listing of a flat binary of 16-, 32- or 64-bit code.
inline std::vector<ListedInstruction> Disassemble(const std::filesystem::path& file, uint16_t code_size) {
  const std::string machine = code_size == 16 ? "i8086" : code_size == 32 ? "i386" : "i386:x86-64";
  // -z lists the runs of zero bytes that objdump would otherwise skip.
  const CommandResult listing =
      RunCommand("objdump -D -b binary -m" + machine + " -M intel -z --no-show-raw-insn '" + file.string() + "'");
  std::vector<ListedInstruction> instructions;
  std::size_t start = 0;
  while (start < listing.output.size()) {
    std::size_t end = listing.output.find('\n', start);
    if (end == std::string::npos) end = listing.output.size();
    const std::string line = listing.output.substr(start, end - start);
    start = end + 1;
    const std::size_t colon = line.find(":\t");
    // Instruction lines have a hex offset, a colon and a tab, so 1f before the colon is offset 31.
    // Other lines are passed over, as stoul throws on text without digits.
    if (colon == std::string::npos || line.find_first_not_of(' ') == colon) continue;
    ListedInstruction instruction;
    instruction.offset = static_cast<uint32_t>(std::stoul(line.substr(0, colon), nullptr, 16));
    for (char c : line.substr(colon + 2)) {
      const char blank = c == '\t' ? ' ' : c;
      // Drops leading blanks and all but the first of a run.
      if (blank == ' ' && (instruction.text.empty() || instruction.text.back() == ' ')) continue;
      instruction.text += blank;
    }
    while (!instruction.text.empty() && instruction.text.back() == ' ') instruction.text.pop_back();
    instructions.push_back(instruction);
  }
  return instructions;
}

}  // namespace vorn::assembler::oracle
