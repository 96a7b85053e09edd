// The changes the crypt window makes to the program. They keep its
// invariants: the resume line inside the program (0 for an empty one), the
// cursor line on a line or just after the last, and every loop's target
// inside the program.
#pragma once

#include "crypt/crypt_program.h"

namespace vorn::crypt {

// Clear (F4): the texts and records of all lines become empty, the resume
// line, line count and cursor line 0, and the registers 0. The unit size and
// direction stay.
void ClearCryptProgram(CryptProgram& program);

// ClrReg (F5).
void ClearCryptRegisters(CryptProgram& program);

// Size (F2) and Direct (F3).
void ToggleCryptWidth(CryptProgram& program);
void ToggleCryptDirection(CryptProgram& program);

// "+" (delta +1) moves the resume mark down while it is above the last line;
// "-" (delta -1) up while it is below the first.
void MoveResumeLine(CryptProgram& program, int delta);

// Keeps the cursor line in 0 .. line count, and at most on the last of the
// 17 lines.
void ClampCursorLine(CryptProgram& program);

// After a line was entered on line: the cursor moves to the next line; when
// the line was the one just after the last, the program grows by it and the
// result is true (the window then opens the next new line at once).
bool AcceptEnteredLine(CryptProgram& program, int line);

// Ins: when the program has fewer than 17 lines and at is a line or the one
// after the last, the lines from at on move one place down, an empty line
// takes their place and the result is true. Loop targets and the resume
// line follow the lines they name; a loop whose target moved gets the new
// number in its text too, so the window shows what runs.
bool InsertCryptLine(CryptProgram& program, int at);

// Del: when at is a line of the program, it goes, the lines below move one
// place up and the result is true. Loop targets and the resume line follow
// their lines; a loop or the resume mark on the deleted line moves to the
// line that took its place, and stays inside the program.
bool DeleteCryptLine(CryptProgram& program, int at);

// Written whenever the window is left: a loop to line 1 after the last line,
// so a program without a loop of its own runs all its lines for every unit.
void WriteClosingLoop(CryptProgram& program);

}  // namespace vorn::crypt
