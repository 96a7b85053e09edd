// The batch dump, run as a user would run it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/golden.h"
#include "support/shell_command.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

using DumpRun = test::CommandRun;

// A command's standard output and exit status.
DumpRun RunCommand(const std::string& command) { return test::RunShell(command); }

DumpRun Vorn(const std::string& args) { return RunCommand(std::string("'") + VORN_BINARY + "' " + args + " 2>/dev/null"); }

const std::string kSample = std::string(VORN_SOURCE_DIR) + "/examples/sample.exe";

TEST(Dump, CodeLinesOfTheSample) {
  const DumpRun run = Vorn("--dump=code16 --from=20 --length=15 '" + kSample + "'");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(test::MatchesGolden(run.out, "code16_sample.golden"));
}

TEST(Dump, ThirtyTwoBitCodeAndAnInstructionCutByTheFileEnd) {
  const test::TempDir dir;
  const std::string path = dir.Path("code32.bin");
  std::ofstream(path, std::ios::binary) << std::string("\xB8\x78\x56\x34\x12\xC3\xE8\x00", 8);
  const DumpRun run = Vorn("--dump=code32 '" + path + "'");
  EXPECT_EQ(run.status, 0);
  std::istringstream lines(run.out);
  std::string first, second, third, extra;
  std::getline(lines, first);
  std::getline(lines, second);
  std::getline(lines, third);
  EXPECT_EQ(first.substr(0, 20), "00000000: B878563412");
  EXPECT_NE(first.find("mov    eax,"), std::string::npos) << first;
  EXPECT_EQ(second, "00000005: C3                           retn");
  // The call's rel32 runs past the end of the file: only the bytes in the file are shown.
  EXPECT_EQ(third.substr(0, 36), "00000006: E800                      ");
  EXPECT_NE(third.find("call"), std::string::npos) << third;
  EXPECT_FALSE(std::getline(lines, extra));
}

TEST(Dump, HexLinesShowGlyphsNeverControlBytes) {
  const DumpRun run = Vorn("--dump=hex --from=60 --length=20 '" + kSample + "'");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(test::MatchesGolden(run.out, "hex_glyphs.golden"));
}

TEST(Dump, EndsAtTheLengthGivenAndAtTheFileEnd) {
  const DumpRun cut = Vorn("--dump=hex --from=0 --length=5 '" + kSample + "'");
  EXPECT_EQ(cut.out, "00000000:  4D 5A 60 01-01         -           -             MZ`☺☺\n");
  const DumpRun tail = Vorn("--dump=hex --from=158 '" + kSample + "'");
  EXPECT_EQ(tail.out, "00000158:  F8 F9 FA FB-FC FD FE FF-           -             °∙·√ⁿ²■\xC2\xA0\n");
  EXPECT_EQ(Vorn("--dump=hex --from=1000 '" + kSample + "'").out, "");
}

TEST(Dump, FailuresHaveTheirOwnStatus) {
  EXPECT_EQ(Vorn("--dump=hex /nonexistent/file").status, 1);
  EXPECT_EQ(Vorn("--dump=hex /").status, 1);  // a directory
  EXPECT_EQ(Vorn("--dump=code128 '" + kSample + "'").status, 2);
  EXPECT_EQ(Vorn("--dump=hex").status, 2);
  EXPECT_EQ(Vorn("--bogus").status, 2);
  EXPECT_EQ(Vorn("--help").status, 0);
}

TEST(Dump, TheEndOfAFourGigabyteFileInConstantMemory) {
  const test::TempDir dir;
  const std::string path = dir.Path("sparse.bin");
  {
    std::ofstream(path, std::ios::binary).put('\0');
  }
  std::filesystem::resize_file(path, 0xFFFFFFFFull);
  const DumpRun run = Vorn("--dump=hex --from=FFFFFFE0 '" + path + "'");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(test::MatchesGolden(run.out, "hex_4gib_end.golden"));
}

