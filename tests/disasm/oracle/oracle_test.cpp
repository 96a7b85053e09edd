// Differential test of the decoder against objdump on real 16-bit and 32-bit
// code from Debian packages (boot loader images and modules, PC BIOS and VGA
// BIOS images) and on random bytes. Instruction boundaries and mnemonics must
// agree except where the table of intended differences explains it.
//
// Needs objdump (binutils) and the packages grub-pc-bin and seabios, which
// scripts/install-deps.sh installs; without them the tests skip. With
// VORN_ORACLE_EXAMPLES set in the environment, a few examples of each
// intended difference are printed as well.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "disasm/oracle/oracle_compare.h"
#include "support/real_code.h"

namespace vorn::disasm::oracle {
namespace {

namespace fs = std::filesystem;

using test::kGrubDir;
using test::kSeabiosDir;
using Sample = test::CodeSample;

bool Installed(const std::string& probe) { return fs::exists(probe); }

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "vorn-oracle-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

Sample RandomSample(uint32_t seed, std::size_t length) {
  std::mt19937 random(seed);
  Sample sample{"random bytes, seed " + std::to_string(seed), std::vector<uint8_t>(length)};
  for (uint8_t& b : sample.bytes) b = static_cast<uint8_t>(random());
  return sample;
}

Comparison CompareSample(const Sample& sample, uint16_t size, const TempDir& temp, bool compare_shapes) {
  const fs::path file = temp.path() / "sample.bin";
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(sample.bytes.data()), static_cast<std::streamsize>(sample.bytes.size()));
  }
  const std::string machine = size == 16 ? "i8086" : size == 32 ? "i386" : "i386:x86-64";
  const test::CommandRun listing = test::RunShell("objdump -D -b binary -m" + machine +
                                                  " -M intel -z --no-show-raw-insn '" + file.string() + "'");
  EXPECT_EQ(listing.status, 0) << "objdump failed on " << sample.name;
  std::vector<uint8_t> padded = sample.bytes;
  padded.insert(padded.end(), 16, 0xFF);
  const std::vector<Instruction> ours = DecodeOurs(padded, size);
  const std::vector<Instruction> theirs = ParseReference(listing.out, padded, size);
  // The last 16 bytes are left out: there the reference stops at the end of
  // the data while we read the guard bytes.
  const uint32_t limit = sample.bytes.size() > 16 ? static_cast<uint32_t>(sample.bytes.size() - 16) : 0;
  return Compare(ours, theirs, padded, limit, size, compare_shapes);
}

std::string Percent(double value) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(2) << value << "%";
  return text.str();
}

// Compares every sample, reports the figures and fails on any difference the
// table does not explain.
Comparison CheckCorpus(const std::string& label, const std::vector<Sample>& samples, uint16_t size,
                       bool compare_shapes = false) {
  TempDir temp;
  EXPECT_FALSE(temp.path().empty());
  Comparison total;
  for (const Sample& sample : samples) {
    if (sample.bytes.size() <= 16) continue;
    const Comparison c = CompareSample(sample, size, temp, compare_shapes);
    std::cout << "  " << std::left << std::setw(34) << sample.name << std::right << std::setw(9) << c.compared
              << " instructions, boundaries " << Percent(c.BoundaryPercent()) << ", mnemonics "
              << Percent(c.MnemonicPercent()) << "\n";
    total.Add(c);
  }
  std::cout << "[oracle] " << label << ": " << total.compared << " instructions compared, boundary agreement "
            << Percent(total.BoundaryPercent()) << ", mnemonic agreement " << Percent(total.MnemonicPercent())
            << ", counting aliases " << Percent(total.InstructionPercent()) << " (" << total.boundary_regions
            << " boundary regions)\n";
  const bool verbose = std::getenv("VORN_ORACLE_EXAMPLES") != nullptr;
  for (const auto& [rule, count] : total.explained) {
    std::cout << "           intended: " << std::left << std::setw(34) << rule << std::right << count << "\n";
    if (!verbose) continue;
    for (const Difference& d : total.examples[rule]) {
      std::cout << "             " << d.kind << " [" << d.bytes << "] ours \"" << d.ours << "\" objdump \""
                << d.theirs << "\"\n";
    }
  }
  ::testing::Test::RecordProperty(label + "_instructions", std::to_string(total.compared));
  ::testing::Test::RecordProperty(label + "_boundary_agreement", Percent(total.BoundaryPercent()));
  ::testing::Test::RecordProperty(label + "_mnemonic_agreement", Percent(total.MnemonicPercent()));
  ::testing::Test::RecordProperty(label + "_alias_agreement", Percent(total.InstructionPercent()));
  EXPECT_GT(total.compared, 0u) << "nothing compared";
  std::ostringstream listing;
  for (std::size_t i = 0; i < total.unexplained.size() && i < 40; ++i) {
    const Difference& d = total.unexplained[i];
    listing << "  " << d.kind << " at " << std::hex << d.offset << std::dec << "  [" << d.bytes << "]  ours: \""
            << d.ours << "\"  objdump: \"" << d.theirs << "\"\n";
  }
  EXPECT_TRUE(total.unexplained.empty()) << total.unexplained.size()
                                         << " differences not in the table of intended differences:\n"
                                         << listing.str();
  return total;
}

class OracleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    have_objdump_ = Installed("/usr/bin/objdump") && Installed("/usr/bin/objcopy");
    have_grub_ = Installed(std::string(kGrubDir) + "/boot.img");
    have_seabios_ = Installed(std::string(kSeabiosDir) + "/bios.bin");
  }
  void SetUp() override {
    if (!have_objdump_) GTEST_SKIP() << "objdump is not installed: run scripts/install-deps.sh";
  }
  void RequireSamples() {
    if (!have_grub_ && !have_seabios_) {
      GTEST_SKIP() << "neither grub-pc-bin nor seabios is installed: run scripts/install-deps.sh";
    }
  }

  static bool have_objdump_;
  static bool have_grub_;
  static bool have_seabios_;
};

bool OracleTest::have_objdump_ = false;
bool OracleTest::have_grub_ = false;
bool OracleTest::have_seabios_ = false;

TEST_F(OracleTest, RealSixteenBitCode) {
  RequireSamples();
  std::vector<Sample> samples;
  for (const char* image : {"boot.img", "diskboot.img", "cdboot.img", "lnxboot.img", "pxeboot.img"}) {
    test::AddCodeFile(samples, fs::path(kGrubDir) / image);
  }
  for (const char* image : {"vgabios-stdvga.bin", "vgabios-cirrus.bin", "vgabios-vmware.bin"}) {
    test::AddCodeFile(samples, fs::path(kSeabiosDir) / image);
  }
  CheckCorpus("real16", samples, 16);
}

TEST_F(OracleTest, RealThirtyTwoBitCode) {
  RequireSamples();
  std::vector<Sample> samples;
  if (have_grub_) {
    TempDir temp;
    samples.push_back(test::ModuleText(temp.path()));
    test::AddCodeFile(samples, fs::path(kGrubDir) / "kernel.img");
  }
  test::AddCodeFile(samples, fs::path(kSeabiosDir) / "bios.bin");
  CheckCorpus("real32", samples, 32);
}

// x86-64 code: the .text of the machine's own libraries and programs.
TEST_F(OracleTest, RealSixtyFourBitCode) {
  TempDir temp;
  std::vector<Sample> samples;
  for (const char* file : test::kSystemCode64) {
    Sample sample = test::ElfText(file, temp.path());
    if (!sample.bytes.empty()) samples.push_back(std::move(sample));
  }
  if (samples.empty()) GTEST_SKIP() << "no x86-64 libraries found";
  const Comparison total = CheckCorpus("real64", samples, 64);
  EXPECT_GE(total.BoundaryPercent(), 99.9);
  EXPECT_GE(total.InstructionPercent(), 99.5);
}

TEST_F(OracleTest, RandomBytesSixtyFourBit) {
  CheckCorpus("random64", {RandomSample(5, 1 << 18), RandomSample(6, 1 << 18)}, 64);
}

TEST_F(OracleTest, RandomBytesSixteenBit) {
  CheckCorpus("random16", {RandomSample(1, 1 << 18), RandomSample(3, 1 << 18)}, 16);
}

TEST_F(OracleTest, RandomBytesThirtyTwoBit) {
  CheckCorpus("random32", {RandomSample(2, 1 << 18), RandomSample(4, 1 << 18)}, 32);
}

