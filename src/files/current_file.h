// The file being examined: its name, its handle, how far it has been made
// writable, what it looked like when it was opened, and the flags that start
// afresh with every file.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <string>

#include "files/file_buffer.h"

namespace vorn {

inline constexpr int kNoHandle = -1;

enum WriteState : std::int16_t {
  kWriteNone = 0,     // open for reading only
  kWriteOpen = 1,     // reopened for reading and writing
  kWriteUpdated = 2,  // written since it was opened (set by the writers)
};

// Cleared every time a file is opened.
struct PerFileFlags {
  std::int16_t write_state = kWriteNone;
  std::int16_t editor_active = 0;
  std::int16_t keep_time_stamp = 0;  // give a written file its old times back at closing
  std::int16_t last_search_result = 0;
  std::array<std::int16_t, 3> code_view_flags{};  // owned by the Code view
  std::uint32_t reference_target = kNoOffset;     // the Code view's selected reference
};

// What fstat said when the file was opened; closing puts it back.
struct SavedFileInfo {
  mode_t mode = 0;
  timespec access_time{};
  timespec modify_time{};
};

struct CurrentFile {
  std::string name;
  int handle = kNoHandle;
  bool writable_at_open = false;  // the owner's write bit was set (or the file was created)
  bool mode_changed = false;      // EnsureWritable added the owner's write bit
  SavedFileInfo saved;
  PerFileFlags flags;
};

inline void ClearPerFileFlags(PerFileFlags& flags) { flags = PerFileFlags{}; }

}  // namespace vorn
