#include "exehdr/exe_names.h"

#include <array>
#include <cstdio>

namespace vorn::exehdr {
namespace {

struct Named {
  std::uint32_t value;
  std::string_view name;
};

template <std::size_t N>
std::string_view Find(const std::array<Named, N>& table, std::uint32_t value) {
  for (const Named& entry : table) {
    if (entry.value == value) return entry.name;
  }
  return {};
}

// p_type
constexpr std::array<Named, 12> kSegmentTypes{{
    // clang-format off
    {0, "NULL"},          {1, "LOAD"},         {2, "DYNAMIC"},           {3, "INTERP"},
    {4, "NOTE"},          {5, "SHLIB"},        {6, "PHDR"},              {7, "TLS"},
    {0x6474E550, "GNU_EH_FRAME"}, {0x6474E551, "GNU_STACK"}, {0x6474E552, "GNU_RELRO"},
    // clang-format on
    {0x6474E553, "GNU_PROPERTY"},
}};

// sh_type
constexpr std::array<Named, 21> kSectionTypes{{
    // clang-format off
    {0, "NULL"},           {1, "PROGBITS"},     {2, "SYMTAB"},         {3, "STRTAB"},
    {4, "RELA"},           {5, "HASH"},         {6, "DYNAMIC"},        {7, "NOTE"},
    {8, "NOBITS"},         {9, "REL"},          {10, "SHLIB"},         {11, "DYNSYM"},
    {14, "INIT_ARRAY"},    {15, "FINI_ARRAY"},  {16, "PREINIT_ARRAY"}, {17, "GROUP"},
    {18, "SYMTAB_SHNDX"},  {0x6FFFFFF6, "GNU_HASH"}, {0x6FFFFFFD, "VERDEF"}, {0x6FFFFFFE, "VERNEED"},
    // clang-format on
    {0x6FFFFFFF, "VERSYM"},
}};

constexpr std::array<Named, 2> kClasses{{{1, "ELF32"}, {2, "ELF64"}}};
constexpr std::array<Named, 2> kData{{{1, "LSB"}, {2, "MSB"}}};

// EI_OSABI
constexpr std::array<Named, 10> kOsAbis{{
    // clang-format off
    {0, "SYSV"},    {1, "HPUX"},    {2, "NETBSD"}, {3, "GNU"},    {6, "SOLARIS"},
    {7, "AIX"},     {9, "FREEBSD"}, {12, "OPENBSD"}, {97, "ARM"}, {255, "STANDALONE"},
    // clang-format on
}};

// e_type
constexpr std::array<Named, 5> kTypes{{{0, "NONE"}, {1, "REL"}, {2, "EXEC"}, {3, "DYN"}, {4, "CORE"}}};

// e_machine
constexpr std::array<Named, 14> kElfMachines{{
    // clang-format off
    {2, "SPARC"},  {3, "386"},     {8, "MIPS"},     {20, "PPC"},    {21, "PPC64"},  {22, "S390"},
    {40, "ARM"},   {42, "SH"},     {43, "SPARCV9"}, {50, "IA_64"},  {62, "X86_64"}, {183, "AARCH64"},
    {243, "RISCV"}, {258, "LOONGARCH"},
    // clang-format on
}};

// Machine of the COFF header
constexpr std::array<Named, 8> kPeMachines{{
    // clang-format off
    {0x014C, "I386"},  {0x0200, "IA64"},  {0x8664, "AMD64"}, {0x01C0, "ARM"},
    {0x01C4, "ARMNT"}, {0xAA64, "ARM64"}, {0x5032, "RISCV32"}, {0x5064, "RISCV64"},
    // clang-format on
}};

// Subsystem of the optional header
constexpr std::array<Named, 12> kSubsystems{{
    // clang-format off
    {0, "UNKNOWN"},     {1, "NATIVE"},      {2, "WINDOWS_GUI"},  {3, "WINDOWS_CUI"},
    {5, "OS2_CUI"},     {7, "POSIX_CUI"},   {9, "WINDOWS_CE_GUI"}, {10, "EFI_APPLICATION"},
    {11, "EFI_BOOT_SERVICE_DRIVER"}, {12, "EFI_RUNTIME_DRIVER"}, {13, "EFI_ROM"}, {14, "XBOX"},
    // clang-format on
}};

}  // namespace

std::string_view ElfSegmentTypeName(std::uint32_t type) { return Find(kSegmentTypes, type); }
std::string_view ElfSectionTypeName(std::uint32_t type) { return Find(kSectionTypes, type); }
std::string_view ElfClassName(std::uint8_t elf_class) { return Find(kClasses, elf_class); }
std::string_view ElfDataName(std::uint8_t data) { return Find(kData, data); }
std::string_view ElfOsAbiName(std::uint8_t os_abi) { return Find(kOsAbis, os_abi); }
std::string_view ElfTypeName(std::uint16_t type) { return Find(kTypes, type); }
std::string_view ElfMachineName(std::uint16_t machine) { return Find(kElfMachines, machine); }
std::string_view PeMachineName(std::uint16_t machine) { return Find(kPeMachines, machine); }
std::string_view PeSubsystemName(std::uint16_t subsystem) { return Find(kSubsystems, subsystem); }

}  // namespace vorn::exehdr

namespace vorn::exehdr {

// Days to a civil date in the proleptic Gregorian calendar, by eras of 400
// years (146097 days) counted from 0000-03-01, so that the leap day ends a year.
std::string TimeStampText(std::uint32_t seconds) {
  const std::uint32_t days = seconds / 86400, in_day = seconds % 86400;
  const std::uint32_t z = days + 719468;  // days since 0000-03-01
  const std::uint32_t era = z / 146097, day_of_era = z % 146097;
  const std::uint32_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::uint32_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::uint32_t month_index = (5 * day_of_year + 2) / 153;  // 0 is March
  const std::uint32_t day = day_of_year - (153 * month_index + 2) / 5 + 1;
  const std::uint32_t month = month_index < 10 ? month_index + 3 : month_index - 9;
  const std::uint32_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", year, month, day, in_day / 3600, in_day / 60 % 60,
                in_day % 60);
  return text;
}

}  // namespace vorn::exehdr
