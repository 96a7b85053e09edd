// The examples of the help's assembler section, assembled as the help shows
// them: every line of the section that holds " -> " is an instruction, then
// what it gives in 16-bit code at offset 100 (the bytes, or the message);
// after a line that names "64-bit code at 100", in that code. The manual
// page and docs/usage.md show the same examples, without the arrow; they are
// assembled too.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "asm/case_file.h"
#include "persist/help.h"

namespace vorn::assembler::testing {
namespace {

constexpr std::string_view kArrow = " -> ";
constexpr AsmTarget kExampleTarget{16, 0x100, 0};
constexpr AsmTarget kLongModeTarget{64, 0x100, 0};
constexpr std::string_view kLongModeMark = "64-bit code at 100";

std::string SourceFile(const std::string& path) {
  std::ifstream in(std::string(VORN_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Assembles the instruction and compares with what the text shows.
void ExpectShown(const std::string& instruction, const std::string& shown, std::string_view where,
                 const AsmTarget& target = kExampleTarget) {
  const AsmResult result = AssembleText(instruction, target);
  const std::string got = result.ok() ? ResultText(result) : std::string(result.message());
  EXPECT_EQ(got, shown) << where;
}

// The lines of text from the first that starts with begin up to the next
// that starts with end.
std::vector<std::string> LinesBetween(const std::string& text, std::string_view begin, std::string_view end) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (inside && line.starts_with(end)) break;
    if (inside) lines.push_back(line);
    if (line.starts_with(begin)) inside = true;
  }
  return lines;
}

// An example line of the manual page or usage.md: the instruction, two or
// more blanks, what it gives.
int ExpectColumnExamples(const std::vector<std::string>& lines, std::string_view indent, std::string_view where) {
  int examples = 0;
  const AsmTarget* target = &kExampleTarget;
  for (std::string line : lines) {
    if (line.find(kLongModeMark) != std::string::npos) target = &kLongModeTarget;
    if (!line.starts_with(indent) || line.size() <= indent.size() || line[indent.size()] == ' ') continue;
    for (std::size_t at; (at = line.find("\\-")) != std::string::npos;) line.erase(at, 1);  // roff's \-
    const std::size_t gap = line.find("  ", indent.size());
    if (gap == std::string::npos) continue;
    ExpectShown(Trimmed(line.substr(0, gap)), Trimmed(line.substr(gap)), std::string(where) + ": " + line, *target);
    ++examples;
  }
  return examples;
}

TEST(AssemblerHelp, EveryExampleAssemblesAsShown) {
  const std::string file = SourceFile("data/vorn.HLP");
  const HelpText help = LoadHelp(file);
  ASSERT_EQ(help.status, HelpStatus::kLoaded);
  const HelpSection section = FindHelpSection(help, "[Assembler]");
  ASSERT_TRUE(section.found);
  int examples = 0, errors = 0, long_mode = 0;
  const AsmTarget* target = &kExampleTarget;
  for (std::string_view line : section.lines) {
    if (line.find(kLongModeMark) != std::string_view::npos) target = &kLongModeTarget;
    const std::size_t arrow = line.find(kArrow);
    if (arrow == std::string_view::npos) continue;
    const std::string instruction = Trimmed(line.substr(0, arrow));
    const std::string shown = Trimmed(line.substr(arrow + kArrow.size()));
    ExpectShown(instruction, shown, "help line: " + std::string(line), *target);
    ++examples;
    if (!AssembleText(instruction, *target).ok()) ++errors;
    if (target == &kLongModeTarget) ++long_mode;
  }
  // The section shows the language by examples, refused lines among them.
  EXPECT_GE(examples, 20);
  EXPECT_GE(errors, 5);
  EXPECT_GE(long_mode, 5);
}

TEST(AssemblerHelp, TheManualPageAndTheUsageShowTheSameExamples) {
  const std::vector<std::string> manual = LinesBetween(SourceFile("data/vorn.1.in"), ".SH ASSEMBLER", ".SH ");
  std::vector<std::string> manual_examples;
  bool in_example = false;
  for (const std::string& line : manual) {
    if (line == ".nf" || line == ".fi")
      in_example = line == ".nf";
    else if (in_example)
      manual_examples.push_back(line);
    else if (line.find("64\\-bit code at 100") != std::string::npos)
      manual_examples.emplace_back(kLongModeMark);
  }
  EXPECT_GE(ExpectColumnExamples(manual_examples, "", "vorn.1.in"), 15);
  const std::vector<std::string> usage =
      LinesBetween(SourceFile("docs/usage.md"), "## The assembler's language", "## ");
  EXPECT_GE(ExpectColumnExamples(usage, "    ", "usage.md"), 15);
}

}  // namespace
}  // namespace vorn::assembler::testing
