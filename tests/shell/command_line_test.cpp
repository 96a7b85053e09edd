/*
 * Checks how ParseCommandLine sorts arguments into file names, a save-state name and requests to
 * assemble, dump, or print help or the version, and which argument lists it refuses. The lists
 * leave out the program name. A refusal shows as a non-empty error text, so the tests look at that
 * before they trust the parsed fields. The first test runs a table of rows; the others take one
 * kind of request each.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// For a row with error set, files and save_state are not compared and stay empty.
struct Case {
  std::vector<std::string_view> args;
  std::vector<std::string> files;
  std::string save_state;
  bool error;
};

TEST(CommandLine, OptionsAndFileNames) {
  // These need names because args holds string_views: a temporary string built inside a row would
  // be gone before the loop parses it.
  const std::string fits = "--fs=" + std::string(62, 'n'), too_long = "--fs=" + std::string(63, 'n');
  // Rows without an fs option expect the default VORN.SAV. An unknown word after a slash, like /X,
  // counts as a file name, while -x is an error.
  const Case cases[] = {
      {{"/fs=work.sav", "file.bin"}, {"file.bin"}, "work.sav", false},
      {{"a", "--fs=x.sav", "b"}, {"a", "b"}, "x.sav", false},  // options anywhere; order kept
      {{"-FS=Y.SAV", "c"}, {"c"}, "Y.SAV", false},
      {{"/tmp/File.Bin"}, {"/tmp/File.Bin"}, "VORN.SAV", false},  // "/" starts a path, case kept
      {{"--", "-odd-name", "--fs=z"}, {"-odd-name", "--fs=z"}, "VORN.SAV", false},
      {{"-"}, {"-"}, "VORN.SAV", false},
      {{"/X"}, {"/X"}, "VORN.SAV", false},
      {{"-x", "file"}, {}, "", true},
      {{"--fs="}, {}, "", true},
      // The name must fit the save dialog's 62-character field whole.
      {{fits, "f"}, {"f"}, std::string(62, 'n'), false},
      {{too_long, "f"}, {}, "", true},
      {{"--from=10", "f"}, {}, "", true},  // dump options without --dump
      {{"--at=10", "nop"}, {}, "", true},  // an address without --asm16/--asm32
      {{"--asm16", "--dump=hex", "f"}, {}, "", true},
      {{"--asm32", "--at=FFFFFFFF", "mov eax,1", "nop"}, {"mov eax,1", "nop"}, "VORN.SAV", false},
      {{"--asm64", "--at=10", "push r8"}, {"push r8"}, "VORN.SAV", false},
      {{"--asm64", "--dump=code64", "f"}, {}, "", true},
  };
  for (const Case& c : cases) {
    ParseResult r = ParseCommandLine(c.args);
    SCOPED_TRACE(c.args.empty() ? "" : std::string(c.args[0]));
    EXPECT_EQ(!r.error.empty(), c.error) << r.error;
    if (c.error) continue;
    EXPECT_EQ(r.command_line.files, c.files);
    EXPECT_EQ(r.command_line.save_state_name, c.save_state);
  }
}

TEST(CommandLine, AsmRequestTakesTheCodeSize) {
  // The first element spells out std::pair to give the list its element type, which bare braces
  // alone could not.
  for (const auto& [option, size] : {std::pair{"--asm16", 16}, {"--asm32", 32}, {"--asm64", 64}}) {
    const ParseResult r = ParseCommandLine({option, "nop"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.command_line.asm_code_size, size) << option;
  }
}

TEST(CommandLine, DumpRequest) {
  ParseResult r = ParseCommandLine({"--dump=code32", "--from=1A0", "--length=0x40", "prog"});
  ASSERT_TRUE(r.error.empty()) << r.error;
  EXPECT_EQ(r.command_line.dump, DumpKind::kCode32);
  // Both numbers are hexadecimal, with or without 0x: 1A0 is 416 and 0x40 is 64.
  EXPECT_EQ(r.command_line.dump_from, 0x1A0u);
  EXPECT_EQ(r.command_line.dump_length, 0x40u);

  EXPECT_FALSE(ParseCommandLine({"--dump=code8", "f"}).error.empty());
  EXPECT_FALSE(ParseCommandLine({"--dump=hex", "--from=zz", "f"}).error.empty());
  EXPECT_FALSE(ParseCommandLine({"--dump=hex", "--from=100000000", "f"}).error.empty());  // over 32 bits
  // A number with trailing junk, or a prefix without digits, is no number.
  for (const char* bad : {"--from=10z", "--from=0x", "--length=4 ", "--from=-1"})
    EXPECT_FALSE(ParseCommandLine({"--dump=hex", bad, "f"}).error.empty()) << bad;
  // A dump takes exactly one file, so none and two are both refused.
  EXPECT_FALSE(ParseCommandLine({"--dump=hex"}).error.empty());
  EXPECT_FALSE(ParseCommandLine({"--dump=hex", "a", "b"}).error.empty());
  EXPECT_TRUE(ParseCommandLine({"--help"}).command_line.help);
}

TEST(CommandLine, VersionRequest) {
  EXPECT_TRUE(ParseCommandLine({"--version"}).command_line.version);
  EXPECT_FALSE(ParseCommandLine({"--help"}).command_line.version);
  // The option must match whole: neither a longer word nor an attached value passes.
  EXPECT_FALSE(ParseCommandLine({"--versions"}).error.empty());
  EXPECT_FALSE(ParseCommandLine({"--version=2"}).error.empty());
  EXPECT_EQ(ParseCommandLine({"--", "--version"}).command_line.files, std::vector<std::string>{"--version"});
  EXPECT_NE(UsageText().find("--version"), std::string::npos);
}

}  // namespace
}  // namespace vorn