// The batch assembler, from arguments and from standard input: each line lands
// behind the one before, and one failing line makes the status 1.
TEST(AssemblerCommand, LinesFromArgumentsAndFromStandardInput) {
  DumpRun run = Vorn("--asm16 --at=100 'mov ax,1' 'jmp 100' nop");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "B8 01 00\nE9 FA FF\n90\n");
  // 64-bit code: each line behind the one before, rip-relative from there.
  run = Vorn("--asm64 --at=100 'push r12' 'lea rax,[rip=100]' 'mov ah,sil'");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "41 54\n48 8D 05 F7 FF FF FF\nerror: Invalid operand\n");
  run = Vorn("--asm32 < /dev/null");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  const test::TempDir dir;
  const std::string lines = dir.Path("lines.asm");
  std::ofstream(lines) << "push -1\nbogus ax\r\nret\n";
  run = Vorn("--asm32 --at=10 < '" + lines + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "6A FF\nerror: Illegal instruction\nC3\n");
  // Output that can't be written is a failure, from arguments and from input.
  EXPECT_EQ(Vorn("--asm16 nop > /dev/full").status, 1);
  EXPECT_EQ(Vorn("--asm16 < '" + lines + "' > /dev/full").status, 1);
}

// A bash command's standard output and standard error.
struct ShellRun {
  std::string out;
  std::string err;
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ShellRun Shell(const std::string& command, const std::string& err_path) {
  ShellRun run;
  run.out = RunCommand("bash -c '" + command + "' 2>'" + err_path + "'").out;
  run.err = ReadText(err_path);
  return run;
}

// A file of 4 GiB - 1 zero bytes that takes no room: dumping all of it would
// take minutes, so a dump that goes on after its output failed is caught by
// the time limit.
class DumpOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    big_ = dir_.Path("sparse.bin");
    std::ofstream(big_, std::ios::binary).put('\0');
    std::filesystem::resize_file(big_, 0xFFFFFFFFull);
  }
  std::string Err() const { return dir_.Path("err.txt"); }

  const test::TempDir dir_;
  std::string big_;
};

// The first write that fails ends the dump with a message and status 1,
// whether the output is full or its reader has gone (SIGPIPE ignored, so the
// write itself reports it).
TEST_F(DumpOutputTest, AFailedWriteEndsTheDumpAtOnce) {
  for (const char* kind : {"hex", "code16", "code32"}) {
    const ShellRun full = Shell("timeout 60 \"" + std::string(VORN_BINARY) + "\" --dump=" + kind + " \"" + big_ +
                                    "\" >/dev/full; echo -n $?",
                                Err());
    EXPECT_EQ(full.out, "1") << kind;
    EXPECT_EQ(full.err, "vorn: error writing the output\n") << kind;
    const ShellRun pipe = Shell("trap \"\" PIPE; timeout 60 \"" + std::string(VORN_BINARY) + "\" --dump=" + kind + " \"" +
                                    big_ + "\" | head -c 100 >/dev/null; echo -n ${PIPESTATUS[0]}",
                                Err());
    EXPECT_EQ(pipe.out, "1") << kind;
    EXPECT_EQ(pipe.err, "vorn: error writing the output\n") << kind;
  }
}

// A file that gets shorter while it is dumped: the dump goes on to its new
// end, then says "Read error" and ends with status 1. The dump is held at
// its first window by a reader that has not read on (a pipe and the dump's
// own buffer hold far less than the lines of one 48 KB window), the file is
// cut, and the reader reads the rest.
TEST_F(DumpOutputTest, AFileThatShrinksWhileDumpedEndsWithAReadError) {
  for (const char* kind : {"hex", "code16"}) {
    const std::string path = dir_.Path("shrinks.bin");
    {
      std::ofstream file(path, std::ios::binary);
      file << std::string(1 << 20, '\0');
    }
    const std::string command = "'" + std::string(VORN_BINARY) + "' --dump=" + kind + " '" + path + "' 2>'" + Err() + "'";
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out(16384, '\0');
    ASSERT_EQ(fread(out.data(), 1, out.size(), p), out.size()) << kind;
    std::filesystem::resize_file(path, 0x10000);
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int raw = pclose(p);
    ASSERT_TRUE(WIFEXITED(raw)) << kind;
    EXPECT_EQ(WEXITSTATUS(raw), 1) << kind;
    EXPECT_EQ(ReadText(Err()), "vorn: " + path + ": Read error\n") << kind;
    // Every byte up to the new end was dumped, and nothing past it.
    ASSERT_FALSE(out.empty()) << kind;
    const std::string last = out.substr(out.rfind('\n', out.size() - 2) + 1);
    EXPECT_EQ(last.substr(0, 9), std::string(kind) == "hex" ? "0000FFF0:" : "0000FFFE:") << kind << ": " << last;
    std::filesystem::remove(path);
  }
}

}  // namespace
}  // namespace vorn
