/*
 * Turns one typed instruction line into a rep prefix and up to three filled-in operands, refusing
 * bad syntax on the way. ParseLine lowercases the line and drives a LineParser through it in a
 * fixed order, prefix, mnemonic, then operand by operand, because each step continues from the
 * cursor the last one left. Within an operand, a token loop hands each token to the scale,
 * inside-brackets or outside-brackets handler, which fill the AsmOperand and share running sums. A
 * broken rule is thrown as an AsmFailure, and ParseLine returns it as an AsmFault naming the
 * operand being read. The mnemonic is only stepped over there; MnemonicWord cuts it out
 * separately.
 */
#include "asm/parser.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>

#include "asm/tokenizer.h"

namespace vorn::assembler {
namespace {

// Limits of a sum outside 64-bit code: the lowest signed and the highest unsigned 32-bit value, so
// -1 and 0xFFFFFFFF are both accepted and give the same 32 bits.
constexpr int64_t kMostNegative = -0x80000000LL;
constexpr int64_t kMostPositive = 0xFFFFFFFFLL;

// A sum of 64-bit numbers with the sign kept apart: from -2^63 to 2^64-1.
struct WideSum {
  bool negative = false;
  uint64_t magnitude = 0;

  // Equal signs add the magnitudes; opposite signs subtract the smaller from the larger, which
  // decides the sign. 5 followed by -8 leaves a negative 3, which Value returns as
  // 0xFFFFFFFFFFFFFFFD. The limits are tested after each number, so a partial sum outside them is
  // refused even if a later number would bring it back.
  void Add(bool minus, uint64_t value) {
    if (minus == negative) {
      // Written as a subtraction because magnitude + value could itself wrap past 2^64 and pass
      // the test.
      Require(magnitude <= ~uint64_t{0} - value, kInvalidOperand);
      magnitude += value;
    } else if (value <= magnitude) {
      magnitude -= value;
    } else {
      magnitude = value - magnitude;
      negative = minus;
    }
    // Zero is kept without a sign, so -3 followed by 3 ends as plain 0.
    if (magnitude == 0) negative = false;
    Require(!negative || magnitude <= (uint64_t{1} << 63), kInvalidOperand);
  }
  uint64_t Value() const { return negative ? ~magnitude + 1 : magnitude; }
};

// The segment override prefix bytes, by register number es cs ss ds fs gs.
constexpr uint8_t kOverridePrefix[6] = {0x26, 0x2E, 0x36, 0x3E, 0x64, 0x65};

// The 16-bit registers allowed in brackets, by register number; 0 elsewhere.
constexpr uint8_t kAddressMask[8] = {0, 0, 0, kAddressBx, 0, kAddressBp, kAddressSi, kAddressDi};

bool InRange(TokenCode code, uint8_t first, int count) { return code >= first && code < first + count; }

// A cursor over one line that must already be in lower case. It holds only a view, so the text
// must outlive the parser and stay unchanged while it runs.
class LineParser {
 public:
  LineParser(std::string_view text, TokenSet set) : text_(text), set_(set) {}

