// One instruction typed into the " Assembler386 " window, for the code editor
// and the pattern entry: the line starts as the instruction the caller's bytes
// hold, errors are shown and the line stays open for correction, and two
// kinds of line are handed back to the caller by keys on the key stack: an
// empty line (Enter) and, from the Code view outside an editor, a line with
// "?" in it (the instruction-text search).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "asm/encoding.h"
#include "disasm/decoder_state.h"
#include "search/search_state.h"

namespace vorn {

class Console;

inline constexpr std::size_t kMaxAsmBytes = 15;
using AsmOutput = std::span<std::uint8_t, kMaxAsmBytes>;

// The instruction the offered bytes begin with, as the line starts: its text
// (mnemonic and operands, blanks squeezed, none at the end) and its length.
struct DefaultAsmLine {
  std::string text;
  int length = 0;
};

// Decodes the first instruction of the offered bytes at address with the
// code size of decoder, on a copy of the decoder's state so the caller's
// decoding goes on undisturbed. The bytes are copied into a zero-padded
// buffer first: the decoder may read 16 bytes, and what is offered (the end
// of a page copy, a pattern) can be shorter. Immediates get no character
// comment and no branch marker is recorded, so the text parses back.
DefaultAsmLine DecodeDefaultLine(const disasm::DecoderState& decoder, std::span<const std::uint8_t> offered,
                                 std::uint32_t address, std::int32_t base_offset);

// What the line asks for.
enum class AsmLineOutcome : std::uint8_t {
  kAssembled,   // the bytes are in the output
  kError,       // show the message and let the user correct the line
  kTextSearch,  // the line became the instruction-text pattern
  kEmpty,       // nothing typed: the caller's Enter
};

struct AsmLineStep {
  AsmLineOutcome outcome = AsmLineOutcome::kEmpty;
  int count = 0;             // bytes in the output for kAssembled
  std::string_view message;  // for kError
};

// What a line is assembled against.
struct AsmLineInput {
  assembler::AsmTarget target;
  std::span<const std::uint8_t> offered;  // the bytes of the default line; empty for none
  const DefaultAsmLine* default_line;     // their decoded instruction, or null
  bool text_search_allowed;               // a line with "?" becomes the text search
};

// One entered line (as the window gave it back: blanks squeezed). The
// default line entered unchanged keeps the offered instruction's own bytes
// when they are all there: the decoder's text of some encodings assembles
// to other ones (a sign-extended byte immediate as a word, a word push of a
// small value as a byte push), and Enter on a line nobody changed must not
// change the code. Otherwise the line is parsed in place (it is left lower
// case, as the user then sees it) and encoded.
AsmLineStep StepAsmLine(std::string& text, const AsmLineInput& input, SearchState& search, AsmOutput out);

// Where the line is typed from.
struct AsmLineParts {
  const disasm::DecoderState& decoder;  // the code size, and the state the default line starts from
  SearchState& search;                  // the instruction-text pattern
  std::int32_t base_offset;             // added to the offsets the line shows and takes
  // The Code view is current and no editor is active: "?" lines become the
  // instruction-text search, and a line with nothing offered starts as its
  // last pattern unless instructions were assembled into the search pattern.
  bool in_code_view;
  bool assembled_into_pattern;
};

// Runs the window until a line assembles (the byte count, 1..15, with the
// bytes in out) or nothing is to be assembled (0): Esc, an empty line (Enter
// pushed), a text-search line (the search key and Esc pushed, so the caller
// ends first and the Code view then starts the search). out's first four
// bytes are cleared first. address is where the instruction will stand (the
// file offset, or the pattern index); row_offset moves the window from the
// screen's centre.
int AssembleLine(Console& console, const AsmLineParts& parts, std::span<const std::uint8_t> offered,
                 std::uint32_t address, int row_offset, AsmOutput out);

}  // namespace vorn
