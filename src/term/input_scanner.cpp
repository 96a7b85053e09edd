#include "term/input_scanner.h"

#include <algorithm>

namespace vorn {
namespace {

using Status = ScanResult::Status;
using Kind = InputToken::Kind;
using Bytes = std::span<const std::uint8_t>;

constexpr std::uint8_t kEsc = 0x1B;
constexpr int kMaxParamValue = 999999;

ScanResult Found(size_t length, const InputToken& token) { return {Status::kToken, length, false, token}; }
ScanResult Incomplete() { return {Status::kIncomplete, 0, false, {}}; }
ScanResult Invalid(size_t length) { return {Status::kInvalid, std::max<size_t>(length, 1), false, {}}; }
ScanResult Overlong(size_t length) { return {Status::kInvalid, length, true, {}}; }

ScanResult SingleByte(std::uint8_t byte, bool alt) {
  InputToken t;
  t.kind = Kind::kByte;
  t.byte = byte;
  t.alt = alt;
  return Found(alt ? 2 : 1, t);
}

bool IsContinuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

// The range the second byte of a UTF-8 sequence must lie in, which rules out
// overlong forms, surrogates and code points above U+10FFFF.
bool SecondByteOk(std::uint8_t lead, std::uint8_t b) {
  if (lead == 0xE0) return b >= 0xA0 && b <= 0xBF;
  if (lead == 0xED) return b >= 0x80 && b <= 0x9F;
  if (lead == 0xF0) return b >= 0x90 && b <= 0xBF;
  if (lead == 0xF4) return b >= 0x80 && b <= 0x8F;
  return IsContinuation(b);
}

ScanResult ScanUtf8(Bytes in, bool at_timeout) {
  const std::uint8_t lead = in[0];
  size_t length = 0;
  char32_t cp = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07;
  } else {
    return Invalid(1);
  }
  for (size_t i = 1; i < length; ++i) {
    if (i >= in.size()) return at_timeout ? Invalid(1) : Incomplete();
    const bool ok = i == 1 ? SecondByteOk(lead, in[i]) : IsContinuation(in[i]);
    if (!ok) return Invalid(1);
    cp = (cp << 6) | (in[i] & 0x3F);
  }
  InputToken t;
  t.kind = Kind::kCodePoint;
  t.code_point = cp;
  return Found(length, t);
}

// Collects digits, ';' and ':' into the token's parameters.
class ParamReader {
 public:
  explicit ParamReader(InputToken& token) : t_(token) {}
  bool Take(std::uint8_t b) {
    if (b >= '0' && b <= '9') {
      t_.param_count = std::max(t_.param_count, std::min(index_ + 1, kMaxParams));
      if (index_ < kMaxParams && sub_ < kMaxSubParams) {
        int& v = t_.params[static_cast<size_t>(index_)].sub[static_cast<size_t>(sub_)];
        v = std::min((v == kAbsent ? 0 : v) * 10 + (b - '0'), kMaxParamValue);
      }
      return true;
    }
    if (b == ';') {
      ++index_, sub_ = 0;
      t_.param_count = std::max(t_.param_count, std::min(index_ + 1, kMaxParams));
      return true;
    }
    if (b == ':') {
      ++sub_;
      return true;
    }
    return false;
  }

