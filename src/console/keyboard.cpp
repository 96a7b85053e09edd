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
    const TerminalKey taken = terminal_.PopKey();
    if (taken.code == kMouseKey && mouse == MouseInput::kIgnored) continue;
    last_pasted_ = taken.pasted;
    last_mouse_ = taken.mouse;
    dropping_paste_ = false;
    return taken.code;
  }
}

Console::ClickScope::ClickScope(Console& console) : console_(console) {
  console_.click_scopes_.push_back(console_.windows_open());
}

Console::ClickScope::~ClickScope() { console_.click_scopes_.pop_back(); }

void Console::PushKey(KeyCode key) {
  if (key_stack_.size() < static_cast<size_t>(kKeyStackSize)) key_stack_.push_back(key);
}

// A loop of commands must not see a pasted key: the pasted keys at the head
// of the terminal's queue are taken and dropped here, the first other key
// is left waiting.
bool Console::KeyWaiting(KeyInput input) {
  if (!key_stack_.empty()) return true;
  for (;;) {
    const std::optional<TerminalKey> next = terminal_.PeekKey();
    if (!next) return false;
    if (!next->pasted || input == KeyInput::kText) return true;
    terminal_.PopKey();
    DropPastedKey();
  }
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
  while (terminal_.PeekKey()) {
    if (terminal_.PopKey().code == key::kEsc) return true;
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
    help_handler_->ShowHelp(section);
  } else {
    Beep();
  }
}

}  // namespace vorn
