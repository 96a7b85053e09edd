// Splits terminal input into units: a byte, a UTF-8 character, a CSI or SS3
// sequence, the Linux console's "ESC [ [ letter", a DCS string; each possibly
// with an ESC in front (Alt). Knows the grammar only, not what keys mean.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vorn {

inline constexpr int kMaxParams = 6;
inline constexpr int kMaxSubParams = 4;
inline constexpr int kAbsent = -1;
// Longest CSI or SS3 sequence accepted, and longest DCS string; anything
// longer is garbage and dropped, so nothing makes the scanner wait for ever.
inline constexpr size_t kMaxSequence = 64;
inline constexpr size_t kMaxString = 256;

// One parameter of a CSI sequence: its colon-separated parts.
struct CsiParam {
  std::array<int, kMaxSubParams> sub{kAbsent, kAbsent, kAbsent, kAbsent};
  int operator[](int i) const { return sub[static_cast<size_t>(i)]; }
};

struct InputToken {
  enum class Kind : std::uint8_t {
    kByte,       // a byte below 0x80: ASCII or C0 control
    kCodePoint,  // a UTF-8 encoded character
    kCsi,        // ESC [ [marker] params [intermediate] final
    kSs3,        // ESC O [params] final
    kLinuxFkey,  // ESC [ [ letter
    kDcs,        // ESC P ... ESC \ (only while replies are expected)
  };
  Kind kind = Kind::kByte;
  bool alt = false;  // preceded by an ESC of its own
  std::uint8_t byte = 0;
  char32_t code_point = 0;
  char marker = 0;        // '?', '>', '=' or '<' right after CSI
  char intermediate = 0;  // the last byte 0x20..0x2F before the final
  char final = 0;
  int param_count = 0;
  std::array<CsiParam, kMaxParams> params{};
  size_t string_start = 0, string_length = 0;  // the DCS body within the input

  // Part `sub` of parameter `index`, or fallback when it is absent.
  int Param(int index, int sub = 0, int fallback = kAbsent) const {
    if (index >= param_count) return fallback;
    const int v = params[static_cast<size_t>(index)][sub];
    return v == kAbsent ? fallback : v;
  }
};

struct ScanResult {
  enum class Status : std::uint8_t {
    kToken,       // token holds `length` bytes
    kIncomplete,  // the input may be the start of a unit: wait for more
    kInvalid,     // the first `length` bytes are garbage: drop them
  };
  Status status = Status::kIncomplete;
  size_t length = 0;
  // kInvalid for a CSI or SS3 sequence longer than kMaxSequence: the rest of
  // it (parameter and intermediate bytes, then its final) is to be skipped
  // too, so it is dropped whole.
  bool overlong = false;
  InputToken token;
};

struct ScanOptions {
  // No more bytes will follow in time: a pending ESC is the Esc key, ESC [
  // and ESC O are Alt-[ and Alt-O, and unfinished sequences are garbage.
  bool at_timeout = false;
  // ESC P starts a DCS reply (cursor style) instead of being Alt-P.
  bool strings_allowed = false;
};

// Scans the unit at the start of input (which must not be empty).
ScanResult ScanInput(std::span<const std::uint8_t> input, const ScanOptions& options);

}  // namespace vorn
