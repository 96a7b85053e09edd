// The help file: plain text beside the program, read once at the first
// request and kept; each view, editor and input line shows its own section.
//
//   [VornHelp 5.01]        the header, after any leading white space (any case)
//   [HexEdit]              a section: every line up to the next line that
//   text ...               begins with "["; lines that begin with ";" are
//   ; a comment            not shown
//   [End]                  the end of the help text (any case)
//
// Loading is pure: the caller reads the file (a file it cannot open is
// kNotAvailable) and hands over its bytes.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

enum class HelpStatus : int {
  kNotLoaded = 0,
  kLoaded = 1,
  kTooLong = -1,
  kNoMemory = -2,
  kNotAvailable = -3,
  kInvalid = -4,
  kMissingEnd = -5,
};

inline constexpr std::size_t kMaxHelpSize = 32767;  // bytes of the file
inline constexpr std::size_t kMaxHelpSectionLines = 63;
inline constexpr std::string_view kHelpHeader = "[VornHelp 5.01]";
inline constexpr std::string_view kHelpEndMark = "[End]";
inline constexpr std::string_view kSectionNotFound = "Section not found: ";
inline constexpr std::string_view kTooManyHelpLines = "Too many lines in help section";

// The sections the program asks for, one per view, editor and input line.
inline constexpr std::array<std::string_view, 13> kHelpSections = {
    // clang-format off
    "[Text]",  "[Hex]",      "[Code]",     "[HexEdit]", "[BitsEdit]", "[CodeEdit]",
    "[Crypt]", "[FindEdit]", "[Header]", "[HeaderEdit]", "[StringEdit]", "[Base]",
    "[Assembler]",
    // clang-format on
};

// The message of a failed load; empty for kNotLoaded and kLoaded.
std::string_view HelpStatusMessage(HelpStatus status);

struct HelpText {
  HelpStatus status = HelpStatus::kNotLoaded;
  // The lines before the end mark, carriage return and line feed pairs read
  // as line feeds. Every other byte stays as it is; the screen shows control
  // bytes as their glyphs.
  std::vector<std::string> lines;
};

// Checks and splits a help file; any bytes are safe.
HelpText LoadHelp(std::string_view file_bytes);

struct HelpSection {
  bool found = false;
  bool too_many_lines = false;          // more than 63 lines: the first 63 are kept
  std::vector<std::string_view> lines;  // views into the HelpText's lines
};

// The section whose header line begins with section (the whole header text,
// brackets included, compared without regard to case).
HelpSection FindHelpSection(const HelpText& help, std::string_view section);

}  // namespace vorn
