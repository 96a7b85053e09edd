#!/usr/bin/env python3
"""Writes sample.exe: a small DOS program (MZ header, 16-bit code, a message
and a table of all 256 byte values) for trying the viewer out."""
import struct
import sys

CODE = bytes([
    0x0E,              # 0000 push cs
    0x1F,              # 0001 pop ds
    0xB9, 0x03, 0x00,  # 0002 mov cx, 3
    0xBA, 0x15, 0x00,  # 0005 mov dx, 0015h   ; the message
    0x51,              # 0008 push cx
    0xB4, 0x09,        # 0009 mov ah, 9
    0xCD, 0x21,        # 000B int 21h         ; print it
    0x59,              # 000D pop cx
    0xE2, 0xF8,        # 000E loop 0008
    0xB8, 0x00, 0x4C,  # 0010 mov ax, 4C00h
    0xCD, 0x21,        # 0013 int 21h         ; exit
])
MESSAGE = b"Hello from the sample program!\r\n$"
TABLE = bytes(range(256))

HEADER_PARAGRAPHS = 2
body = CODE + MESSAGE
body += b"\x00" * (-len(body) % 16) + TABLE
size = HEADER_PARAGRAPHS * 16 + len(body)
pages, last = divmod(size, 512)
if last:
    pages += 1
header = struct.pack(
    "<2s13H",
    b"MZ",
    last,                 # bytes on the last page
    pages,                # 512-byte pages in the file
    0,                    # relocations
    HEADER_PARAGRAPHS,    # header size in paragraphs
    0x0010,               # minimum extra paragraphs
    0xFFFF,               # maximum extra paragraphs
    len(body) // 16 + 1,  # initial SS (relative)
    0x0100,               # initial SP
    0,                    # checksum
    0x0000,               # initial IP
    0x0000,               # initial CS (relative)
    0x001C,               # relocation table offset
    0,                    # overlay number
)
header += b"\x00" * (HEADER_PARAGRAPHS * 16 - len(header))
out = sys.argv[1] if len(sys.argv) > 1 else "sample.exe"
with open(out, "wb") as f:
    f.write(header + body)
