// What went wrong with the examined file. The file operations return one of
// these; the dialogs turn it into the message the user sees.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorn {

enum class FileStatus : std::uint8_t {
  kOk,
  kNotFound,  // the name names nothing
  kCantOpen,  // no access, or a directory, FIFO, socket or character device
  kTooLarge,  // longer than 4 GiB - 1: offsets are 32-bit in every format of the program
  kCantCreate,
  kReadError,
  kReadOnlyMode,  // the file could not be made writable; it stays open for reading
  kCantRestore,   // the saved mode or time stamp could not be put back at closing
};

// The message shown for a status; empty for kOk.
std::string_view StatusMessage(FileStatus status);

}  // namespace vorn
