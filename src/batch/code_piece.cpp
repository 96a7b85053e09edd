#include "batch/code_piece.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "files/file_io.h"

namespace vorn {
namespace {

// Whether the line about to be decoded starts afresh: the line before was
// not a prefix standing alone, whose sizes and override would carry over.
bool StartsAfresh(const disasm::DecoderState& state) { return !disasm::EndsOnLonePrefix(state); }

}  // namespace

CodePiece::CodePiece(std::uint32_t piece_bytes, std::size_t text_bytes)
    : room_(text_bytes),
      bytes_(new (std::nothrow) std::uint8_t[piece_bytes + disasm::kDecodeReach]),
      text_(new (std::nothrow) char[text_bytes]) {}

void CodePiece::Read(int handle, std::uint64_t begin, std::uint64_t limit, std::uint32_t file_length) {
  begin_ = begin;
  limit_ = limit;
  file_length_ = file_length;
  cut_ = false;
  const auto count = static_cast<std::uint32_t>(limit - begin + disasm::kDecodeReach);
  std::uint32_t got = 0;
  status_ = ReadFully(handle, bytes_.get(), count, begin, got) == 0 ? FileStatus::kOk : FileStatus::kReadError;
  std::memset(bytes_.get() + got, 0, count - got);
  if (got < count) CutTo(static_cast<std::uint32_t>(begin + got));
}

// Nothing changes while the bytes the piece's lines may read are all there.
// Otherwise those past the new end read as zeros, as past any end, and only
// when the new end leaves none of the piece's lines behind it does the
// piece end the dump: lines that start in its last kDecodeReach bytes of
// reach belong to the next piece.
void CodePiece::CutTo(std::uint32_t length) {
  const std::uint64_t reach = limit_ + disasm::kDecodeReach;
  if (length >= std::min<std::uint64_t>(file_length_, reach)) return;
  file_length_ = length;
  const std::uint64_t kept = std::max<std::uint64_t>(begin_, length) - begin_;
  std::memset(bytes_.get() + kept, 0, reach - begin_ - kept);
  mark_count_ = 0;
  if (length <= limit_) {
    limit_ = std::max<std::uint64_t>(begin_, length);
    cut_ = true;
  }
}

disasm::DecodeSource CodePiece::At(std::uint64_t offset) const {
  return {bytes_.get() + (offset - begin_), static_cast<std::uint32_t>(offset), file_length_, 0};
}

void CodePiece::Decode(std::uint16_t code_size) {
  disasm::DecoderState state;
  disasm::SelectDefaultSize(state, code_size);
  disasm::InstructionLine line;
  std::size_t marked = 0;
  std::uint64_t o = begin_;
  char* const text = text_.get();
  char* out = text;
  char* const last = text + room_ - kDumpLineRoom;
  for (; o < limit_ && out <= last;) {
    if (marked < kMarks && StartsAfresh(state)) marks_[marked++] = {o, static_cast<std::size_t>(out - text)};
    const WrittenLine written = WriteLine(state, line, At(o), out);
    out = FinishLine(out, written.text_length, written.plain);
    o += written.length;
  }
  end_state_ = state;
  mark_count_ = marked;
  end_ = o;
  used_ = static_cast<std::size_t>(out - text);
}

// next_mark moves on with offset, which only grows.
std::size_t CodePiece::StepPlace(std::uint64_t offset, const disasm::DecoderState& state,
                                 std::size_t& next_mark) const {
  while (next_mark < mark_count_ && marks_[next_mark].offset < offset) ++next_mark;
  if (next_mark == mark_count_ || marks_[next_mark].offset != offset || !StartsAfresh(state)) return kNoPlace;
  return marks_[next_mark].text_at;
}

void CodePiece::Join(std::uint64_t& at, disasm::DecoderState& state, disasm::InstructionLine& line,
                     DumpOutput& out) const {
  bool joined = false;
  std::size_t next_mark = 0;
  char* text = out.LineSpace();
  while (at < limit_ && !out.failed()) {
    if (!joined) {
      const std::size_t place = StepPlace(at, state, next_mark);
      if (place != kNoPlace) {
        out.Write({text_.get() + place, used_ - place});
        at = end_;
        state = end_state_;
        joined = true;
        text = out.LineSpace();
        continue;
      }
    }
    const WrittenLine written = WriteLine(state, line, At(at), text);
    text = out.EndLine(text, written.text_length, written.plain);
    at += written.length;
  }
}

}  // namespace vorn
