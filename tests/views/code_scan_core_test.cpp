// The Code view's scan in pieces against the scan in order: the same
// result on random and real code, in every code size, for Refer, NextRf
// and the instruction-text search, however the pieces are cut.
#include "views/code_scan_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "disasm/decoder.h"
#include "support/real_code.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

class MemoryScanSource final : public CodeScanSource {
 public:
  explicit MemoryScanSource(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

  std::int64_t Read(std::uint64_t offset, std::span<std::uint8_t> into) override {
    if (fail_reads) return -1;
    if (offset >= bytes_.size()) return 0;
    const std::size_t count = std::min<std::size_t>(into.size(), bytes_.size() - offset);
    std::memcpy(into.data(), bytes_.data() + offset, count);
    return static_cast<std::int64_t>(count);
  }
  bool StopRequested(std::uint64_t reached) override {
    looks.push_back(reached);
    return stop_at_look >= 0 && static_cast<int>(looks.size()) > stop_at_look;
  }

  std::vector<std::uint64_t> looks;
  int stop_at_look = -1;  // -1: never
  bool fail_reads = false;

 private:
  const std::vector<std::uint8_t>& bytes_;
};

std::vector<std::uint8_t> RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(count);
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

// The branch targets met decoding the whole file in order from 0.
std::vector<std::uint32_t> BranchTargets(const std::vector<std::uint8_t>& bytes, std::uint16_t size) {
  std::vector<std::uint8_t> padded = bytes;
  padded.resize(bytes.size() + disasm::kDecodeReach);
  disasm::DecoderState state;
  disasm::SelectDefaultSize(state, size);
  disasm::ReferenceList references;
  references.count = static_cast<std::uint16_t>(references.limit + 2);
  disasm::InstructionLine line;
  std::vector<std::uint32_t> targets;
  const auto length = static_cast<std::uint32_t>(bytes.size());
  for (std::uint32_t at = 0; at < length;) {
    disasm::SyncOperandSizes(state);
    line.Clear();
    references.last_branch_target = disasm::kNoTarget;
    at +=
        disasm::DecodeInstruction(state, line, {padded.data() + at, at, length, 0}, &references, disasm::TopLevel::kNo);
    if (references.last_branch_target != disasm::kNoTarget) targets.push_back(references.last_branch_target);
  }
  return targets;
}

struct Query {
  std::uint64_t start;
  std::uint32_t target;
  const char* pattern;  // nullptr: Refer
  bool step_over;
};

// Random and real code, and code where no line starts afresh for thousands
// of bytes (lone prefixes), so that pieces join late or never.
std::vector<test::CodeSample> Samples(const test::TempDir& dir) {
  std::vector<test::CodeSample> samples{{"random", RandomBytes(60000, 21)}};
  std::vector<std::uint8_t> prefixes;
  for (int i = 0; i < 3000; ++i) prefixes.insert(prefixes.end(), {0x66, 0xF0, 0x26, 0xF3});
  prefixes.insert(prefixes.end(), {0xE8, 0x00, 0x01, 0xEB, 0xFE});
  samples.push_back({"lone prefixes", prefixes});
  test::AddCodeFile(samples, std::string(test::kSeabiosDir) + "/vgabios-stdvga.bin");
  test::CodeSample modules = test::ModuleText(dir.path());
  if (modules.bytes.size() > 150000) modules.bytes.resize(150000);
  if (!modules.bytes.empty()) samples.push_back(modules);
  return samples;
}

CodeScanRequest RequestFor(const Query& query, std::uint32_t length, std::uint16_t size) {
  CodeScanRequest request;
  request.start = query.start;
  request.file_length = length;
  disasm::SelectDefaultSize(request.decoder, size);
  request.target = query.target;
  if (query.pattern != nullptr) {
    request.pattern = query.pattern;
    request.decoder.quiet_immediates = 1;
  }
  request.step_over = query.step_over;
  return request;
}

TEST(ScanCodeInPieces, FindsWhatTheScanInOrderFinds) {
  const test::TempDir dir;
  const CodeScanPlan plans[] = {{2, 16}, {3, 97}, {4, 1000}, {5, 4096}, {8, 65536}};
  int found = 0;
  for (const test::CodeSample& sample : Samples(dir)) {
    SCOPED_TRACE(sample.name);
    const auto length = static_cast<std::uint32_t>(sample.bytes.size());
    for (const std::uint16_t size : {std::uint16_t{16}, std::uint16_t{32}, std::uint16_t{64}}) {
      const std::vector<std::uint32_t> targets = BranchTargets(sample.bytes, size);
      ASSERT_FALSE(targets.empty());
      std::mt19937 random(size);
      std::vector<Query> queries;
      for (int i = 0; i < 12; ++i) {
        const std::uint32_t target = targets[random() % targets.size()];
        queries.push_back({random() % length, target, nullptr, i % 3 == 0});
        queries.push_back({random() % length, static_cast<std::uint32_t>(random() % length), nullptr, false});
      }
      for (const char* pattern : {"jmp ?", "int 21", "mov ?,ax", "les ?", "push ?", "cmpsb", "retf ?", "lock ?"}) {
        queries.push_back({random() % length, disasm::kNoTarget, pattern, false});
        queries.push_back({random() % length, disasm::kNoTarget, pattern, true});
      }
      for (const Query& query : queries) {
        MemoryScanSource in_order_source(sample.bytes);
        CodeScanRequest in_order = RequestFor(query, length, size);
        const CodeScanOutcome want = ScanCodeInOrder(in_order, in_order_source);
        if (want.result == CodeScanResult::kFound) ++found;
        for (const CodeScanPlan& plan : plans) {
          MemoryScanSource source(sample.bytes);
          CodeScanRequest request = RequestFor(query, length, size);
          const CodeScanOutcome got = ScanCodeInPieces(request, source, plan);
          ASSERT_EQ(got.result, want.result)
              << "size " << size << " start " << query.start << " target " << query.target << " pattern "
              << (query.pattern ? query.pattern : "-") << " plan " << plan.threads << "/" << plan.piece_bytes;
          ASSERT_EQ(got.found, want.found) << "start " << query.start << " plan " << plan.piece_bytes;
          ASSERT_EQ(got.length, want.length);
          // The state the view goes on with is the one the scan in order ends in.
          EXPECT_EQ(request.decoder.operand_size, in_order.decoder.operand_size);
          EXPECT_EQ(request.decoder.last_first_byte, in_order.decoder.last_first_byte);
        }
      }
    }
  }
  EXPECT_GT(found, 40);  // most Refer and many text queries find something
}

// A branch at the file's very end, and one to itself, found in both ways.
TEST(ScanCodeInPieces, EdgesOfTheFile) {
  std::vector<std::uint8_t> bytes(5000, 0x90);
  bytes.insert(bytes.end(), {0xEB, 0xFE});  // jmp to itself, at 5000
  for (const CodeScanPlan plan : {CodeScanPlan{1, 65536}, CodeScanPlan{3, 64}}) {
    MemoryScanSource source(bytes);
    CodeScanRequest request = RequestFor({0, 5000, nullptr, false}, 5002, 16);
    CodeScanOutcome got = ScanCodeInPieces(request, source, plan);
    EXPECT_EQ(got.result, CodeScanResult::kFound);
    EXPECT_EQ(got.found, 5000u);
    EXPECT_EQ(got.length, 2u);
    // NextRf from there: nothing more.
    request = RequestFor({5000, 5000, nullptr, true}, 5002, 16);
    EXPECT_EQ(ScanCodeInPieces(request, source, plan).result, CodeScanResult::kNotFound);
    // A start at the end finds nothing.
    request = RequestFor({5002, 5000, nullptr, false}, 5002, 16);
    EXPECT_EQ(ScanCodeInPieces(request, source, plan).result, CodeScanResult::kNotFound);
  }
}

// B8 CD 21 is mov ax,21CD; a piece that begins on its CD byte sees int 21
// there before it falls into step. That is no match, in the file's lines.
TEST(ScanCodeInPieces, AMatchSeenOutOfStepIsNone) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 2000; ++i) bytes.insert(bytes.end(), {0xB8, 0xCD, 0x21});
  const auto length = static_cast<std::uint32_t>(bytes.size());
  for (const CodeScanPlan plan : {CodeScanPlan{1, 65536}, CodeScanPlan{3, 16}, CodeScanPlan{2, 1000}}) {
    MemoryScanSource source(bytes);
    CodeScanRequest request = RequestFor({0, disasm::kNoTarget, "int 21", false}, length, 16);
    EXPECT_EQ(ScanCodeInPieces(request, source, plan).result, CodeScanResult::kNotFound) << plan.piece_bytes;
    request = RequestFor({0, disasm::kNoTarget, "mov ax,?", false}, length, 16);
    request.start = 4000;
    const CodeScanOutcome got = ScanCodeInPieces(request, source, plan);
    EXPECT_EQ(got.found, 4002u) << plan.piece_bytes;  // the first line start at or past 4000
  }
}

