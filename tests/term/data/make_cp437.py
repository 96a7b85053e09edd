#!/usr/bin/env python3
"""Writes cp437.txt: the glyph of every byte, from listings that do not come
from the program. 0x20..0xFF: Python's cp437 codec, checked against glibc's
IBM437 charmap where it is installed. 0x01..0x1F and 0x7F: the IBM PC's
graphic symbols for the control range, by their Unicode names (looked up in
Python's Unicode database, so a wrong name fails here). 0x00 is a blank, as
the program shows a zero byte.

usage: make_cp437.py > cp437.txt
"""
import codecs
import gzip
import os
import unicodedata

GRAPHICS = [
    "WHITE SMILING FACE", "BLACK SMILING FACE", "BLACK HEART SUIT", "BLACK DIAMOND SUIT",
    "BLACK CLUB SUIT", "BLACK SPADE SUIT", "BULLET", "INVERSE BULLET", "WHITE CIRCLE",
    "INVERSE WHITE CIRCLE", "MALE SIGN", "FEMALE SIGN", "EIGHTH NOTE", "BEAMED EIGHTH NOTES",
    "WHITE SUN WITH RAYS", "BLACK RIGHT-POINTING POINTER", "BLACK LEFT-POINTING POINTER",
    "UP DOWN ARROW", "DOUBLE EXCLAMATION MARK", "PILCROW SIGN", "SECTION SIGN", "BLACK RECTANGLE",
    "UP DOWN ARROW WITH BASE", "UPWARDS ARROW", "DOWNWARDS ARROW", "RIGHTWARDS ARROW",
    "LEFTWARDS ARROW", "RIGHT ANGLE", "LEFT RIGHT ARROW", "BLACK UP-POINTING TRIANGLE",
    "BLACK DOWN-POINTING TRIANGLE",
]


def glibc_map():
    path = "/usr/share/i18n/charmaps/IBM437.gz"
    if not os.path.exists(path):
        return {}
    table = {}
    for line in gzip.open(path, "rt", encoding="latin-1"):
        if line.startswith("<U") and "/x" in line:
            cp, byte = line.split()[:2]
            table[int(byte[2:], 16)] = int(cp[2:-1], 16)
    return table


def main():
    glibc = glibc_map()
    print("# byte  code point  source   (written by make_cp437.py)")
    print("00 0020 blank")
    for b, name in enumerate(GRAPHICS, start=1):
        print(f"{b:02X} {ord(unicodedata.lookup(name)):04X} name")
    for b in range(0x20, 0x100):
        if b == 0x7F:
            print(f"7F {ord(unicodedata.lookup('HOUSE')):04X} name")
            continue
        cp = ord(codecs.decode(bytes([b]), "cp437"))
        assert not glibc or glibc[b] == cp, f"codec and charmap differ at {b:02X}"
        print(f"{b:02X} {cp:04X} codec")


if __name__ == "__main__":
    main()
