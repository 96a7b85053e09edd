// The Text view's key bar. Two labels name the action their key will take:
// F2 "Unwrap" or "Wrap", Ctrl-F6 "TabOff" or "Tab On".
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/key_bar.h"
#include "state/text_settings.h"

namespace vorn {

struct TextKeyBar {
  std::string normal;
  std::string ctrl;
  std::array<std::uint8_t, 10> normal_flags{};
  std::array<std::uint8_t, 10> ctrl_flags{};

  KeyBarLabels Normal() const { return {normal, normal_flags.data()}; }
  KeyBarLabels Ctrl() const { return {ctrl, ctrl_flags.data()}; }
};

// The labels as they stand at the view's entry; Files, PrvFil and NxtFil are
// active with two or more files.
TextKeyBar MakeTextKeyBar(bool several_files, const TextSettings& settings);
void SetTextLabels(TextKeyBar& bar, const TextSettings& settings);

}  // namespace vorn
