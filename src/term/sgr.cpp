#include "term/sgr.h"

namespace vorn {
namespace {

void AppendTwoDigits(std::string& out, int value) {
  out.push_back(static_cast<char>('0' + value / 10));
  out.push_back(static_cast<char>('0' + value % 10));
}

}  // namespace

void AppendSgr(std::string& out, std::uint8_t attr) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  out.append("\x1b[0;");
  AppendTwoDigits(out, fg < 8 ? 30 + kCgaToAnsi[fg] : 90 + kCgaToAnsi[fg - 8]);
  out.push_back(';');
  AppendTwoDigits(out, 40 + kCgaToAnsi[bg]);
  if (attr & 0x80) out.append(";5");
  out.push_back('m');
}

}  // namespace vorn
