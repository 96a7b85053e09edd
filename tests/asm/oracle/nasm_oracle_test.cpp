// Differential test of the assembler against nasm: a generated table of
// instructions covering every encoder class is assembled by both, and both
// results are disassembled with objdump. The two must decode to the same
// instruction; encodings that differ but decode alike are counted, and the
// few intended differences are listed in one table with their reasons.
//
// Each case gets a 16-byte slot (the bytes, then nop up to the slot's end),
// so that both binaries put every instruction at the same address and the
// listings can be compared slot by slot. Needs nasm and objdump (installed
// by scripts/install-deps.sh); the test skips when they are missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "asm/assemble_text.h"
#include "oracle/oracle_cases.h"
#include "oracle/tools.h"

namespace vorn::assembler::oracle {
namespace {

namespace fs = std::filesystem;

// In 16-bit code the largest backward delta is -0x1000, so a jump in the first slot still has its
// target at 0 and not below it.
constexpr uint32_t kOrigin = 0x1000;  // room below for backward jumps
// An x86 instruction has at most 15 bytes, so a slot holds any of them and at least one nop.
// CompareChunk writes the same number into nasm's "align 16" as plain text, so the two must change
// together.
constexpr std::size_t kSlot = 16;
// The last slot of a full chunk starts at 0x1000 + 1899 * 16 = 0x86B0. With the largest forward
// delta of 16-bit code, 0x7000, its target is 0xF6B0, still below 0x10000.
constexpr std::size_t kChunk = 1900;  // keeps 16-bit targets inside the first 64 KB

// ours_bytes stays empty when refused is set. CompareChunk deals with that case before it compares
// texts, so the matchers never see a refused one.
struct SlotResult {
  std::string ours_text;
  std::string nasm_text;
  std::vector<uint8_t> ours_bytes;
  std::vector<uint8_t> nasm_bytes;
  std::string refused;  // our error message, if any
};

// A matcher is asked about cases whose texts differ, and the first entry that accepts one claims
// it. It has to test the exact shape of the difference, because whatever it accepts no longer
// fails the test. The name is also the key in the tally.
struct IntendedDifference {
  const char* name;
  const char* reason;
  // Whether the difference of this case is the one the entry names.
  bool (*matches)(const OracleCase& c, const SlotResult& r, uint16_t code_size);
};

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The intended differences: what we assemble on purpose otherwise than nasm.
const IntendedDifference kIntendedDifferences[] = {
    {"bare address below 10000h in 32-bit code",
     "a bare displacement below 10000h is assembled with 16-bit addressing and 67 (same address, two bytes "
     "shorter); objdump shows \"addr16\" before the same instruction",
     [](const OracleCase&, const SlotResult& r, uint16_t code_size) {
       // "addr16 " has seven characters, and what follows must equal nasm's text exactly, so a
       // wrong displacement or register still fails.
       return code_size == 32 && StartsWith(r.ours_text, "addr16 ") && r.ours_text.substr(7) == r.nasm_text;
     }},
    {"bare address above FFFFh in 16-bit code",
     "a bare displacement above FFFFh is assembled with 32-bit addressing (67), as typed; nasm cuts it to its "
     "low 16 bits",
     [](const OracleCase&, const SlotResult& r, uint16_t code_size) {
       return code_size == 16 && StartsWith(r.ours_text, "addr32 ") && r.nasm_text.find("addr32") == std::string::npos;
     }},
    {"sldt, str, smsw of a word register in 32-bit code",
     "the system r/m instructions never take 66 and the decoder shows their registers as 16-bit; nasm adds 66 "
     "for a word register",
     [](const OracleCase& c, const SlotResult& r, uint16_t code_size) {
       // The length check comes first, since std::equal reads as many of nasm's bytes as we have.
       // For sldt cx, 0F 00 C1 against 66 0F 00 C1 matches: one leading 66, then our bytes
       // unchanged.
       return code_size == 32 && c.form == "28 system r/m" && r.nasm_bytes.size() == r.ours_bytes.size() + 1 &&
              r.nasm_bytes[0] == 0x66 && std::equal(r.ours_bytes.begin(), r.ours_bytes.end(), r.nasm_bytes.begin() + 1);
     }},
    {"mov r64,sreg in 64-bit code",
     "a 64-bit register takes REX.W as typed (the Code view shows it so); nasm writes the 32-bit form, which "
     "gives the same 64-bit result",
     [](const OracleCase& c, const SlotResult& r, uint16_t code_size) {
       // The mask 0xF8 leaves 0x48 for a REX prefix with W set, whatever R, X and B are. nasm's
       // prefix must be the same but for W, as in our 49 against its 41 (0x41 | 0x08 = 0x49).
       return code_size == 64 && c.form == "15 mov sreg" && r.ours_bytes.size() == r.nasm_bytes.size() &&
              (r.ours_bytes[0] & 0xF8) == 0x48 && r.ours_bytes[0] == (r.nasm_bytes[0] | 0x08);
     }},
};

std::string HexBytes(const std::vector<uint8_t>& bytes) {
  std::ostringstream text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    text << (i ? " " : "") << std::hex << std::uppercase << std::setw(2) << std::setfill('0') << int{bytes[i]};
  }
  return text.str();
}

// Instruction texts by slot: the first instruction of each slot and anything
// but the padding after it.
std::vector<std::string> SlotTexts(const std::vector<ListedInstruction>& listing, std::size_t slots) {
  std::vector<std::string> texts(slots);
  std::vector<bool> first(slots, true);
  for (const ListedInstruction& instruction : listing) {
    // Offsets count from the start of the binary, not from kOrigin: offset 0x25 is 37, and 37 / 16
    // gives slot 2.
    const std::size_t slot = instruction.offset / kSlot;
    if (slot >= slots) continue;
    // The first instruction is kept even if it is nop, because nop is itself a case; a later one
    // counts as padding.
    if (!first[slot] && instruction.text == "nop") continue;
    // Leftover bytes that decode as a further instruction are joined on, so they take part in the
    // comparison.
    texts[slot] += (first[slot] ? "" : " | ") + instruction.text;
    first[slot] = false;
  }
  return texts;
}

// slot * kSlot + length must not pass the end of the blob; CompareChunk checks the size of nasm's
// output before it calls this.
std::vector<uint8_t> SlotBytes(const std::vector<uint8_t>& blob, std::size_t slot, std::size_t length) {
  return {blob.begin() + static_cast<std::ptrdiff_t>(slot * kSlot),
          blob.begin() + static_cast<std::ptrdiff_t>(slot * kSlot + length)};
}

// nasm's bytes of a slot: up to the padding, found as the first position
// from which the rest of the slot is all nop (our length when they agree).
std::size_t NasmLength(const std::vector<uint8_t>& slot_bytes, std::size_t our_length) {
  // Our length is tried first because an instruction can itself end in 0x90, such as nop or one
  // with that immediate; cutting nops from the end would shorten it.
  if (our_length > 0 && our_length <= slot_bytes.size()) {
    bool rest_nop = true;
    for (std::size_t i = our_length; i < slot_bytes.size(); ++i) rest_nop = rest_nop && slot_bytes[i] == 0x90;
    if (rest_nop) return our_length;
  }
  // Reached when we refused the case or when nasm's bytes go on past ours. At least one byte is
  // kept, so a slot full of nops gives length 1.
  std::size_t length = slot_bytes.size();
  while (length > 1 && slot_bytes[length - 1] == 0x90) --length;
  return length;
}

// nasm's error messages with the lines they name.
std::string NasmErrors(const std::string& messages, const std::string& source) {
  std::vector<std::string> lines;
  std::istringstream in(source);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::ostringstream out;
  std::istringstream errors(messages);
  int shown = 0;
  for (std::string message; std::getline(errors, message) && shown < 40; ++shown) {
    const std::size_t colon = message.find(".asm:");
    // ".asm:" has five characters, so the number starts at colon + 5 and strtoul stops at the
    // colon after it. "cases.asm:12: error" gives 12, which is lines[11]; a message without a
    // number gives 0 and shows "?".
    const std::size_t number = colon == std::string::npos ? 0 : std::strtoul(message.c_str() + colon + 5, nullptr, 10);
    out << "  " << message.substr(colon == std::string::npos ? 0 : colon + 5) << "   <- "
        << (number > 0 && number <= lines.size() ? lines[number - 1] : "?") << "\n";
  }
  return out.str();
}

// Adds up over the chunks of one code size. Each compared case ends in exactly one of identical,
// decode_alike, intended or failures, so their counts add up to cases.
struct Tally {
  uint64_t cases = 0;
  uint64_t identical = 0;
  std::map<std::string, uint64_t> decode_alike;              // by form
  std::map<std::string, std::vector<std::string>> examples;  // a few per form
  std::map<std::string, uint64_t> intended;
  std::vector<std::string> failures;
};

// Runs both assemblers over one chunk and sorts its cases into the tally. It returns void because
// the ASSERT macros need that; when one fails, the chunk stays uncounted and the caller has to
// look for the failure itself.
void CompareChunk(const std::vector<OracleCase>& cases, uint16_t code_size, const TempDir& temp, Tally& tally) {
  const std::size_t n = cases.size();
  // Filled with nop beforehand, so short code is padded just as nasm's align pads, and a refused
  // case leaves a slot of nops that keeps the later slots in place.
  std::vector<uint8_t> ours(n * kSlot, 0x90);
  std::vector<SlotResult> results(n);
  std::ostringstream source;
  source << "bits " << code_size << "\norg 0x" << std::hex << kOrigin << std::dec << "\n";
  for (std::size_t i = 0; i < n; ++i) {
    const OracleCase& c = cases[i];
    const uint32_t address = kOrigin + static_cast<uint32_t>(i * kSlot);
    const auto target = static_cast<uint32_t>(address + c.target_delta);
    const AsmResult result = AssembleText(WithTarget(c.ours, target, false), code_size, address);
    if (result.ok()) {
      std::copy(result.code().begin(), result.code().end(), ours.begin() + static_cast<std::ptrdiff_t>(i * kSlot));
      results[i].ours_bytes.assign(result.code().begin(), result.code().end());
    } else {
      results[i].refused = std::string(result.message());
    }
    source << WithTarget(c.nasm, target, true) << "\nalign 16, db 0x90\n";
  }
  const fs::path asm_file = temp.path() / "cases.asm", nasm_bin = temp.path() / "nasm.bin";
  const fs::path ours_bin = temp.path() / "ours.bin";
  {
    std::ofstream out(asm_file);
    out << source.str();
  }
  const CommandResult nasm =
      RunCommand("nasm -f bin -w-all -o '" + nasm_bin.string() + "' '" + asm_file.string() + "' 2>&1");
  ASSERT_EQ(nasm.status, 0) << "nasm refused generated lines:\n" << NasmErrors(nasm.output, source.str());
  const std::vector<uint8_t> theirs = ReadBytes(nasm_bin);
  ASSERT_EQ(theirs.size(), n * kSlot) << "an instruction of nasm's does not fit its slot";
  WriteBytes(ours_bin, ours);
  const std::vector<std::string> ours_texts = SlotTexts(Disassemble(ours_bin, code_size), n);
  const std::vector<std::string> nasm_texts = SlotTexts(Disassemble(nasm_bin, code_size), n);
  for (std::size_t i = 0; i < n; ++i) {
    SlotResult& r = results[i];
    const OracleCase& c = cases[i];
    ++tally.cases;
    const std::vector<uint8_t> nasm_slot = SlotBytes(theirs, i, kSlot);
    r.nasm_bytes = SlotBytes(theirs, i, NasmLength(nasm_slot, r.ours_bytes.size()));
    r.ours_text = ours_texts[i];
    r.nasm_text = nasm_texts[i];
    const uint32_t address = kOrigin + static_cast<uint32_t>(i * kSlot);
    const std::string line = WithTarget(c.ours, static_cast<uint32_t>(address + c.target_delta), false);
    // Checked before the texts, as the slot of a refused case holds nothing but nops and would be
    // compared as a nop.
    if (!r.refused.empty()) {
      tally.failures.push_back("[" + c.form + "] \"" + line + "\": ours \"error: " + r.refused + "\", nasm " +
                               HexBytes(r.nasm_bytes) + " \"" + r.nasm_text + "\"");
      continue;
    }
    // Equal texts with different bytes are two valid encodings of one instruction: add ecx,esi can
    // be 01 F1 or 03 CE.
    if (r.ours_text == r.nasm_text) {
      if (r.ours_bytes == r.nasm_bytes) {
        ++tally.identical;
      } else {
        ++tally.decode_alike[c.form];
        std::vector<std::string>& examples = tally.examples[c.form];
        if (examples.size() < 3) {
          examples.push_back("\"" + line + "\": ours " + HexBytes(r.ours_bytes) + ", nasm " + HexBytes(r.nasm_bytes) +
                             ", both \"" + r.ours_text + "\"");
        }
      }
      continue;
    }
    bool explained = false;
    for (const IntendedDifference& d : kIntendedDifferences) {
      if (d.matches(c, r, code_size)) {
        ++tally.intended[d.name];
        explained = true;
        break;
      }
    }
    if (!explained) {
      tally.failures.push_back("[" + c.form + "] \"" + line + "\": ours " + HexBytes(r.ours_bytes) + " \"" +
                               r.ours_text + "\", nasm " + HexBytes(r.nasm_bytes) + " \"" + r.nasm_text + "\"");
    }
  }
}

void CheckAgainstNasm(uint16_t code_size) {
  if (RunCommand("command -v nasm >/dev/null && command -v objdump >/dev/null").status != 0) {
    GTEST_SKIP() << "nasm or objdump is missing (scripts/install-deps.sh installs them)";
  }
  TempDir temp;
  ASSERT_FALSE(temp.path().empty());
  const std::vector<OracleCase> cases = GenerateCases(code_size);
  Tally tally;
  // Each chunk starts again at kOrigin and overwrites the files of the one before.
  for (std::size_t first = 0; first < cases.size(); first += kChunk) {
    const std::vector<OracleCase> chunk(
        cases.begin() + static_cast<std::ptrdiff_t>(first),
        cases.begin() + static_cast<std::ptrdiff_t>(std::min(first + kChunk, cases.size())));
    CompareChunk(chunk, code_size, temp, tally);
    // A failed ASSERT leaves only CompareChunk, so without this check the loop would go on to the
    // next chunk.
    if (::testing::Test::HasFatalFailure()) return;
  }
  uint64_t alike = 0, intended = 0;
  for (const auto& [form, count] : tally.decode_alike) alike += count;
  for (const auto& [name, count] : tally.intended) intended += count;
  std::cout << "[oracle] nasm " << code_size << "-bit: " << tally.cases << " instructions, " << tally.identical
            << " identical bytes, " << alike << " other encodings that decode alike, " << intended
            << " intended differences, " << tally.failures.size() << " differences\n";
  // With VORN_ORACLE_EXAMPLES set, a few cases of each kind are shown too.
  const bool verbose = std::getenv("VORN_ORACLE_EXAMPLES") != nullptr;
  for (const auto& [form, count] : tally.decode_alike) {
    std::cout << "           decode alike: " << std::left << std::setw(22) << form << std::right << count << "\n";
    if (!verbose) continue;
    for (const std::string& example : tally.examples[form]) std::cout << "             " << example << "\n";
  }
  for (const auto& [name, count] : tally.intended) {
    std::cout << "           intended: " << std::left << std::setw(52) << name << std::right << count << "\n";
  }
  ::testing::Test::RecordProperty("nasm" + std::to_string(code_size) + "_identical", std::to_string(tally.identical));
  ::testing::Test::RecordProperty("nasm" + std::to_string(code_size) + "_decode_alike", std::to_string(alike));
  // At most 60 failures are written out, while the message below gives the full count.
  std::ostringstream listing;
  for (std::size_t i = 0; i < tally.failures.size() && i < 60; ++i) listing << "  " << tally.failures[i] << "\n";
  EXPECT_TRUE(tally.failures.empty()) << tally.failures.size() << " instructions decode otherwise than nasm's:\n"
                                      << listing.str();
}

TEST(NasmOracleTest, SixteenBitCode) { CheckAgainstNasm(16); }
TEST(NasmOracleTest, ThirtyTwoBitCode) { CheckAgainstNasm(32); }
TEST(NasmOracleTest, SixtyFourBitCode) { CheckAgainstNasm(64); }

TEST(NasmOracleTest, IntendedDifferencesHaveReasons) {
  for (const IntendedDifference& d : kIntendedDifferences) EXPECT_GT(std::string(d.reason).size(), 20u) << d.name;
}

}  // namespace
}  // namespace vorn::assembler::oracle
