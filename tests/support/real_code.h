// Real 16- and 32-bit code for the differential tests: the boot loader's
// images and modules and the PC BIOS images that Debian's grub-pc-bin and
// seabios install.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/shell_command.h"

namespace vorn::test {

inline constexpr const char* kGrubDir = "/usr/lib/grub/i386-pc";
inline constexpr const char* kSeabiosDir = "/usr/share/seabios";

struct CodeSample {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

inline std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Adds the file as a sample when it is there.
inline void AddCodeFile(std::vector<CodeSample>& samples, const std::filesystem::path& path) {
  if (std::filesystem::exists(path)) samples.push_back({path.filename().string(), ReadFileBytes(path)});
}

// The .text sections of the boot loader's i386 modules, one after the other,
// cut out with objcopy in work_dir.
inline CodeSample ModuleText(const std::filesystem::path& work_dir) {
  CodeSample sample{"grub i386-pc *.mod .text", {}};
  std::vector<std::filesystem::path> modules;
  for (const auto& entry : std::filesystem::directory_iterator(kGrubDir)) {
    if (entry.path().extension() == ".mod") modules.push_back(entry.path());
  }
  std::sort(modules.begin(), modules.end());
  const std::filesystem::path text = work_dir / "module.text";
  for (const std::filesystem::path& module : modules) {
    if (RunShell("objcopy -O binary -j .text '" + module.string() + "' '" + text.string() + "' 2>/dev/null").status != 0) {
      continue;
    }
    const std::vector<std::uint8_t> bytes = ReadFileBytes(text);
    sample.bytes.insert(sample.bytes.end(), bytes.begin(), bytes.end());
  }
  return sample;
}

}  // namespace vorn::test
