// The crypt window, where the user writes, checks and keeps the crypt
// program (SetCry of the hex and code editors), and the editors' Crypt key,
// which runs it on the unit at the cursor.
#pragma once

#include <cstdint>
#include <span>

#include "crypt/crypt_program.h"
#include "files/block.h"
#include "files/file_access.h"
#include "state/crypt_state.h"

namespace vorn {

class Console;

// What the window edits, and what its Info screen (F1) shows.
struct CryptWindowParts {
  CryptState& crypt;
  const FileAccess& files;
  const Block& block;
  std::uint32_t frame;
};

// Edits the program until Esc or F7 and returns its line count. Every way
// out writes the closing loop after the last line. An empty program starts
// with the editing of line 1.
int CryptWindow(Console& console, const CryptWindowParts& parts);

// Edits line (0-based) in the assembler window until it compiles (true) or
// the user gives up with Esc (false, the line as it was). A refused line
// shows the assembler's message and the window opens again on the text as
// it was read (lower case, blanks squeezed).
bool EditCryptLine(Console& console, crypt::CryptProgram& program, int line);

// Store (F9): the program into the crypt file whose name the user edits.
// A name that stands for the examined file or a file of the files list is
// refused with "Can't create file"; a failed write names its reason.
void StoreCrypt(Console& console, CryptState& crypt, const FileAccess& files);

// Load (F10). True when the file was read but held no valid crypt program;
// the program is then unchanged (the window keeps it as it was).
bool LoadCrypt(Console& console, CryptState& crypt);

// Crypt (F7) of the editors: runs the program on the unit at copy[index]
// and returns how far the cursor moves (one unit forward or back, or 0).
// valid is the number of bytes of the copy that lie in the file. An empty
// program opens the window instead; a division error shows its message; a
// unit outside the file's bytes, or the last unit of a walk once processed,
// beeps and changes nothing.
int CryptAtCursor(Console& console, const CryptWindowParts& parts, std::span<std::uint8_t> copy, std::uint32_t index,
                  std::uint32_t valid);

}  // namespace vorn