// The keyboard is asked as the scan begins and after every stretch, with the
// offset reached; a stop ends the scan there. A read error ends it too.
TEST(ScanCodeInPieces, AsksToStopAfterEveryStretchAndStopsAtReadErrors) {
  const std::vector<std::uint8_t> bytes(5 * kScanStretchPerThread + 100, 0x90);
  for (const CodeScanPlan plan : {CodeScanPlan{1, 65536}, CodeScanPlan{2, 65536}}) {
    MemoryScanSource source(bytes);
    CodeScanRequest request = RequestFor({10, 1, nullptr, false}, static_cast<std::uint32_t>(bytes.size()), 32);
    EXPECT_EQ(ScanCodeInPieces(request, source, plan).result, CodeScanResult::kNotFound);
    const std::uint64_t stretch = std::uint64_t{plan.threads} * kScanStretchPerThread;
    ASSERT_EQ(source.looks.size(), (bytes.size() - 10 + stretch - 1) / stretch) << plan.threads;
    for (std::size_t i = 0; i < source.looks.size(); ++i) EXPECT_EQ(source.looks[i], 10 + i * stretch);

    MemoryScanSource stopped(bytes);
    stopped.stop_at_look = 1;
    request = RequestFor({10, 1, nullptr, false}, static_cast<std::uint32_t>(bytes.size()), 32);
    EXPECT_EQ(ScanCodeInPieces(request, stopped, plan).result, CodeScanResult::kAborted);
    EXPECT_EQ(stopped.looks.size(), 2u);

    MemoryScanSource failing(bytes);
    failing.fail_reads = true;
    request = RequestFor({10, 1, nullptr, false}, static_cast<std::uint32_t>(bytes.size()), 32);
    EXPECT_EQ(ScanCodeInPieces(request, failing, plan).result, CodeScanResult::kReadError);
  }
}

}  // namespace
}  // namespace vorn