 private:
  InputToken& t_;
  int index_ = 0;
  int sub_ = 0;
};

// in starts with ESC [.
ScanResult ScanCsi(Bytes in) {
  if (in.size() < 3) return Incomplete();
  InputToken t;
  if (in[2] == '[') {  // Linux console F1..F5: ESC [ [ A..E
    if (in.size() < 4) return Incomplete();
    if (in[3] < 0x40 || in[3] > 0x7E) return Invalid(3);
    t.kind = Kind::kLinuxFkey;
    t.final = static_cast<char>(in[3]);
    return Found(4, t);
  }
  t.kind = Kind::kCsi;
  size_t i = 2;
  if (in[i] >= '<' && in[i] <= '?') t.marker = static_cast<char>(in[i++]);
  ParamReader params(t);
  for (; i < in.size(); ++i) {
    if (i >= kMaxSequence) return Overlong(i);
    const std::uint8_t b = in[i];
    if (t.intermediate == 0 && params.Take(b)) continue;
    if (b == '$' && t.marker == 0 && t.intermediate == 0) {
      // rxvt ends Shift-modified keys with '$' ("ESC [ 2 3 $"), which the
      // grammar would take for an intermediate; no reply we ask for has it
      // without a private marker.
      t.final = '$';
      return Found(i + 1, t);
    }
    if (b >= 0x20 && b <= 0x2F) {
      t.intermediate = static_cast<char>(b);
    } else if (b >= 0x40 && b <= 0x7E) {
      t.final = static_cast<char>(b);
      return Found(i + 1, t);
    } else if (b < 0x3C || b > 0x3F) {
      return Invalid(i);  // a control or non-ASCII byte cannot be inside
    }
  }
  return Incomplete();
}

// in starts with ESC O.
ScanResult ScanSs3(Bytes in) {
  InputToken t;
  t.kind = Kind::kSs3;
  ParamReader params(t);
  for (size_t i = 2; i < in.size(); ++i) {
    if (i >= kMaxSequence) return Overlong(i);
    const std::uint8_t b = in[i];
    if (b != ':' && params.Take(b)) continue;
    if (b < 0x40 || b > 0x7E) return Invalid(i);
    t.final = static_cast<char>(b);
    return Found(i + 1, t);
  }
  return Incomplete();
}

// in starts with ESC P; the string ends with ST (ESC \) or BEL.
ScanResult ScanDcs(Bytes in) {
  for (size_t i = 2; i < in.size(); ++i) {
    if (i - 2 > kMaxString) return Invalid(i);
    size_t end = 0;
    if (in[i] == 0x07) {
      end = i + 1;
    } else if (in[i] == kEsc) {
      if (i + 1 >= in.size()) return Incomplete();
      if (in[i + 1] != '\\') return Invalid(i);
      end = i + 2;
    } else {
      continue;
    }
    InputToken t;
    t.kind = Kind::kDcs;
    t.string_start = 2;
    t.string_length = i - 2;
    return Found(end, t);
  }
  return Incomplete();
}

ScanResult ScanIntroduced(Bytes in, const ScanOptions& options) {
  const ScanResult r = in[1] == '[' ? ScanCsi(in) : in[1] == 'O' ? ScanSs3(in) : ScanDcs(in);
  if (r.status != Status::kIncomplete || !options.at_timeout) return r;
  // Nothing more is coming: ESC [, ESC O and ESC P alone were Alt + that key.
  if (in.size() == 2) return SingleByte(in[1], true);
  return Invalid(in.size());
}

// ESC ESC ...: Alt + a whole sequence (rxvt's Alt-F1 is ESC ESC [ 1 1 ~), or
// else an Esc key on its own, with the second ESC scanned afresh.
ScanResult ScanDoubleEscape(Bytes in, const ScanOptions& options) {
  const ScanResult lone_esc = SingleByte(kEsc, false);
  if (in.size() < 3) return options.at_timeout ? lone_esc : Incomplete();
  if (in[2] != '[' && in[2] != 'O') return lone_esc;
  const Bytes rest = in.subspan(1);
  ScanResult r = in[2] == '[' ? ScanCsi(rest) : ScanSs3(rest);
  if (r.status == Status::kIncomplete) return options.at_timeout ? lone_esc : r;
  if (r.status == Status::kInvalid) return lone_esc;
  r.token.alt = true;
  r.length += 1;
  return r;
}

ScanResult ScanEscape(Bytes in, const ScanOptions& options) {
  if (in.size() == 1) return options.at_timeout ? SingleByte(kEsc, false) : Incomplete();
  const std::uint8_t next = in[1];
  if (next == '[' || next == 'O' || (next == 'P' && options.strings_allowed)) {
    return ScanIntroduced(in, options);
  }
  if (next == kEsc) return ScanDoubleEscape(in, options);
  if (next < 0x80) return SingleByte(next, true);
  ScanResult r = ScanUtf8(in.subspan(1), options.at_timeout);
  if (r.status == Status::kToken) {
    r.token.alt = true;
    r.length += 1;
  } else if (r.status == Status::kInvalid) {
    r.length = 1;  // drop the ESC; the bad byte is looked at next
  }
  return r;
}

}  // namespace

ScanResult ScanInput(std::span<const std::uint8_t> input, const ScanOptions& options) {
  if (input.empty()) return Incomplete();
  const std::uint8_t b = input[0];
  if (b == kEsc) return ScanEscape(input, options);
  if (b < 0x80) return SingleByte(b, false);
  return ScanUtf8(input, options.at_timeout);
}

}  // namespace vorn
