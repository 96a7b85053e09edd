// A piece of the code dump: a stretch of the file decoded on its own from
// its first byte, where an instruction may or may not start, and joined to
// the true sequence of lines where the two fall into step.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "batch/dump_output.h"
#include "disasm/code_line.h"
#include "disasm/decoder.h"
#include "files/file_status.h"

namespace vorn {

// The line of the instruction at source, written at text (which has
// kDumpLineRoom bytes of room) as the dump prints it, but for the newline.
struct WrittenLine {
  std::uint16_t length;  // the instruction's
  std::size_t text_length;
  bool plain;  // printable ASCII only
};
inline WrittenLine WriteLine(disasm::DecoderState& state, disasm::InstructionLine& line,
                             const disasm::DecodeSource& source, char* text) {
  const std::uint16_t length = disasm::DecodeForDump(state, line, source);
  disasm::WriteDumpStart(source, length, text);
  // Only the characters of comments can be other than printable ASCII, and
  // the decoder writes no control characters.
  const disasm::DumpTextSize written = disasm::WriteDumpEnd(line, text);
  return {length, written.length, written.below_7f};
}

class CodePiece {
 public:
  // Takes room for pieces of up to piece_bytes bytes and text_bytes of lines.
  CodePiece(std::uint32_t piece_bytes, std::size_t text_bytes);
  bool ready() const { return bytes_ != nullptr && text_ != nullptr; }

  // Reads the bytes of the lines that start in [begin, limit) and the
  // kDecodeReach bytes behind them, which they may read, from a file of
  // file_length bytes; one found shorter is cut to its length (CutTo).
  void Read(int handle, std::uint64_t begin, std::uint64_t limit, std::uint32_t file_length);
  FileStatus status() const { return status_; }

  // Takes in that the file is now length bytes long, when that is shorter
  // than the bytes the piece's lines may read: the lines are decoded again
  // in order on Join, as bytes now gone may have been read, and when the new
  // end lies before the piece's limit, the piece is cut() there and is the
  // last of the dump.
  void CutTo(std::uint32_t length);
  bool cut() const { return cut_; }
  std::uint32_t file_length() const { return file_length_; }

  // Decodes the piece's lines from begin with a fresh decoder, as far as
  // the limit or the text room goes.
  void Decode(std::uint16_t code_size);

  // Writes the piece's lines of the true sequence, which arrives at at with
  // state: in order up to the first line start the piece's own lines share
  // (where both start afresh), the piece's text from there, and in order
  // again when that stopped short of the limit. at and state move on to the
  // first line after the piece.
  void Join(std::uint64_t& at, disasm::DecoderState& state, disasm::InstructionLine& line, DumpOutput& out) const;

 private:
  // A line start in the text where the decoder started afresh.
  struct Mark {
    std::uint64_t offset;
    std::size_t text_at;
  };
  static constexpr std::size_t kMarks = 64;
  static constexpr std::size_t kNoPlace = static_cast<std::size_t>(-1);

  disasm::DecodeSource At(std::uint64_t offset) const;
  std::size_t StepPlace(std::uint64_t offset, const disasm::DecoderState& state, std::size_t& next_mark) const;

  std::size_t room_;
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::unique_ptr<char[]> text_;
  std::uint64_t begin_ = 0, limit_ = 0;
  std::uint32_t file_length_ = 0;
  FileStatus status_ = FileStatus::kOk;
  bool cut_ = false;
  // After Decode:
  disasm::DecoderState end_state_;
  std::uint64_t end_ = 0;  // where the line after the piece's last starts
  std::size_t used_ = 0;
  std::array<Mark, kMarks> marks_{};
  std::size_t mark_count_ = 0;
};

}  // namespace vorn
