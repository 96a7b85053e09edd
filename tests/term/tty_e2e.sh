#!/bin/bash
# End-to-end test of the real terminal in tmux: keys decode as the PC would
# give them, the lone-Esc timeout works, keys sent together all arrive, a
# held key does not pile up behind a slow frame, a paste arrives marked, and
# after every way out (q, Ctrl-C, every signal that ends a process, abort,
# suspend and resume) the tty settings, the main screen and every terminal
# mode come back exactly as they were, also when the terminal takes no
# output. The real program: nothing raw in its usage error or dump errors,
# and under GNU screen its whole status line shows.
#
#   tty_e2e.sh PATH/TO/tty_demo PATH/TO/vorn
set -u
demo=$1
vorn=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v tmux >/dev/null || { echo "tmux not installed"; exit 77; }
command -v python3 >/dev/null || { echo "python3 not installed"; exit 77; }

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
printf '\033]2;PWNED\007\033[41m' > "$work/exit_text"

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
    "sh -c 'trap : INT; read go; \"$demo\" \"$work/pid\" \"\$(cat $work/exit_text)\"; echo \$? > \"$work/rc\"; read done'"
  wait_until "tmux_ has-session -t demo 2>/dev/null" || { fail "no tmux session"; return 1; }
  tty=$(pane '#{pane_tty}')
  # The pane's tty settings are final once its child has become the shell:
  # before that exec tmux may still be setting them (IUTF8 among them).
  wait_until "[ \"\$(pane '#{pane_current_command}')\" = sh ]" || { fail "the pane's shell did not start"; return 1; }
  before=$(stty -F "$tty" -g)
  rm -f "$work/out.log"
  tmux_ pipe-pane -t demo -O "cat > '$work/out.log'"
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
  local modes; modes=$(pane '#{wrap_flag} #{keypad_flag} #{keypad_cursor_flag} #{origin_flag} #{insert_flag} #{mouse_any_flag}#{mouse_button_flag}#{mouse_all_flag}#{mouse_sgr_flag} #{scroll_region_upper},#{scroll_region_lower}')
  [ "$modes" = "1 0 0 0 0 0000 0,24" ] && pass "$what: autowrap, keypad, mouse, scroll region as before" \
    || fail "$what: terminal modes now '$modes'"
  local undone; undone=$(python3 "$here/modes_undone.py" "$work/out.log")
  [ -z "$undone" ] && pass "$what: every mode set at start undone" || fail "$what: $undone"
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

  # A resize gives the new size, and the picture drawn for it.
  tmux_ resize-window -t demo -x 70 -y 20
  wait_until "screen_has 'SIZE 20x70'" && pass "new size after resize" || fail "size after resize"
  tmux_ resize-window -t demo -x 80 -y 25
  wait_until "[ \"\$(tmux_ capture-pane -p -t demo | sed -n 25p)\" = \"$(printf '=%.0s' {1..80})\" ]" \
    && pass "repainted after resize" || fail "not repainted after resize"

  # Several keys in one write all arrive, in order, though the demo drops
  # type-ahead before each wait as the program's key loops do.
  tmux_ send-keys -t demo -H 31 32 33 34 35 36 37 38
  expect_keys "0011 001B 005B 0041 0031 0032 0033 0034 0035 0036 0037 0038"
  # A key held through a slow frame: what came while it was busy is dropped.
  # The x keys go out once the slow frame has begun (it shows the w) and
  # well before its 600 ms are over, however loaded the machine is.
  tmux_ send-keys -t demo w
  wait_until "screen_has '0038 0077'"
  for i in 1 2 3 4 5; do tmux_ send-keys -t demo x; done
  sleep 0.8
  tmux_ send-keys -t demo z
  expect_keys "005B 0041 0031 0032 0033 0034 0035 0036 0037 0038 0077 007A"
  # A paste arrives as its characters, marked, without its control characters
  # and escape sequences.
  tmux_ set-buffer -b p "$(printf 'DE\tAD\033[A')"
  tmux_ paste-buffer -p -b p -t demo
  expect_keys "0033 0034 0035 0036 0037 0038 0077 007A 0044p 0045p 0041p 0044p"

  tmux_ send-keys -t demo q
  finish 0 "q"
  tmux_ capture-pane -p -t demo | grep -qF "tty_demo done 0 ?]2;PWNED??[41m" \
    && pass "exit line filtered" || fail "exit line: $(tmux_ capture-pane -p -t demo | grep 'tty_demo done')"
  [ "$(pane '#{pane_title}')" != PWNED ] && pass "title untouched" || fail "the exit line retitled the terminal"
}

