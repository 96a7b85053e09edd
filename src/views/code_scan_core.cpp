#include "views/code_scan_core.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "base/piece_pipeline.h"
#include "disasm/decoder.h"
#include "views/code_addresses.h"
#include "views/code_pattern.h"

namespace vorn {
namespace {

using disasm::kDecodeReach;

// Decodes one instruction as the scan does and tells whether it matches.
class Matcher {
 public:
  explicit Matcher(const CodeScanRequest& request) : request_(request) {}

  // A list that records nothing but still learns the last branch target,
  // which no branch has set yet.
  disasm::ReferenceList FreshReferences() const {
    disasm::ReferenceList references = request_.references;
    references.count = static_cast<std::uint16_t>(references.limit + 2);
    references.last_branch_target = disasm::kNoTarget;
    return references;
  }

  bool Decode(disasm::DecoderState& state, disasm::ReferenceList& references, const std::uint8_t* bytes,
              std::uint64_t at, std::uint16_t& length) {
    disasm::SyncOperandSizes(state);
    line_.Clear();
    const auto offset = static_cast<std::uint32_t>(at);
    const disasm::DecodeSource source{bytes, offset, request_.file_length, request_.base_offset};
    const bool mapped = request_.image != nullptr && MapsCode(*request_.image, state);
    if (mapped) references.last_branch_target = disasm::kNoTarget;
    length = disasm::DecodeInstruction(state, line_, source, &references, disasm::TopLevel::kNo);
    // An ELF or PE file's branch is found where it lands through the headers.
    if (mapped && references.last_branch_target != disasm::kNoTarget) {
      references.last_branch_target =
          MappedTarget(*request_.image, offset, references.last_branch_target, state.default_size);
    }
    if (request_.pattern) return MatchesPattern(ScanTextOf(line_).View(), *request_.pattern);
    // All bits set is "no target", also as the last branch target.
    return request_.target != disasm::kNoTarget && references.last_branch_target == request_.target;
  }

 private:
  const CodeScanRequest& request_;
  disasm::InstructionLine line_;
};

// Reads [at, at + count) with the kDecodeReach bytes behind it into bytes,
// zeros past the file's end (as measured at the start or found by a short
// read); the bytes that exist, or -1.
std::int64_t ReadStretch(CodeScanSource& source, std::uint64_t at, std::uint64_t count, std::uint32_t file_length,
                         std::uint8_t* bytes) {
  const std::uint64_t want = std::min<std::uint64_t>(at + count + kDecodeReach, file_length) - at;
  const std::int64_t got = source.Read(at, {bytes, static_cast<std::size_t>(want)});
  if (got < 0) return -1;
  std::memset(bytes + got, 0, count + kDecodeReach - static_cast<std::uint64_t>(got));
  return got;
}

// The true sequence of instructions, decoded in order from the start.
struct Sequence {
  explicit Sequence(const CodeScanRequest& request)
      : matcher(request), references(matcher.FreshReferences()), at(request.start) {}

  // Steps over the first instruction when the request says so, decoding it
  // only for its length, as NextRf steps over the branch it found last; false
  // when it could not be read.
  bool Begin(CodeScanRequest& request, CodeScanSource& source) {
    if (!request.step_over || at >= request.file_length) return true;
    std::array<std::uint8_t, 2 * kDecodeReach> bytes{};
    if (ReadStretch(source, at, kDecodeReach, request.file_length, bytes.data()) < 0) return false;
    std::uint16_t length = 0;
    matcher.Decode(request.decoder, references, bytes.data(), at, length);
    references.last_branch_target = disasm::kNoTarget;  // the found branch's own target
    at += length;
    return true;
  }

  Matcher matcher;
  disasm::ReferenceList references;
  std::uint64_t at;
};

CodeScanOutcome Found(std::uint64_t at, std::uint16_t length) { return {CodeScanResult::kFound, at, length}; }
CodeScanOutcome Ended(CodeScanResult result) { return {result, 0, 0}; }

// A piece decoded on its own from its first byte.
class ScanPiece {
 public:
  explicit ScanPiece(std::uint32_t piece_bytes) : bytes_(piece_bytes + kDecodeReach) {}

