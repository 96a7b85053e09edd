// The values start-up derives from the settings once they are read.
#include "persist/settings.h"

namespace vorn {
namespace {

int ViewModeOf(StartView view) {
  switch (view) {
    case StartView::kCode: return 3;
    case StartView::kHex: return 2;
    case StartView::kText: break;
  }
  return 1;
}

// Only the ASCII letters: the marker keys compare against typed characters.
std::string AsciiUpper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

AppliedSettings ApplySettings(const Settings& settings, ColorTable& colors) {
  colors = settings.colors;
  AppliedSettings applied;
  applied.view_mode = ViewModeOf(settings.start_view);
  applied.reference_alphabet = AsciiUpper(settings.reference_alphabet);
  applied.reference_limit = static_cast<int>(applied.reference_alphabet.size()) - 1;
  return applied;
}

}  // namespace vorn
