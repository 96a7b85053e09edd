// A piece of the hex dump: whole lines of 16 bytes, formatted on their own
// and written in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "batch/code_dump.h"
#include "batch/dump_output.h"
#include "files/file_status.h"

namespace vorn {

// The plan of a hex dump: that of the code dump, with pieces of whole lines
// and room for the longest lines.
PiecePlan PlanHexPieces(std::uint64_t bytes);

class HexPiece {
 public:
  HexPiece(std::uint32_t piece_bytes, std::size_t text_bytes);
  bool ready() const { return bytes_ != nullptr && text_ != nullptr; }

  // Reads the bytes of [begin, limit) from a file of file_length bytes; a
  // file found shorter cuts the piece (CutTo).
  void Read(int handle, std::uint64_t begin, std::uint64_t limit, std::uint32_t file_length);
  FileStatus status() const { return status_; }

  // Takes in that the file is now length bytes long: when that ends before
  // the piece's limit, the piece is cut() there, its lines are formatted
  // again up to the new end on Join, and it is the last of the dump.
  void CutTo(std::uint32_t length);
  bool cut() const { return cut_; }
  std::uint32_t file_length() const { return file_length_; }

  // Formats the lines of the piece.
  void Format();

  // Writes the lines.
  void Join(DumpOutput& out);

 private:
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::unique_ptr<char[]> text_;
  std::uint64_t begin_ = 0, limit_ = 0;
  std::uint32_t file_length_ = 0;
  FileStatus status_ = FileStatus::kOk;
  bool cut_ = false;
  bool formatted_ = false;  // text_ holds the lines of [begin_, limit_)
  std::size_t used_ = 0;
};

}  // namespace vorn