  // Reads [begin, limit) and decodes it from start, the decoder's state as
  // the scan began, up to its limit or its first match. The pieces never
  // read request.decoder itself: the thread that joins them carries the true
  // sequence there while they work.
  void Work(const CodeScanRequest& request, const disasm::DecoderState& start, CodeScanSource& source,
            std::uint64_t begin, std::uint64_t limit) {
    begin_ = begin;
    const std::int64_t got = ReadStretch(source, begin, limit - begin, request.file_length, bytes_.data());
    read_error_ = got < 0;
    if (read_error_) return;
    // A file found shorter ends at what was read.
    limit_ = std::min<std::uint64_t>(limit, begin + static_cast<std::uint64_t>(got));
    short_ = limit_ < limit;
    Matcher matcher(request);
    disasm::ReferenceList references = matcher.FreshReferences();
    disasm::DecoderState state = start;
    state.last_first_byte = 0;
    state.pending_segment.fill(0);
    state.carried_segment.fill(0);
    mark_count_ = 0;
    matched_ = false;
    std::uint64_t o = begin;
    while (o < limit_) {
      if (mark_count_ < kMarks && !disasm::EndsOnLonePrefix(state)) marks_[mark_count_++] = o;
      std::uint16_t length = 0;
      if (matcher.Decode(state, references, At(o), o, length)) {
        matched_ = true;
        match_ = Found(o, length);
        state_ = state;
        return;
      }
      o += length;
    }
    end_ = o;
    state_ = state;
  }

  // Carries the true sequence of instructions, which arrives at at with
  // request.decoder, through the piece: in order up to the first line start
  // the piece's own decoding shares, the piece's own result from there.
  // False when the scan must stop, with outcome set: a match, a read error
  // or the file's end.
  bool Join(CodeScanRequest& request, Matcher& matcher, disasm::ReferenceList& references, std::uint64_t& at,
            CodeScanOutcome& outcome) const {
    if (read_error_) {
      outcome = Ended(CodeScanResult::kReadError);
      return false;
    }
    disasm::DecoderState& state = request.decoder;
    std::size_t next_mark = 0;
    while (at < limit_) {
      // In step: the piece's own result holds from here. Its decoding stopped
      // at its first match, so every line start it marked lies at or before
      // that match.
      if (MarkedAt(at, next_mark) && !disasm::EndsOnLonePrefix(state)) {
        state = state_;
        if (matched_) {
          outcome = match_;
          return false;
        }
        at = end_;
        references.last_branch_target = disasm::kNoTarget;  // no branch to the target was seen
        break;
      }
      std::uint16_t length = 0;
      if (matcher.Decode(state, references, At(at), at, length)) {
        outcome = Found(at, length);
        return false;
      }
      at += length;
    }
    return !short_;
  }

 private:
  static constexpr std::size_t kMarks = 64;

  const std::uint8_t* At(std::uint64_t offset) const { return bytes_.data() + (offset - begin_); }
  // next_mark moves on with offset, which only grows.
  bool MarkedAt(std::uint64_t offset, std::size_t& next_mark) const {
    while (next_mark < mark_count_ && marks_[next_mark] < offset) ++next_mark;
    return next_mark < mark_count_ && marks_[next_mark] == offset;
  }