  // Skips leading blanks and the rep prefix; returns it.
  RepPrefix ReadRepPrefix() {
    SkipBlanks();
    if (text_.substr(position_, 3) != "rep") return RepPrefix::kNone;
    const char next = position_ + 3 < text_.size() ? text_[position_ + 3] : ' ';
    // "rep ", "repe" and "repz" all take four characters, so one step covers them; std::min keeps
    // the cursor inside a line that is just "rep".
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

  // Moves to the first blank after the word without judging the word. The prefix must be read
  // before, or it would be skipped as the mnemonic.
  void SkipMnemonic() {
    SkipBlanks();
    while (position_ < text_.size() && text_[position_] != ' ') ++position_;
  }

  // Parses one operand; returns true when the end of the text was met, which
  // completes the line.
  bool Operand(AsmOperand& op) {
    // A size keyword and a segment override are accepted only here, in this order and ahead of the
    // rest of the operand.
    SizeKeyword(op);
    SegmentOverride(op);
    operand_ = &op;
    // A rep prefix takes no operands: its line's first operand holds no
    // number and no register (a size keyword or an override is read).
    takes_values_ = rep_ == RepPrefix::kNone || op.place != OperandPlace::kFirst;
    // Sums and register memory start afresh, so nothing of the previous operand leaks into this
    // one.
    immediate_ = 0;
    displacement_ = 0;
    wide_immediate_ = {};
    wide_displacement_ = {};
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
        // Only a closing bracket leaves this state. The end of the text or a comma inside brackets
        // matches no case there and is refused, so an unclosed bracket cannot complete an operand.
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

  bool LongMode() const { return set_ == TokenSet::kLongMode; }

  Token Next() {
    const Token token = NextToken(text_, position_, set_);
    position_ = token.end;
    return token;
  }
  // Looks at the next token without moving, so an optional part that turns out to be absent is
  // left for the main loop.
  Token Peek() const { return NextToken(text_, position_, set_); }
  void SkipBlanks() {
    while (position_ < text_.size() && text_[position_] == ' ') ++position_;
  }

  // The keyword also fixes what may follow through op.kind: "short" leaves room only for a number,
  // the others only for memory, so "byte 5" and "dword eax" are refused.
  void SizeKeyword(AsmOperand& op) {
    SkipBlanks();
    const Token token = Peek();
    switch (token.code) {
      case kTokenByte: op.size = kSizeByte; break;
      case kTokenWord: op.size = kSizeWord; break;
      case kTokenDword: op.size = kSizeDword; break;
      case kTokenFword: op.size = kSizeFword; break;
      case kTokenQword: op.size = kSizeQword; break;
      case kTokenTbyte: op.size = kSizeTbyte; break;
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
    // sum is the caller's running total, so consecutive numbers add up: 10 and then -3 give 7.
    // Adding 1 to 0xFFFFFFFF passes the upper limit and is refused.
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
        // 64-bit code needs sums up to 2^64-1, beyond int64_t, hence the separate sign and
        // magnitude. For 0x123456789 immediate64 keeps the whole value and immediate the low half,
        // 0x23456789.
        if (LongMode()) {
          wide_immediate_.Add(token.negative, token.magnitude);
          op.immediate64 = wide_immediate_.Value();
          op.immediate = static_cast<uint32_t>(op.immediate64);
        } else {
          op.immediate = Accumulate(immediate_, token.number);
          // Uses the total that Accumulate has just updated, and extends its sign: -1 gives
          // 0xFFFFFFFF in immediate but all 64 bits set here.
          op.immediate64 = static_cast<uint64_t>(immediate_);
        }
        return Outside::kGoOn;
      default: break;
    }
    // What remains must be a register standing alone: a second register, or one after a number or
    // a size keyword, finds op.kind already set.
    Require(takes_values_ && op.kind == 0, kInvalidOperand);
    if (InRange(code, kTokenReg16, 8)) return Register(op, code - kTokenReg16, kSizeWord, kGeneralReg);
    if (InRange(code, kTokenReg8, 8)) return Register(op, code - kTokenReg8, kSizeByte, kGeneralReg);
    if (InRange(code, kTokenReg32, 8)) return Register(op, code - kTokenReg32, kSizeDword, kGeneralReg);
    // The special registers are as wide as the code's general registers.
    const OperandSize special = LongMode() ? kSizeQword : kSizeDword;
    if (InRange(code, kTokenControlReg, 8)) return Register(op, code - kTokenControlReg, special, kControlReg);
    if (InRange(code, kTokenDebugReg, 8)) return Register(op, code - kTokenDebugReg, special, kDebugReg);
    if (InRange(code, kTokenTestReg, 8)) return Register(op, code - kTokenTestReg, special, kTestReg);
    if (LongMode()) {
      if (InRange(code, kTokenReg64, 16)) return Register(op, code - kTokenReg64, kSizeQword, kGeneralReg);
      if (InRange(code, kTokenReg32High, 8)) return Register(op, code - kTokenReg32High + 8, kSizeDword, kGeneralReg);
      if (InRange(code, kTokenReg16High, 8)) return Register(op, code - kTokenReg16High + 8, kSizeWord, kGeneralReg);
      if (InRange(code, kTokenReg8High, 8)) return Register(op, code - kTokenReg8High + 8, kSizeByte, kGeneralReg);
      if (code == kTokenCr4) return Register(op, 4, kSizeQword, kControlReg);
      if (code == kTokenCr8) return Register(op, 8, kSizeQword, kControlReg);
      // spl, bpl, sil and dil share numbers 4 to 7 with ah, ch, dh and bh; only a REX byte tells
      // them apart, so rex_byte records that one is needed.
      if (InRange(code, kTokenReg8Rex + 4, 4)) {
        op.rex_byte = true;
        return Register(op, code - kTokenReg8Rex, kSizeByte, kGeneralReg);
      }
    }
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
    // A number or register already read outside the brackets has set another kind, so "5[bx]" is
    // refused.
    Require(takes_values_ && (op.kind == 0 || op.kind == kMemory), kInvalidOperand);
    if (code == kTokenNumber && LongMode()) {
      wide_displacement_.Add(token.negative, token.magnitude);
      op.displacement64 = wide_displacement_.Value();
      op.displacement = static_cast<uint32_t>(op.displacement64);
      // Tells a written 0 from no displacement at all, which the value alone cannot.
      op.displacement_written = true;
      op.kind = kMemory;
      number_after_reg32_ = last_reg32_ >= 0;
      return true;
    }
    if (code == kTokenNumber) {
      op.displacement = Accumulate(displacement_, token.number);
      op.displacement64 = static_cast<uint64_t>(displacement_);
      op.displacement_written = true;
      op.kind = kMemory;
      number_after_reg32_ = last_reg32_ >= 0;
      if (token.number > 0xFFFF || token.number < -0xFFFF) {
        // Too large for 16-bit addressing; with a 16-bit register already in
        // the brackets the register could not be encoded.
        Require((op.address16 & kAddressRegBits) == 0, kInvalidOperand);
        // Also bars a 16-bit register that comes later, since that branch refuses address size 32;
        // the order of number and register makes no difference.
        op.address_size = 32;
      }
      return true;
    }
    if (LongMode()) {
      if (InRange(code, kTokenReg64, 16)) return AddressRegister(op, code - kTokenReg64, 64);
      if (InRange(code, kTokenReg32High, 8)) return AddressRegister(op, code - kTokenReg32High + 8, 32);
      if (InRange(code, kTokenReg32, 8)) return AddressRegister(op, code - kTokenReg32, 32);
      if (code == kTokenRip || code == kTokenRipTarget || code == kTokenEip || code == kTokenEipTarget) {
        // Relative to the next instruction: nothing else in the brackets.
        Require(op.rip == RipForm::kNone && (op.sib_flags & (kHasBase | kScaleGiven)) == 0 && !op.displacement_written,
                kInvalidOperand);
        // With kTarget the number is an offset to reach, from which Emitter::Finish computes the
        // distance: target 0x120 from a seven-byte instruction at 0x100, base offset 0, gives
        // 0x19.
        op.rip = code == kTokenRip || code == kTokenEip ? RipForm::kDisplacement : RipForm::kTarget;
        op.kind = kMemory;
        op.address_size = code == kTokenRip || code == kTokenRipTarget ? 64 : 32;  // eip takes 67
        return true;
      }
      Fail(kInvalidOperand);  // 16-bit addressing does not exist in 64-bit code
    }
    // ax, cx, dx and sp have mask 0 and fall through to the refusal at the end.
    if (InRange(code, kTokenReg16, 8) && kAddressMask[code - kTokenReg16] != 0) {
      const uint8_t mask = kAddressMask[code - kTokenReg16];
      // Depends on the order of the TokenCode values; a number directly before the register is
      // refused.
      Require(previous < kTokenNumber, kInvalidOperand);
      Require((mask & op.address16) == 0 && op.address_size != 32, kInvalidOperand);
      // Each register counts once, but pairs are not judged here: bx with bp passes, and
      // Address16Rm has kNoRm for combinations without a code.
      op.address16 |= mask;
      op.kind = kMemory;
      op.address_size = 16;
      return true;
    }
    if (InRange(code, kTokenReg32, 8)) return AddressRegister(op, code - kTokenReg32, 32);
    Fail(kInvalidOperand);
  }

  // A 32- or 64-bit register in brackets: the first is the base, the second
  // the index; all of one size, and none beside rip.
  bool AddressRegister(AsmOperand& op, int number, uint8_t address_size) {
    // Address size 0 means no register or large number has fixed it yet. Mixed widths such as
    // [eax+rbx] fail here.
    Require(op.address_size == 0 || (op.address_size == address_size && op.rip == RipForm::kNone), kInvalidOperand);
    op.kind = kMemory;
    op.address_size = address_size;
    const auto reg = static_cast<uint8_t>(number);
    if ((op.sib_flags & kHasBase) == 0) {
      op.reg = reg;
      op.sib_flags |= kHasBase;
    } else {
      Require((op.sib_flags & kHasIndex) == 0, kInvalidOperand);
      op.index_reg = reg;
      op.sib_flags |= kHasIndex;
    }
    last_reg32_ = reg;
    number_after_reg32_ = false;
    return true;
  }

  // *2 *4 *8 scale the 32-bit register just read; esp cannot be an index.
  void Scale(TokenCode code) {
    AsmOperand& op = *operand_;
    constexpr int kEsp = 4;
    Require(takes_values_ && (op.kind == 0 || op.kind == kMemory), kInvalidOperand);
    Require((op.address_size == 32 || op.address_size == 64) && op.rip == RipForm::kNone &&
                (op.sib_flags & kScaleGiven) == 0,
            kInvalidOperand);
    // Number 4 as a SIB index means no index, so esp and rsp cannot be scaled; r12 is number 12
    // here and passes. A number between register and scale also refuses it.
    Require(last_reg32_ >= 0 && last_reg32_ != kEsp && !number_after_reg32_, kInvalidOperand);
    op.sib_flags |= static_cast<uint8_t>((code - 60) | kScaleGiven);
    // In [eax*4+ebx] the scale arrives while eax is the only register, so the flag marks the base
    // as the scaled one, although ebx then becomes the index. In [eax+ebx*4] the index is already
    // there and the flag stays clear.
    if ((op.sib_flags & kHasIndex) == 0) op.sib_flags |= kScaleOnFirst;
  }

  std::string_view text_;
  TokenSet set_;
  std::size_t position_ = 0;
  RepPrefix rep_ = RepPrefix::kNone;
  AsmOperand* operand_ = nullptr;
  bool takes_values_ = true;
  int64_t immediate_ = 0;
  int64_t displacement_ = 0;
  WideSum wide_immediate_;
  WideSum wide_displacement_;
  // Number of the last 32- or 64-bit address register, -1 before the first; Scale applies to it.
  int last_reg32_ = -1;
  bool number_after_reg32_ = false;
};

}  // namespace

// Changes the caller's line to lower case. After a fault, parsed keeps whatever was filled in up
// to that point.
std::optional<AsmFault> ParseLine(std::string& line, ParsedLine& parsed, uint16_t code_size) {
  parsed = ParsedLine{};
  constexpr OperandPlace kPlaces[] = {OperandPlace::kFirst, OperandPlace::kSecond, OperandPlace::kThird};
  for (std::size_t i = 0; i < parsed.operands.size(); ++i) parsed.operands[i].place = kPlaces[i];
  for (char& c : line) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  // A fault met while an operand is read is that operand's.
  OperandPlace reading = OperandPlace::kNone;
  try {
    LineParser parser(line, code_size == 64 ? TokenSet::kLongMode : TokenSet::k80386);
    parsed.rep = parser.ReadRepPrefix();
    parser.SkipMnemonic();
    for (AsmOperand& op : parsed.operands) {
      reading = op.place;
      // A bare mnemonic also gets here: the first operand meets the end at once, stays empty and
      // the line succeeds.
      if (parser.Operand(op)) return std::nullopt;
    }
    // A third operand ends the line; anything after it, even a lone comma,
    // is refused.
    return AsmFault{kInvalidOperand, OperandPlace::kNone};
  } catch (const AsmFailure& failure) {
    return AsmFault{failure.fault.error, reading};
  }
}

// rep must be what ParseLine found in this same line, since it decides whether the first word is
// skipped: "rep movsb" gives "movsb". The result is a view into line, and empty when no word is
// left.
std::string_view MnemonicWord(std::string_view line, RepPrefix rep) {
  auto word = [&line](std::size_t from) {
    const std::size_t start = line.find_first_not_of(' ', from);
    if (start == std::string_view::npos) return std::pair{line.size(), line.size()};
    const std::size_t end = line.find(' ', start);
    return std::pair{start, end == std::string_view::npos ? line.size() : end};
  };
  auto [start, end] = word(0);
  // word(end) is finished before start and end are overwritten, so the search begins after the
  // prefix word.
  if (rep != RepPrefix::kNone) std::tie(start, end) = word(end);
  return line.substr(start, end - start);
}

}  // namespace vorn::assembler
