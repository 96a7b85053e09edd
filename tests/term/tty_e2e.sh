#!/bin/bash
# End-to-end test of the real terminal in tmux: keys decode as the PC would
# give them, the lone-Esc timeout works, and after every way out (q, Ctrl-C,
# kill -TERM, abort, suspend and resume) the tty settings and the main screen
# come back exactly as they were.
#
#   tty_e2e.sh PATH/TO/tty_demo
set -u
demo=$1
command -v tmux >/dev/null || { echo "tmux not installed"; exit 77; }

socket="vorn-term-e2e-$$"
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
work=$(mktemp -d)
trap 'tmux_ kill-server 2>/dev/null; rm -rf "$work"' EXIT
# A session that lives for the whole script: tmux ends its server when the last
# session goes, and a new-session racing that exit fails with "server exited
# unexpectedly".
tmux_ new-session -d -s keep "sleep 3600"
failures=0
passes=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; passes=$((passes + 1)); }

# Polls every 20 ms, up to 5 s, until the command succeeds.
wait_until() {
  local i
  for ((i = 0; i < 250; i++)); do
    if eval "$1"; then return 0; fi
    sleep 0.02
  done
  return 1
}
screen_has() { tmux_ capture-pane -p -t demo | grep -qF -- "$1"; }
pane() { tmux_ display -p -t demo "$1"; }

# Starts the demo in a fresh pane behind a shell that only waits: its tty
# settings are the pane's, untouched, before and after the demo. The shell
# catches SIGINT (Ctrl-C goes to the whole foreground group) so that it lives
# to record the demo's exit code; the demo still gets the default action.
start() {
  rm -f "$work/pid" "$work/rc"
  tmux_ kill-session -t demo 2>/dev/null
  tmux_ new-session -d -s demo -x 80 -y 25 \
    "sh -c 'trap : INT; read go; \"$demo\" \"$work/pid\"; echo \$? > \"$work/rc\"; read done'"
  wait_until "tmux_ has-session -t demo 2>/dev/null" || { fail "no tmux session"; return 1; }
  tty=$(pane '#{pane_tty}')
  before=$(stty -F "$tty" -g)
  tmux_ send-keys -t demo Enter
  wait_until "screen_has 'TTY DEMO READY'" || { fail "demo did not start"; return 1; }
  pid=$(cat "$work/pid")
}

# Waits for the demo to end and checks its exit code and the restored tty.
finish() {
  local expected=$1 what=$2
  wait_until "[ -s '$work/rc' ]" || { fail "$what: demo did not end"; return; }
  local rc; rc=$(cat "$work/rc")
  [ "$rc" = "$expected" ] && pass "$what: exit code $rc" || fail "$what: exit code $rc, want $expected"
  local after; after=$(stty -F "$tty" -g)
  [ "$after" = "$before" ] && pass "$what: stty -g restored" || fail "$what: stty -g was $before, now $after"
  [ "$(pane '#{alternate_on}')" = 0 ] && pass "$what: main screen back" || fail "$what: still on the alternate screen"
  [ "$(pane '#{cursor_flag}')" = 1 ] && pass "$what: cursor visible" || fail "$what: cursor hidden"
}

expect_keys() {
  if wait_until "screen_has 'KEYS: $1'"; then
    pass "keys $1"
  else
    fail "keys: want '$1', screen shows: $(tmux_ capture-pane -p -t demo | sed -n 2p)"
  fi
}

