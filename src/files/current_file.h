// The file being examined: its name, its handle, how far it has been made
// writable, what it looked like when it was opened, and the flags that start
// afresh with every file.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>

namespace vorn {

inline constexpr int kNoHandle = -1;

// The numbers are the state letter's index in "RWU" on the status line.
enum class WriteState : std::uint8_t {
  kNone = 0,     // open for reading only
  kOpen = 1,     // reopened for reading and writing
  kUpdated = 2,  // written since it was opened (set by the writers)
};

// Cleared every time a file is opened.
struct PerFileFlags {
  WriteState write_state = WriteState::kNone;
  bool editor_active = false;
  bool keep_time_stamp = false;  // give a written file its old times back at closing
  // The result code of the last search, next search or replace; above 0 the
  // view still has to move to the match.
  std::int16_t last_search_result = 0;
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
  bool mode_changed = false;      // EnsureWritable added the owner's write bit and could not take it off
  SavedFileInfo saved;
  PerFileFlags flags;
  // "Paragraphs in header" of the DOS executable header at the file's start
  // ("MZ" or "ZM"), else 0: far pointers and Refer scans count the load image
  // from paragraphs * 16. Set at every opening and by a header written at 0.
  std::uint16_t header_paragraphs = 0;
  // The code size the machine of the file's ELF or PE header runs (32 or
  // 64), or 0 when no header decides it; set at every opening.
  std::uint16_t header_code_size = 0;
};

inline void ClearPerFileFlags(PerFileFlags& flags) { flags = PerFileFlags{}; }

}  // namespace vorn
