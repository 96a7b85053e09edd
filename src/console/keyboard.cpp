// Key reading with the key stack of pushed-back keys, the Esc test of long
// operations, and the warning beep.
#include "console/console.h"

namespace vorn {
namespace {

constexpr std::int64_t kBeepQuietSeconds = 9;

}  // namespace

KeyCode Console::ReadKey(KeyInput input, MouseInput mouse) {
  CheckExitSignal();
  // A size change that came while keys kept arriving, with no wait between.
  const TermSize size = terminal_.Size();
  if (size.rows != term_size_.rows || size.cols != term_size_.cols) FollowTerminalSize();
  if (!key_stack_.empty()) {
    const KeyCode key = key_stack_.back();
    key_stack_.pop_back();
    last_pasted_ = false;
    Present();
    return key;
  }
  for (;;) {
    while (!KeyWaiting(input)) WaitForEvent();
    // A key that was already waiting skipped the wait, which is what flushes.
    Present();
    const TakenKey taken = TakeTerminalKey();
    if (taken.key == kMouseKey && mouse == MouseInput::kIgnored) continue;
    last_pasted_ = taken.pasted;
    last_mouse_ = taken.mouse;
    dropping_paste_ = false;
    return taken.key;
  }
}

Console::ClickScope::ClickScope(Console& console) : console_(console) {
  console_.click_scopes_.push_back(console_.windows_open());
}

Console::ClickScope::~ClickScope() { console_.click_scopes_.pop_back(); }

void Console::PushKey(KeyCode key) {
  if (key_stack_.size() < static_cast<size_t>(kKeyStackSize)) key_stack_.push_back(key);
}

// A loop of commands must not see a pasted key, and the terminal tells
// whether a key was pasted only once it is taken: so the next key is taken
// here and held until ReadKey asks for it.
bool Console::KeyWaiting(KeyInput input) {
  if (!key_stack_.empty()) return true;
  if (input == KeyInput::kText) return held_key_.has_value() || terminal_.KeyWaiting();
  for (;;) {
    if (!held_key_) {
      if (!terminal_.KeyWaiting()) return false;
      held_key_ = TakeTerminalKey();
    }
    if (!held_key_->pasted) return true;
    held_key_.reset();
    DropPastedKey();
  }
}

Console::TakenKey Console::TakeTerminalKey() {
  if (held_key_) {
    const TakenKey taken = *held_key_;
    held_key_.reset();
    return taken;
  }
  const KeyCode key = terminal_.TakeKey();
  return {key, terminal_.LastKeyPasted(), key == kMouseKey ? terminal_.LastMouse() : MouseReport{}};
}

// The characters of one paste arrive one after another with no other key
// between them, so a paste is the run of pasted keys dropped since a key
// was last returned.
void Console::DropPastedKey() {
  if (!dropping_paste_) Beep();
  dropping_paste_ = true;
}

bool Console::CtrlHeld() { return terminal_.CtrlHeld(); }

void Console::FlushKeyboard() { terminal_.FlushTypeAhead(); }

// Long operations call this often and never wait for a key, so it is also
// where their progress reaches the terminal and where a signal ends them.
bool Console::EscPending() {
  CheckExitSignal();
  Present();
  if (held_key_) {
    const bool esc = held_key_->key == key::kEsc;
    held_key_.reset();
    if (esc) return true;
  }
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
