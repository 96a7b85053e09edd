#!/usr/bin/env python3
"""Finds readable words for the settings file's keywords and value words.

The program recognises a keyword by its 16-bit hash only, so a word can serve
only when it hashes to the value the program keeps. This tool joins words of
a vocabulary into camel-case compounds and prints those that hash to a wanted
value, shortest first; a person then picks the one that reads best.

    find_setting_words.py hash WORD...          print each word's hash
    find_setting_words.py find HASH [-n 3] [-w FILE] [-p PREFIX]
                                                compounds of up to n words
                                                (from FILE, one word a line,
                                                or the built-in vocabulary)

The hash is written here once more, apart from the program's, so that its
tests can take their expected values from a second implementation.
"""

import argparse
import itertools
import sys

VOCABULARY = """
Act Action Active After Alpha Alphabet Arrow Attr Auto Back Bar Base Beep Bell
Block Bold Box Busy Char Chars Close Code Col Color Column Cols Ctrl Current
Cursor Dialog Disable Edit Enable End Error Esc Escape Exit Extra F10 Field
Flag Help Hex Horiz Indicator Inact Input Item Jump Kb Key Keys Label Leave
Left Line List Main Mark Marker Menu Mode Mouse Msg New Next None Num Off On
Out Page Pan Percent Pos Quit Ref Return Right Save Saved Scroll Shift Side
Start State Status Stay Step Tab Table Text Then Title View Width Win Word
Wrap Written
""".split()


def settings_hash(word):
    data = word.upper().encode("latin-1")
    if len(data) % 2:
        data += b"\0"
    units = len(data) // 2
    result = 0
    for i in range(units):
        unit = data[2 * i] | data[2 * i + 1] << 8
        shift = (units - 1 - i) % 16
        result ^= ((unit >> shift) | (unit << (16 - shift))) & 0xFFFF
    return result


def find(target, vocabulary, most, prefix):
    for count in range(1, most + 1):
        for parts in itertools.product(vocabulary, repeat=count):
            word = prefix + "".join(parts)
            if settings_hash(word) == target:
                yield word


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = parser.add_subparsers(dest="command", required=True)
    show = sub.add_parser("hash")
    show.add_argument("words", nargs="+")
    search = sub.add_parser("find")
    search.add_argument("target", type=lambda text: int(text.rstrip("hH"), 16))
    search.add_argument("-n", type=int, default=3, help="most words in a compound")
    search.add_argument("-w", help="vocabulary file, one word a line")
    search.add_argument("-p", default="", help="prefix of every compound")
    args = parser.parse_args()
    if args.command == "hash":
        for word in args.words:
            print(f"{word} {settings_hash(word):04X}")
        return 0
    vocabulary = VOCABULARY
    if args.w:
        with open(args.w, encoding="latin-1") as words:
            vocabulary = [w.strip().capitalize() for w in words if w.strip().isalnum()]
    for word in find(args.target, vocabulary, args.n, args.p):
        print(word)
    return 0


if __name__ == "__main__":
    sys.exit(main())
