#include "views/code_markers.h"

#include <array>
#include <string_view>

#include "search/upper_case_table.h"

namespace vorn {
namespace {

// The letter keys of the Russian layout, in code page 866, and the Latin
// letters on the same keys, in the same order (the rows of the keyboard).
constexpr std::string_view kCyrillicKeys =
    "\x89\x96\x93\x8A\x85\x8D\x83\x98\x99\x87\x94\x9B\x82\x80\x8F\x90\x8E\x8B\x84\x9F\x97\x91\x8C\x88\x92\x9C";
constexpr std::string_view kLatinKeys = "QWERTYUIOPASDFGHJKLZXCVBNM";
static_assert(kCyrillicKeys.size() == 26 && kLatinKeys.size() == 26);

constexpr std::array<std::uint8_t, 256> kKeyLetters = [] {
  std::array<std::uint8_t, 256> letters{};
  for (int byte = 0; byte < 256; ++byte) letters[static_cast<std::size_t>(byte)] = kUpperCaseTable[byte];
  for (std::size_t i = 0; i < kCyrillicKeys.size(); ++i) {
    for (std::uint8_t& letter : letters) {
      if (letter == static_cast<std::uint8_t>(kCyrillicKeys[i])) letter = static_cast<std::uint8_t>(kLatinKeys[i]);
    }
  }
  return letters;
}();
static_assert(kKeyLetters['a'] == 'A' && kKeyLetters[0x94] == 'A' && kKeyLetters[0xE4] == 'A');
static_assert(kKeyLetters[0x9C] == 'M' && kKeyLetters[0xEC] == 'M' && kKeyLetters['1'] == '1');

// Where letter stands in the alphabet, or -1.
int AlphabetPosition(const disasm::ReferenceList& references, std::uint8_t letter) {
  for (int p = 0; p <= references.limit && p < disasm::kMaxAlphabetLength; ++p) {
    const auto c = static_cast<std::uint8_t>(references.alphabet[static_cast<std::size_t>(p)]);
    if (c == 0) break;
    if (c == letter) return p;
  }
  return -1;
}

}  // namespace

std::uint8_t KeyLetter(KeyCode key) {
  if (key > 0xFF) return kNoLetter;
  return kKeyLetters[key];
}

bool FollowReference(CodeViewState& code, ViewPositions& at, int index) {
  if (index < 0 || index >= disasm::kReferenceCapacity) return false;
  const std::uint32_t target = code.references.targets[static_cast<std::size_t>(index)];
  if (target == disasm::kNoTarget) return false;
  code.newest_slot = code.ring_index;
  code.ring[static_cast<std::size_t>(code.ring_index)] = {at.frame, at.current_offset};
  if (code.ring_index >= code.slots_filled) code.slots_filled = code.ring_index + 1;
  at.frame = at.current_offset = target;
  code.ring_index = (code.ring_index + 1) % kHistorySize;
  return true;
}

void JumpBack(CodeViewState& code, ViewPositions& at) {
  if (code.newest_slot < 0) return;
  code.ring_index -= 1;
  // Before the ring is full, stepping back past slot 0 begins again with
  // the newest. Once all 16 slots hold a place, the walk goes on round the
  // ring to slot 15, so it passes all 16 before it meets the newest again.
  if (code.ring_index < 0) code.ring_index = code.slots_filled == kHistorySize ? kHistorySize - 1 : code.newest_slot;
  const CodePosition& back = code.ring[static_cast<std::size_t>(code.ring_index)];
  at.frame = back.frame;
  at.current_offset = back.cursor;
}

void KeepJumpsOf(CodeViewState& code, int file) {
  if (code.ring_file == file) return;
  // A ring not yet tied to a file is the first file's.
  if (code.ring_file >= 0) {
    code.ring_index = 0;
    code.newest_slot = -1;
    code.slots_filled = 0;
  }
  code.ring_file = file;
}

bool SelectMarker(CodeViewState& code, ViewPositions& at, KeyCode key) {
  const std::uint8_t letter = KeyLetter(key);
  if (letter == kNoLetter) return false;
  const int p = AlphabetPosition(code.references, letter);
  if (p == 0) {
    JumpBack(code, at);
    return true;
  }
  return p > 0 && FollowReference(code, at, p - 1);
}

}  // namespace vorn
