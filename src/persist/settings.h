// The settings file: a small text file beside the program that overrides the
// built-in colours, the beep, the position indicator, the start view, the
// Text view's wrap, tab, line-end and step defaults, the action after saving the state
// and the characters of the Code view's reference markers.
//
// Reading is pure: the caller hands over the file's bytes (or nothing, when
// there is no file: the defaults stand without a message), shows every error
// with SettingsErrorText, one box per bad line, and keeps the settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/color_table.h"

namespace vorn {

// The one-letter settings keep their letters as values, so code that knows
// them as letters can go on comparing letters.
enum class Indicator : char { kLeft = 'L', kRight = 'R', kPercent = 'P' };
enum class StartView : char { kText = 'T', kHex = 'H', kCode = 'C' };
// Wrap and tab for a newly opened file: "A" decides by the file's contents.
enum class TextDefault : char { kAuto = 'A', kYes = 'Y', kNo = 'N' };
// After the state was saved: push Esc (leave keeping the file's time stamp),
// push F10 (leave), or stay in the view.
enum class AfterSave : char { kPushEsc = 'E', kPushF10 = 'A', kNothing = 'N' };
// The line-end kind a newly opened file starts the Text view with: one of
// the " Select "Line Feed" " menu's kinds ('0'..'3' in its order), "A" for
// the kind that occurs first in the file's first window, or none: the kind
// stays as it is (CR/LF at start, then as last chosen).
enum class LineEndDefault : char {
  kKeep = 0,
  kCrLf = '0',
  kCr = '1',
  kLf = '2',
  kNull = '3',
  kAuto = 'A',
};

inline constexpr std::string_view kDefaultReferenceAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr std::size_t kMinReferenceAlphabet = 3;
inline constexpr std::size_t kMaxReferenceAlphabet = 47;

struct Settings {
  std::string reference_alphabet{kDefaultReferenceAlphabet};  // as read, 3..47 characters
  bool beep = true;
  Indicator indicator = Indicator::kLeft;
  StartView start_view = StartView::kText;
  TextDefault wrap_default = TextDefault::kAuto;
  TextDefault tab_default = TextDefault::kAuto;
  std::uint8_t horizontal_step = 20;  // 1..128 columns per Ctrl-Left / Ctrl-Right
  bool mouse_disabled = true;         // accepted and kept; Mouse switches the mouse
  bool mouse = true;                  // mouse reports while the program runs
  AfterSave after_save = AfterSave::kNothing;
  LineEndDefault line_end_default = LineEndDefault::kKeep;
  ColorTable colors = kDefaultColors;

  bool operator==(const Settings&) const = default;
};

// The message numbers of the errors, in the file's order of checks.
enum class SettingsMessage : std::uint8_t {
  kInvalidHeader = 0,   // the first line that counts is not the header
  kInvalidKeyword = 1,  // no entry has the keyword's hash
  kSyntaxError = 2,     // no "=", text after a number, no closing quote
  kIllegalValue = 3,    // out of range, not in the word list, no opening quote
};

struct SettingsError {
  SettingsMessage message = SettingsMessage::kInvalidHeader;
  std::size_t line = 0;  // physical line, counted from 1; 0 for an empty file

  bool operator==(const SettingsError&) const = default;
};

struct SettingsReading {
  Settings settings;
  std::vector<SettingsError> errors;
};

inline constexpr std::string_view kSettingsHeader = "[VornIni 5.01]";
// Only this much of each line is read; the rest of a longer line is ignored.
inline constexpr std::size_t kSettingsLineLength = 159;

// Reads a settings file's bytes; settings not named keep their defaults, and
// without a valid header all of them do. Any bytes are safe.
SettingsReading ReadSettings(std::string_view bytes);

std::string_view SettingsMessageText(SettingsMessage message);
// "Error in ini-file: <message> on line <n>".
std::string SettingsErrorText(const SettingsError& error);

// What the settings decide at start beyond the values other parts read
// directly (wrap, tab, step, beep, indicator, after-save).
struct AppliedSettings {
  int view_mode = 1;               // 1 Text, 2 Hex, 3 Code
  std::string reference_alphabet;  // ASCII letters upper-cased
  int reference_limit = 0;         // alphabet length - 1: markers one Code page may show
};

// Puts the colours into the screen's colour table and derives the rest. The
// indicator's geometry belongs to the console (Console::SetIndicator).
AppliedSettings ApplySettings(const Settings& settings, ColorTable& colors);

}  // namespace vorn
