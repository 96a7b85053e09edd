#!/usr/bin/env python3
"""Runs a program on a pseudo-terminal whose reader has stopped (nothing
is read from it once the program has drawn its first screen and been sent
KEYS that make it draw much), sends it a signal and checks that it ends
within a second with status 128 + the signal.

usage: frozen_output.py SIGNAL KEYS PROGRAM [ARGUMENTS...]
  SIGNAL  a name without SIG (TERM, INT, ...)
  KEYS    what is typed, with Python escapes ("f", "\\x1b[6~")
  READY   the first screen is there once its output has been quiet 0.5 s
"""
import fcntl
import os
import pty
import select
import signal
import struct
import sys
import termios
import time


def main():
    name, keys, argv = sys.argv[1], sys.argv[2], sys.argv[3:]
    signo = getattr(signal, "SIG" + name)
    keys = keys.encode().decode("unicode_escape").encode("latin-1")
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.environ["TERM"] = "xterm-256color"
        os.execv(argv[0], argv)
    # Read until the first screen is drawn, then type and stop reading.
    seen, deadline = 0, time.monotonic() + 10
    while time.monotonic() < deadline:
        if not select.select([fd], [], [], 0.5)[0]:
            if seen:
                break
            continue
        seen += len(os.read(fd, 65536))
    os.write(fd, keys)
    time.sleep(1.0)  # the terminal's buffer fills; the program blocks on output
    started = time.monotonic()
    os.kill(pid, signo)
    while time.monotonic() - started < 5:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            break
        time.sleep(0.01)
    else:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
        print(f"SIG{name}: still running after 5 s")
        return 1
    took = time.monotonic() - started
    code = os.waitstatus_to_exitcode(status)
    print(f"SIG{name}: ended after {took * 1000:.0f} ms with status {code}")
    return 0 if code == 128 + signo and took < 1.0 else 1


if __name__ == "__main__":
    sys.exit(main())
