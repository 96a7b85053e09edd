// libFuzzer target for the search record reader: any 158 bytes are either
// refused or read, and a record that is read is written back byte for byte.
#include <array>
#include <cstdint>
#include <cstring>

#include "search/search_state_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::array<std::uint8_t, vorn::kSearchStateRecordSize> record{};
  std::memcpy(record.data(), data, size < record.size() ? size : record.size());
  vorn::SearchState state;
  if (vorn::ReadSearchState(record, state) != vorn::SearchStateStatus::kOk) return 0;
  std::array<std::uint8_t, vorn::kSearchStateRecordSize> again{};
  vorn::WriteSearchState(state, again);
  if (again != record) __builtin_trap();
  return 0;
}
