/*
 * Splits a leading word from its line and hashes it.
 */
#include "persist/settings_hash.h"

#include "base/strings.h"

namespace vorn {

SettingsWord SettingsHash(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() && IsWordCharacter(text[end])) ++end;
  const std::string_view rest = SkipBlanks(text.substr(end));
  // "Beep = On" gives next 5, the "=".
  return {WordHash(text.substr(0, end)), text.size() - rest.size()};
}

}  // namespace vorn
