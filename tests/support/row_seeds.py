"""The common part of the fuzz targets' make_seeds.py scripts that turn rows
of case tables into seeds: make_seeds.py OUT_DIR TABLE... writes one seed per
row that row_pattern matches, named after its table and its number there,
holding the bytes seed_of(match) gives."""
import pathlib


def write_row_seeds(argv, row_pattern, seed_of):
    out = pathlib.Path(argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for table in map(pathlib.Path, argv[2:]):
        number = 0
        for line in table.read_text(encoding="utf-8").splitlines():
            row = row_pattern.match(line)
            if row:
                (out / f"{table.stem}-{number:04}").write_bytes(seed_of(row))
                number += 1
