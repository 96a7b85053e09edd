// The Code view's lines of an ELF or PE file in 32- and 64-bit code: the
// decoder counts a relative branch's target (and in 64-bit code that of a
// memory operand relative to the next instruction) from file offsets, which is where it
// lands only inside one segment or section. Through the file's map a target
// in another one is shown (and marked, and found by Refer) as the file
// offset of the address it reaches, one the file holds no byte for as that
// address with a "*" behind it, and so is an absolute memory operand
// ("[00804A000]", an address in any segment); a call or jump to a named
// place shows the name after its target, and the row where a named place
// starts shows it in angle brackets behind the instruction.
#pragma once

#include <cstdint>

#include "disasm/decoder_state.h"
#include "disasm/references.h"
#include "exehdr/exe_image.h"

namespace vorn {

struct CodeLineBranch {
  std::uint32_t target = disasm::kNoTarget;  // the decoder's target, kNoTarget for no branch
  std::uint16_t count_before = 0;            // the references recorded before the line
};

// Rewrites the line of the instruction at offset after the decoder built
// it; references may be null (no markers while an editor is active).
void MapCodeLine(disasm::InstructionLine& line, const exehdr::ExeImage& image, std::uint32_t offset,
                 std::uint32_t file_length, std::int32_t base_offset, const CodeLineBranch& branch,
                 disasm::ReferenceList* references, std::uint16_t code_size);

// The target Refer compares: the decoder's mapped as the line shows it, or
// kNoTarget for a target outside the file.
std::uint32_t MappedTarget(const exehdr::ExeImage& image, std::uint32_t offset, std::uint32_t decoded,
                           std::uint16_t code_size);

// Whether the lines of the file are mapped: an ELF or PE file shown as 32-
// or 64-bit code.
bool MapsCode(const exehdr::ExeImage& image, const disasm::DecoderState& decoder);

}  // namespace vorn
