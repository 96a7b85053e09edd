// Real executables for the header readers' and views' tests, never kept in
// the tree: a copy of the system's ls (64-bit ELF for x86-64), a 32-bit ELF
// for the 386 assembled and linked at test time with binutils, and the
// boot loader's EFI images that Debian's grub-efi-amd64-bin (PE32+) and
// grub-efi-ia32-bin (PE32) install.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "support/shell_command.h"

namespace vorn::test {

inline constexpr const char* kSystemLs = "/bin/ls";
inline constexpr const char* kPe32PlusFile = "/usr/lib/grub/x86_64-efi/monolithic/grubx64.efi";
inline constexpr const char* kPe32File = "/usr/lib/grub/i386-efi/monolithic/grubia32.efi";

// A 386 program whose entry calls a named function ("helper") and ends with
// the exit system call.
inline constexpr const char* kElf32Source =
    ".globl _start\n"
    ".text\n"
    "_start:\n"
    "  call helper\n"
    "  movl $1, %eax\n"
    "  xorl %ebx, %ebx\n"
    "  int $0x80\n"
    ".type helper, @function\n"
    "helper:\n"
    "  movl $7, %ecx\n"
    "  ret\n"
    ".data\n"
    "value: .long 5\n";

// _start calls far_away in a section linked at 09000000, in a segment of
// its own at file offset 2000, and then an address no segment holds.
inline constexpr const char* kTwoSegmentsSource =
    ".globl _start\n"
    ".text\n"
    "_start:\n"
    "  call far_away\n"
    "  call 0x12345678\n"
    "  ret\n"
    ".section .other,\"ax\"\n"
    ".type far_away, @function\n"
    "far_away:\n"
    "  ret\n";

// Copies ls into dir; the path, or empty when the copy failed.
inline std::string CopySystemLs(const std::string& dir) {
  const std::string target = dir + "/ls";
  std::error_code error;
  std::filesystem::copy_file(kSystemLs, target, error);
  return error ? std::string() : target;
}

// Builds the 32-bit ELF in dir; the path, or empty when as or ld failed.
inline std::string BuildElf32(const std::string& dir, const std::string& name = "prog32",
                              const char* source_text = kElf32Source, const std::string& link_options = "") {
  const std::string source = dir + "/" + name + ".s", object = dir + "/" + name + ".o", program = dir + "/" + name;
  std::ofstream(source) << source_text;
  const std::string command = "as --32 -o '" + object + "' '" + source + "' && ld -m elf_i386 " + link_options +
                              " -o '" + program + "' '" + object + "' 2>&1";
  return RunShell(command).status == 0 ? program : std::string();
}

// An x86-64 program built in dir with as and ld; the path, or empty when
// they failed.
inline std::string BuildElf64(const std::string& dir, const std::string& name, const char* source_text,
                              const std::string& link_options = "") {
  const std::string source = dir + "/" + name + ".s", object = dir + "/" + name + ".o", program = dir + "/" + name;
  std::ofstream(source) << source_text;
  const std::string command = "as --64 -o '" + object + "' '" + source + "' && ld -m elf_x86_64 " + link_options +
                              " -o '" + program + "' '" + object + "' 2>&1";
  return RunShell(command).status == 0 ? program : std::string();
}

// The program of kTwoSegmentsSource, built in dir.
inline std::string BuildElf32TwoSegments(const std::string& dir) {
  return BuildElf32(dir, "two", kTwoSegmentsSource, "--section-start=.other=0x9000000");
}

}  // namespace vorn::test
