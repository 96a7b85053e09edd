// The formats' own names for the values the ELF and PE views show: segment
// and section types, the ELF class, data, OS ABI, type and machine, the PE
// machine and subsystem. A value without a name gives an empty view.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn::exehdr {

std::string_view ElfSegmentTypeName(std::uint32_t type);
std::string_view ElfSectionTypeName(std::uint32_t type);
std::string_view ElfClassName(std::uint8_t elf_class);
std::string_view ElfDataName(std::uint8_t data);
std::string_view ElfOsAbiName(std::uint8_t os_abi);
std::string_view ElfTypeName(std::uint16_t type);
std::string_view ElfMachineName(std::uint16_t machine);
std::string_view PeMachineName(std::uint16_t machine);
std::string_view PeSubsystemName(std::uint16_t subsystem);

}  // namespace vorn::exehdr

namespace vorn::exehdr {

// A COFF time stamp (seconds since 1970-01-01 UTC) as "YYYY-MM-DD hh:mm:ss".
std::string TimeStampText(std::uint32_t seconds);

}  // namespace vorn::exehdr
