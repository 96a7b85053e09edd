#include "asm/parser.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>

#include "asm/tokenizer.h"

namespace vorn::assembler {
namespace {

constexpr int64_t kMostNegative = -0x80000000LL;
constexpr int64_t kMostPositive = 0xFFFFFFFFLL;

// The segment override prefix bytes, by register number es cs ss ds fs gs.
constexpr uint8_t kOverridePrefix[6] = {0x26, 0x2E, 0x36, 0x3E, 0x64, 0x65};

// The 16-bit registers allowed in brackets, by register number; 0 elsewhere.
constexpr uint8_t kAddressMask[8] = {0, 0, 0, kAddressBx, 0, kAddressBp, kAddressSi, kAddressDi};

bool InRange(TokenCode code, uint8_t first, int count) { return code >= first && code < first + count; }

class LineParser {
 public:
  explicit LineParser(std::string_view text) : text_(text) {}

  // Skips leading blanks and the rep prefix; returns it.
  RepPrefix ReadRepPrefix() {
    SkipBlanks();
    if (text_.substr(position_, 3) != "rep") return RepPrefix::kNone;
    const char next = position_ + 3 < text_.size() ? text_[position_ + 3] : ' ';
    if (next == ' ' || next == 'e' || next == 'z') {
      position_ = std::min(position_ + 4, text_.size());
      return rep_ = RepPrefix::kRepe;
    }
    const std::string_view two = text_.substr(position_ + 3, 2);
    if (two == "ne" || two == "nz") {
      position_ = position_ + 5;
      return rep_ = RepPrefix::kRepne;
    }
    Fail(kInvalidOperand);
  }

  void SkipMnemonic() {
    SkipBlanks();
    while (position_ < text_.size() && text_[position_] != ' ') ++position_;
  }

  // Parses one operand; returns true when the end of the text was met, which
  // completes the line.
  bool Operand(AsmOperand& op) {
    SizeKeyword(op);
    SegmentOverride(op);
    operand_ = &op;
    // A rep prefix takes no operands: its line's first operand holds no
    // number and no register (a size keyword or an override is read).
    takes_values_ = rep_ == RepPrefix::kNone || op.place != OperandPlace::kFirst;
    immediate_ = 0;
    displacement_ = 0;
    last_reg32_ = -1;
    number_after_reg32_ = false;
    uint8_t previous = kTokenBlank;
    bool in_brackets = false;
    for (;;) {
      const Token token = Next();
      const auto code = static_cast<TokenCode>(token.code);
      if (IsScale(code)) {
        Scale(code);
      } else if (in_brackets) {
        in_brackets = InsideBrackets(token, previous);
      } else {
        switch (OutsideBrackets(token, previous)) {
          case Outside::kGoOn: break;
          case Outside::kEnterBrackets: in_brackets = true; break;
          case Outside::kOperandEnds: return false;
          case Outside::kLineEnds: return true;
        }
      }
      previous = token.code;
    }
  }

 private:
  enum class Outside { kGoOn, kEnterBrackets, kOperandEnds, kLineEnds };

  static bool IsScale(TokenCode code) { return code >= kTokenScale2 && code <= kTokenScale8; }

  Token Next() {
    const Token token = NextToken(text_, position_);
    position_ = token.end;
    return token;
  }
  Token Peek() const { return NextToken(text_, position_); }
  void SkipBlanks() {
    while (position_ < text_.size() && text_[position_] == ' ') ++position_;
  }

  void SizeKeyword(AsmOperand& op) {
    SkipBlanks();
    const Token token = Peek();
    switch (token.code) {
      case kTokenByte: op.size = kSizeByte; break;
      case kTokenWord: op.size = kSizeWord; break;
      case kTokenDword: op.size = kSizeDword; break;
      case kTokenFword: op.size = kSizeFword; break;
      case kTokenShort:
        op.size = kSizeShort;
        op.kind |= kImmediate;
        position_ = token.end;
        return;
      default: return;
    }
    op.kind |= kMemory;
    position_ = token.end;
  }

