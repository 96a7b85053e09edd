#include "term/key_decoder.h"

#include <algorithm>
#include <cstring>

#include "term/cp437.h"
#include "term/input_scanner.h"
#include "term/pc_keys.h"

namespace vorn {
namespace {
constexpr std::uint8_t kEsc = 0x1B;
}  // namespace

void KeyDecoder::Feed(std::span<const std::uint8_t> bytes, std::int64_t now_ms) {
  if (bytes.empty()) return;
  Tick(now_ms);  // what waited too long is settled before new bytes join it
  last_input_ms_ = now_ms;
  while (!bytes.empty()) {
    const size_t n = std::min(kPendingSize - pending_length_, bytes.size());
    std::memcpy(pending_.data() + pending_length_, bytes.data(), n);
    pending_length_ += n;
    bytes = bytes.subspan(n);
    Process(false);
    // Every unit the scanner waits for is far shorter than the buffer, so a
    // full buffer cannot be waiting; this only guards the invariant.
    if (pending_length_ == kPendingSize) pending_length_ = 0;
  }
}

void KeyDecoder::Tick(std::int64_t now_ms) {
  // The rest of an overlong sequence comes at once or not at all: a key
  // typed much later must not be taken for its final byte.
  if (skipping_ && now_ms - last_input_ms_ >= options_.sequence_timeout_ms) skipping_ = false;
  if (pending_length_ > 0 && MsUntilDeadline(now_ms) == 0) Process(true);
}

int KeyDecoder::MsUntilDeadline(std::int64_t now_ms) const {
  if (pending_length_ == 0) return -1;
  const int timeout = PendingIsShort() ? options_.esc_timeout_ms : options_.sequence_timeout_ms;
  const std::int64_t left = last_input_ms_ + timeout - now_ms;
  return static_cast<int>(std::clamp<std::int64_t>(left, 0, timeout));
}

// What a lone Esc or an Alt prefix looks like while it waits (ESC, ESC [,
// ESC O, ESC ESC), or half a UTF-8 character: settled after the short
// timeout. A longer unfinished sequence gets the long one.
bool KeyDecoder::PendingIsShort() const {
  if (pending_length_ == 1) return true;
  if (pending_[0] >= 0x80) return true;
  if (pending_length_ != 2 || pending_[0] != kEsc) return false;
  const std::uint8_t b = pending_[1];
  return b == '[' || b == 'O' || b == kEsc || b == 'P';
}

void KeyDecoder::Process(bool at_timeout) {
  size_t pos = 0;
  while (pos < pending_length_) {
    if (skipping_) {
      pos = SkipOverlong(pos);
      continue;
    }
    const std::span<const std::uint8_t> rest(pending_.data() + pos, pending_length_ - pos);
    // Each unit is scanned with the current setting: DA1 ends the replies
    // and so changes how a later ESC P reads.
    const ScanResult r = ScanInput(rest, ScanOptions{at_timeout, expecting_replies_});
    if (r.status == ScanResult::Status::kIncomplete) {
      if (!at_timeout) break;
      pos = pending_length_;  // cannot happen at the timeout; never wait for ever
      break;
    }
    if (r.status == ScanResult::Status::kToken) {
      if (pasting_) {
        ApplyPasted(r.token);
      } else {
        Apply(MapToken(r.token, rest.first(r.length), shift_state_));
      }
    }
    skipping_ = r.overlong;
    pos += r.length;
  }
  pending_length_ -= pos;
  std::memmove(pending_.data(), pending_.data() + pos, pending_length_);
}

// Drops the parameter and intermediate bytes (0x20..0x3F) of an overlong
// sequence and then its final byte; any other byte ends the skipping.
size_t KeyDecoder::SkipOverlong(size_t pos) {
  while (pos < pending_length_ && pending_[pos] >= 0x20 && pending_[pos] <= 0x3F) ++pos;
  if (pos < pending_length_) {
    if (pending_[pos] >= 0x40 && pending_[pos] <= 0x7E) ++pos;
    skipping_ = false;
  }
  return pos;
}

void KeyDecoder::Apply(const InputEvent& event) {
  using Kind = InputEvent::Kind;
  // Terminals that report the Ctrl keys themselves report the modifiers
  // with every key, so any key event also tells whether Ctrl is down: that
  // repairs a release lost to a focus change.
  if (ctrl_keys_reported_ && event.mods >= 0) {
    if ((event.mods & kModCtrl) == 0) {
      SetCtrl(false, false);
    } else if (!CtrlHeld()) {
      SetCtrl(true, false);
    }
  }
  switch (event.kind) {
    case Kind::kKey:
      if (event.escape_encoded && event.key == options_.interrupt_char) {
        signal_key_ = SignalKey::kInterrupt;
      } else if (event.escape_encoded && event.key == options_.quit_char) {
        signal_key_ = SignalKey::kQuit;
      } else if (event.escape_encoded && event.key == options_.suspend_char) {
        signal_key_ = SignalKey::kSuspend;
      } else {
        PushKey({event.key, false, {}});
      }
      break;
    case Kind::kCtrlKey:
      ctrl_keys_reported_ = true;
      SetCtrl(event.right ? left_ctrl_ : event.pressed, event.right ? event.pressed : right_ctrl_);
      break;
    case Kind::kFocusOut: SetCtrl(false, false); break;
    case Kind::kKittyFlags: replies_.kitty_flags = event.value; break;
    case Kind::kDeviceAttributes:
      replies_.device_attributes = true;
      expecting_replies_ = false;
      break;
    case Kind::kModeReport:
      if (event.value == 2026) replies_.sync_mode = event.state;
      break;
    case Kind::kCursorStyle: replies_.cursor_style = event.value; break;
    case Kind::kPasteStart: pasting_ = true; break;
    case Kind::kMouse: PushKey({kMouseKey, false, event.mouse}); break;
    case Kind::kNone:
    case Kind::kFocusIn: break;
  }
}

// Inside a paste only characters count: printable ASCII and the code page
// 437 characters of the text, also with an ESC in front of them (the ESC is
// left out like every other control character). Sequences are dropped, but
// the end mark.
void KeyDecoder::ApplyPasted(const InputToken& token) {
  using TokenKind = InputToken::Kind;
  switch (token.kind) {
    case TokenKind::kByte:
      if (token.byte >= 0x20 && token.byte < 0x7F) PushKey({token.byte, true, {}});
      break;
    case TokenKind::kCodePoint:
      if (const int byte = Cp437FromUnicode(token.code_point); byte > 0)
        PushKey({static_cast<KeyCode>(byte), true, {}});
      break;
    case TokenKind::kCsi:
      if (IsPasteEnd(token)) pasting_ = false;
      break;
    default: break;
  }
}

void KeyDecoder::PushKey(const TerminalKey& key) {
  if (key_count_ == kQueueSize) return;  // as a full PC keyboard buffer: the key is lost
  keys_[(key_head_ + key_count_) % kQueueSize] = {key, last_input_ms_};
  ++key_count_;
}

std::optional<TerminalKey> KeyDecoder::PeekKey() const {
  if (key_count_ == 0) return std::nullopt;
  return keys_[key_head_].key;
}

TerminalKey KeyDecoder::PopKey() {
  if (key_count_ == 0) return {};
  const TerminalKey key = keys_[key_head_].key;
  key_head_ = (key_head_ + 1) % kQueueSize;
  --key_count_;
  return key;
}

// Keys are queued in the order they came, so the ones to drop are among the
// newest; the kept ones close up behind the older keys.
void KeyDecoder::DiscardTypedSince(std::int64_t since_ms) {
  size_t kept = 0;
  for (size_t i = 0; i < key_count_; ++i) {
    const QueuedKey& k = keys_[(key_head_ + i) % kQueueSize];
    if (k.arrived_ms < since_ms || k.key.pasted) keys_[(key_head_ + kept++) % kQueueSize] = k;
  }
  key_count_ = kept;
}

void KeyDecoder::SetCtrl(bool left, bool right) {
  const bool was = CtrlHeld();
  left_ctrl_ = left;
  right_ctrl_ = right;
  if (CtrlHeld() != was) ++ctrl_changes_;
}

SignalKey KeyDecoder::TakeSignalKey() {
  const SignalKey s = signal_key_;
  signal_key_ = SignalKey::kNone;
  return s;
}

}  // namespace vorn
