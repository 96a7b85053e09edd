// The crypt program: a small register machine that transforms the edited
// bytes of the hex and code editors one unit (byte or word) at a time. In
// memory it holds real types; its 408-byte little-endian layout in the crypt
// file is written and read field by field (crypt_file.h), never by copying
// this struct.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vorn::crypt {

inline constexpr int kCryptLineCount = 17;    // program lines
inline constexpr int kCryptRecordCount = 18;  // one per line and one for the closing loop
inline constexpr int kCryptTextSize = 16;     // a line's text: up to 15 characters and a zero
inline constexpr int kCryptTextLength = kCryptTextSize - 1;
inline constexpr int kCryptRegisterCount = 8;

// The unit the program works on, and the width of one instruction: the size
// in bytes.
enum class CryptWidth : std::uint8_t { kByte = 1, kWord = 2 };

enum class CryptDirection : std::int8_t { kForward = 1, kBackward = -1 };

// Operation codes of the byte form; the word form is stored as code + 1.
enum class CryptOperation : std::uint8_t {
  kEmpty = 0,  // an empty line: does nothing
  kLoop = 2,
  kXchg = 16,
  kNeg = 18,
  kMul = 20,
  kDiv = 22,
  kMov = 24,
  kXor = 26,
  kAdd = 28,
  kSub = 30,
  kRol = 32,
  kRor = 34,
};

enum class CryptForm : std::uint8_t {
  kNone = 0,
  kRegisterRegister = 17,
  kRegisterImmediate = 18,
};

// Word registers in storage order, which is also the processor's register
// encoding. Byte register r (AL 0, CL 1, DL 2, BL 3, AH 4, CH 5, DH 6, BH 7)
// is the low (r < 4) or high half of word register r AND 3.
enum CryptRegister : std::uint8_t { kAx, kCx, kDx, kBx, kSp, kBp, kSi, kDi };

// One compiled program line.
struct CryptRecord {
  std::uint16_t value = 0;  // the immediate, or the loop's target line (1-based)
  CryptOperation operation = CryptOperation::kEmpty;
  CryptWidth width = CryptWidth::kByte;
  CryptForm form = CryptForm::kNone;
  std::uint8_t first = 0;   // register number, byte or word encoding by width
  std::uint8_t second = 0;  // the second register of form kRegisterRegister

  bool operator==(const CryptRecord&) const = default;
};

// A line's text as shown in the crypt window, zero-terminated.
using CryptText = std::array<char, kCryptTextSize>;

// The one crypt program of the run. Its start value is the empty program in
// byte units, forward.
struct CryptProgram {
  CryptWidth width = CryptWidth::kByte;  // the unit size
  CryptDirection direction = CryptDirection::kForward;
  int resume_line = 0;  // 0-based line where the next unit starts
  int cursor_line = 0;  // line under the cursor in the crypt window
  int line_count = 0;   // 0..17
  std::array<std::uint16_t, kCryptRegisterCount> registers{};
  // records[line_count] holds the closing loop once the window has been left.
  std::array<CryptRecord, kCryptRecordCount> records{};
  std::array<CryptText, kCryptLineCount> texts{};

  bool operator==(const CryptProgram&) const = default;
};

// The text of a line up to its terminator.
constexpr std::string_view LineText(const CryptText& text) {
  std::size_t length = 0;
  while (length < text.size() && text[length] != 0) ++length;
  return {text.data(), length};
}

// Sets a line's text; a longer text is cut to 15 characters (callers refuse
// those before they get here).
constexpr void SetLineText(CryptText& text, std::string_view value) {
  text.fill(0);
  for (std::size_t i = 0; i < value.size() && i < static_cast<std::size_t>(kCryptTextLength); ++i) {
    text[i] = value[i];
  }
}

}  // namespace vorn::crypt
