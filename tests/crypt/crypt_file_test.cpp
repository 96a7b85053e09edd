// The crypt file's bytes: the layout against files written by hand from the
// format, the round trip, and every field that a forged sum must not carry
// into the program.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "base/little_endian.h"
#include "crypt/crypt_edit.h"
#include "crypt/crypt_file.h"
#include "crypt_lines.h"

namespace vorn::crypt {
namespace {

using testing::MakeProgram;
using Bytes = std::vector<std::uint8_t>;

Bytes ReadData(const std::string& name) {
  std::ifstream in(std::string(VORN_TEST_DATA) + "/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes FileOf(const CryptProgram& program) {
  const CryptFileBytes file = BuildCryptFile(program);
  return Bytes(file.begin(), file.end());
}

CryptProgram RunningKeyProgram() {
  CryptProgram program = MakeProgram({"mov bx,102", "xor ax,bx", "add bx,101", "loop 2"});
  program.width = CryptWidth::kWord;
  program.direction = CryptDirection::kBackward;
  program.resume_line = 2;
  program.registers = {0x1111, 0, 0, 0x0102, 0, 0, 0, 0xBEEF};
  return program;
}

// A program that differs from every file in the tests, to see that a refused
// file leaves it alone.
CryptProgram Bystander() {
  CryptProgram program = MakeProgram({"neg al", "neg ax", "loop 2"});
  program.width = CryptWidth::kWord;
  program.direction = CryptDirection::kBackward;
  program.registers = {9, 8, 7, 6, 5, 4, 3, 2};
  return program;
}

TEST(CryptFile, MatchesFilesWrittenFromTheFormat) {
  EXPECT_EQ(FileOf(MakeProgram({"xor al,55"})), ReadData("xor55.cry"));
  EXPECT_EQ(FileOf(RunningKeyProgram()), ReadData("running_key.cry"));
}

TEST(CryptFile, Has424BytesTheSignatureAndAZeroSum) {
  const Bytes file = FileOf(RunningKeyProgram());
  ASSERT_EQ(file.size(), 424u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 9), "VornCrypt");
  EXPECT_EQ(Bytes(file.begin() + 9, file.begin() + 16), (Bytes{0, 0, 0, 0, 0, 5, 1}));
  EXPECT_EQ(std::accumulate(file.begin() + 16, file.end(), 0u) % 256, 0u);
  EXPECT_EQ(file[423], 0);  // the spare byte
}

TEST(CryptFile, StoreAndLoadGiveTheSameProgram) {
  const CryptProgram stored = RunningKeyProgram();
  CryptProgram loaded;
  ASSERT_EQ(ReadCryptFile(FileOf(stored), loaded), CryptReadResult::kLoaded);
  EXPECT_EQ(loaded, stored);

  ASSERT_EQ(ReadCryptFile(ReadData("xor55.cry"), loaded), CryptReadResult::kLoaded);
  EXPECT_EQ(loaded, MakeProgram({"xor al,55"}));
}

// A program without lines, before and after the window wrote its closing
// loop, in word units backward as the user left them.
TEST(CryptFile, AnEmptyProgramStoresAndLoadsBack) {
  CryptProgram empty;
  empty.width = CryptWidth::kWord;
  empty.direction = CryptDirection::kBackward;
  for (int closed = 0; closed < 2; ++closed) {
    if (closed == 1) WriteClosingLoop(empty);
    CryptProgram loaded = Bystander();
    ASSERT_EQ(ReadCryptFile(FileOf(empty), loaded), CryptReadResult::kLoaded) << closed;
    EXPECT_EQ(loaded, empty) << closed;
  }
}

TEST(CryptFile, BytesAfterTheProgramAreIgnored) {
  Bytes file = FileOf(RunningKeyProgram());
  file.push_back(0x77);
  CryptProgram loaded;
  EXPECT_EQ(ReadCryptFile(file, loaded), CryptReadResult::kLoaded);
  EXPECT_EQ(loaded, RunningKeyProgram());
}

TEST(CryptFile, AChangedLastByteIsRefusedAndTheProgramStays) {
  Bytes file = FileOf(RunningKeyProgram());
  file.back() ^= 1;
  CryptProgram program = Bystander();
  EXPECT_EQ(ReadCryptFile(file, program), CryptReadResult::kInvalidData);
  EXPECT_EQ(program, Bystander());
}

TEST(CryptFile, ShortFilesAndWrongSignaturesAreRefused) {
  const Bytes good = FileOf(RunningKeyProgram());
  CryptProgram program = Bystander();
  for (std::size_t length = 0; length < good.size(); length += 47) {
    EXPECT_EQ(ReadCryptFile(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)), program),
              CryptReadResult::kInvalidData)
        << length;
  }
  EXPECT_EQ(ReadCryptFile(Bytes(good.begin(), good.end() - 1), program), CryptReadResult::kInvalidData);
  for (std::size_t at = 0; at < kCryptSignatureSize; ++at) {
    Bytes file = good;
    file[at] ^= 0x20;
    EXPECT_EQ(ReadCryptFile(file, program), CryptReadResult::kInvalidData) << "signature byte " << at;
  }
  EXPECT_EQ(program, Bystander());
}