# --- ways out -----------------------------------------------------------------------------
start && { tmux_ send-keys -t demo C-c; finish 130 "Ctrl-C"; }
start && { kill -TERM "$pid"; finish 143 "kill -TERM"; }
start && { kill -HUP "$pid"; finish 129 "kill -HUP"; }
# Every other signal whose default would end the process ends it in order.
for sig in USR1 USR2 ALRM PIPE VTALRM PROF XCPU SYS TRAP QUIT RTMIN; do
  start && { kill -s "$sig" "$pid"; finish $((128 + $(kill -l "$sig"))) "kill -$sig"; }
done
# SIGXFSZ is ignored: a write past the file size limit is a write error, not an end.
start && { kill -s XFSZ "$pid"; sleep 0.3; tmux_ send-keys -t demo q; finish 0 "kill -XFSZ, then q"; }

# --- a terminal that takes no output ---------------------------------------------------------
for sig in TERM INT USR1; do
  out=$(python3 "$here/frozen_output.py" "$sig" f "$demo")
  [ $? = 0 ] && pass "frozen terminal: $out" || fail "frozen terminal: $out"
done
head -c 4194304 /dev/urandom > "$work/data.bin"
pgdn=$(printf '\\x1b[6~%.0s' {1..300})
out=$(python3 "$here/frozen_output.py" TERM "$pgdn" "$vorn" "$work/data.bin")
[ $? = 0 ] && pass "frozen terminal, vorn: $out" || fail "frozen terminal, vorn: $out"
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

# --- the real program ---------------------------------------------------------------------------
# Nothing raw in what it prints: the argument of a usage error, the file name
# of a dump error.
raw_bytes() { python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); sys.exit(0 if any(b < 32 and b != 10 and b != 9 or b == 127 for b in d) or b"\xc2\x9b" in d or b"\xe2\x80\xae" in d else 1)' "$1"; }
hostile=$(printf 'x\033]2;PWNED\007\033[41m\302\233\342\200\256\377')
"$vorn" "-$hostile" 2> "$work/usage.err"; rc=$?
[ "$rc" = 2 ] && ! raw_bytes "$work/usage.err" && grep -q 'unknown option: -x?]2;PWNED??\[41m???$' "$work/usage.err" \
  && pass "usage error filtered" || fail "usage error (status $rc): $(od -c "$work/usage.err" | head -3)"
"$vorn" --dump=hex "$work/$hostile" 2> "$work/dump.err"; rc=$?
[ "$rc" = 1 ] && ! raw_bytes "$work/dump.err" && [ -s "$work/dump.err" ] \
  && pass "dump error filtered" || fail "dump error (status $rc): $(od -c "$work/dump.err" | head -3)"

# Under GNU screen (inside tmux): no query string reaches the outer terminal,
# so the status line shows whole from the start.
if command -v screen >/dev/null; then
  printf 'startup_message off\n' > "$work/screenrc"
  head -c 4096 /dev/urandom > "$work/small.bin"
  tmux_ kill-session -t demo 2>/dev/null
  tmux_ new-session -d -s demo -x 80 -y 25 \
    "env -u TMUX SYSSCREENRC=/dev/null screen -c '$work/screenrc' -S vorn-e2e-$$ '$vorn' '$work/small.bin'"
  if wait_until "tmux_ capture-pane -p -t demo | head -1 | grep -q 'SMALL.BIN'"; then
    sleep 0.5
    status=$(tmux_ capture-pane -p -t demo | head -1)
    case "$status" in
      *'$q'* | *'░░░░'*) fail "screen: status line spoilt: $status" ;;
      *) pass "screen: whole status line: $status" ;;
    esac
    tmux_ capture-pane -p -t demo | grep -q '00000000' && pass "screen: hex page drawn" || fail "screen: no page"
  else
    fail "screen: no status line: $(tmux_ capture-pane -p -t demo | head -2)"
  fi
  screen -S "vorn-e2e-$$" -X quit >/dev/null 2>&1
else
  echo "screen not installed: GNU screen case skipped"
fi

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
