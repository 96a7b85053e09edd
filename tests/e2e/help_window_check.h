// Alt-H in the real program: the help window shows the section asked for.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"

namespace vorn::e2e {

// The first count shown lines of a section of a help file: those after its
// header, up to the next line that begins with "[", without comment lines
// and empty lines.
inline std::vector<std::string> HelpSection(const std::string& help_file, const std::string& section, size_t count) {
  std::istringstream help(ReadFile(help_file));
  std::vector<std::string> lines;
  std::string line;
  bool in_section = false;
  while (std::getline(help, line) && lines.size() < count) {
    if (line.starts_with("[")) {
      if (in_section) break;
      in_section = line.starts_with(section);
    } else if (in_section && !line.starts_with(";") && !line.empty()) {
      lines.push_back(line);
    }
  }
  return lines;
}

// Presses Alt-H on the screen the session shows: the " Help " window must
// open with the first lines of that section of help_file, and Esc must close
// it again.
inline void CheckAltHShowsSection(const TmuxSession& tmux, const std::string& help_file, const std::string& section) {
  const std::vector<std::string> wanted = HelpSection(help_file, section, 3);
  ASSERT_EQ(wanted.size(), 3u) << help_file << " " << section;
  tmux.SendKeys("M-h");
  ASSERT_TRUE(tmux.WaitForText(wanted[0])) << tmux.Screen();
  const std::string screen = tmux.Screen();
  EXPECT_NE(screen.find(" Help "), std::string::npos) << screen;
  for (const std::string& line : wanted) EXPECT_NE(screen.find(line), std::string::npos) << line << "\n" << screen;
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitFor([&](const std::string& s) { return s.find(wanted[0]) == std::string::npos; }))
      << tmux.Screen();
}

}  // namespace vorn::e2e
