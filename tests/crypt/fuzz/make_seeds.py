#!/usr/bin/env python3
"""Writes crypt_line_fuzz's seeds from the crypt compiler's cases.

    make_seeds.py OUT_DIR CASES_HEADER...

Each case row ({__LINE__, line number, "text", ...}) becomes one seed in the
target's input format: a byte that picks the program line it stands on, then
its text. "D" is 68, a multiple of 17, so the byte "D" + n picks line n.
"""
import pathlib
import re
import sys

ROW = re.compile(r'^ *\{__LINE__, ([0-9]+), "([^"]*)"')


def main():
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for header in map(pathlib.Path, sys.argv[2:]):
        number = 0
        for line in header.read_text(encoding="utf-8").splitlines():
            row = ROW.match(line)
            if not row:
                continue
            seed = chr(68 + int(row.group(1))) + row.group(2)
            (out / f"{header.stem}-{number:04}").write_text(seed, encoding="latin-1")
            number += 1


if __name__ == "__main__":
    main()
