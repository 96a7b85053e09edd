#!/usr/bin/env python3
"""Turns the byte column of the key table (tests/term/data/keys.txt) into a
seed corpus for key_decoder_fuzz: one file per row, in the target's input
format (pieces of a length byte, a control byte, then the bytes).

usage: make_seeds.py OUTDIR KEYS_TXT
"""
import os
import re
import sys


def unescape(text):
    out = bytearray()
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            n = text[i + 1]
            if n == "x" and i + 3 < len(text) + 1:
                out.append(int(text[i + 2:i + 4], 16))
                i += 4
                continue
            out.extend({"r": b"\r", "n": b"\n", "t": b"\t"}.get(n, n.encode()))
            i += 2
            continue
        out.extend(c.encode())
        i += 1
    return bytes(out)


def main():
    outdir, keys = sys.argv[1], sys.argv[2]
    os.makedirs(outdir, exist_ok=True)
    count = 0
    for number, line in enumerate(open(keys, encoding="utf-8"), start=1):
        fields = line.split("#")[0].split()
        if len(fields) < 2 or line.startswith("#"):
            continue
        data = unescape(fields[1])
        # Expecting replies for the reply rows, a small delay between pieces.
        control = 0x81 if fields[0].startswith("reply") else 0x01
        seed = bytearray()
        for at in range(0, len(data), 47):
            piece = data[at:at + 47]
            seed += bytes([len(piece), control]) + piece
        with open(os.path.join(outdir, f"row{number:04d}"), "wb") as f:
            f.write(seed)
        count += 1
    print(f"{count} seeds in {outdir}")


if __name__ == "__main__":
    main()
