// libFuzzer target: reads any bytes as a settings file and applies the result.
// Every error must name a line of the input, in order, and every setting must
// stay within what the file can give it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "persist/settings.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const vorn::SettingsReading reading = vorn::ReadSettings(bytes);
  const auto lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
  std::size_t previous = 0;
  for (const vorn::SettingsError& e : reading.errors) {
    Check(e.line <= lines && (e.line > previous || (previous == 0 && e.line == 0)));
    Check(!vorn::SettingsErrorText(e).empty());
    previous = e.line;
  }
  const vorn::Settings& s = reading.settings;
  Check(s.reference_alphabet.size() >= vorn::kMinReferenceAlphabet &&
        s.reference_alphabet.size() <= vorn::kMaxReferenceAlphabet);
  Check(s.horizontal_step >= 1 && s.horizontal_step <= 128);
  vorn::ColorTable colors{};
  const vorn::AppliedSettings applied = vorn::ApplySettings(s, colors);
  Check(applied.view_mode >= 1 && applied.view_mode <= 3);
  Check(applied.reference_limit == static_cast<int>(s.reference_alphabet.size()) - 1);
  Check(colors == s.colors);
  return 0;
}
