// The scan under Refer, NextRf and the instruction-text search, apart from
// the screen: it decodes the file's code from a start, instruction after
// instruction, and stops at the first instruction that branches to a target
// or whose text matches a pattern. It runs on one thread, or in pieces on
// several: each piece decoded on its own from its first byte, where an
// instruction may not start, and joined to the true sequence of lines where
// the two fall into step (a line start both reach, neither behind a prefix
// standing alone); x86 code falls into step within a few instructions. The
// first match in file order wins either way, so both give the same result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "disasm/decoder_state.h"
#include "disasm/references.h"
#include "exehdr/exe_image.h"

namespace vorn {

// The file as the scan reads it.
class CodeScanSource {
 public:
  virtual ~CodeScanSource() = default;
  // Reads up to into.size() bytes from offset: the count read (fewer only
  // where the file ends), or -1 when the file could not be read. Called from
  // several threads at once.
  virtual std::int64_t Read(std::uint64_t offset, std::span<std::uint8_t> into) = 0;
  // Asked on the calling thread, with no piece at work, as the scan begins
  // and each time it has gone on by a stretch (kScanStretchPerThread bytes a
  // thread, a few tens of milliseconds): reached is where it has come to.
  // True stops the scan; it may also leave by an exception.
  virtual bool StopRequested(std::uint64_t reached) = 0;
};

inline constexpr std::uint32_t kScanStretchPerThread = 2u << 20;

struct CodeScanRequest {
  std::uint64_t start = 0;
  std::uint32_t file_length = 0;  // instructions starting at or past it are not decoded
  std::int32_t base_offset = 0;
  // The state the first instruction is decoded with (its code size, quiet
  // immediates for a text search); on return, the state after the last
  // instruction decoded in order: the match's, or the file's last.
  disasm::DecoderState decoder;
  // The image start and alphabet of the view's list; nothing is recorded.
  disasm::ReferenceList references;
  // Without a pattern: the first branch to target matches; with one, the
  // first instruction whose scan text matches it.
  std::uint32_t target = disasm::kNoTarget;
  std::optional<std::string_view> pattern;
  // The first instruction is decoded only for its length (NextRf, behind
  // the branch found last).
  bool step_over = false;
  // An ELF or PE file's map: in 32- and 64-bit code a branch is found where
  // it lands through it. Read by every thread; none when null.
  const exehdr::ExeImage* image = nullptr;
};

enum class CodeScanResult { kFound, kNotFound, kAborted, kReadError };

struct CodeScanOutcome {
  CodeScanResult result = CodeScanResult::kNotFound;
  std::uint64_t found = 0;   // with kFound: the instruction's offset
  std::uint16_t length = 0;  // and its length
};

// How the scan is cut: threads decoding pieces of piece_bytes (at least 16).
struct CodeScanPlan {
  unsigned threads = 1;
  std::uint32_t piece_bytes = 64u << 10;
};

// A thread for each usable processor, up to 16.
CodeScanPlan PlanCodeScan();

// The scan in order on the calling thread.
CodeScanOutcome ScanCodeInOrder(CodeScanRequest& request, CodeScanSource& source);

// The same scan in pieces by plan (one thread: in order).
CodeScanOutcome ScanCodeInPieces(CodeScanRequest& request, CodeScanSource& source, const CodeScanPlan& plan);

}  // namespace vorn