// Field values that a correct sum does not make valid, one row a case: the
// body offset of a word or byte, the value put there, and the line count the
// case needs (the running-key program has 4 lines; records start at 26,
// texts at 134).
struct ForgedCase {
  int line;
  const char* what;
  std::size_t at;
  int size;  // 1 or 2 bytes, or 16: a whole text filled with the value
  std::uint16_t value;
};

const ForgedCase kForged[] = {
    {__LINE__, "width 0", 0, 2, 0},
    {__LINE__, "width 3", 0, 2, 3},
    {__LINE__, "direction 0", 2, 2, 0},
    {__LINE__, "direction 2", 2, 2, 2},
    {__LINE__, "resume line on the closing loop", 4, 2, 4},
    {__LINE__, "resume line 18", 4, 2, 18},
    {__LINE__, "cursor line past the line after the last", 6, 2, 5},
    {__LINE__, "line count 18", 8, 2, 18},
    {__LINE__, "line count FFFF", 8, 2, 0xFFFF},
    {__LINE__, "first register 8", 26 + 4, 1, 8},
    {__LINE__, "second register 8", 26 + 6 + 5, 1, 8},
    {__LINE__, "loop value 0", 26 + 6 * 3, 2, 0},
    {__LINE__, "loop past the program", 26 + 6 * 3, 2, 5},
    {__LINE__, "operation 1", 26 + 2, 1, 1},
    {__LINE__, "operation 3 (loop in word form)", 26 + 6 * 3 + 2, 1, 3},
    {__LINE__, "operation 15", 26 + 2, 1, 15},
    {__LINE__, "operation 36", 26 + 2, 1, 36},
    {__LINE__, "form 19", 26 + 3, 1, 19},
    {__LINE__, "form 1", 26 + 3, 1, 1},
    {__LINE__, "text without terminator", 134, 16, 'x'},
    {__LINE__, "unused text without terminator", 134 + 16 * 16, 16, 'x'},
};

void SetCheckByte(Bytes& file) {
  const std::span<std::uint8_t> body(file.data() + kCryptSignatureSize, kCryptBodySize);
  body[406] = 0;
  body[406] = static_cast<std::uint8_t>(0x100 - std::accumulate(body.begin(), body.end(), 0u) % 256);
}

Bytes Forge(const ForgedCase& c) {
  Bytes file = FileOf(RunningKeyProgram());
  const std::span<std::uint8_t> body(file.data() + kCryptSignatureSize, kCryptBodySize);
  const auto at = body.begin() + static_cast<std::ptrdiff_t>(c.at);
  if (c.size == 16)
    std::fill(at, at + 16, static_cast<std::uint8_t>(c.value));
  else if (c.size == 2)
    Put16(body, c.at, c.value);
  else
    body[c.at] = static_cast<std::uint8_t>(c.value);
  SetCheckByte(file);
  return file;
}

