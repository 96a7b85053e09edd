// The key decoder: terminal input bytes and the time they arrived go in, PC
// key codes come out, with the Ctrl-held state and the terminal's answers to
// our queries on the side. Pure: it never reads a file descriptor and never
// looks at a clock, so it is tested from tables and fuzzed. Never allocates.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "term/key_mapper.h"
#include "term/terminal.h"

namespace vorn {

struct DecoderOptions {
  // A lone ESC is the Esc key once this long passes with no byte after it;
  // ESC followed in time by a key is Alt + that key.
  int esc_timeout_ms = 50;
  // An unfinished longer sequence is dropped after this long.
  int sequence_timeout_ms = 500;
  // The tty's interrupt, quit and suspend characters (c_cc VINTR, VQUIT,
  // VSUSP). When one arrives as an escape-encoded key, the tty never saw it,
  // so it is reported as a signal request instead of a key.
  std::uint8_t interrupt_char = 3;
  std::uint8_t quit_char = 28;
  std::uint8_t suspend_char = 26;
};

enum class SignalKey : std::uint8_t { kNone, kInterrupt, kQuit, kSuspend };

// What the terminal answered to the start-up queries; -1 = no answer (yet).
struct TerminalReplies {
  bool device_attributes = false;  // DA1 came: every earlier answer is in
  int kitty_flags = -1;            // the kitty protocol is there when >= 0
  int sync_mode = -1;              // DECRQM state of mode 2026
  int cursor_style = -1;           // DECSCUSR value in force
};

// Bracketed paste: text between CSI 200 ~ and CSI 201 ~ comes out as the
// code page 437 characters it holds, each key marked pasted, without its
// control characters and escape sequences, so a paste can never act as a
// command key.
class KeyDecoder {
 public:
  // Decoded keys kept (a paste of this many characters fits); more are dropped.
  static constexpr size_t kQueueSize = 4096;
  static constexpr size_t kPendingSize = 1024;

  explicit KeyDecoder(const DecoderOptions& options = {}) : options_(options) {}

  // Bytes read from the terminal at now_ms (a monotonic clock).
  void Feed(std::span<const std::uint8_t> bytes, std::int64_t now_ms);
  // Time passed without input: settles a pending ESC once its time is up.
  void Tick(std::int64_t now_ms);
  // How long until Tick would settle what is pending; -1 when nothing is.
  int MsUntilDeadline(std::int64_t now_ms) const;

  bool HasKey() const { return key_count_ > 0; }
  size_t KeyCount() const { return key_count_; }
  // The oldest decoded key, left in the queue; nothing when there is none.
  std::optional<TerminalKey> PeekKey() const;
  // Takes the oldest decoded key; code 0 when there is none.
  TerminalKey PopKey();
  bool pasting() const { return pasting_; }

  bool CtrlHeld() const { return left_ctrl_ || right_ctrl_; }
  // Bumped each time CtrlHeld changes.
  std::uint32_t ctrl_changes() const { return ctrl_changes_; }

  // The interrupt/quit/suspend request from an escape-encoded key, once.
  SignalKey TakeSignalKey();

  const TerminalReplies& replies() const { return replies_; }
  // While replies are expected (from sending the queries until DA1 comes),
  // ESC P starts an answer string rather than being Alt-P.
  void SetExpectingReplies(bool expecting) { expecting_replies_ = expecting; }
  bool expecting_replies() const { return expecting_replies_; }

  // The Linux console's shift state at the time of the next Feed, or
  // kNoShiftState.
  void SetShiftState(int shift_state) { shift_state_ = shift_state; }

  // Type-ahead: drops the typed keys fed at or after since_ms, and keeps the
  // older ones, pasted text, an unfinished sequence (its rest is on its way)
  // and the Ctrl state.
  void DiscardTypedSince(std::int64_t since_ms);
  bool HasPendingBytes() const { return pending_length_ > 0; }

 private:
  void Process(bool at_timeout);
  size_t SkipOverlong(size_t pos);
  void Apply(const InputEvent& event);
  void ApplyPasted(const InputToken& token);
  void PushKey(const TerminalKey& key);
  void SetCtrl(bool left, bool right);
  bool PendingIsShort() const;

  DecoderOptions options_;
  std::array<std::uint8_t, kPendingSize> pending_{};
  size_t pending_length_ = 0;
  bool skipping_ = false;  // inside the rest of an overlong sequence
  std::int64_t last_input_ms_ = 0;
  struct QueuedKey {
    TerminalKey key;
    std::int64_t arrived_ms = 0;
  };
  std::array<QueuedKey, kQueueSize> keys_{};
  size_t key_head_ = 0, key_count_ = 0;
  bool pasting_ = false;
  bool left_ctrl_ = false, right_ctrl_ = false;
  bool ctrl_keys_reported_ = false;  // the terminal reports the Ctrl keys themselves
  std::uint32_t ctrl_changes_ = 0;
  SignalKey signal_key_ = SignalKey::kNone;
  TerminalReplies replies_;
  bool expecting_replies_ = false;
  int shift_state_ = kNoShiftState;
};

}  // namespace vorn