// Every instruction that takes lock, and every string instruction, behind
// every order of a segment override, an operand-size and an address-size
// prefix and lock or a repeat prefix (each subset of the four, in each
// order), one after the other. The memory operand is ModRM mod 0 rm 0,
// [bx][si] or [eax], so no displacement depends on the address size; the
// immediates have the width the prefixes give.
Sample PrefixOrderSample(uint16_t size) {
  struct Body {
    std::vector<uint8_t> bytes;
    int immediate = 0;  // 0, 1, or -1: the full width of the operand size
    bool string = false;
  };
  std::vector<Body> bodies;
  const auto add = [&bodies](std::initializer_list<int> bytes, int immediate = 0, bool string = false) {
    Body body{{}, immediate, string};
    for (int b : bytes) body.bytes.push_back(static_cast<uint8_t>(b));
    bodies.push_back(body);
  };
  for (int op : {0x00, 0x01, 0x08, 0x09, 0x10, 0x11, 0x18, 0x19, 0x20, 0x21, 0x28, 0x29, 0x30, 0x31, 0x86, 0x87}) {
    add({op, 0x08});
  }
  for (int reg = 0; reg < 7; ++reg) {
    add({0x80, reg << 3}, 1);
    add({0x81, reg << 3}, -1);
    add({0x83, reg << 3}, 1);
  }
  for (int op : {0xFE, 0xFF}) {
    for (int reg : {0, 1}) add({op, reg << 3});
  }
  for (int op : {0xF6, 0xF7}) {
    for (int reg : {2, 3}) add({op, reg << 3});
  }
  for (int op : {0xAB, 0xB3, 0xBB}) add({0x0F, op, 0x08});
  for (int reg : {5, 6, 7}) add({0x0F, 0xBA, reg << 3}, 1);
  for (int op : {0x6C, 0x6D, 0x6E, 0x6F, 0xA4, 0xA5, 0xA6, 0xA7, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF}) {
    add({op}, 0, true);
  }
  Sample sample{"prefix orders", {}};
  int variant = 0;
  for (const Body& body : bodies) {
    // The four prefix kinds, in every order of every subset.
    for (int mask = 0; mask < 16; ++mask) {
      std::vector<int> chosen;  // 0 segment, 1 66, 2 67, 3 lock or a repeat prefix
      for (int kind = 0; kind < 4; ++kind) {
        if ((mask >> kind & 1) != 0) chosen.push_back(kind);
      }
      do {
        ++variant;
        bool operand_prefix = false;
        for (int kind : chosen) {
          static constexpr uint8_t kSegments[] = {0x26, 0x64, 0x2E, 0x65};
          if (kind == 0) sample.bytes.push_back(kSegments[variant % 4]);
          if (kind == 1) {
            sample.bytes.push_back(0x66);
            operand_prefix = true;
          }
          if (kind == 2) sample.bytes.push_back(0x67);
          if (kind == 3) sample.bytes.push_back(body.string ? (variant % 2 == 0 ? 0xF3 : 0xF2) : 0xF0);
        }
        sample.bytes.insert(sample.bytes.end(), body.bytes.begin(), body.bytes.end());
        const bool wide = (size != 16) != operand_prefix;
        const int immediate = body.immediate == -1 ? (wide ? 4 : 2) : body.immediate;
        for (int i = 0; i < immediate; ++i) sample.bytes.push_back(static_cast<uint8_t>(0x12 + i));
      } while (std::next_permutation(chosen.begin(), chosen.end()));
    }
  }
  return sample;
}

// The instructions after lone prefix lines keep the prefixes in front of
// them: boundaries, mnemonics, and the operand size, address size and
// segment the reference shows must all agree.
TEST_F(OracleTest, PrefixOrdersSixteenBit) { CheckCorpus("prefixes16", {PrefixOrderSample(16)}, 16, true); }
TEST_F(OracleTest, PrefixOrdersThirtyTwoBit) { CheckCorpus("prefixes32", {PrefixOrderSample(32)}, 32, true); }
TEST_F(OracleTest, PrefixOrdersSixtyFourBit) { CheckCorpus("prefixes64", {PrefixOrderSample(64)}, 64, true); }

}  // namespace
}  // namespace vorn::disasm::oracle
