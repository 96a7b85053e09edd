#include "exehdr/exe_header.h"

#include <algorithm>
#include <utility>

#include "base/little_endian.h"

namespace vorn::exehdr {
namespace {

constexpr std::size_t kStackSegmentAt = 14;
constexpr std::size_t kStackPointerAt = 16;
constexpr std::uint32_t kPageSize = 512;
constexpr std::uint32_t kRealModeMask = 0xFFFFF;

// The signature field in screen order: "MZ" and "ZM" as their bytes read.
constexpr std::uint16_t kMzField = 'M' << 8 | 'Z';
constexpr std::uint16_t kZmField = 'Z' << 8 | 'M';

std::uint32_t Target(std::uint32_t position, std::uint32_t offset, std::uint32_t file_length) {
  // Added in 64 bits, because a 32-bit sum could wrap to a small offset that passes the length
  // test.
  const std::uint64_t target = std::uint64_t{position} + offset;
  // An empty file has no last offset: file_length - 1 would wrap to 0xFFFFFFFF.
  if (file_length == 0) return 0;
  return target < file_length ? static_cast<std::uint32_t>(target) : file_length - 1;
}

}  // namespace

void ExchangeHeaderBytes(std::span<std::uint8_t, kHeaderSize> bytes) {
  std::swap(bytes[0], bytes[1]);
  std::swap_ranges(bytes.begin() + kStackSegmentAt, bytes.begin() + kStackPointerAt, bytes.begin() + kStackPointerAt);
}

ExeHeader HeaderFromFile(std::span<const std::uint8_t, kHeaderSize> bytes) {
  HeaderBytes copy;
  std::copy(bytes.begin(), bytes.end(), copy.begin());
  ExchangeHeaderBytes(copy);
  ExeHeader header;
  for (int i = 0; i < kHeaderFieldCount; ++i) {
    header.fields[static_cast<std::size_t>(i)] = Get16(copy, 2 * static_cast<std::size_t>(i));
  }
  return header;
}

HeaderBytes HeaderToFile(const ExeHeader& header) {
  HeaderBytes bytes;
  for (int i = 0; i < kHeaderFieldCount; ++i) {
    Put16(bytes, 2 * static_cast<std::size_t>(i), header.fields[static_cast<std::size_t>(i)]);
  }
  ExchangeHeaderBytes(bytes);
  return bytes;
}

bool IsExeSignature(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 2) return false;
  return (bytes[0] == 'M' && bytes[1] == 'Z') || (bytes[0] == 'Z' && bytes[1] == 'M');
}

std::uint32_t HeaderPosition(std::span<const std::uint8_t> at_offset, std::uint32_t offset) {
  return IsExeSignature(at_offset) ? offset : 0;
}

std::string_view HeaderMessage(HeaderStatus status) {
  switch (status) {
    case HeaderStatus::kDone: return {};
    case HeaderStatus::kEndOfFile: return "Found end of file";
    case HeaderStatus::kReadError: return "Header read error";
    case HeaderStatus::kWriteError: return "Header write error";
  }
  return {};
}

HeaderStatus CheckHeaderRoom(std::uint32_t position, std::uint32_t file_length) {
  return std::uint64_t{position} + kHeaderSize > file_length ? HeaderStatus::kEndOfFile : HeaderStatus::kDone;
}

std::uint32_t EntryPoint(const ExeHeader& header) {
  // The mask lets the segment sum wrap: CS FFF0h with 20h header paragraphs gives 0010h, and IP
  // 0100h then makes the entry point 200h.
  const std::uint32_t segment = (header[kCodeSegment] + header[kParagraphsInHeader]) & 0xFFFF;
  return (segment * 16 + header[kInstructionPointer]) & kRealModeMask;
}

std::uint32_t ImageStart(const ExeHeader& header) { return (std::uint32_t{header[kParagraphsInHeader]} * 16) & 0xFFFF; }

std::uint32_t ImageTarget(const ExeHeader& header, std::uint32_t position, std::uint32_t file_length) {
  return Target(position, ImageStart(header), file_length);
}

std::uint32_t EntryTarget(const ExeHeader& header, std::uint32_t position, std::uint32_t file_length) {
  return Target(position, EntryPoint(header), file_length);
}

void SetPagesFromLength(ExeHeader& header, std::uint32_t file_length) {
  // A length of 1000 gives 488 bytes and 2 pages; 1024 gives 0 bytes and 2 pages, so 0 here goes
  // with a full last page.
  header[kBytesOnLastPage] = static_cast<std::uint16_t>(file_length % kPageSize);
  header[kPagesInFile] = static_cast<std::uint16_t>(file_length / kPageSize + (file_length % kPageSize != 0));
}

void UpdateHeaderParagraphs(std::uint16_t& header_paragraphs, const ExeHeader& header) {
  // Both constants are in screen order, so the header must already have had its signature bytes
  // exchanged, as HeaderFromFile does.
  const bool executable = header[kSignature] == kMzField || header[kSignature] == kZmField;
  header_paragraphs = executable ? header[kParagraphsInHeader] : 0;
}

void UpdateHeaderParagraphs(std::uint16_t& header_paragraphs, std::span<const std::uint8_t> first_bytes,
                            std::uint32_t file_length) {
  // These bytes stay zero when the test below fails; a zero signature matches neither constant, so
  // the count becomes 0 without a branch of its own.
  HeaderBytes bytes{};
  if (file_length > kHeaderSize && first_bytes.size() >= kHeaderSize) {
    std::copy_n(first_bytes.begin(), kHeaderSize, bytes.begin());
  }
  UpdateHeaderParagraphs(header_paragraphs, HeaderFromFile(bytes));
}

}  // namespace vorn::exehdr
