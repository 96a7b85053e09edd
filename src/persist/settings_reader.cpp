// Reads the settings file line by line. A line is everything up to its line
// feed; only its first 159 characters are read, so a long comment stays one
// comment and the line numbers of later messages stay those of the file.
#include <algorithm>
#include <optional>

#include "base/hex_text.h"
#include "base/strings.h"
#include "persist/settings.h"
#include "persist/settings_table.h"

namespace vorn {
namespace {

using Failure = std::optional<SettingsMessage>;

// Keys the Code view takes itself (the bookmark keys, and its own "*", "["
// and "]"): a marker with one of them could never be followed.
constexpr std::string_view kCodeViewKeys = "+-*[]";

// Hands out the file's physical lines; a last line without a line feed counts.
class LineReader {
 public:
  explicit LineReader(std::string_view bytes) : bytes_(bytes) {}

  bool Next(std::string_view& line) {
    if (position_ >= bytes_.size()) return false;
    const std::size_t end = std::min(bytes_.find('\n', position_), bytes_.size());
    line = bytes_.substr(position_, end - position_);
    position_ = end + 1;
    ++number_;
    return true;
  }
  std::size_t number() const { return number_; }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
  std::size_t number_ = 0;
};

// The next line that counts, trimmed: not empty and not a comment.
bool NextSettingLine(LineReader& lines, std::string& text) {
  std::string_view line;
  while (lines.Next(line)) {
    text = TrimLine(std::string(line.substr(0, kSettingsLineLength)));
    if (!text.empty() && text.front() != ';') return true;
  }
  return false;
}

const SettingEntry* FindEntry(std::uint16_t hash) {
  const auto entry = std::find_if(kSettingEntries.begin(), kSettingEntries.end(),
                                  [hash](const SettingEntry& e) { return e.hash == hash; });
  return entry == kSettingEntries.end() ? nullptr : &*entry;
}

struct Number {
  std::uint32_t value = 0;  // held at 10000h once it passes 16 bits
  std::size_t digits = 0;
  std::size_t next = 0;
};

// The digit's value, or one that no base takes.
int DigitValue(char c) {
  const int value = HexDigitValue(c);
  return value < 0 ? 99 : value;
}

// An unsigned number: "0x" introduces hexadecimal digits, a leading "0" octal
// ones, anything else is decimal. "0x" without a digit behind it is the
// number 0 followed by the text "x...".
Number ReadNumber(std::string_view text) {
  unsigned base = 10;
  std::size_t at = 0;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    if (text.size() > 2 && DigitValue(text[2]) < 16) {
      base = 16;
      at = 2;
    } else {
      base = 8;
    }
  } else if (text.starts_with('0')) {
    base = 8;
  }
  Number number;
  for (; at < text.size(); ++at) {
    const int digit = DigitValue(text[at]);
    if (digit >= static_cast<int>(base)) break;
    number.value = std::min<std::uint32_t>(number.value * base + static_cast<unsigned>(digit), 0x10000);
    ++number.digits;
  }
  number.next = at;
  return number;
}

void StoreLetter(Settings& settings, SettingTarget target, char letter) {
  switch (target) {
    case SettingTarget::kBeep: settings.beep = letter == 'Y'; break;
    case SettingTarget::kIndicator: settings.indicator = static_cast<Indicator>(letter); break;
    case SettingTarget::kStartView: settings.start_view = static_cast<StartView>(letter); break;
    case SettingTarget::kWrapDefault: settings.wrap_default = static_cast<TextDefault>(letter); break;
    case SettingTarget::kTabDefault: settings.tab_default = static_cast<TextDefault>(letter); break;
    case SettingTarget::kMouseDisabled: settings.mouse_disabled = letter == 'Y'; break;
    case SettingTarget::kMouse: settings.mouse = letter == 'Y'; break;
    case SettingTarget::kAfterSave: settings.after_save = static_cast<AfterSave>(letter); break;
    case SettingTarget::kLineEndDefault: settings.line_end_default = static_cast<LineEndDefault>(letter); break;
    default: break;
  }
}

Failure ReadNumberValue(Settings& settings, const SettingEntry& entry, std::string_view value) {
  const Number number = ReadNumber(value);
  // No digit at all is no number, not a zero: "ColorMain =" changes nothing,
  // and neither does a step without one, whose range would refuse a zero.
  if (number.digits == 0) return SettingsMessage::kSyntaxError;
  if (number.value < static_cast<std::uint32_t>(entry.low) || number.value > static_cast<std::uint32_t>(entry.high)) {
    return SettingsMessage::kIllegalValue;
  }
  const std::string_view rest = SkipBlanks(value.substr(number.next));
  if (!rest.empty() && rest.front() != ';') return SettingsMessage::kSyntaxError;
  const auto byte = static_cast<std::uint8_t>(number.value);
  if (entry.target == SettingTarget::kColor) {
    settings.colors[static_cast<std::size_t>(entry.color)] = byte;
  } else {
    settings.horizontal_step = byte;
  }
  return std::nullopt;
}

Failure ReadWordValue(Settings& settings, const SettingEntry& entry, std::string_view value) {
  const std::uint16_t hash = SettingsHash(value).hash;
  const auto word =
      std::find_if(entry.words.begin(), entry.words.end(), [hash](const ValueWord& w) { return w.hash == hash; });
  if (word == entry.words.end()) return SettingsMessage::kIllegalValue;
  StoreLetter(settings, entry.target, word->letter);
  return std::nullopt;
}

Failure ReadStringValue(Settings& settings, const SettingEntry& entry, std::string_view value) {
  if (!value.starts_with('"')) return SettingsMessage::kIllegalValue;
  const std::size_t close = value.find('"', 1);
  if (close == std::string_view::npos) return SettingsMessage::kSyntaxError;
  const std::size_t length = close - 1;
  if (length < static_cast<std::size_t>(entry.low) || length > static_cast<std::size_t>(entry.high)) {
    return SettingsMessage::kIllegalValue;
  }
  const std::string_view alphabet = value.substr(1, length);
  if (alphabet.find_first_of(kCodeViewKeys) != std::string_view::npos) return SettingsMessage::kIllegalValue;
  settings.reference_alphabet.assign(alphabet);
  return std::nullopt;
}

// keyword, blanks, "=", blanks, value; an invalid line changes nothing.
Failure ReadSettingLine(Settings& settings, std::string_view line) {
  const SettingsWord keyword = SettingsHash(line);
  const SettingEntry* entry = FindEntry(keyword.hash);
  if (entry == nullptr) return SettingsMessage::kInvalidKeyword;
  const std::string_view after = line.substr(keyword.next);
  if (!after.starts_with('=')) return SettingsMessage::kSyntaxError;
  const std::string_view value = SkipBlanks(after.substr(1));
  switch (entry->kind) {
    case SettingKind::kNumber: return ReadNumberValue(settings, *entry, value);
    case SettingKind::kWord: return ReadWordValue(settings, *entry, value);
    case SettingKind::kString: return ReadStringValue(settings, *entry, value);
  }
  return SettingsMessage::kIllegalValue;
}

}  // namespace

SettingsReading ReadSettings(std::string_view bytes) {
  SettingsReading reading;
  LineReader lines(bytes);
  std::string text;
  if (!NextSettingLine(lines, text) || text != kSettingsHeader) {
    // An empty file has read no line: the header was due on the first.
    reading.errors.push_back({SettingsMessage::kInvalidHeader, std::max<std::size_t>(lines.number(), 1)});
    return reading;
  }
  while (NextSettingLine(lines, text)) {
    if (const Failure failure = ReadSettingLine(reading.settings, text)) {
      reading.errors.push_back({*failure, lines.number()});
    }
  }
  return reading;
}

std::string_view SettingsMessageText(SettingsMessage message) {
  switch (message) {
    case SettingsMessage::kInvalidHeader: return "invalid header";
    case SettingsMessage::kInvalidKeyword: return "invalid keyword";
    case SettingsMessage::kSyntaxError: return "syntax error";
    case SettingsMessage::kIllegalValue: return "illegal value";
  }
  return "illegal value";
}

std::string SettingsErrorText(const SettingsError& error) {
  return "Error in ini-file: " + std::string(SettingsMessageText(error.message)) + " on line " +
         std::to_string(error.line);
}

}  // namespace vorn
