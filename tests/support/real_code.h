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
    if (RunShell("objcopy -O binary -j .text '" + module.string() + "' '" + text.string() + "' 2>/dev/null").status !=
        0) {
      continue;
    }
    const std::vector<std::uint8_t> bytes = ReadFileBytes(text);
    sample.bytes.insert(sample.bytes.end(), bytes.begin(), bytes.end());
  }
  return sample;
}

// The .text section of an ELF program or library, cut out with objcopy in
// work_dir; an empty sample when the file is not there.
inline CodeSample ElfText(const std::filesystem::path& file, const std::filesystem::path& work_dir) {
  CodeSample sample{file.filename().string() + " .text", {}};
  if (!std::filesystem::exists(file)) return sample;
  const std::filesystem::path text = work_dir / (file.filename().string() + ".text");
  if (RunShell("objcopy -O binary -j .text '" + file.string() + "' '" + text.string() + "' 2>/dev/null").status == 0) {
    sample.bytes = ReadFileBytes(text);
  }
  return sample;
}

// The machine's own 64-bit programs and libraries the differential tests
// read: the C library and its mathematics library, the C++ library, the
// compression libraries and programs of the base system. (The cryptography
// library is left out: the .text of its assembly routines holds their
// constant tables.)
inline constexpr const char* kSystemCode64[] = {
    // clang-format off
    "/usr/lib/x86_64-linux-gnu/libc.so.6",     "/usr/lib/x86_64-linux-gnu/libm.so.6",
    "/usr/lib/x86_64-linux-gnu/libstdc++.so.6", "/usr/lib/x86_64-linux-gnu/libz.so.1",
    "/usr/lib/x86_64-linux-gnu/liblzma.so.5",   "/usr/lib/x86_64-linux-gnu/libzstd.so.1",
    "/usr/bin/ls",                              "/usr/bin/sort",
    "/usr/bin/cp",                              "/usr/bin/tar",
    "/usr/bin/grep",                            "/usr/bin/find",
    // clang-format on
    "/usr/bin/bash",
};

}  // namespace vorn::test
