// The assembler behind the pattern entry's F7 "Asm" key: one instruction at
// a time typed into the " Assembler386 " window goes into the search pattern
// at its cursor.
#pragma once

#include <cstdint>
#include <span>

#include "dialogs/pattern_entry.h"
#include "disasm/decoder_state.h"
#include "search/search_state.h"

namespace vorn {

class PatternAssemblerWindow final : public PatternAssembler {
 public:
  // decoder gives the code size (16 or 32); in_code_view says whether the
  // entry was opened from the Code view, where a line with "?" becomes the
  // instruction-text search and an empty line first offers the last one.
  PatternAssemblerWindow(const disasm::DecoderState& decoder, SearchState& search, bool in_code_view)
      : decoder_(decoder), search_(search), in_code_view_(in_code_view) {}

  void EntryOpened() override { assembled_into_pattern_ = false; }
  int Assemble(Console& console, std::span<const std::uint8_t> offered, std::uint32_t address,
               std::span<std::uint8_t, kMaxPatternLength> out) override;
  void Assembled() override { assembled_into_pattern_ = true; }

 private:
  const disasm::DecoderState& decoder_;
  SearchState& search_;
  bool in_code_view_;
  // Once an instruction went into this entry's pattern, the next line starts
  // empty rather than as the last instruction-text search.
  bool assembled_into_pattern_ = false;
};

}  // namespace vorn