  std::vector<std::uint8_t> bytes_;
  std::uint64_t begin_ = 0, limit_ = 0;
  bool read_error_ = false;
  bool short_ = false;
  std::array<std::uint64_t, kMarks> marks_{};
  std::size_t mark_count_ = 0;
  bool matched_ = false;
  CodeScanOutcome match_ = Found(0, 0);
  std::uint64_t end_ = 0;       // without a match: the first line start at or past the limit
  disasm::DecoderState state_;  // the state after the match, or at end_
};

}  // namespace

CodeScanPlan PlanCodeScan() {
  constexpr unsigned kMaxThreads = 16;
  return {std::min(UsableProcessors(), kMaxThreads), 64u << 10};
}

CodeScanOutcome ScanCodeInOrder(CodeScanRequest& request, CodeScanSource& source) {
  Sequence sequence(request);
  if (!sequence.Begin(request, source)) return Ended(CodeScanResult::kReadError);
  Matcher& matcher = sequence.matcher;
  disasm::ReferenceList& references = sequence.references;
  std::uint64_t& at = sequence.at;
  // A stretch is read in parts of this many bytes.
  constexpr std::uint64_t kPart = 64u << 10;
  std::vector<std::uint8_t> bytes(kPart + kDecodeReach);
  while (at < request.file_length) {
    if (source.StopRequested(at)) return Ended(CodeScanResult::kAborted);
    const std::uint64_t stretch_end = std::min<std::uint64_t>(at + kScanStretchPerThread, request.file_length);
    while (at < stretch_end) {
      const std::uint64_t part = std::min(kPart, stretch_end - at);
      const std::int64_t got = ReadStretch(source, at, part, request.file_length, bytes.data());
      if (got < 0) return Ended(CodeScanResult::kReadError);
      const std::uint64_t from = at, end = std::min(at + part, at + static_cast<std::uint64_t>(got));
      while (at < end) {
        std::uint16_t length = 0;
        if (matcher.Decode(request.decoder, references, bytes.data() + (at - from), at, length)) {
          return Found(at, length);
        }
        at += length;
      }
      if (end < from + part) return Ended(CodeScanResult::kNotFound);  // the file got shorter
    }
  }
  return Ended(CodeScanResult::kNotFound);
}

CodeScanOutcome ScanCodeInPieces(CodeScanRequest& request, CodeScanSource& source, const CodeScanPlan& plan) {
  if (plan.threads <= 1) return ScanCodeInOrder(request, source);
  Sequence sequence(request);
  if (!sequence.Begin(request, source)) return Ended(CodeScanResult::kReadError);
  Matcher& matcher = sequence.matcher;
  disasm::ReferenceList& references = sequence.references;
  std::uint64_t& at = sequence.at;
  const disasm::DecoderState start = request.decoder;
  const unsigned slots = 2 * plan.threads;
  std::vector<std::unique_ptr<ScanPiece>> pieces;
  for (unsigned slot = 0; slot < slots; ++slot) pieces.push_back(std::make_unique<ScanPiece>(plan.piece_bytes));
  // The pieces go in stretches, so that the keyboard is asked between them.
  const std::uint64_t stretch = std::uint64_t{plan.threads} * kScanStretchPerThread;
  CodeScanOutcome outcome = Ended(CodeScanResult::kNotFound);
  for (std::uint64_t first = at; at < request.file_length; first += stretch) {
    if (source.StopRequested(at)) return Ended(CodeScanResult::kAborted);
    const std::uint64_t end = std::min<std::uint64_t>(first + stretch, request.file_length);
    const auto count = static_cast<std::uint32_t>((end - first + plan.piece_bytes - 1) / plan.piece_bytes);
    auto work = [&](unsigned slot, std::uint32_t piece) {
      const std::uint64_t begin = first + std::uint64_t{piece} * plan.piece_bytes;
      pieces[slot]->Work(request, start, source, begin, std::min<std::uint64_t>(begin + plan.piece_bytes, end));
    };
    bool go_on = true;
    auto finish = [&](unsigned slot, std::uint32_t) {
      go_on = pieces[slot]->Join(request, matcher, references, at, outcome);
      return go_on;
    };
    RunPieces(plan.threads, std::min(slots, count), count, work, finish);
    if (!go_on) return outcome;
  }
  return outcome;
}

}  // namespace vorn
