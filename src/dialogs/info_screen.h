// The Info screen behind F1: the file, the system, the screen, the file
// window and the block in a window of seven lines, up until the next key.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "files/block.h"
#include "files/current_file.h"
#include "files/file_access.h"

namespace vorn {

class Console;

inline constexpr int kInfoLines = 7;
inline constexpr int kInfoWidth = 68;

// Everything the screen shows, gathered before it is formatted.
struct InfoValues {
  std::string build_line;  // the target system and the build date
  std::string file_name;   // the full name
  WriteState write_state = WriteState::kNone;
  std::uint64_t length = 0;
  std::string system_name;  // "Linux"
  std::string release;      // the kernel release
  std::uint64_t free_memory = 0;
  const void* screen_buffer = nullptr;
  int cols = 0, rows = 0;
  std::uint32_t top = 0, bottom = 0, frame = 0;
  Block block;
};

// The seven lines, each cut to the window's 68 columns; every text is cut to
// its field, so a long name or release never shifts what follows it.
std::array<std::string, kInfoLines> FormatInfoLines(const InfoValues& values);

// The name completed with its directory (made absolute); unchanged when
// that fails.
std::string FullFileName(const std::string& name);

// Shows the screen until a key; Alt-H is pushed back so the caller's help
// opens next.
void InfoScreen(Console& console, const FileAccess& files, const Block& block, std::uint32_t frame);

}  // namespace vorn
