// The branch targets recorded on one page of the Code view, and the numbered
// markers that let the user follow them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "disasm/decoder_state.h"

namespace vorn::disasm {

inline constexpr uint32_t kNoTarget = 0xFFFFFFFF;
inline constexpr int kReferenceCapacity = 48;
inline constexpr int kMaxAlphabetLength = 47;
inline constexpr std::string_view kDefaultReferenceAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Owned by the Code view. The first alphabet character is the "jump back" key,
// so a page marks at most limit = alphabet length - 1 branches, the first one
// with the second character.
struct ReferenceList {
  std::array<uint32_t, kReferenceCapacity> targets = Unset();
  uint16_t count = 0;
  // Recording stops when count reaches limit; a scan raises count above it to
  // record nothing while still learning last_branch_target.
  uint16_t limit = static_cast<uint16_t>(kDefaultReferenceAlphabet.size() - 1);
  uint32_t last_branch_target = kNoTarget;  // the latest target seen, recorded or not
  // File offset where the load image of a DOS executable starts (header
  // paragraphs * 16, 0 for other files): far pointers are recorded relative
  // to it.
  uint32_t image_start = 0;
  std::array<char, kMaxAlphabetLength + 1> alphabet = DefaultAlphabet();

  static constexpr std::array<uint32_t, kReferenceCapacity> Unset() {
    std::array<uint32_t, kReferenceCapacity> unset{};
    unset.fill(kNoTarget);
    return unset;
  }
  static constexpr std::array<char, kMaxAlphabetLength + 1> DefaultAlphabet() {
    std::array<char, kMaxAlphabetLength + 1> text{};
    for (std::size_t i = 0; i < kDefaultReferenceAlphabet.size(); ++i) text[i] = kDefaultReferenceAlphabet[i];
    return text;
  }
};

// Before a page is laid out: no targets, count 0.
void ClearReferences(ReferenceList& references);

// Takes the first 47 characters of alphabet (as the settings file gives it)
// and sets the limit to its length - 1.
void SetReferenceAlphabet(ReferenceList& references, std::string_view alphabet);

// Records a branch target of the instruction on line: it becomes the last
// branch target and, while the page has room and the target lies inside the
// file, it is stored and its marker "---------- (c)" is written at column 58.
// references == nullptr (an editor is active) records nothing.
void RecordReference(InstructionLine& line, uint32_t target, uint32_t file_length,
                     ReferenceList* references);

// The same with the marker at the given column (a memory operand's target,
// behind its operands); a negative column, or one where the marker would not
// fit, makes the target only the last branch target.
void RecordReferenceAt(InstructionLine& line, uint32_t target, uint32_t file_length, ReferenceList* references,
                       int column);

}  // namespace vorn::disasm
