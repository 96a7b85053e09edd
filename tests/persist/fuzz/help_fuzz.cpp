// libFuzzer target: loads any bytes as a help file and looks up every section
// the program asks for, and one named by the input's first line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "persist/help.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void Look(const vorn::HelpText& help, std::string_view name) {
  const vorn::HelpSection section = vorn::FindHelpSection(help, name);
  Check(section.lines.size() <= vorn::kMaxHelpSectionLines);
  Check(section.found || section.lines.empty());
  Check(!section.too_many_lines || section.lines.size() == vorn::kMaxHelpSectionLines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const vorn::HelpText help = vorn::LoadHelp(bytes);
  Check((help.status == vorn::HelpStatus::kLoaded) == vorn::HelpStatusMessage(help.status).empty());
  Check(help.status == vorn::HelpStatus::kLoaded || help.lines.empty());
  for (const std::string_view name : vorn::kHelpSections) Look(help, name);
  Look(help, "");
  Look(help, "[");
  Look(help, bytes.substr(0, bytes.find('\n')));
  return 0;
}