TEST(CryptFile, ForgedFieldsAreRefusedWithACorrectSum) {
  for (const ForgedCase& c : kForged) {
    CryptProgram program = Bystander();
    EXPECT_EQ(ReadCryptFile(Forge(c), program), CryptReadResult::kInvalidData)
        << __FILE__ << ":" << c.line << " " << c.what;
    EXPECT_EQ(program, Bystander()) << __FILE__ << ":" << c.line << " " << c.what;
  }
}

// The other side of the boundaries above.
const ForgedCase kAccepted[] = {
    {__LINE__, "resume line on the last line", 4, 2, 3},
    {__LINE__, "cursor line after the last", 6, 2, 4},
    {__LINE__, "loop to the last line", 26 + 6 * 3, 2, 4},
    {__LINE__, "a stale loop past the program", 26 + 6 * 4, 2, 17},
    {__LINE__, "operation 35 (ror word)", 26 + 2, 1, 35},
    {__LINE__, "operation 16 (xchg byte)", 26 + 2, 1, 16},
    {__LINE__, "an empty line", 26 + 2, 1, 0},
    // Fields no line of the program reads.
    {__LINE__, "register number in a record past the program", 26 + 6 * 17 + 4, 1, 0xFF},
    {__LINE__, "loop past the table after the program", 26 + 6 * 4, 2, 18},
    {__LINE__, "an unknown operation past the program", 26 + 6 * 5 + 2, 1, 0xFF},
    {__LINE__, "first register 200 in a loop", 26 + 6 * 3 + 4, 1, 200},
    {__LINE__, "form 7 in a loop", 26 + 6 * 3 + 3, 1, 7},
};

TEST(CryptFile, FieldsAtTheirLimitsAreTaken) {
  for (const ForgedCase& c : kAccepted) {
    CryptProgram program;
    EXPECT_EQ(ReadCryptFile(Forge(c), program), CryptReadResult::kLoaded) << __FILE__ << ":" << c.line << " " << c.what;
  }
}

// The form and second register of a one-register line, and the empty
// line's fields, are read by no instruction: a file may hold anything there,
// and it is loaded and stored again byte for byte.
TEST(CryptFile, FieldsNoInstructionReadsAreTakenAsTheyAre) {
  Bytes file = FileOf(MakeProgram({"neg al", "mul bl", "div ax", "loop 1"}));
  const std::span<std::uint8_t> body(file.data() + kCryptSignatureSize, kCryptBodySize);
  body[26 + 6 * 0 + 3] = 5;     // form of the neg
  body[26 + 6 * 0 + 5] = 9;     // its second register
  body[26 + 6 * 1 + 3] = 0x11;  // form of the mul: register, register
  body[26 + 6 * 2 + 0] = 0x34;  // value of the div
  body[26 + 6 * 2 + 5] = 0xFF;
  SetCheckByte(file);
  CryptProgram program;
  ASSERT_EQ(ReadCryptFile(file, program), CryptReadResult::kLoaded);
  const CryptFileBytes again = BuildCryptFile(program);
  EXPECT_EQ(Bytes(again.begin(), again.end()), file);
  // The register a one-register line reads is still checked.
  body[26 + 6 * 1 + 4] = 8;
  SetCheckByte(file);
  EXPECT_EQ(ReadCryptFile(file, program), CryptReadResult::kInvalidData);
}

TEST(CryptFile, TheTextEndsAtItsTerminator) {
  Bytes file = FileOf(MakeProgram({"xor al,55"}));
  file[16 + 134 + 12] = 'q';  // behind "xor al,55" and its zero
  file[16 + 406] = static_cast<std::uint8_t>(file[16 + 406] - 'q');
  CryptProgram program;
  ASSERT_EQ(ReadCryptFile(file, program), CryptReadResult::kLoaded);
  EXPECT_EQ(LineText(program.texts[0]), "xor al,55");
  EXPECT_EQ(program.texts[0][12], 0);
}

}  // namespace
}  // namespace vorn::crypt
