// Loading the help file and finding its sections. Every comparison is bounded
// by the bytes at hand: a file may end anywhere, also inside the header or
// right after a line feed.
#include "persist/help.h"

#include <algorithm>

#include "search/upper_case_table.h"

namespace vorn {
namespace {

bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// True when text begins with prefix, letters compared without regard to case.
bool StartsWithFolded(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
    return kUpperCaseTable[static_cast<std::uint8_t>(a)] == kUpperCaseTable[static_cast<std::uint8_t>(b)];
  });
}

// The text as a text-mode read gives it: every CR LF pair becomes LF.
std::string FoldLineEnds(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) text += bytes[i];
  }
  return text;
}

bool HasHeader(std::string_view text) {
  const auto first = std::find_if_not(text.begin(), text.end(), IsWhiteSpace);
  return StartsWithFolded(text.substr(static_cast<std::size_t>(first - text.begin())), kHelpHeader);
}

// The lines up to the first line feed that is followed by the end mark.
bool SplitBeforeEndMark(std::string_view text, std::vector<std::string>& lines) {
  std::size_t start = 0;
  for (std::size_t feed = text.find('\n'); feed != std::string_view::npos; feed = text.find('\n', feed + 1)) {
    lines.emplace_back(text.substr(start, feed - start));
    start = feed + 1;
    if (StartsWithFolded(text.substr(start), kHelpEndMark)) return true;
  }
  return false;
}

}  // namespace

std::string_view HelpStatusMessage(HelpStatus status) {
  switch (status) {
    case HelpStatus::kTooLong: return "Too long helpfile";
    case HelpStatus::kNoMemory: return "No free memory";
    case HelpStatus::kNotAvailable: return "Helpfile is not available";
    case HelpStatus::kInvalid: return "Invalid helpfile";
    case HelpStatus::kMissingEnd: return "Missing \"[END]\"";
    case HelpStatus::kNotLoaded:
    case HelpStatus::kLoaded: break;
  }
  return {};
}

HelpText LoadHelp(std::string_view file_bytes) {
  HelpText help;
  if (file_bytes.size() > kMaxHelpSize) {
    help.status = HelpStatus::kTooLong;
    return help;
  }
  const std::string text = FoldLineEnds(file_bytes);
  if (!HasHeader(text)) {
    help.status = HelpStatus::kInvalid;
  } else if (!SplitBeforeEndMark(text, help.lines)) {
    help.status = HelpStatus::kMissingEnd;
    help.lines.clear();
  } else {
    help.status = HelpStatus::kLoaded;
  }
  return help;
}

HelpSection FindHelpSection(const HelpText& help, std::string_view section) {
  HelpSection result;
  const auto& lines = help.lines;
  auto line = std::find_if(lines.begin(), lines.end(), [section](const std::string& l) {
    return l.starts_with('[') && StartsWithFolded(l, section);
  });
  if (line == lines.end()) return result;
  result.found = true;
  for (++line; line != lines.end() && !line->starts_with('['); ++line) {
    if (line->starts_with(';')) continue;
    if (result.lines.size() == kMaxHelpSectionLines) {
      result.too_many_lines = true;
      break;
    }
    result.lines.emplace_back(*line);
  }
  return result;
}

}  // namespace vorn
