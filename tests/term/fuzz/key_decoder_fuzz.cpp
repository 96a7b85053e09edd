// Fuzz target for the key decoder: arbitrary bytes in arbitrary pieces at
// arbitrary times. The decoder must never crash, never report a wait outside
// its timeouts, never give a pasted key that is not a character, and always
// settle once the clock has run past them. Seeded with the rows of the key
// table (make_seeds.py).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "term/input_scanner.h"
#include "term/key_decoder.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// The scanner alone, at the timeout: it must always decide.
void ScanAll(std::span<const std::uint8_t> data, bool strings) {
  while (!data.empty()) {
    const vorn::ScanResult r = vorn::ScanInput(data, {true, strings});
    Check(r.status != vorn::ScanResult::Status::kIncomplete);
    Check(r.length >= 1 && r.length <= data.size());
    data = data.subspan(r.length);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  ScanAll({data, size}, size % 2 == 0);

  vorn::KeyDecoder decoder;
  std::int64_t now = 0;
  size_t i = 0;
  while (i < size) {
    // Each piece: a length byte, a control byte (delay and settings), bytes.
    const size_t length = data[i] % 48;
    const std::uint8_t control = i + 1 < size ? data[i + 1] : 0;
    i += 2;
    const size_t n = i < size ? std::min(length, size - i) : 0;
    decoder.SetExpectingReplies((control & 0x80) != 0);
    decoder.SetShiftState((control & 0x40) != 0 ? control & 0x0F : vorn::kNoShiftState);
    decoder.Feed({data + i, n}, now);
    i += n;
    now += control & 0x3F;
    decoder.Tick(now);
    const int left = decoder.MsUntilDeadline(now);
    Check(left >= -1 && left <= 500);
    if ((control & 0x3F) == 0x3F) decoder.DiscardTypedSince(now - 1);
    while (decoder.HasKey()) {
      const std::optional<vorn::TerminalKey> next = decoder.PeekKey();
      const vorn::TerminalKey key = decoder.PopKey();
      Check(next == key);
      Check(!key.pasted || (key.code >= 0x20 && key.code <= 0xFF && key.code != 0x7F));
    }
    decoder.TakeSignalKey();
  }
  decoder.Tick(now + 1000);
  Check(!decoder.HasPendingBytes());
  return 0;
}
