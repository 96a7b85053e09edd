// Values read from readelf's and objdump's text, for the tests that check
// the header readers and views field by field against them.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>

namespace vorn::test {

inline std::uint64_t HexValue(const std::string& text) { return std::stoull(text, nullptr, 16); }

// The first word readelf -h prints after "  label:".
inline std::string ReadelfValue(const std::string& readelf, const std::string& label) {
  const std::size_t at = readelf.find("  " + label + ":");
  if (at == std::string::npos) return {};
  std::istringstream line(readelf.substr(at + label.size() + 3));
  std::string value;
  line >> value;
  return value;
}

// The first word objdump -x prints after a line that starts with label.
inline std::string ObjdumpValue(const std::string& objdump, const std::string& label) {
  const std::size_t at = objdump.find("\n" + label);
  if (at == std::string::npos) return {};
  std::istringstream line(objdump.substr(at + label.size() + 1));
  std::string value;
  line >> value;
  return value;
}

}  // namespace vorn::test
