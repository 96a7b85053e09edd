// Round trip on real code: every instruction the decoder shows (as the code
// editor's default line shows it: no character comments, no reference
// markers) is assembled at its own offset, and the bytes must decode to the
// same text. Forms the decoder shows but the assembler does not take back
// unchanged are listed in one table with their reasons; the test reports the
// figures and fails on any difference the table does not name.
//
// The real code is that of the decoder's oracle test: the boot loader's
// images and the VGA BIOS images (16-bit), the boot loader's i386 modules
// and kernel, and the PC BIOS image (32-bit), from the Debian packages
// grub-pc-bin and seabios, and the .text of the machine's own x86-64
// libraries and programs (64-bit). A test skips when its code is not there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "asm/assemble_text.h"
#include "asm/later_descriptors.h"
#include "disasm/decoder.h"
#include "disasm/mnemonic_table.h"
#include "oracle/tools.h"
#include "support/real_code.h"

namespace vorn::assembler::oracle {
namespace {

namespace fs = std::filesystem;

using test::kGrubDir;
using test::kSeabiosDir;
using Sample = test::CodeSample;

// A form the assembler does not give back as the decoder showed it.
struct Exclusion {
  // Compared as a whole with the name that Classify returns, so rewording either side turns
  // excluded lines into failures.
  const char* form;
  const char* reason;
};

// Names with an arrow between two opcodes are built by Classify from two results of OpcodeKey, the
// decoded bytes first and ours second. A pair that is not listed here makes the test fail, so a
// change in the assembler's choice of encoding shows up.
const Exclusion kExclusions[] = {
    {"???", "undefined opcodes and invalid encodings have no instruction to assemble"},
    {"later instruction",
     "instructions of processors after the 80386 that the assembler does not take: the SIMD "
     "sets, the x87 additions and a few system instructions"},
    {"esc", "coprocessor escapes are decoded only for their length; there is no floating-point assembler"},
    {"letter-first number",
     "the decoder prints some numbers without a leading 0 (branch targets from A0000000h, far-pointer segments, "
     "the two digits of int, in, out, aam, aad, push imm8, enter and shld/shrd counts); a number must start "
     "with a decimal digit"},
    {"FE /2-/6", "FE shares the FF group in the decoder: a byte call, jmp or push does not exist"},
    {"unnamed special register", "the decoder shows control, debug and test registers it has no name for as ?"},
    {"word push immediate in 32-bit code",
     "66 68 iw: a pushed immediate takes the code size, and an immediate has no size keyword to ask for another"},
    {"register for memory", "les, lds, lea and the like with a register operand are invalid encodings"},
    {"SIMD operands",
     "a name the SIMD sets share with a general-purpose instruction (movsd) with xmm, ymm or mm "
     "registers: the SIMD forms may be refused"},
    {"-80h in full",
     "the one-byte displacement and the sign-extended byte immediate are taken for an absolute value below 128; "
     "-128 is written at full width (the same value), which the decoder shows unsigned"},
    {"81 -> 83", "an immediate that fits a signed byte takes the short form 83 (the decoder showed 0005, now 005)"},
    {"69 -> 6B", "an immediate that fits a signed byte takes the short form 6B"},
    {"68 -> 6A", "a pushed immediate from -128 to 127 takes the short form 6A"},
    {"C1 -> D1", "a count of 1 takes the short form D1"},
    {"C0 -> D0", "a count of 1 takes the short form D0"},
    {"acc -> 83", "eax with an immediate that fits a signed byte takes the short form 83"},
    {"83 -> acc", "ax, and eax with 128 or more, take the accumulator form, whose immediate shows at full width"},
    {"80 -> acc", "al takes the accumulator form, whose byte shows unsigned"},
    {"C6 -> B0+r", "a register with an immediate takes the short form B0+r, whose byte shows unsigned"},
    {"F6 -> A8", "al with an immediate takes the accumulator form A8, whose byte shows unsigned"},
    {"87 -> 90+r", "an exchange with the accumulator takes the one-byte form 90+r, shown the other way round"},
    {"CD -> CC", "int 3 takes the one-byte breakpoint CC"},
    {"disp32 -> disp8", "a 32-bit displacement that fits a signed byte takes the short form"},
    {"32-bit bare address -> 67",
     "a bare address below 10000h in 32-bit code is assembled with 16-bit addressing (67); the decoder then "
     "shows 4 digits instead of 8"},
    {"SIB without base -> base", "[disp][reg] with no scale: the register becomes a base, shown first ([reg][disp])"},
    {"far indirect shown as near",
     "in 16-bit code 66 FF /2 and /4 (a near call or jump through a 32-bit offset) read \"d,\" as the far "
     "forms FF /3 and /5 do; the text takes the far form back"},
};

bool Excluded(const std::string& form) {
  return std::any_of(std::begin(kExclusions), std::end(kExclusions),
                     [&form](const Exclusion& e) { return form == e.form; });
}

// The text the assembler window would start from: the line from the mnemonic
// column, zero cells as blanks, runs of blanks squeezed, no trailing blank.
std::string EditorText(const disasm::InstructionLine& line) {
  // A blank is dropped when the text is still empty or already ends in one, which removes the
  // indent and squeezes the column gaps in one pass.
  std::string text;
  for (int column = disasm::kMnemonicColumn; column < disasm::kLineLength; ++column) {
    const char c =
        line.chars[static_cast<std::size_t>(column)] == 0 ? ' ' : line.chars[static_cast<std::size_t>(column)];
    if (c == ' ' && (text.empty() || text.back() == ' ')) continue;
    text += c;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Result of one decode: the bytes consumed, prefixes included, and the text to hand to the
// assembler.
struct Decoded {
  uint16_t length = 0;
  std::string text;
};

// The offset enters the text through branch targets, so both decodes of one instruction must be
// given the same offset or equal code would read differently.
Decoded Decode(disasm::DecoderState& state, const uint8_t* bytes, uint32_t offset) {
  disasm::InstructionLine line;
  const disasm::DecodeSource source{bytes, offset, 0xFFFFFFFF, 0};
  disasm::SyncOperandSizes(state);
  Decoded d;
  d.length = disasm::DecodeInstruction(state, line, source, nullptr, disasm::TopLevel::kNo);
  d.text = EditorText(line);
  return d;
}

// Both sides of the comparison start from this state; a setting made for one alone would show up
// as a difference in text.
disasm::DecoderState QuietState(uint16_t size) {
  disasm::DecoderState state;
  disasm::SelectDefaultSize(state, size);
  state.quiet_immediates = 1;
  return state;
}

// Where the opcode of an encoding starts, past the prefixes.
int OpcodeIndex(const uint8_t* bytes, int length) {
  // The loop stops before the last byte, so there is an opcode even when nothing but prefixes was
  // decoded. For 66 2E 8B 07 the result is 2.
  int i = 0;
  while (i < length - 1) {
    const uint8_t b = bytes[i];
    if (b != 0x66 && b != 0x67 && b != 0x26 && b != 0x2E && b != 0x36 && b != 0x3E && b != 0x64 && b != 0x65) break;
    ++i;
  }
  return i;
}

// Means something only for an opcode that has a ModRM byte. One byte after the opcode, or two
// after a leading 0F, must be readable; for decoded code the padding behind the sample provides
// for that.
uint8_t ModRmOf(const uint8_t* bytes, int length) {
  const int i = OpcodeIndex(bytes, length);
  return bytes[i + (bytes[i] == 0x0F ? 2 : 1)];
}

// The opcode of an encoding: past the prefixes, with the 0F byte.
std::string OpcodeKey(const uint8_t* bytes, int length) {
  const int i = OpcodeIndex(bytes, length);
  std::ostringstream key;
  key << std::hex << std::uppercase << std::setfill('0');
  const uint8_t op = bytes[i];
  if (op == 0x0F && i + 1 < length) {
    key << "0F " << std::setw(2) << int{bytes[i + 1]};
    return key.str();
  }
  // Opcodes that carry a register in their low bits are folded into one name, so B3 and B7 both
  // give B0+r and one table entry covers eight registers.
  if (op >= 0xB0 && op <= 0xB7) return "B0+r";
  if (op >= 0xB8 && op <= 0xBF) return "B8+r";
  // Starts at 91, because 90 itself is nop and keeps its own key.
  if (op >= 0x91 && op <= 0x97) return "90+r";
  // add or adc sbb and sub xor cmp with the accumulator and an immediate
  if (op < 0x40 && (op & 7) >= 4 && (op & 7) <= 5) return "acc";
  key << std::setw(2) << int{op};
  return key.str();
}

// Register names are in lower case, so a capital A to F at the start of a word must be a digit.
// "jmp A0001000" matches; "mov eax,0A0" does not, because its A follows another digit.
bool HasLetterFirstNumber(const std::string& text) {
  const std::size_t operands = text.find(' ');
  if (operands == std::string::npos) return false;
  for (std::size_t i = operands + 1; i < text.size(); ++i) {
    const bool starts = i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1]));
    if (starts && text[i] >= 'A' && text[i] <= 'F') return true;
  }
  return false;
}

bool HasVectorRegister(const std::string& text) {
  for (const char* name : {"xmm", "ymm", "mm0", "mm1", "mm2", "mm3", "mm4", "mm5", "mm6", "mm7"}) {
    if (text.find(name) != std::string::npos) return true;
  }
  return false;
}

bool IsPrefixed67(const std::vector<uint8_t>& bytes) {
  return std::find(bytes.begin(), bytes.end(), 0x67) != bytes.end();
}

// Names the form of a line that does not come back as it went out.
std::string Classify(const uint8_t* original, uint16_t original_length, const std::string& text,
                     const AsmResult& result, uint16_t code_size) {
  // The first match wins, so the order of the tests is part of the result. The names down to the
  // special registers depend on the text alone and hold whether or not it was assembled.
  const std::string mnemonic = text.substr(0, text.find(' '));
  if (mnemonic == "???") return "???";
  if (mnemonic == "esc") return "esc";
  // Asked before the result is looked at, so that a mnemonic the assembler does not know is not
  // reported as an error.
  if (FindAnyDescriptor(mnemonic).encoder == kClassUnknown) return "later instruction";
  if (text.find('?') != std::string::npos) return "unnamed special register";
  if (!result.ok()) {
    if (HasVectorRegister(text)) return "SIMD operands";
    if (HasLetterFirstNumber(text)) return "letter-first number";
    const std::string opcode = OpcodeKey(original, original_length);
    // The middle three bits of ModRM select the operation within the group. FE D0 has D0 = 11 010
    // 000, hence 2, a call that does not exist for bytes.
    const int reg = (ModRmOf(original, original_length) >> 3) & 7;
    if (opcode == "FE" && reg >= 2 && reg <= 6) return "FE /2-/6";
    // The top two bits being 3 means a register where these instructions require memory.
    const int mod = ModRmOf(original, original_length) >> 6;
    if ((mnemonic == "les" || mnemonic == "lds" || mnemonic == "lea" || mnemonic == "lss" || mnemonic == "lfs" ||
         mnemonic == "lgs" || mnemonic == "bound") &&
        mod == 3) {
      return "register for memory";
    }
    // No table entry has such a name, so any refusal not explained above ends up as a failure.
    return "error " + std::string(result.message()) + ": " + mnemonic;
  }
  // From here on the text was assembled, but decoding it did not give the same text back.
  const std::vector<uint8_t> ours(result.code().begin(), result.code().end());
  // Must precede the comparison of opcodes: writing -80h in full can also change the opcode, and
  // the line would then be named by a pair such as 83 -> 81, which the table does not list.
  if (text.find(",-080") != std::string::npos || text.find("[-0080]") != std::string::npos) return "-80h in full";
  const std::string from = OpcodeKey(original, original_length);
  const std::string to = OpcodeKey(ours.data(), static_cast<int>(ours.size()));
  if (from != to) return from + " -> " + to;
  // The search for 66 covers only the bytes before the opcode, since the pushed value may contain
  // that byte too.
  if (from == "68" && code_size == 32 &&
      std::find(original, original + OpcodeIndex(original, original_length), 0x66) !=
          original + OpcodeIndex(original, original_length)) {
    return "word push immediate in 32-bit code";
  }
  // Must come before the test on length, because 16-bit addressing is also shorter: 8B 0D 34 12 00
  // 00 has 6 bytes and 67 8B 0E 34 12 has 5.
  if (code_size == 32 && IsPrefixed67(ours) &&
      std::find(original, original + original_length, 0x67) == original + original_length) {
    return "32-bit bare address -> 67";
  }
  if (ours.size() < original_length) return "disp32 -> disp8";
  // Not in the table either, so an unexplained difference under the same opcode is a failure.
  return "same opcode " + from + ", other text";
}

// Sums over all samples of one test. Each decoded line is counted in exactly one of same_bytes,
// same_text, excluded and failures, so these add up to lines.
struct Tally {
  uint64_t lines = 0;
  uint64_t same_bytes = 0;
  uint64_t same_text = 0;  // other bytes, same text
  std::map<std::string, uint64_t> same_text_by_opcode;
  std::map<std::string, uint64_t> excluded;
  // Holds at most three per name. The names of excluded forms and the "same text" keys share this
  // map, and that prefix keeps them apart.
  std::map<std::string, std::vector<std::string>> examples;
  std::vector<std::string> failures;
};

void Note(Tally& tally, const std::string& form, const std::string& example) {
  std::vector<std::string>& examples = tally.examples[form];
  if (examples.size() < 3) examples.push_back(example);
}

std::string Hex(const uint8_t* bytes, std::size_t count) {
  std::ostringstream text;
  text << std::hex << std::uppercase << std::setfill('0');
  // The width applies to one output only and is set again for each byte; the conversion to int
  // prints a number instead of a character.
  for (std::size_t i = 0; i < count; ++i) text << (i ? " " : "") << std::setw(2) << int{bytes[i]};
  return text.str();
}

void RoundTrip(const Sample& sample, uint16_t code_size, Tally& tally) {
  std::vector<uint8_t> padded = sample.bytes;
  // An instruction cut off at the end of the sample still finds bytes to read.
  padded.insert(padded.end(), 16, 0xFF);
  // One state serves the whole sample, while each reassembled instruction gets a fresh one below.
  disasm::DecoderState state = QuietState(code_size);
  // The last 16 bytes are left out: instructions there run into the padding.
  const std::size_t limit = sample.bytes.size() > 16 ? sample.bytes.size() - 16 : 0;
  for (std::size_t offset = 0; offset < limit;) {
    const auto at = static_cast<uint32_t>(offset);
    const Decoded original = Decode(state, padded.data() + offset, at);
    // Advanced before any of the continue statements, so each path moves on; at keeps the start of
    // the current instruction. The walk relies on the decoder returning a length above 0.
    offset += original.length;
    ++tally.lines;
    // Assembled at the offset it came from, so that a branch to an absolute target gets its old
    // displacement back.
    const AsmResult result = AssembleText(original.text, code_size, at);
    Decoded again;
    if (result.ok()) {
      std::vector<uint8_t> ours(result.code().begin(), result.code().end());
      // The second decode also needs bytes behind the instruction, which may be only one byte
      // long.
      ours.insert(ours.end(), 16, 0xFF);
      disasm::DecoderState fresh = QuietState(code_size);
      again = Decode(fresh, ours.data(), at);
      // Compares the operation bits of two FF encodings: for FF 16 and FF 1E, 16 xor 1E is 08, a
      // near call against a far one. This has to come before the comparison of texts, which can be
      // equal for both and would count a different instruction as a match.
      const bool far_as_near =
          OpcodeKey(padded.data() + at, original.length) == "FF" &&
          OpcodeKey(result.code().data(), result.length()) == "FF" &&
          ((ModRmOf(padded.data() + at, original.length) ^ ModRmOf(result.code().data(), result.length())) & 0x38) != 0;
      if (far_as_near) {
        ++tally.excluded["far indirect shown as near"];
        continue;
      }
      // The length has to agree as well, otherwise bytes left over after a matching first
      // instruction would go unnoticed.
      if (again.length == result.length() && again.text == original.text) {
        if (std::equal(result.code().begin(), result.code().end(), padded.begin() + static_cast<std::ptrdiff_t>(at),
                       padded.begin() + static_cast<std::ptrdiff_t>(at) + original.length) &&
            original.length == result.length()) {
          ++tally.same_bytes;
        } else {
          // Many instructions have two encodings with one text; a mov between registers, for
          // instance, exists as 89 and as 8B. Such lines pass and are only counted by opcode pair.
          ++tally.same_text;
          const std::string key = OpcodeKey(padded.data() + at, original.length) + " -> " +
                                  OpcodeKey(result.code().data(), result.length());
          ++tally.same_text_by_opcode[key];
          Note(tally, "same text " + key,
               "\"" + original.text + "\" " + Hex(padded.data() + at, original.length) + " -> " +
                   Hex(result.code().data(), static_cast<std::size_t>(result.length())));
        }
        continue;
      }
    }
    // Reached when the assembler refused the text or when the text came back changed.
    const std::string form = Classify(padded.data() + at, original.length, original.text, result, code_size);
    const std::string example =
        "\"" + original.text + "\" " + Hex(padded.data() + at, original.length) + " -> " +
        (result.ok() ? Hex(result.code().data(), static_cast<std::size_t>(result.length())) + " \"" + again.text + "\""
                     : "error: " + std::string(result.message()));
    if (Excluded(form)) {
      ++tally.excluded[form];
      Note(tally, form, example);
    } else {
      tally.failures.push_back(sample.name + " +" + std::to_string(at) + " [" + form + "] " + example);
    }
  }
}

void CheckRoundTrip(const std::string& label, const std::vector<Sample>& samples, uint16_t code_size) {
  // The skip leaves only this function, so the tests call it as their last step.
  if (samples.empty()) GTEST_SKIP() << "grub-pc-bin and seabios are not installed";
  Tally tally;
  for (const Sample& sample : samples) RoundTrip(sample, code_size, tally);
  uint64_t excluded = 0;
  for (const auto& [form, count] : tally.excluded) excluded += count;
  std::cout << "[round trip] " << label << ": " << tally.lines << " lines, " << tally.same_bytes << " same bytes, "
            << tally.same_text << " same text from other bytes, " << excluded << " excluded, " << tally.failures.size()
            << " failures\n";
  // Setting this variable to any value adds the collected examples and the list of same-text
  // encodings to the output.
  const bool verbose = std::getenv("VORN_ORACLE_EXAMPLES") != nullptr;
  for (const auto& [form, count] : tally.excluded) {
    std::cout << "           excluded: " << std::left << std::setw(30) << form << std::right << std::setw(8) << count
              << "\n";
    if (!verbose) continue;
    for (const std::string& example : tally.examples[form]) std::cout << "             " << example << "\n";
  }
  for (const auto& [key, count] : tally.same_text_by_opcode) {
    if (!verbose) break;  // other bytes with the same text, by opcode: only on request
    std::cout << "           same text: " << std::left << std::setw(29) << key << std::right << std::setw(8) << count
              << "\n";
    for (const std::string& example : tally.examples["same text " + key])
      std::cout << "             " << example << "\n";
  }
  ::testing::Test::RecordProperty(label + "_lines", std::to_string(tally.lines));
  ::testing::Test::RecordProperty(label + "_excluded", std::to_string(excluded));
  std::ostringstream listing;
  // At most 60 failures are listed, while the message above them gives the full count.
  for (std::size_t i = 0; i < tally.failures.size() && i < 60; ++i) listing << "  " << tally.failures[i] << "\n";
  EXPECT_TRUE(tally.failures.empty()) << tally.failures.size() << " lines do not come back as decoded:\n"
                                      << listing.str();
}

TEST(RoundTripTest, RealSixteenBitCode) {
  std::vector<Sample> samples;
  for (const char* image : {"boot.img", "diskboot.img", "cdboot.img", "lnxboot.img", "pxeboot.img"}) {
    test::AddCodeFile(samples, fs::path(kGrubDir) / image);
  }
  for (const char* image : {"vgabios-stdvga.bin", "vgabios-cirrus.bin", "vgabios-vmware.bin"}) {
    test::AddCodeFile(samples, fs::path(kSeabiosDir) / image);
  }
  CheckRoundTrip("real16", samples, 16);
}

TEST(RoundTripTest, RealThirtyTwoBitCode) {
  std::vector<Sample> samples;
  TempDir temp;
  // The module code has to be extracted with objcopy. Without that tool both boot loader samples
  // are left out and the BIOS image may still be tested.
  if (fs::exists(kGrubDir) && RunCommand("command -v objcopy >/dev/null").status == 0) {
    samples.push_back(test::ModuleText(temp.path()));
    test::AddCodeFile(samples, fs::path(kGrubDir) / "kernel.img");
  }
  test::AddCodeFile(samples, fs::path(kSeabiosDir) / "bios.bin");
  CheckRoundTrip("real32", samples, 32);
}

TEST(RoundTripTest, RealSixtyFourBitCode) {
  std::vector<Sample> samples;
  TempDir temp;
  for (const char* file : test::kSystemCode64) {
    Sample sample = test::ElfText(file, temp.path());
    // Files that yield no code are dropped, so a machine that has only some of them still runs the
    // test.
    if (!sample.bytes.empty()) samples.push_back(std::move(sample));
  }
  // Skips here because the message in CheckRoundTrip names packages that have nothing to do with
  // this code.
  if (samples.empty()) GTEST_SKIP() << "no x86-64 programs found";
  CheckRoundTrip("real64", samples, 64);
}

TEST(RoundTripTest, ExclusionsHaveReasons) {
  // The minimum length keeps a new entry from going in with an empty or token reason.
  for (const Exclusion& e : kExclusions) EXPECT_GT(std::string(e.reason).size(), 20u) << e.form;
}

}  // namespace
}  // namespace vorn::assembler::oracle
