#!/usr/bin/env python3
"""Writes asm_fuzz's seeds from the assembler's case tables.

    make_seeds.py OUT_DIR TABLE...

Each case row ("mode address [base offset] | line | expected") becomes one
seed in the target's input format: "0" for 16-bit code or "1" for 32-bit,
the address as eight hexadecimal digits, then the line.
"""
import pathlib
import re
import sys

ROW = re.compile(r"^(16|32) ([0-9A-Fa-f]+)[^|]*\| (.*) \| ")


def main():
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for table in map(pathlib.Path, sys.argv[2:]):
        number = 0
        for line in table.read_text(encoding="utf-8").splitlines():
            row = ROW.match(line)
            if not row:
                continue
            mode = "1" if row.group(1) == "32" else "0"
            address = row.group(2).upper().rjust(8, "0")
            (out / f"{table.stem}-{number:04}").write_text(mode + address + row.group(3), encoding="utf-8")
            number += 1


if __name__ == "__main__":
    main()
