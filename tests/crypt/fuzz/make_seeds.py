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

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "support"))
from row_seeds import write_row_seeds  # noqa: E402

ROW = re.compile(r'^ *\{__LINE__, ([0-9]+), "([^"]*)"')


def seed_of(row):
    return bytes([68 + int(row.group(1))]) + row.group(2).encode("utf-8")


if __name__ == "__main__":
    write_row_seeds(sys.argv, ROW, seed_of)
