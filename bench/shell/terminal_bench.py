#!/usr/bin/env python3
"""Measures Vorn on a pseudo-terminal: bytes written for one key in the Hex
view (beside hexedit in the same run), CPU time while idle, peak memory on a
4 GiB - 1 sparse file and on a 1 KiB file, and the time to the first screen.
With --keys-only it stops after the bytes per key.

usage: terminal_bench.py PATH/TO/vorn [--keys-only]
"""
import os
import pty
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import fcntl
import time

PGDN = b"\x1b[6~"
DOWN = b"\x1b[B"
CTRL_END = b"\x1b[1;5F"
QUIET = 0.3  # seconds without output that count as "drawn"


class PtyProgram:
    def __init__(self, argv, rows, cols):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            # The size is set on the child's side before the program starts.
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
            os.environ["TERM"] = "xterm-256color"
            os.execvp(argv[0], argv)
        self.started = time.monotonic()

    def drain(self, quiet=QUIET, limit=10.0):
        """Reads until the program has been quiet for `quiet` seconds; returns
        the bytes and the time the last byte arrived."""
        data, last = b"", time.monotonic()
        end = last + limit
        while time.monotonic() < end:
            ready, _, _ = select.select([self.fd], [], [], quiet)
            if not ready:
                break
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            data += chunk
            last = time.monotonic()
        return data, last

    def key(self, seq, quiet=QUIET):
        os.write(self.fd, seq)
        return len(self.drain(quiet)[0])

    def cpu_seconds(self):
        fields = open(f"/proc/{self.pid}/stat").read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def peak_rss_kib(self):
        for line in open(f"/proc/{self.pid}/status"):
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
        return -1

    def close(self):
        try:
            os.kill(self.pid, signal.SIGTERM)
            os.waitpid(self.pid, 0)
        except (ProcessLookupError, ChildProcessError):
            pass
        os.close(self.fd)


def ensure_hexedit():
    if shutil.which("hexedit"):
        return True
    subprocess.run(["apt-get", "install", "-y", "-qq", "hexedit"], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    return shutil.which("hexedit") is not None


def bytes_per_key(argv, rows, cols, to_hex=b""):
    """Bytes for Down with the cursor inside the page, for Down on the last
    row (the page scrolls by one line) and for PgDn; to_hex are the keys that
    bring the program from the view it starts in to its hex view."""
    p = PtyProgram(argv, rows, cols)
    screen, _ = p.drain(quiet=1.0)
    if to_hex:
        os.write(p.fd, to_hex)
        screen += p.drain(quiet=1.0)[0]
    # A program that switched the keypad to application mode gets the cursor
    # keys in their SS3 form, as a terminal would send them.
    down = b"\x1bOB" if b"\x1b[?1h" in screen else DOWN
    p.key(down)  # settle: the first move may also redraw status fields
    result = {"Down": p.key(down)}
    # Well past the last row: from here on each Down scrolls the page a line.
    for _ in range(rows + 4):
        p.key(down, quiet=0.05)
    p.key(down)
    result["line scroll"] = p.key(down)
    p.key(PGDN)
    result["PgDn"] = p.key(PGDN)
    p.close()
    return result


def main():
    vorn = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp()
    data = os.path.join(work, "data.bin")
    with open(data, "wb") as f:
        f.write(os.urandom(1 << 20))
    small = os.path.join(work, "small.bin")
    with open(small, "wb") as f:
        f.write(os.urandom(1024))
    sparse = os.path.join(work, "sparse.bin")
    with open(sparse, "wb") as f:
        f.truncate(0xFFFFFFFF)

    # Vorn starts in the view its settings name (Text as installed); Enter
    # takes the Text view to the Hex view.
    peers = [("vorn", [vorn, data], b"\r")]
    if ensure_hexedit():
        peers.append(("hexedit", ["hexedit", data], b""))
    keys = ("Down", "line scroll", "PgDn")
    print("Bytes written to the terminal for one key in the hex view")
    print(f"{'program':10} {'size':>8}" + "".join(f"{k:>13}" for k in keys))
    results = {}
    sizes = ((25, 80), (43, 132))
    for rows, cols in sizes:
        for name, argv, to_hex in peers:
            results[(name, rows)] = bytes_per_key(argv, rows, cols, to_hex)
            print(f"{name:10} {cols:>4}x{rows:<3}" + "".join(f"{results[(name, rows)][k]:13}" for k in keys))
    if ("hexedit", 25) in results:
        for rows, cols in sizes:
            v, h = results[("vorn", rows)], results[("hexedit", rows)]
            print(f"ratio vorn/hexedit at {cols}x{rows}: " +
                  ", ".join(f"{k} {v[k] / max(h[k], 1):.2f}" for k in keys))
    if "--keys-only" in sys.argv:
        shutil.rmtree(work)
        return

    # The pty answers none of the start-up queries: the first screen must not
    # wait for them. Best of 5 starts, hexedit's in the same run.
    print("\nTime from start to the first full screen (best of 5)")
    for name, argv, _ in peers:
        best = None
        for _ in range(5):
            q = PtyProgram(argv, 25, 80)
            _, drawn = q.drain()
            q.close()
            best = drawn - q.started if best is None else min(best, drawn - q.started)
        print(f"{name:10} {best * 1000:8.1f} ms")
    p = PtyProgram([vorn, data], 25, 80)
    p.drain()
    before = p.cpu_seconds()
    time.sleep(10)
    print(f"CPU time while idle for 10 s: {(p.cpu_seconds() - before) * 1000:.1f} ms")
    p.close()

    for label, path in (("4 GiB - 1 sparse file, at its end", sparse), ("1 KiB file, at its end", small)):
        p = PtyProgram([vorn, path], 25, 80)
        p.drain()
        p.key(CTRL_END)
        print(f"Peak RSS, {label}: {p.peak_rss_kib()} KiB")
        p.close()
    shutil.rmtree(work)


if __name__ == "__main__":
    main()