# --- keys and drawing -----------------------------------------------------------------
start && {
  screen_has "SIZE 25x80" && pass "size from the tty" || fail "size"
  # Bytes 0x01..0x1F and 0x7F arrive as code page 437 glyphs.
  screen_has "CTRL ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂|" && pass "control bytes drawn as glyphs" \
    || fail "glyph row: $(tmux_ capture-pane -p -t demo | sed -n 4p)"
  [ "$(tmux_ capture-pane -p -t demo | sed -n 25p)" = "$(printf '=%.0s' {1..80})" ] \
    && pass "bottom row drawn without scrolling" || fail "bottom row"
  [ "$(pane '#{alternate_on} #{cursor_x},#{cursor_y} #{cursor_flag}')" = "1 7,5 1" ] \
    && pass "alternate screen, cursor at 5,7" || fail "state: $(pane '#{alternate_on} #{cursor_x},#{cursor_y} #{cursor_flag}')"

  tmux_ send-keys -t demo F1 C-Left M-x Home BTab
  expect_keys "FF3B FF73 FF2D FF47 FF0F"
  tmux_ send-keys -t demo C-F1 S-F7 M-1 PPage C-j Enter BSpace
  expect_keys "FF3B FF73 FF2D FF47 FF0F FF5E FF5A FF78 FF49 000A 000D 0008"
  tmux_ send-keys -t demo -H 1b 5b 31 31 5e   # rxvt Ctrl-F1
  tmux_ send-keys -t demo -H 1b 5b 5b 41      # Linux console F1
  expect_keys "FF2D FF47 FF0F FF5E FF5A FF78 FF49 000A 000D 0008 FF5E FF3B"
  tmux_ send-keys -t demo C-s C-q             # flow control is off: keys
  expect_keys "FF0F FF5E FF5A FF78 FF49 000A 000D 0008 FF5E FF3B 0013 0011"

  # A lone Esc is Esc once nothing follows; "[A" typed later is two keys.
  tmux_ send-keys -t demo -H 1b
  expect_keys "FF5E FF5A FF78 FF49 000A 000D 0008 FF5E FF3B 0013 0011 001B"
  tmux_ send-keys -t demo -H 5b 41
  expect_keys "FF78 FF49 000A 000D 0008 FF5E FF3B 0013 0011 001B 005B 0041"

  # A resize repaints everything, within the terminal's new size.
  tmux_ resize-window -t demo -x 70 -y 20
  wait_until "[ \"\$(pane '#{pane_width}x#{pane_height}')\" = 70x20 ]"
  tmux_ resize-window -t demo -x 80 -y 25
  wait_until "[ \"\$(tmux_ capture-pane -p -t demo | sed -n 25p)\" = \"$(printf '=%.0s' {1..80})\" ]" \
    && pass "repainted after resize" || fail "not repainted after resize"

  tmux_ send-keys -t demo q
  finish 0 "q"
}

# --- ways out -----------------------------------------------------------------------------
start && { tmux_ send-keys -t demo C-c; finish 130 "Ctrl-C"; }
start && { kill -TERM "$pid"; finish 143 "kill -TERM"; }
start && { kill -HUP "$pid"; finish 129 "kill -HUP"; }
start && { tmux_ send-keys -t demo k; finish 134 "abort"; }
start && { tmux_ send-keys -t demo s; finish 139 "SIGSEGV"; }

# --- suspend and resume ---------------------------------------------------------------------
# Stopping needs a job-control shell: under the plain "sh -c" above the demo's
# process group is orphaned, and the kernel discards a stop signal there.
start_interactive() {
  tmux_ kill-session -t demo 2>/dev/null
  tmux_ new-session -d -s demo -x 80 -y 25 "env PS1='prompt\$ ' bash --norc --noprofile -i"
  wait_until "screen_has 'prompt\$'" || { fail "no shell prompt"; return 1; }
  tty=$(pane '#{pane_tty}')
  before=$(stty -F "$tty" -g)  # the shell's own settings at its prompt
  rm -f "$work/pid"
  tmux_ send-keys -t demo "\"$demo\" \"$work/pid\"" Enter
  wait_until "screen_has 'TTY DEMO READY'" || { fail "demo did not start"; return 1; }
  pid=$(cat "$work/pid")
}

# Stops the demo the given way, checks the shell got its terminal back, and
# brings the demo back with fg.
suspend_resume() {
  local how=$1
  if wait_until "screen_has 'Stopped' && [ \"\$(pane '#{alternate_on}')\" = 0 ]"; then
    pass "$how: stopped, main screen back"
  else
    fail "$how: not stopped (alternate_on=$(pane '#{alternate_on}'))"
  fi
  [ "$(stty -F "$tty" -g)" = "$before" ] && pass "$how: stty -g restored" || fail "$how: stty -g differs"
  tmux_ send-keys -t demo clear Enter
  wait_until "! screen_has 'Stopped'"
  tmux_ send-keys -t demo fg Enter
  wait_until "[ \"\$(pane '#{alternate_on}')\" = 1 ] && screen_has 'TTY DEMO READY'" \
    && pass "$how: resumed and repainted" || fail "$how: screen not back after fg"
}

start_interactive && {
  tmux_ send-keys -t demo a
  expect_keys "0061"
  tmux_ send-keys -t demo C-z
  suspend_resume "Ctrl-Z"
  screen_has "KEYS: 0061" && pass "state kept over the suspend" || fail "keys lost over the suspend"
  kill -TSTP "$pid"
  suspend_resume "kill -TSTP"
  [ "$(stty -F "$tty" -g)" != "$before" ] && pass "resume re-enters raw mode" || fail "resume: still cooked"
  tmux_ send-keys -t demo x
  expect_keys "0061 0078"
  tmux_ send-keys -t demo q
  wait_until "screen_has 'tty_demo done 0'" && pass "ends normally after resuming" || fail "no clean end"
  wait_until "[ \"\$(stty -F $tty -g)\" = '$before' ]" && pass "stty -g restored at the end" \
    || fail "stty -g differs at the end"
}

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