  void SegmentOverride(AsmOperand& op) {
    SkipBlanks();
    const Token token = Peek();
    if (!InRange(static_cast<TokenCode>(token.code), kTokenOverride, 6)) return;
    op.segment_prefix = kOverridePrefix[token.code - kTokenOverride];
    op.kind |= kMemory;
    position_ = token.end;
  }

  // Keeps a running sum inside what 32 bits can hold, signed or unsigned.
  static uint32_t Accumulate(int64_t& sum, int64_t number) {
    sum += number;
    Require(sum >= kMostNegative && sum <= kMostPositive, kInvalidOperand);
    return static_cast<uint32_t>(sum);
  }

  Outside OutsideBrackets(const Token& token, uint8_t previous) {
    AsmOperand& op = *operand_;
    const auto code = static_cast<TokenCode>(token.code);
    switch (code) {
      case kTokenEnd: return Outside::kLineEnds;
      case kTokenComma: return Outside::kOperandEnds;
      case kTokenOpenBracket: return Outside::kEnterBrackets;
      case kTokenBlank: return Outside::kGoOn;
      case kTokenColon:
        // jmp 10:20: the segment ends the first operand, the offset is the next.
        Require(previous == kTokenNumber, kInvalidOperand);
        op.kind |= kFarSegment;
        return Outside::kOperandEnds;
      case kTokenNumber:
        Require(takes_values_ && (op.kind == 0 || op.kind == kImmediate), kInvalidOperand);
        op.kind = kImmediate;
        op.immediate = Accumulate(immediate_, token.number);
        return Outside::kGoOn;
      default: break;
    }
    Require(takes_values_ && op.kind == 0, kInvalidOperand);
    if (InRange(code, kTokenReg16, 8)) return Register(op, code - kTokenReg16, kSizeWord, kGeneralReg);
    if (InRange(code, kTokenReg8, 8)) return Register(op, code - kTokenReg8, kSizeByte, kGeneralReg);
    if (InRange(code, kTokenReg32, 8)) return Register(op, code - kTokenReg32, kSizeDword, kGeneralReg);
    if (InRange(code, kTokenControlReg, 8)) return Register(op, code - kTokenControlReg, kSizeDword, kControlReg);
    if (InRange(code, kTokenDebugReg, 8)) return Register(op, code - kTokenDebugReg, kSizeDword, kDebugReg);
    if (InRange(code, kTokenTestReg, 8)) return Register(op, code - kTokenTestReg, kSizeDword, kTestReg);
    if (InRange(code, kTokenSegReg, 6)) {
      op.seg_reg = static_cast<uint8_t>(code - kTokenSegReg);
      op.size = kSizeWord;
      op.kind = kSegmentReg;
      return Outside::kGoOn;
    }
    Fail(kInvalidOperand);
  }

  static Outside Register(AsmOperand& op, int number, OperandSize size, OperandKind kind) {
    op.reg = static_cast<uint8_t>(number);
    op.size = size;
    op.kind = kind;
    return Outside::kGoOn;
  }

