#!/usr/bin/env python3
"""Writes the same N instructions in the syntax of this assembler, of nasm
(which yasm reads too) and of GNU as (Intel syntax): a fixed-seed mix of
register, memory and immediate forms as hand-written 16-, 32- or 64-bit code
has them. Usage: gen_lines.py N BITS OUT_DIR"""
import os
import random
import sys

def main():
    count, bits, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    rnd = random.Random(12)
    r8 = ["al", "cl", "dl", "bl", "ah", "ch", "dh", "bh"]
    r16 = ["ax", "cx", "dx", "bx", "si", "di", "bp"]
    r32 = ["eax", "ecx", "edx", "ebx", "esi", "edi", "ebp"]
    wide = r16 if bits == 16 else r32
    size_word = "word" if bits == 16 else "dword"
    bases = ["bx+si", "bx+di", "bp+si", "bp+di", "si", "di", "bx"] if bits == 16 else \
        ["eax", "ebx", "ecx+edx*2", "esi+edi*4", "ebp", "esp"]
    if bits == 64:
        r8 = ["al", "cl", "dl", "bl", "sil", "dil", "r8b", "r11b"]
        wide = ["rax", "rcx", "rdx", "rbx", "rsi", "rdi", "rbp", "r8", "r9", "r12", "r15"]
        size_word = "qword"
        bases = ["rax", "rbx", "rcx+rdx*2", "rsi+r9*4", "rbp", "rsp", "r12", "r13+r14*8"]

    def num(v):  # ours, nasm, gas
        return "0%X" % v, "0x%X" % v, "0x%X" % v

    def mem(base, disp):
        o, n, g = num(disp)
        return "[%s+%s]" % (base, o), "[%s+%s]" % (base, n), "[%s+%s]" % (base, g)

    def line():
        kind = rnd.randrange(16)
        a, b = rnd.choice(wide), rnd.choice(wide)
        v = rnd.randrange(0x100) if rnd.random() < 0.6 else rnd.randrange(0x10000)
        o, n, g = num(v)
        mo, mn, mg = mem(rnd.choice(bases), rnd.randrange(0x200))
        bo, bn, bg = num(rnd.randrange(0x100))
        x = rnd.choice(r8)
        return [
            ("mov %s,%s" % (a, b),) * 3,
            ("add %s,%s" % (a, o), "add %s,%s" % (a, n), "add %s,%s" % (a, g)),
            ("mov %s,%s" % (a, mo), "mov %s,%s" % (a, mn), "mov %s,%s ptr %s" % (a, size_word, mg)),
            ("mov %s,%s" % (mo, x), "mov %s,%s" % (mn, x), "mov byte ptr %s,%s" % (mg, x)),
            ("sub b,%s,%s" % (mo, bo), "sub byte %s,%s" % (mn, bn), "sub byte ptr %s,%s" % (mg, bg)),
            ("push %s" % a,) * 3,
            ("pop %s" % b,) * 3,
            ("inc %s" % a,) * 3,
            ("shl %s,3" % a,) * 3,
            ("cmp %s,%s" % (x, bo), "cmp %s,%s" % (x, bn), "cmp %s,%s" % (x, bg)),
            ("xor %s,%s" % (a, a),) * 3,
            ("lea %s,%s" % (a, mo), "lea %s,%s" % (a, mn), "lea %s,%s" % (a, mg)),
            ("test %s,%s" % (x, x),) * 3,
            ("and %s,%s" % (b, mo), "and %s,%s" % (b, mn), "and %s,%s ptr %s" % (b, size_word, mg)),
            ("imul %s,%s,%s" % (a, b, bo), "imul %s,%s,%s" % (a, b, bn), "imul %s,%s,%s" % (a, b, bg)),
            ("movzx %s,b,%s" % (a, mo), "movzx %s,byte %s" % (a, mn), "movzx %s,byte ptr %s" % (a, mg)),
        ][kind]

    lines = [line() for _ in range(count)]
    with open(os.path.join(out, "ours.txt"), "w") as f:
        f.write("".join(o + "\n" for o, _, _ in lines))
    with open(os.path.join(out, "nasm.asm"), "w") as f:
        f.write("bits %d\n" % bits + "".join(n + "\n" for _, n, _ in lines))
    with open(os.path.join(out, "gas.s"), "w") as f:
        f.write(".intel_syntax noprefix\n.code%d\n" % bits + "".join(g + "\n" for _, _, g in lines))

main()
