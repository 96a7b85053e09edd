// Key reading with the key stack of pushed-back keys, the Esc test of long
// operations, and the warning beep.
#include "console/console.h"

namespace vorn {
namespace {

constexpr std::int64_t kBeepQuietSeconds = 9;

}  // namespace

KeyCode Console::ReadKey() {
  CheckExitSignal();
  if (!key_stack_.empty()) {
    const KeyCode key = key_stack_.back();
    key_stack_.pop_back();
    Present();
    return key;
  }
  while (!terminal_.KeyWaiting()) WaitForEvent();
  // A key that was already waiting skipped the wait, which is what flushes.
  Present();
  return terminal_.TakeKey();
}

void Console::PushKey(KeyCode key) {
  if (key_stack_.size() < static_cast<size_t>(kKeyStackSize)) key_stack_.push_back(key);
}

bool Console::KeyWaiting() { return !key_stack_.empty() || terminal_.KeyWaiting(); }

bool Console::CtrlHeld() { return terminal_.CtrlHeld(); }

void Console::FlushKeyboard() { terminal_.FlushTypeAhead(); }

// Long operations call this often and never wait for a key, so it is also
// where their progress reaches the terminal and where a signal ends them.
bool Console::EscPending() {
  CheckExitSignal();
  Present();
  while (terminal_.KeyWaiting()) {
    if (terminal_.TakeKey() == key::kEsc) return true;
  }
  return false;
}

// Messages that follow one another within ten seconds sound once; a clock
// that went backwards lets the next beep through.
void Console::Beep() {
  if (!beep_enabled_) return;
  const std::int64_t now = terminal_.NowSeconds();
  const std::int64_t since = now - last_beep_;
  if (beeped_ && since >= 0 && since <= kBeepQuietSeconds) return;
  terminal_.Beep();
  last_beep_ = now;
  beeped_ = true;
}

void Console::Help(std::string_view section) {
  if (help_handler_ != nullptr) {
    help_handler_(help_context_, section);
  } else {
    Beep();
  }
}

}  // namespace vorn
