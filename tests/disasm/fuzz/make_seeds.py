#!/usr/bin/env python3
"""Writes the fuzzer's seed corpus from the decoder's data files.

    make_seeds.py OUT_DIR DATA_FILE...

Each row of a data file ("options | bytes | length | text") becomes one seed
holding its bytes; each chain of rows (a row and the "+" rows that continue
it) becomes one more seed with their bytes one after the other, and each
file one seed with all of its bytes, so the fuzzer starts from every
encoding the tests know and from the sequences the prefix rules work across.
"""
import pathlib
import sys


def rows(path):
    for line in path.read_text(encoding="latin-1").splitlines():
        if not line.strip() or line.lstrip().startswith("#") or line.count("|") < 3:
            continue
        options, hex_bytes = line.split("|")[:2]
        yield "+" in options.split(), bytes(int(b, 16) for b in hex_bytes.split())


def main():
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for path in map(pathlib.Path, sys.argv[2:]):
        chains, whole = [], b""
        for number, (continues, code) in enumerate(rows(path)):
            (out / f"{path.stem}-{number:04}.bin").write_bytes(code)
            if continues and chains:
                chains[-1] += code
            else:
                chains.append(code)
            whole += code
        for number, chain in enumerate(chains):
            (out / f"{path.stem}-chain-{number:04}.bin").write_bytes(chain)
        (out / f"{path.stem}-all.bin").write_bytes(whole)


if __name__ == "__main__":
    main()
