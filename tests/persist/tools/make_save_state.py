#!/usr/bin/env python3
"""Writes the save-state file the tests compare the program's writer with.

The layout is written out here a second time, apart from the program's, so
that a field put at the wrong offset or width shows as a difference:

    make_save_state.py OUT.sav

The values are those of the test's Sample() record (save_state_file_test.cpp).
"""

import struct
import sys


def name_field(text, size):
    data = text.encode()
    assert len(data) < size
    return data + bytes(size - len(data))


def state_block():
    block = bytearray()
    block += name_field("dir/Program.EXE", 256)
    block += name_field("blocks.bin", 255)
    block += b"\0"  # check byte, set below
    block += struct.pack("<8i", 0, 0x10, -0x100, 0, 0, 0, 0x7FFFFFFF, 0x100)
    block += struct.pack("<i", -0x100)
    block += struct.pack("<H", 2)             # base index
    block += struct.pack("<HH", 1, 2)         # line-end length 1, kind LF
    block += struct.pack("<HH", 32, 16)       # default and other size
    block += struct.pack("<hhh", -1, 3, 0)    # current bookmark: Text, Hex, Code
    for view in range(3):
        for slot in range(8):
            if (view, slot) in ((1, 3), (2, 0), (0, 7)):
                frame = 0x1000 * (view + 1) + slot * 0x10
                block += struct.pack("<IIH", frame, frame + 5, 40 + slot)
            else:
                block += struct.pack("<IIH", 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF)
    block += b"YN"                            # wrap, tabs
    block += bytes([3, 2])                    # view mode Code, block marked
    assert len(block) == 808
    return block


def position_block():
    # top, bottom, frame, second line, page end, current offset, block top, block bottom
    return struct.pack("<8I", 0x6000, 0x12000, 0x8010, 0x8020, 0x8180, 0x8055, 0x8000, 0x80FF)


def search_block():
    record = bytearray()
    record += struct.pack("<IIII", 0x1234, 0xFFFFFFFF, 0x777, 0x8050)
    record += struct.pack("<hhh", 5, 3, 2)    # pattern, text found, replacement lengths
    record += struct.pack("<HHH", 0xFFFF, 1, 0)  # backward, block only, exact match
    record += struct.pack("<h", -1)           # found column
    record += b"hello".ljust(21, b"\0")
    record += b"HELLO".ljust(21, b"\0")
    record += b"HI".ljust(21, b"\0")
    record += b"mov ax,?".ljust(65, b"\0")
    assert len(record) == 158
    return record


def main():
    blocks = state_block() + position_block() + search_block()
    blocks[511] = (-sum(blocks)) & 0xFF
    assert sum(blocks) & 0xFF == 0 and len(blocks) == 998
    signature = b"VornSave" + bytes(6) + b"\x05\x02"
    with open(sys.argv[1], "wb") as out:
        out.write(signature + blocks)


if __name__ == "__main__":
    main()
