#!/usr/bin/env python3
"""Reads what a program wrote to its terminal (a tmux pipe-pane log) and
checks that every mode it changed was put back by the end: each DEC private
mode ends as it was before the program first changed it (xterm's meta mode
1036 restored from its save), no scroll region is left set, the rendition is
reset, the cursor shape given back, the keypad never switched to application
mode and the kitty keyboard flags popped as often as pushed.

usage: modes_undone.py LOG   (prints what is wrong; exit status 1 if anything)
"""
import re
import sys


def problems(data):
    found = []
    actions = {}
    for m in re.finditer(rb"\x1b\[\?([0-9;]+)([hlsr])", data):
        for mode in m.group(1).split(b";"):
            actions.setdefault(int(mode), []).append(m.group(2).decode())
    for mode, acts in sorted(actions.items()):
        if acts[0] == "s":
            if "r" not in acts or acts[-1] != "r":
                found.append(f"mode {mode} saved but not restored last: {''.join(acts)}")
            continue
        switches = [a for a in acts if a in "hl"]
        if switches and switches[-1] == switches[0] and len(switches) == 1:
            found.append(f"mode {mode} set to {switches[0]} and never put back")
        elif switches and switches[-1] == switches[0]:
            found.append(f"mode {mode} ends as the program set it: {''.join(switches)}")
    regions = re.findall(rb"\x1b\[([0-9;]*)r", data)
    if regions and regions[-1] != b"":
        found.append(f"scroll region left set: {regions[-1]!r}")
    renditions = re.findall(rb"\x1b\[([0-9;]*)m", data)
    if renditions and renditions[-1] not in (b"", b"0"):
        found.append(f"rendition not reset: {renditions[-1]!r}")
    shapes = re.findall(rb"\x1b\[([0-9]*) q", data)
    if shapes and shapes[-1] not in (b"", b"0"):
        found.append(f"cursor shape left at {shapes[-1]!r}")
    if b"\x1b=" in data:
        found.append("application keypad switched on")
    pushes, pops = data.count(b"\x1b[>31u"), data.count(b"\x1b[<u")
    if pushes != pops:
        found.append(f"kitty flags pushed {pushes} times, popped {pops}")
    return found


def main():
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    if b"\x1b[?1049h" not in data:
        print("no alternate screen in the log: nothing recorded?")
        return 1
    found = problems(data)
    for p in found:
        print(p)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
