#include "views/code_page.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "console/console.h"
#include "disasm/byte_digits.h"
#include "disasm/code_line.h"
#include "views/code_addresses.h"
#include "views/content_row.h"
#include "views/edit_page.h"
#include "views/hex_page.h"
#include "views/view_status.h"

namespace vorn {
namespace {

// The cursor, block and normal colours of the Hex view's bytes.
HexPageSource ByteColours(Console& console, const CodeViewParts& parts, const EditPage* edit) {
  const ViewParts& view = parts.view;
  HexPageSource source{view.files.buffer, view.block, view.base_offset, console.colors()};
  source.current_offset = view.positions.current_offset;
  source.cursor_length = parts.code.cursor_length;
  source.edit = edit;
  return source;
}

// The bytes of the instruction at offset from the editor's copy. The decoder
// reads up to 16 bytes and the copy can end sooner: they go through a
// buffer padded with zeros behind the copy's end.
const std::uint8_t* EditedBytes(const EditPage& edit, std::uint32_t offset,
                                std::array<std::uint8_t, disasm::kDecodeReach>& padded) {
  padded.fill(0);
  const std::uint32_t place = offset - edit.frame;
  // For a 32-byte copy with frame 0x100 and offset 0x11C, place is 28 and n is min(16, 4) = 4,
  // leaving 12 zeros. An offset in front of the frame wraps in the subtraction, hence the separate
  // test.
  if (offset >= edit.frame && place < edit.bytes.size()) {
    const std::size_t n = std::min(padded.size(), edit.bytes.size() - place);
    std::copy_n(edit.bytes.begin() + place, n, padded.begin());
  }
  // Points into the caller's array, which must outlive the decoding.
  return padded.data();
}

void ColourBytes(const HexPageSource& colours, std::uint32_t offset, std::uint16_t length,
                 std::array<std::uint8_t, kLineImageWidth>& attrs) {
  const int shown = std::min<int>(length, disasm::kMaxShownBytes);
  for (int i = 0; i < shown; ++i) {
    const std::uint8_t attr = ByteAttribute(colours, offset + static_cast<std::uint32_t>(i));
    const auto column = static_cast<std::size_t>(disasm::kBytesColumn + 2 * i);
    attrs[column] = attrs[column + 1] = attr;
  }
}

// The line of an ELF or PE file: the decoder's, with its branch target and
// names mapped through the file's headers. A scratch list learns the
// branch's target while an editor records none.
std::uint16_t BuildMappedLine(CodeViewParts& parts, disasm::InstructionLine& line, const disasm::DecodeSource& source,
                              disasm::ReferenceList* references) {
  disasm::ReferenceList scratch;
  scratch.count = static_cast<std::uint16_t>(scratch.limit + 2);
  disasm::ReferenceList& seen = references != nullptr ? *references : scratch;
  const std::uint32_t last_target = seen.last_branch_target;
  seen.last_branch_target = disasm::kNoTarget;
  const CodeLineBranch before{disasm::kNoTarget, seen.count};
  const std::uint16_t length = disasm::BuildCodeLine(parts.decoder, line, source, &seen);
  const CodeLineBranch branch{seen.last_branch_target, before.count_before};
  if (seen.last_branch_target == disasm::kNoTarget) seen.last_branch_target = last_target;
  MapCodeLine(line, parts.exe_image, source.file_offset, source.file_length, source.base_offset, branch, references,
              parts.decoder.default_size);
  return length;
}

}  // namespace

const char* CodeSizeText(const disasm::DecoderState& decoder) {
  if (decoder.default_size == 64) return "64";
  return decoder.default_size == 32 ? "32" : "16";
}

std::uint64_t DrawCodeLine(Console& console, CodeViewParts& parts, int row, std::uint64_t offset, Draw draw,
                           int& cursor_row, const EditPage* edit) {
  ViewParts& view = parts.view;
  const FileBuffer& buffer = view.files.buffer;
  const std::uint32_t cursor = view.positions.current_offset;
  const std::uint8_t normal = console.Color(kColorNormal);
  disasm::InstructionLine line;
  std::array<std::uint8_t, kLineImageWidth> attrs;
  attrs.fill(normal);
  std::uint16_t length = 1;
  // The row behind the last byte is laid out but shows its offset only when
  // the cursor stands on it.
  if (offset < buffer.length || offset == cursor) {
    const auto at = static_cast<std::uint32_t>(offset);
    std::array<std::uint8_t, disasm::kDecodeReach> padded;
    const std::uint8_t* bytes = nullptr;
    if (offset < buffer.length) bytes = edit != nullptr ? EditedBytes(*edit, at, padded) : BytePointer(buffer, at);
    const disasm::DecodeSource source{bytes, at, buffer.length, view.base_offset};
    // While an editor is active no branch is recorded or marked: the editor
    // takes no marker keys.
    disasm::ReferenceList* references = edit != nullptr ? nullptr : &parts.code.references;
    if (MapsCode(parts.exe_image, parts.decoder) && bytes != nullptr) {
      length = BuildMappedLine(parts, line, source, references);
    } else {
      length = disasm::BuildCodeLine(parts.decoder, line, source, references);
    }
    if (draw == Draw::kYes) ColourBytes(ByteColours(console, parts, edit), at, length, attrs);
  }
  if (offset <= cursor && cursor < offset + length) cursor_row = row - 1;
  if (draw == Draw::kYes) {
    PutContentRow(console, row, std::string_view(line.chars.data(), line.chars.size()), attrs);
  }
  return offset + length;
}

int LayoutPage(Console& console, CodeViewParts& parts, std::uint32_t frame, Draw draw, const EditPage* edit) {
  CodeViewState& code = parts.code;
  ViewParts& view = parts.view;
  const std::uint32_t length = view.files.buffer.length;
  const int rows = std::min(console.content_rows(), kCodeLineOffsets);
  code.line_offsets = CodeViewState::Unset();
  disasm::ClearReferences(code.references);
  std::uint64_t offset = frame;
  int row = 0;
  // Keeps this value, one past the last row index, when no row holds the cursor; CodeMover then
  // treats the cursor as below the page.
  int cursor_row = rows;
  // Equality admits the row behind the last byte. Left empty, that row advances the offset by 1,
  // which ends the loop.
  while (row < rows && offset <= length) {
    code.line_offsets[static_cast<std::size_t>(row)] = static_cast<std::uint32_t>(offset);
    row += 1;
    offset = DrawCodeLine(console, parts, row, offset, draw, cursor_row, edit);
  }
  code.last_line = row - 1;
  code.layout_end = offset;
  // When a 100-byte file ends on the page with an empty end row, layout_end is 101 and page_end
  // 100. CodeMover compares layout_end with the length to tell whether more code follows.
  view.positions.page_end = static_cast<std::uint32_t>(std::min<std::uint64_t>(offset, length));
  if (draw == Draw::kYes) {
    console.ClearLines(row + 1, console.content_rows() - row, console.Color(kColorNormal));
    DrawViewStatus(console, view, ViewMode::kCode, CodeSizeText(parts.decoder), view.positions.page_end);
  }
  return cursor_row;
}

CodePlace CodePlaceAt(const CodeViewState& code, int content_rows, std::uint32_t length, int row, int col) {
  const int line = row - 1;
  if (line < 0 || line >= std::min(content_rows, kCodeLineOffsets) || line > code.last_line) return {};
  const std::uint32_t start = code.line_offsets[static_cast<std::size_t>(line)];
  if (start >= length) return {};
  const std::uint64_t next = line + 1 < kCodeLineOffsets && line < code.last_line
                                 ? code.line_offsets[static_cast<std::size_t>(line + 1)]
                                 : code.layout_end;
  const std::uint64_t end = std::min<std::uint64_t>(next, length);
  const int byte = col >= disasm::kBytesColumn ? (col - disasm::kBytesColumn) / 2 : -1;
  if (byte >= 0 && byte < disasm::kMaxShownBytes && start + static_cast<std::uint64_t>(byte) < end) {
    return {true, start + static_cast<std::uint32_t>(byte), (col - disasm::kBytesColumn) % 2};
  }
  return {true, start, 0};
}

}  // namespace vorn
