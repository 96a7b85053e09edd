// The 28-byte header of a DOS executable as the header view shows and edits
// it: fourteen 16-bit fields, the computed entry point, and the offsets the
// Image and Entry keys jump to.
//
// The header is held in the order of the screen rather than of the file: the
// signature in byte order (the file's first byte gives the first two digits,
// so "MZ" reads 4D5A) and SP before SS. Reading the file's bytes makes that
// exchange; writing undoes it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vorn::exehdr {

inline constexpr std::size_t kHeaderSize = 28;
inline constexpr int kHeaderFieldCount = 14;

// Fields in the order the editor's cursor walks them (their position in the
// exchanged copy; file offset 2 * field except for the exchanged pairs).
enum HeaderField : std::uint8_t {
  kSignature,
  kBytesOnLastPage,
  kPagesInFile,
  kRelocations,
  kParagraphsInHeader,
  kMinimumMemory,
  kMaximumMemory,
  kStackPointer,  // file offset 16
  kStackSegment,  // file offset 14
  kChecksum,
  kInstructionPointer,
  kCodeSegment,
  kRelocationTable,
  kOverlayNumber,
};

struct ExeHeader {
  std::array<std::uint16_t, kHeaderFieldCount> fields{};

  std::uint16_t operator[](HeaderField field) const { return fields[field]; }
  std::uint16_t& operator[](HeaderField field) { return fields[field]; }
  bool operator==(const ExeHeader&) const = default;
};

using HeaderBytes = std::array<std::uint8_t, kHeaderSize>;

// Exchanges bytes 0 and 1 and the words at offsets 14 and 16: from file order
// to screen order and back.
void ExchangeHeaderBytes(std::span<std::uint8_t, kHeaderSize> bytes);

ExeHeader HeaderFromFile(std::span<const std::uint8_t, kHeaderSize> bytes);
HeaderBytes HeaderToFile(const ExeHeader& header);

// Whether bytes begin with an executable signature, "MZ" or "ZM".
bool IsExeSignature(std::span<const std::uint8_t> bytes);

// Where the header is taken from: the current offset when the bytes there
// (at_offset, those available from it) begin with a signature, so that an
// executable embedded in another file can be examined; else the file's start.
std::uint32_t HeaderPosition(std::span<const std::uint8_t> at_offset, std::uint32_t offset);

enum class HeaderStatus : std::uint8_t {
  kDone,
  kEndOfFile,   // "Found end of file": fewer than 28 bytes from the position on
  kReadError,   // "Header read error"
  kWriteError,  // "Header write error"
};

std::string_view HeaderMessage(HeaderStatus status);

// kEndOfFile when a header at position would run past the end of the file.
HeaderStatus CheckHeaderRoom(std::uint32_t position, std::uint32_t file_length);

// ((CS + paragraphs in header) mod 65536) * 16 + IP, kept to 20 bits as a
// real-mode address is.
std::uint32_t EntryPoint(const ExeHeader& header);

// The load image's start relative to the header: paragraphs * 16, modulo
// 65536 (0xFFFF paragraphs give FFF0h).
std::uint32_t ImageStart(const ExeHeader& header);

// Where the Image and Entry keys go for a header at position: position plus
// the image start or the entry point, or the file's last offset when that
// lies at or past its end. The sum is taken whole, so a header embedded at
// 1 MiB or more still lands where it points.
std::uint32_t ImageTarget(const ExeHeader& header, std::uint32_t position, std::uint32_t file_length);
std::uint32_t EntryTarget(const ExeHeader& header, std::uint32_t position, std::uint32_t file_length);

// Pages (F2): "Bytes on last page" := length mod 512, "Pages in file" :=
// length / 512 rounded up (the low 16 bits, as the field holds).
void SetPagesFromLength(ExeHeader& header, std::uint32_t file_length);

// UpdateHeaderParagraphs sets the header paragraph count that far-pointer
// references and Refer scans use: the "Paragraphs in header" field of an
// executable header ("MZ" or "ZM"), else 0. From a header in memory (after a
// header at offset 0 was written), or from the file's first bytes, which
// count only when the file is longer than a header.
void UpdateHeaderParagraphs(std::uint16_t& header_paragraphs, const ExeHeader& header);
void UpdateHeaderParagraphs(std::uint16_t& header_paragraphs, std::span<const std::uint8_t> first_bytes,
                            std::uint32_t file_length);

}  // namespace vorn::exehdr
