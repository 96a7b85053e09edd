#include "dialogs/asm_window.h"

#include <string_view>

#include "base/strings.h"
#include "console/console.h"
#include "console/key_bar.h"
#include "console/string_edit.h"

namespace vorn {
namespace {

constexpr std::string_view kAsmTitle = " Assembler386 ";

}  // namespace

bool AsmWindow(Console& console, std::string& line, int row_offset, std::string_view help_section) {
  DrawKeyBar(console, {kBlankLabels, nullptr});
  if (line.size() > static_cast<std::size_t>(kAsmWindowWidth)) line.resize(kAsmWindowWidth);
  console.OpenWindow(1, kAsmWindowWidth,
                     BuildFrame(1, kAsmWindowWidth, kAsmTitle, Align::kLeft, {}, Align::kCenter, {}, Align::kLeft),
                     console.Color(kColorDialog), row_offset);
  const std::uint8_t field = console.Color(kColorDialogCurrent);
  const int entered = StringEdit(console, console.CenterRow(1) + row_offset, console.CenterColumn(kAsmWindowWidth),
                                 line, kAsmWindowWidth, {}, field, field, help_section);
  console.CloseWindow();
  SqueezeBlanks(line);
  return entered == 1;
}

}  // namespace vorn
