#!/usr/bin/env python3
"""Writes asm_fuzz's seeds from the assembler's case tables.

    make_seeds.py OUT_DIR TABLE...

Each case row ("mode address [base offset] | line | expected") becomes one
seed in the target's input format: "0" for 16-bit code, "1" for 32-bit or
"2" for 64-bit, the address as eight hexadecimal digits, then the line.
"""
import pathlib
import re
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "support"))
from row_seeds import write_row_seeds  # noqa: E402

ROW = re.compile(r"^(16|32|64) ([0-9A-Fa-f]+)[^|]*\| (.*) \| ")


def seed_of(row):
    mode = {"16": "0", "32": "1", "64": "2"}[row.group(1)]
    return (mode + row.group(2).upper().rjust(8, "0") + row.group(3)).encode("utf-8")


if __name__ == "__main__":
    write_row_seeds(sys.argv, ROW, seed_of)
