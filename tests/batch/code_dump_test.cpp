// The code and hex dumps in pieces against the dumps in one pass: the same
// text, however the file is cut, and the same endings.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/piece_pipeline.h"
#include "batch/code_dump.h"
#include "batch/hex_dump.h"
#include "batch/hex_dump_line.h"
#include "batch/hex_piece.h"
#include "support/case_table.h"
#include "support/real_code.h"
#include "support/temp_dir.h"
#include "views/hex_page.h"

namespace vorn {
namespace {

std::string ReadAll(const std::string& path) {
  const std::vector<std::uint8_t> bytes = test::ReadFileBytes(path);
  return {bytes.begin(), bytes.end()};
}

struct DumpResult {
  FileStatus status;
  DumpRange range;
  std::string text;
};

// Dumps [from, from + length) of the file at path into a file, in one pass
// or in pieces by plan: code lines of that size, or hex lines for size 0.
constexpr std::uint16_t kHex = 0;
DumpResult Dump(const test::TempDir& dir, const std::string& path, std::uint16_t size, std::uint64_t from,
                std::uint64_t length, const PiecePlan* plan) {
  const int handle = open(path.c_str(), O_RDONLY);
  const std::string out_path = dir.Path("out.txt");
  const int out_handle = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  EXPECT_GE(handle, 0);
  EXPECT_GE(out_handle, 0);
  FileBuffer buffer;
  EXPECT_TRUE(AllocateStorage(buffer));
  EXPECT_EQ(FillBuffer(buffer, handle), FileStatus::kOk);
  DumpResult result{FileStatus::kOk, {from, std::min<std::uint64_t>(buffer.length, from + length)}, {}};
  {
    DumpOutput out(out_handle);
    DumpWindow window(buffer, handle, result.range);
    if (plan == nullptr) {
      result.status = size == kHex ? DumpHexInOrder(window, result.range, out)
                                   : DumpCodeInOrder(window, size, result.range, out);
    } else {
      result.status = size == kHex ? DumpHexInPieces(handle, buffer.length, result.range, out, *plan)
                                   : DumpCodeInPieces(handle, buffer.length, size, result.range, out, *plan);
    }
    EXPECT_TRUE(out.Flush());
  }
  close(handle);
  close(out_handle);
  result.text = ReadAll(out_path);
  return result;
}

std::vector<std::uint8_t> RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(count);
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

// Files where pieces meet the hard cases: code that falls into step at once
// or late, lone prefixes whose sizes and override carry into the next line
// (no line starts afresh for thousands of bytes), one-byte lines that fill a
// piece's text room, and real 16-, 32- and 64-bit code where it is
// installed.
std::vector<test::CodeSample> Samples(const test::TempDir& dir) {
  std::vector<test::CodeSample> samples{{"random", RandomBytes(40000, 7)}};
  std::vector<std::uint8_t> prefixes;
  for (int i = 0; i < 3000; ++i) prefixes.insert(prefixes.end(), {0x66, 0xF0, 0x26, 0xF3});
  prefixes.insert(prefixes.end(), {0x81, 0x00, 0x34, 0x12, 0x78, 0x56});
  samples.push_back({"lone prefixes", prefixes});
  samples.push_back({"nops", std::vector<std::uint8_t>(20000, 0x90)});
  std::vector<std::uint8_t> mixed = RandomBytes(9000, 11);
  mixed.insert(mixed.begin() + 4000, 5000, 0x00);
  samples.push_back({"zeros inside random", mixed});
  test::AddCodeFile(samples, std::string(test::kSeabiosDir) + "/vgabios-stdvga.bin");
  test::CodeSample modules = test::ModuleText(dir.path());
  if (modules.bytes.size() > 200000) modules.bytes.resize(200000);
  if (!modules.bytes.empty()) samples.push_back(modules);
  test::CodeSample ls = test::ElfText("/usr/bin/ls", dir.path());  // 64-bit code
  if (ls.bytes.size() > 20000) ls.bytes.resize(20000);
  if (!ls.bytes.empty()) samples.push_back(ls);
  return samples;
}

struct PlanCase {
  int line;
  unsigned threads;
  unsigned slots;
  std::uint32_t piece_bytes;
  std::size_t text_bytes;  // 0: the room of 40 characters a byte
};
constexpr PlanCase kPlans[] = {
    {__LINE__, 1, 1, 2048, 0},      // one thread, pieces in turn
    {__LINE__, 4, 8, 2048, 0},
    {__LINE__, 3, 3, 97, 0},        // pieces of an odd size, many of them
    {__LINE__, 4, 5, 16, 0},        // pieces about one instruction long
    {__LINE__, 2, 4, 1000, 2000},   // text room for a few lines: pieces finished in order
    {__LINE__, 8, 16, 16384, 0},
};

TEST(CodeDumpInPieces, GivesTheTextOfTheDumpInOnePass) {
  const test::TempDir dir;
  for (const test::CodeSample& sample : Samples(dir)) {
    SCOPED_TRACE(sample.name);
    const std::string path = dir.Write("code.bin", sample.bytes);
    const std::uint64_t length = sample.bytes.size();
    for (const std::uint16_t size : {std::uint16_t{16}, std::uint16_t{32}, std::uint16_t{64}}) {
      using Span = std::pair<std::uint64_t, std::uint64_t>;  // from, length
      for (const Span& span : {Span{0, length}, Span{7, 5003}}) {
        // Named copies: clang 14 lets no lambda capture a structured binding.
        const std::uint64_t from = span.first, count = span.second;
        const DumpResult in_order = Dump(dir, path, size, from, count, nullptr);
        ASSERT_EQ(in_order.status, FileStatus::kOk);
        test::ForEachRow(__FILE__, kPlans, [&](const PlanCase& c) {
          const PiecePlan plan{c.threads, c.slots, c.piece_bytes,
                               c.text_bytes != 0 ? c.text_bytes : c.piece_bytes * 40 + kDumpLineRoom};
          const DumpResult pieces = Dump(dir, path, size, from, count, &plan);
          EXPECT_EQ(pieces.status, FileStatus::kOk);
          EXPECT_FALSE(pieces.range.shrunk);
          EXPECT_TRUE(pieces.text == in_order.text) << "size " << size << " from " << from;
        });
      }
    }
  }
}

// A file found shorter than it was when the dump began ends the dump at its
// new end, as the dump in one pass does at a refill.
TEST(CodeDumpInPieces, EndsAtTheEndOfAFileThatShrank) {
  const test::TempDir dir;
  const std::vector<std::uint8_t> bytes = RandomBytes(30000, 3);
  const std::string path = dir.Write("code.bin", bytes);
  const DumpResult whole = Dump(dir, path, 16, 0, bytes.size(), nullptr);
  const int handle = open(path.c_str(), O_RDONLY);
  const std::string out_path = dir.Path("cut.txt");
  const int out_handle = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The dump is told the file is longer than it now is.
  DumpRange range{0, bytes.size() + 5000};
  const PiecePlan plan{3, 6, 1024, 1024 * 40 + kDumpLineRoom};
  {
    DumpOutput out(out_handle);
    EXPECT_EQ(DumpCodeInPieces(handle, static_cast<std::uint32_t>(range.end), 16, range, out, plan), FileStatus::kOk);
    EXPECT_TRUE(out.Flush());
  }
  close(handle);
  close(out_handle);
  EXPECT_TRUE(range.shrunk);
  EXPECT_EQ(range.end, bytes.size());
  // The lines are those of the file as it is, but for the last, which may
  // read bytes past the new end as the old end would have had them.
  const std::string cut = ReadAll(out_path);
  const std::size_t last = whole.text.rfind('\n', whole.text.size() - 2);
  EXPECT_EQ(cut.substr(0, last), whole.text.substr(0, last));
  EXPECT_EQ(std::count(cut.begin(), cut.end(), '\n'), std::count(whole.text.begin(), whole.text.end(), '\n'));
}

TEST(CodeDumpInPieces, StopsAtAFailedWriteAndAtAReadError) {
  const test::TempDir dir;
  const std::vector<std::uint8_t> bytes = RandomBytes(300000, 5);
  const std::string path = dir.Write("code.bin", bytes);
  const PiecePlan plan{4, 8, 2048, 2048 * 40 + kDumpLineRoom};
  {
    const int handle = open(path.c_str(), O_RDONLY);
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    DumpRange range{0, bytes.size()};
    DumpOutput out(full);
    EXPECT_EQ(DumpCodeInPieces(handle, static_cast<std::uint32_t>(range.end), 32, range, out, plan), FileStatus::kOk);
    EXPECT_TRUE(out.failed());
    close(handle);
    close(full);
  }
  {
    // A handle that can't be read.
    const int handle = open(path.c_str(), O_WRONLY);
    const int out_handle = open(dir.Path("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    DumpRange range{0, bytes.size()};
    DumpOutput out(out_handle);
    EXPECT_EQ(DumpCodeInPieces(handle, static_cast<std::uint32_t>(range.end), 32, range, out, plan),
              FileStatus::kReadError);
    close(handle);
    close(out_handle);
  }
}

TEST(PlanPieces, SharesOutOnlyWhatIsWorthSharing) {
  EXPECT_EQ(PlanPieces(1000).threads, 1u);
  const PiecePlan big = PlanPieces(64u << 20);
  EXPECT_EQ(big.slots, 2 * big.threads);
  EXPECT_LE(big.threads, 8u);
  EXPECT_EQ(big.piece_bytes, 16u << 10);
  EXPECT_GE(big.text_bytes, big.piece_bytes * 22 + kDumpLineRoom);
  EXPECT_EQ(PlanPieces(32u << 10).piece_bytes, 2u << 10);
}

// The line the hex dump writes is the Hex view's line from its offset on,
// without trailing blanks, its characters as glyphs: for every byte value,
// zeros and blanks at the end, and every line length.
TEST(HexDumpLine, IsTheHexViewLine) {
  FileBuffer buffer;
  ASSERT_TRUE(AllocateStorage(buffer));
  std::mt19937 random(3);
  const Block no_block;
  for (int round = 0; round < 2000; ++round) {
    const int count = 1 + round % 16;
    const std::uint32_t offset = round == 0 ? 0xFFFFFFF0u : static_cast<std::uint32_t>(random()) & ~15u;
    std::uint8_t bytes[16];
    for (int i = 0; i < count; ++i) {
      const unsigned pick = random() % 8;  // zeros and blanks often, so lines end in them
      bytes[i] = pick == 0 ? 0 : pick == 1 ? ' ' : static_cast<std::uint8_t>(round * 16 + i);
    }
    buffer.top = offset;
    buffer.length = buffer.bottom = offset + static_cast<std::uint32_t>(count);
    std::memcpy(BytePointer(buffer, offset), bytes, static_cast<std::size_t>(count));
    const HexPageSource source{buffer, no_block, 0, kDefaultColors, false, buffer.length};
    LineImage image;
    BuildHexLine(source, offset, image);
    std::size_t length = image.chars.size() - 2;
    while (length > 0 && image.chars[length + 1] == ' ') --length;
    char want[kDumpLineRoom];
    std::memcpy(want, image.chars.data() + 2, length);
    const std::size_t want_length = static_cast<std::size_t>(FinishLine(want, length, false) - want) - 1;
    char got[kHexDumpLineRoom];
    const std::size_t got_length = static_cast<std::size_t>(WriteHexDumpLine(offset, bytes, count, got) - got);
    ASSERT_EQ(std::string(got, got_length), std::string(want, want_length)) << "round " << round;
  }
}

// Pieces are whole lines of 16 bytes, a thread's share of the dump.
TEST(PlanHexPieces, CutsWholeLines) {
  EXPECT_EQ(PlanHexPieces(1000).threads, 1u);
  const PiecePlan big = PlanHexPieces(1u << 30);
  EXPECT_EQ(big.piece_bytes, 64u << 10);
  EXPECT_EQ(PlanHexPieces(100000).piece_bytes % 16, 0u);
  EXPECT_GE(big.text_bytes, big.piece_bytes / 16 * (60 + 16 * 3 + 1));
}

constexpr PlanCase kHexPlans[] = {
    {__LINE__, 1, 1, 2048, 0},
    {__LINE__, 4, 8, 2048, 0},
    {__LINE__, 3, 3, 96, 0},
    {__LINE__, 4, 5, 16, 0},  // a line a piece
    {__LINE__, 8, 16, 65536, 0},
};

TEST(HexDumpInPieces, GivesTheTextOfTheDumpInOnePass) {
  const test::TempDir dir;
  std::vector<std::uint8_t> text(70000);
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = "a line of text\r\n"[i % 16];
  const std::vector<test::CodeSample> samples{
      {"random", RandomBytes(150000, 9)}, {"zeros", std::vector<std::uint8_t>(70001, 0)}, {"text", text}};
  for (const test::CodeSample& sample : samples) {
    SCOPED_TRACE(sample.name);
    const std::string path = dir.Write("hex.bin", sample.bytes);
    using Span = std::pair<std::uint64_t, std::uint64_t>;  // from, length
    for (const Span& span : {Span{0, sample.bytes.size()}, Span{7, 50003}}) {
      const std::uint64_t from = span.first, count = span.second;
      const DumpResult in_order = Dump(dir, path, kHex, from, count, nullptr);
      ASSERT_EQ(in_order.status, FileStatus::kOk);
      test::ForEachRow(__FILE__, kHexPlans, [&](const PlanCase& c) {
        const PiecePlan plan{c.threads, c.slots, c.piece_bytes, c.piece_bytes / 16 * (kHexDumpLineRoom + 1)};
        const DumpResult pieces = Dump(dir, path, kHex, from, count, &plan);
        EXPECT_EQ(pieces.status, FileStatus::kOk);
        EXPECT_FALSE(pieces.range.shrunk);
        EXPECT_TRUE(pieces.text == in_order.text) << "from " << from;
      });
    }
  }
}

// A file found shorter ends the dump at its new end, its last line cut
// there; a failed write and a read error stop it.
TEST(HexDumpInPieces, EndsAtTheNewEndAndStopsAtFailures) {
  const test::TempDir dir;
  const std::vector<std::uint8_t> bytes = RandomBytes(30008, 3);
  const std::string path = dir.Write("hex.bin", bytes);
  const DumpResult whole = Dump(dir, path, kHex, 0, bytes.size(), nullptr);
  const PiecePlan plan{3, 6, 1024, 1024 / 16 * (kHexDumpLineRoom + 1)};
  {
    const int handle = open(path.c_str(), O_RDONLY);
    const std::string out_path = dir.Path("cut.txt");
    const int out_handle = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    DumpRange range{0, bytes.size() + 5000};  // told the file is longer than it is
    {
      DumpOutput out(out_handle);
      EXPECT_EQ(DumpHexInPieces(handle, static_cast<std::uint32_t>(range.end), range, out, plan), FileStatus::kOk);
      EXPECT_TRUE(out.Flush());
    }
    close(handle);
    close(out_handle);
    EXPECT_TRUE(range.shrunk);
    EXPECT_EQ(range.end, bytes.size());
    EXPECT_TRUE(ReadAll(out_path) == whole.text);
  }
  {
    const int handle = open(path.c_str(), O_RDONLY);
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    DumpRange range{0, bytes.size()};
    DumpOutput out(full);
    EXPECT_EQ(DumpHexInPieces(handle, static_cast<std::uint32_t>(range.end), range, out, plan), FileStatus::kOk);
    EXPECT_TRUE(out.failed());
    close(handle);
    close(full);
  }
  {
    const int handle = open(path.c_str(), O_WRONLY);  // can't be read
    const int out_handle = open(dir.Path("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    DumpRange range{0, bytes.size()};
    DumpOutput out(out_handle);
    EXPECT_EQ(DumpHexInPieces(handle, static_cast<std::uint32_t>(range.end), range, out, plan),
              FileStatus::kReadError);
    close(handle);
    close(out_handle);
  }
}

// Every piece is finished once, in order, after its work and with its
// results still in its slot; after a stop nothing more is finished.
TEST(RunPieces, FinishesInOrderAndStops) {
  for (const unsigned threads : {1u, 2u, 5u}) {
    for (const std::uint32_t stop_at : {0xFFFFFFFFu, 0u, 300u}) {
      constexpr std::uint32_t kCount = 1000;
      constexpr unsigned kSlots = 4;
      std::vector<std::uint32_t> slot_piece(kSlots, 0xFFFFFFFF);
      std::atomic<std::uint32_t> works{0};
      std::vector<std::uint32_t> finished;
      bool in_place = true;
      auto work = [&](unsigned slot, std::uint32_t piece) {
        slot_piece[slot] = piece;
        ++works;
      };
      auto finish = [&](unsigned slot, std::uint32_t piece) {
        in_place = in_place && slot == piece % kSlots && slot_piece[slot] == piece;
        finished.push_back(piece);
        return piece != stop_at;
      };
      RunPieces(threads, kSlots, kCount, work, finish);
      const std::uint32_t want = stop_at < kCount ? stop_at + 1 : kCount;
      ASSERT_EQ(finished.size(), want) << threads << " threads";
      for (std::uint32_t i = 0; i < want; ++i) EXPECT_EQ(finished[i], i);
      EXPECT_TRUE(in_place);
      EXPECT_LE(works.load(), std::min(kCount, want + kSlots));
    }
  }
}

}  // namespace
}  // namespace vorn