  // Returns whether the brackets are still open.
  bool InsideBrackets(const Token& token, uint8_t previous) {
    AsmOperand& op = *operand_;
    const auto code = static_cast<TokenCode>(token.code);
    if (code == kTokenCloseBracket) return false;
    if (code == kTokenPlus || code == kTokenBlank) return true;
    Require(takes_values_ && (op.kind == 0 || op.kind == kMemory), kInvalidOperand);
    if (code == kTokenNumber) {
      op.displacement = Accumulate(displacement_, token.number);
      op.displacement_written = true;
      op.kind = kMemory;
      number_after_reg32_ = last_reg32_ >= 0;
      if (token.number > 0xFFFF || token.number < -0xFFFF) {
        // Too large for 16-bit addressing; with a 16-bit register already in
        // the brackets the register could not be encoded.
        Require((op.address16 & kAddressRegBits) == 0, kInvalidOperand);
        op.address_size = 32;
      }
      return true;
    }
    if (InRange(code, kTokenReg16, 8) && kAddressMask[code - kTokenReg16] != 0) {
      const uint8_t mask = kAddressMask[code - kTokenReg16];
      Require(previous < kTokenNumber, kInvalidOperand);
      Require((mask & op.address16) == 0 && op.address_size != 32, kInvalidOperand);
      op.address16 |= mask;
      op.kind = kMemory;
      op.address_size = 16;
      return true;
    }
    if (InRange(code, kTokenReg32, 8)) {
      Require(op.address_size != 16, kInvalidOperand);
      op.kind = kMemory;
      op.address_size = 32;
      const auto number = static_cast<uint8_t>(code - kTokenReg32);
      if ((op.sib_flags & kHasBase) == 0) {
        op.reg = number;
        op.sib_flags |= kHasBase;
      } else {
        Require((op.sib_flags & kHasIndex) == 0, kInvalidOperand);
        op.index_reg = number;
        op.sib_flags |= kHasIndex;
      }
      last_reg32_ = number;
      number_after_reg32_ = false;
      return true;
    }
    Fail(kInvalidOperand);
  }

  // *2 *4 *8 scale the 32-bit register just read; esp cannot be an index.
  void Scale(TokenCode code) {
    AsmOperand& op = *operand_;
    constexpr int kEsp = 4;
    Require(takes_values_ && (op.kind == 0 || op.kind == kMemory), kInvalidOperand);
    Require(op.address_size == 32 && (op.sib_flags & kScaleGiven) == 0, kInvalidOperand);
    Require(last_reg32_ >= 0 && last_reg32_ != kEsp && !number_after_reg32_, kInvalidOperand);
    op.sib_flags |= static_cast<uint8_t>((code - 60) | kScaleGiven);
    if ((op.sib_flags & kHasIndex) == 0) op.sib_flags |= kScaleOnFirst;
  }

  std::string_view text_;
  std::size_t position_ = 0;
  RepPrefix rep_ = RepPrefix::kNone;
  AsmOperand* operand_ = nullptr;
  bool takes_values_ = true;
  int64_t immediate_ = 0;
  int64_t displacement_ = 0;
  int last_reg32_ = -1;
  bool number_after_reg32_ = false;
};

}  // namespace

std::optional<AsmFault> ParseLine(std::string& line, ParsedLine& parsed) {
  parsed = ParsedLine{};
  constexpr OperandPlace kPlaces[] = {OperandPlace::kFirst, OperandPlace::kSecond, OperandPlace::kThird};
  for (std::size_t i = 0; i < parsed.operands.size(); ++i) parsed.operands[i].place = kPlaces[i];
  for (char& c : line) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  // A fault met while an operand is read is that operand's.
  OperandPlace reading = OperandPlace::kNone;
  try {
    LineParser parser(line);
    parsed.rep = parser.ReadRepPrefix();
    parser.SkipMnemonic();
    for (AsmOperand& op : parsed.operands) {
      reading = op.place;
      if (parser.Operand(op)) return std::nullopt;
    }
    // A third operand ends the line; anything after it, even a lone comma,
    // is refused.
    return AsmFault{kInvalidOperand, OperandPlace::kNone};
  } catch (const AsmFailure& failure) {
    return AsmFault{failure.fault.error, reading};
  }
}

std::string_view MnemonicWord(std::string_view line, RepPrefix rep) {
  auto word = [&line](std::size_t from) {
    const std::size_t start = line.find_first_not_of(' ', from);
    if (start == std::string_view::npos) return std::pair{line.size(), line.size()};
    const std::size_t end = line.find(' ', start);
    return std::pair{start, end == std::string_view::npos ? line.size() : end};
  };
  auto [start, end] = word(0);
  if (rep != RepPrefix::kNone) std::tie(start, end) = word(end);
  return line.substr(start, end - start);
}

}  // namespace vorn::assembler
