// The DOS header model: fields from the file's bytes and back, where the
// header is taken from, the Image and Entry jumps, Pages, the header
// paragraph count, and the window's lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "exehdr/exe_header.h"
#include "exehdr/header_edit.h"
#include "exehdr/header_layout.h"

namespace vorn::exehdr {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A header as a linker writes it: 2 pages, 3 paragraphs of header,
// SS:SP 0010:0100, CS:IP 0002:0004.
HeaderBytes SampleHeaderBytes() {
  // Fourteen 16-bit words, low byte first: 0x10, 0x00 is SS 0010 and the 0x00, 0x01 behind it is
  // SP 0100.
  return {'M',  'Z',  0x20, 0x00, 0x02, 0x00, 0x01, 0x00, 0x03, 0x00, 0x10, 0x00, 0xFF, 0xFF,
          0x10, 0x00, 0x00, 0x01, 0xAA, 0x55, 0x04, 0x00, 0x02, 0x00, 0x1C, 0x00, 0x00, 0x00};
}

// Gives a row as a string of its full width, so comparisons cover the blanks between label and
// value too. `row` must be below kHeaderRows, since the index is not checked.
std::string Line(const std::array<HeaderLine, kHeaderRows>& lines, int row) {
  const HeaderLine& line = lines[static_cast<std::size_t>(row)];
  return std::string(line.begin(), line.end());
}

TEST(ExeHeader, FieldsAreReadInScreenOrder) {
  const ExeHeader header = HeaderFromFile(SampleHeaderBytes());
  // The signature is the exception to low byte first: 4D 5A reads as 0x4D5A, while 20 00 in the
  // next field reads as 0x0020.
  EXPECT_EQ(header[kSignature], 0x4D5A);  // "MZ" in byte order
  EXPECT_EQ(header[kBytesOnLastPage], 0x0020);
  EXPECT_EQ(header[kPagesInFile], 2);
  EXPECT_EQ(header[kParagraphsInHeader], 3);
  EXPECT_EQ(header[kMaximumMemory], 0xFFFF);
  EXPECT_EQ(header[kStackSegment], 0x0010);
  EXPECT_EQ(header[kStackPointer], 0x0100);
  EXPECT_EQ(header[kChecksum], 0x55AA);
  EXPECT_EQ(header[kInstructionPointer], 4);
  EXPECT_EQ(header[kCodeSegment], 2);
  EXPECT_EQ(header[kRelocationTable], 0x1C);
  // Writing the fields back must undo both the byte order and the screen order.
  EXPECT_EQ(HeaderToFile(header), SampleHeaderBytes());
}

// The exchange works in place between file order and screen order. It turns the signature's bytes
// round and swaps SS with SP, and a second run restores the file's bytes.
TEST(ExeHeader, TheExchangeUndoesItself) {
  HeaderBytes bytes = SampleHeaderBytes();
  ExchangeHeaderBytes(bytes);
  EXPECT_EQ(bytes[0], 'Z');
  EXPECT_EQ(bytes[14], 0x00);
  EXPECT_EQ(bytes[15], 0x01);  // SP now where SS was
  EXPECT_EQ(bytes[16], 0x10);
  ExchangeHeaderBytes(bytes);
  EXPECT_EQ(bytes, SampleHeaderBytes());
}

TEST(ExeHeader, TheWindowShowsLabelsAndValues) {
  const auto lines = HeaderLines(HeaderFromFile(SampleHeaderBytes()));
  // Values end in the same column on every row checked here: a single value starts at column 24,
  // and in SS:SP and CS:IP the first half starts at 19 and the second at 24. The cursor tests
  // below rely on these columns.
  EXPECT_EQ(Line(lines, 0), "Signature               4D5A");
  EXPECT_EQ(Line(lines, 1), "Bytes on last page      0020");
  EXPECT_EQ(Line(lines, 4), "Paragraphs in header    0003");
  EXPECT_EQ(Line(lines, 7), "SS:SP              0010:0100");
  EXPECT_EQ(Line(lines, 9), "CS:IP              0002:0004");
  EXPECT_EQ(Line(lines, 10), "Relocation table adress 001C");
  EXPECT_EQ(Line(lines, 11), "Overlay number          0000");
  EXPECT_EQ(Line(lines, 12), ">Entry point        00000054");  // (2 + 3) * 16 + 4
}

// A file that is no executable shows its first bytes as fields all the same,
// and its header paragraph count is 0.
TEST(ExeHeader, ANonExecutableFile) {
  HeaderBytes bytes;
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>('a' + i);
  const ExeHeader header = HeaderFromFile(bytes);
  EXPECT_EQ(Line(HeaderLines(header), 0), "Signature               6162");
  // Starting at 99 shows that 0 is really stored, not just left alone.
  std::uint16_t paragraphs = 99;
  UpdateHeaderParagraphs(paragraphs, header);
  EXPECT_EQ(paragraphs, 0);
  // The assignment yields the variable itself, so one expression resets it and passes it by
  // reference. The length of 1000 is ample, so it is the missing signature that gives 0.
  UpdateHeaderParagraphs(paragraphs = 99, bytes, 1000);
  EXPECT_EQ(paragraphs, 0);
}

TEST(UpdateHeaderParagraphs, FromTheFilesFirstBytes) {
  HeaderBytes bytes = SampleHeaderBytes();
  std::uint16_t paragraphs = 0;
  // 29 is the smallest length that counts, one byte more than the 28-byte header.
  UpdateHeaderParagraphs(paragraphs, bytes, 29);
  EXPECT_EQ(paragraphs, 3);
  std::swap(bytes[0], bytes[1]);  // "ZM" counts too
  UpdateHeaderParagraphs(paragraphs = 0, bytes, 29);
  EXPECT_EQ(paragraphs, 3);
  UpdateHeaderParagraphs(paragraphs = 7, bytes, 28);  // not longer than a header
  EXPECT_EQ(paragraphs, 0);
  // The length claims 100 bytes but only two are handed over, so the paragraph field cannot be
  // read and the result is 0.
  UpdateHeaderParagraphs(paragraphs = 7, Bytes{'M', 'Z'}, 100);
  EXPECT_EQ(paragraphs, 0);
}

// This form takes the count from the fields as they stand in memory, so an edited value counts at
// once.
TEST(UpdateHeaderParagraphs, FromAHeaderInMemory) {
  ExeHeader header = HeaderFromFile(SampleHeaderBytes());
  header[kParagraphsInHeader] = 0x20;
  std::uint16_t paragraphs = 0;
  UpdateHeaderParagraphs(paragraphs, header);
  EXPECT_EQ(paragraphs, 0x20);
}

// Two signature bytes at the cursor are enough to take the header from there; anything else falls
// back to offset 0, the start of the file.
TEST(HeaderPosition, AnEmbeddedHeaderAtTheCursor) {
  const Bytes at_cursor{'M', 'Z', 0x20};
  EXPECT_EQ(HeaderPosition(at_cursor, 0x1234), 0x1234u);
  EXPECT_EQ(HeaderPosition(Bytes{'Z', 'M'}, 0x1234), 0x1234u);
  EXPECT_EQ(HeaderPosition(Bytes{'M', 'Y'}, 0x1234), 0u);
  EXPECT_EQ(HeaderPosition(Bytes{'M'}, 0x1234), 0u);  // the file's last byte
  EXPECT_EQ(HeaderPosition(Bytes{}, 0x1234), 0u);

  const ExeHeader header = HeaderFromFile(SampleHeaderBytes());
  // Targets count from the embedded header, not from the file's start: 3 paragraphs are 0x30
  // bytes, and the entry is (2 + 3) * 16 + 4 = 0x54.
  EXPECT_EQ(ImageTarget(header, 0x1234, 0x100000), 0x1234u + 0x30);
  EXPECT_EQ(EntryTarget(header, 0x1234, 0x100000), 0x1234u + 0x54);
}

TEST(CheckHeaderRoom, TwentyEightBytesFromThePosition) {
  EXPECT_EQ(CheckHeaderRoom(0, 27), HeaderStatus::kEndOfFile);
  EXPECT_EQ(HeaderMessage(CheckHeaderRoom(0, 27)), "Found end of file");
  EXPECT_EQ(CheckHeaderRoom(0, 28), HeaderStatus::kDone);
  // The room is counted from the position: 127 - 100 leaves 27 bytes, one too few.
  EXPECT_EQ(CheckHeaderRoom(100, 127), HeaderStatus::kEndOfFile);
  EXPECT_EQ(CheckHeaderRoom(100, 128), HeaderStatus::kDone);
  // Only 15 bytes are left here. Position plus 28 would wrap to 0x0C in 32 bits and seem to fit.
  EXPECT_EQ(CheckHeaderRoom(0xFFFFFFF0, 0xFFFFFFFF), HeaderStatus::kEndOfFile);
  EXPECT_EQ(HeaderMessage(HeaderStatus::kReadError), "Header read error");
  EXPECT_EQ(HeaderMessage(HeaderStatus::kWriteError), "Header write error");
}

// 0xFFFF * 16 is 0xFFFF0, of which the low 16 bits, 0xFFF0, remain. The position is added after
// that cut, so the sum 0x10010 is not wrapped again.
TEST(ImageTarget, TheParagraphProductIsTakenModulo65536) {
  ExeHeader header;
  header[kParagraphsInHeader] = 0xFFFF;
  EXPECT_EQ(ImageStart(header), 0xFFF0u);
  EXPECT_EQ(ImageTarget(header, 0x20, 0x200000), 0x20u + 0xFFF0);
}

// Image and Entry go to the position plus the target, or to the file's last
// offset; a header embedded at 1 MiB or more keeps its position.
struct TargetCase {
  // The row's own source line, printed on failure because the loop's line would be the same for
  // every case.
  int line;
  std::uint16_t paragraphs, cs, ip;
  std::uint32_t position, file_length;
  std::uint32_t image, entry;
};

// The entry is ((CS + paragraphs) mod 0x10000) * 16 + IP, kept to 20 bits. Row two gives 0x102 *
// 16 + 0x10 = 0x1030; in the wrapping row 0xFFFF + 2 becomes 1, so 0x10; in the 20-bit row 0xFFFF0
// + 0xFFFF = 0x10FFEF becomes 0x0FFEF. In the last row the position plus 0x400 exceeds 32 bits and
// must still end at the last offset.
const TargetCase kTargets[] = {
    {__LINE__, 2, 0x0000, 0x0000, 0, 0x1000, 0x20, 0x20},
    {__LINE__, 2, 0x0100, 0x0010, 0, 0x2000, 0x20, 0x1030},
    {__LINE__, 2, 0x0100, 0x0010, 0, 0x1030, 0x20, 0x102F},  // entry at the end: last byte
    {__LINE__, 2, 0x0100, 0x0010, 0, 0x1031, 0x20, 0x1030},  // one byte more: the entry itself
    {__LINE__, 2, 0xFFFF, 0x0000, 0, 0x200000, 0x20, 0x10},  // CS + paragraphs wraps
    {__LINE__, 0, 0xFFFF, 0xFFFF, 0, 0x200000, 0, 0x0FFEF},  // kept to 20 bits
    {__LINE__, 2, 0x0001, 0x0000, 0x100000, 0x200000, 0x100020, 0x100030},
    {__LINE__, 2, 0x0001, 0x0000, 0x180000, 0x200000, 0x180020, 0x180030},
    {__LINE__, 0x40, 0, 0, 0xFFFFFF00, 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFE},
};

TEST(EntryTarget, PositionPlusTargetClampedToTheLastOffset) {
  for (const TargetCase& c : kTargets) {
    ExeHeader header;
    header[kParagraphsInHeader] = c.paragraphs;
    header[kCodeSegment] = c.cs;
    header[kInstructionPointer] = c.ip;
    EXPECT_EQ(ImageTarget(header, c.position, c.file_length), c.image) << __FILE__ << ":" << c.line;
    EXPECT_EQ(EntryTarget(header, c.position, c.file_length), c.entry) << __FILE__ << ":" << c.line;
  }
}

// Pages are 512 bytes. A remainder of 0 means the last page is full, so 1024 gives 2 pages and 0
// bytes, while 1025 needs a third page holding 1 byte.
TEST(SetPagesFromLength, RoundsThePagesUp) {
  ExeHeader header;
  SetPagesFromLength(header, 1024);
  EXPECT_EQ(header[kBytesOnLastPage], 0);
  EXPECT_EQ(header[kPagesInFile], 2);
  SetPagesFromLength(header, 1025);
  EXPECT_EQ(header[kBytesOnLastPage], 1);
  EXPECT_EQ(header[kPagesInFile], 3);
  SetPagesFromLength(header, 511);
  EXPECT_EQ(header[kBytesOnLastPage], 511);
  EXPECT_EQ(header[kPagesInFile], 1);
}

TEST(HeaderEdit, FourDigitsFillAFieldAndMoveOn) {
  ExeHeader header = HeaderFromFile(SampleHeaderBytes());
  const ExeHeader original = header;
  // Digit 0 is the leftmost of the four. The field starts at 0001 and goes through A001 and AB01
  // to AB09.
  HeaderCursor cursor{kRelocations, 0};
  EXPECT_EQ(TypeHeaderDigit(header, cursor, 'a'), DigitEntry::kTaken);
  EXPECT_EQ(TypeHeaderDigit(header, cursor, 'B'), DigitEntry::kTaken);
  EXPECT_EQ(TypeHeaderDigit(header, cursor, 'g'), DigitEntry::kNotDigit);
  EXPECT_EQ(TypeHeaderDigit(header, cursor, '0'), DigitEntry::kTaken);
  // Three digits were taken, so the cursor is on the fourth; the refused 'g' did not move it.
  EXPECT_EQ(CursorPlace(cursor).column, 24 + 3);
  EXPECT_EQ(TypeHeaderDigit(header, cursor, '9'), DigitEntry::kFieldDone);
  EXPECT_EQ(header[kRelocations], 0xAB09);
  EXPECT_TRUE(FieldChanged(header, original, kRelocations));
  EXPECT_FALSE(FieldChanged(header, original, kPagesInFile));
  // The fourth digit only reports that the field is done. The cursor changes field by this
  // separate call, which also returns it to digit 0.
  NextHeaderField(cursor);  // the Down the editor pushes
  EXPECT_EQ(cursor, (HeaderCursor{kParagraphsInHeader, 0}));
}

TEST(HeaderEdit, UndoRestoresTheField) {
  ExeHeader header = HeaderFromFile(SampleHeaderBytes());
  const ExeHeader original = header;
  // Digit 3 is the lowest, so typing 'f' turns 0002 into 000F. CS is part of the entry point,
  // which therefore counts as changed.
  HeaderCursor cursor{kCodeSegment, 3};
  TypeHeaderDigit(header, cursor, 'f');
  EXPECT_EQ(header[kCodeSegment], 0x000F);
  EXPECT_TRUE(EntryPointChanged(header, original));
  // Takes back the field under the cursor from the untouched copy.
  UndoHeaderField(header, original, cursor);
  EXPECT_EQ(header, original);
  EXPECT_FALSE(EntryPointChanged(header, original));
}

TEST(HeaderEdit, TheCursorWalksTheFieldsInScreenOrder) {
  HeaderCursor cursor;
  // At the first field and digit both backward steps stay where they are.
  PreviousHeaderField(cursor);
  PreviousHeaderDigit(cursor);
  EXPECT_EQ(cursor, (HeaderCursor{kSignature, 0}));
  for (int i = 0; i < 7; ++i) NextHeaderField(cursor);
  EXPECT_EQ(CursorPlace(cursor).row, 7);
  EXPECT_EQ(CursorPlace(cursor).column, 24);  // SP first
  NextHeaderField(cursor);
  EXPECT_EQ(CursorPlace(cursor).column, 19);  // then SS
  // Five fields follow SS, so ten steps also show that the walk stops at the last one.
  for (int i = 0; i < 10; ++i) NextHeaderField(cursor);
  EXPECT_EQ(cursor.field, kOverlayNumber);
  for (int i = 0; i < 5; ++i) NextHeaderDigit(cursor);
  EXPECT_EQ(cursor.digit, 3);
  NextHeaderField(cursor);  // nothing past the overlay number
  // A step that cannot move leaves the digit alone as well; a step that does move sets it to 0, as
  // the next check shows.
  EXPECT_EQ(cursor, (HeaderCursor{kOverlayNumber, 3}));
  PreviousHeaderField(cursor);
  EXPECT_EQ(cursor, (HeaderCursor{kRelocationTable, 0}));
}

}  // namespace
}  // namespace vorn::exehdr
