#include "disasm/references.h"

#include <algorithm>
#include <iterator>

namespace vorn::disasm {

void ClearReferences(ReferenceList& references) {
  references.targets = ReferenceList::Unset();
  references.count = 0;
}

void SetReferenceAlphabet(ReferenceList& references, std::string_view alphabet) {
  const std::size_t length = std::min<std::size_t>(alphabet.size(), kMaxAlphabetLength);
  references.alphabet.fill(0);
  std::copy_n(alphabet.begin(), length, references.alphabet.begin());
  references.limit = static_cast<uint16_t>(length > 0 ? length - 1 : 0);
}

void RecordReference(InstructionLine& line, uint32_t target, uint32_t file_length,
                     ReferenceList* references) {
  RecordReferenceAt(line, target, file_length, references, kMarkerColumn);
}

void RecordReferenceAt(InstructionLine& line, uint32_t target, uint32_t file_length, ReferenceList* references,
                       int column) {
  static constexpr char kMarker[] = "---------- (c)";
  if (references == nullptr) return;
  references->last_branch_target = target;
  // The capacity test only matters for a limit set wider than any alphabet.
  if (references->count >= references->limit || references->count >= kMaxAlphabetLength ||
      target >= file_length || column < 0 || column + static_cast<int>(sizeof kMarker) > kLineLength) {
    return;
  }
  references->targets[references->count] = target;
  references->count = static_cast<uint16_t>(references->count + 1);
  // The marker character follows the count after the increment: the first
  // reference gets the alphabet's second character, "1" by default.
  char* marker = line.chars.data() + column;
  std::copy(std::begin(kMarker), std::end(kMarker), marker);
  marker[12] = references->alphabet[references->count];
}

}  // namespace vorn::disasm
