/*
 * Turns PC attribute bytes into SGR sequences. SgrChange builds both a full rendition and one with
 * only the differing parts, then returns the shorter.
 */
#include "term/sgr.h"

namespace vorn {
namespace {

constexpr int kBlink = 0x80;

int ForegroundCode(int attr) {
  const int fg = attr & 0x0F;
  return fg < 8 ? 30 + kCgaToAnsi[fg] : 90 + kCgaToAnsi[fg - 8];
}

int BackgroundCode(int attr) { return 40 + kCgaToAnsi[(attr >> 4) & 0x07]; }

// Parameters separated by ';' inside one CSI ... m.
class SgrBuilder {
 public:
  SgrBuilder() { s_.Append("\x1b["); }
  void Add(int parameter) {
    if (count_++ > 0) s_.Append(";");
    s_.AppendNumber(parameter);
  }
  ShortSequence Finish() {
    s_.Append("m");
    return s_;
  }

 private:
  ShortSequence s_;
  int count_ = 0;
};

ShortSequence WholeRendition(std::uint8_t attr, bool after_reset) {
  SgrBuilder b;
  // The leading 0 also clears blink, so a clear blink bit needs no code here.
  if (!after_reset) b.Add(0);
  b.Add(ForegroundCode(attr));
  b.Add(BackgroundCode(attr));
  if (attr & kBlink) b.Add(5);
  return b.Finish();
}

}  // namespace

void AppendSgr(std::string& out, std::uint8_t attr) { out.append(WholeRendition(attr, false).view()); }

ShortSequence SgrChange(int from, std::uint8_t to, bool linux_console) {
  if (from == to) return {};
  if (from == kAttrDefault) return WholeRendition(to, true);
  const ShortSequence whole = WholeRendition(to, false);
  // Any other negative state has no bits to compare, so send everything after a reset.
  if (from < 0) return whole;
  SgrBuilder b;
  if ((from & 0x0F) != (to & 0x0F)) {
    // Bright is bold on this console and the plain colour codes leave it on, so 22 goes first.
    if (linux_console && (from & 0x08) && !(to & 0x08)) b.Add(22);
    b.Add(ForegroundCode(to));
  }
  if ((from & 0x70) != (to & 0x70)) b.Add(BackgroundCode(to));
  if ((from & kBlink) != (to & kBlink)) b.Add(to & kBlink ? 5 : 25);
  const ShortSequence change = b.Finish();
  // From 0x87 to 0x10 the change takes 11 bytes, the whole 10.
  return change.length < whole.length ? change : whole;
}

}  // namespace vorn
