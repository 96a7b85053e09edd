#include "views/code_markers.h"

#include <gtest/gtest.h>

#include "console/keys.h"
#include "support/case_table.h"

namespace vorn {
namespace {

struct LetterCase {
  int line;
  KeyCode key;
  std::uint8_t letter;
};

TEST(KeyLetter, EitherLayoutEitherCase) {
  const LetterCase cases[] = {
      // clang-format off
      {__LINE__, 'a', 'A'},      {__LINE__, 'A', 'A'},   {__LINE__, 'z', 'Z'},   {__LINE__, '0', '0'},
      {__LINE__, '9', '9'},      {__LINE__, '*', '*'},
      {__LINE__, 0x94, 'A'},     // Cyrillic capital EF, on the A key
      {__LINE__, 0xE4, 'A'},     // its small letter
      {__LINE__, 0x89, 'Q'},     {__LINE__, 0xA9, 'Q'},  // short I
      {__LINE__, 0x9C, 'M'},     {__LINE__, 0xEC, 'M'},  // soft sign
      {__LINE__, 0x9F, 'Z'},     {__LINE__, 0xEF, 'Z'},  // ya
      // Cyrillic letters that lie on no letter key keep their upper case.
      {__LINE__, 0x9D, 0x9D},    {__LINE__, 0xED, 0x9D},  // e
      {__LINE__, 0xF1, 0xF1},    // io is not folded
      // clang-format on
      {__LINE__, key::kF1, kNoLetter},
      {__LINE__, key::kAlt1, kNoLetter},
      {__LINE__, kTextSearchKey, kNoLetter},
  };
  test::ForEachRow(__FILE__, cases, [](const LetterCase& c) { EXPECT_EQ(KeyLetter(c.key), c.letter) << c.key; });
}

// A page whose reference table holds targets 100, 200, ... at every index.
CodeViewState PageWithTargets(int count) {
  CodeViewState code;
  for (int i = 0; i < count; ++i) code.references.targets[static_cast<size_t>(i)] = 100u * (i + 1);
  code.references.count = static_cast<std::uint16_t>(count);
  return code;
}

TEST(Markers, FollowAndJumpBackBeforeTheRingIsFull) {
  CodeViewState code = PageWithTargets(3);
  ViewPositions at;
  JumpBack(code, at);  // nothing to go back to
  EXPECT_EQ(at.frame, 0u);
  at.frame = 1;
  at.current_offset = 5;
  ASSERT_TRUE(FollowReference(code, at, 0));
  EXPECT_EQ(at.frame, 100u);
  EXPECT_EQ(at.current_offset, 100u);
  ASSERT_TRUE(FollowReference(code, at, 2));
  EXPECT_EQ(at.current_offset, 300u);
  EXPECT_FALSE(FollowReference(code, at, 3));  // no branch with that marker
  EXPECT_EQ(at.current_offset, 300u);
  // Back: the place of the second jump, of the first, then the newest again.
  JumpBack(code, at);
  EXPECT_EQ(at.current_offset, 100u);
  JumpBack(code, at);
  EXPECT_EQ(at.frame, 1u);
  EXPECT_EQ(at.current_offset, 5u);
  JumpBack(code, at);
  EXPECT_EQ(at.current_offset, 100u);
}

// After 17 jumps "0" gives the places of the last 16, newest first, and then
// the newest again; the ring must not stick on the newest.
TEST(Markers, SeventeenJumpsWalkBackThroughSixteen) {
  CodeViewState code = PageWithTargets(1);
  ViewPositions at;
  for (std::uint32_t jump = 1; jump <= 17; ++jump) {
    at.frame = at.current_offset = jump;  // where jump number `jump` starts
    ASSERT_TRUE(FollowReference(code, at, 0));
  }
  for (std::uint32_t want = 17; want >= 2; --want) {
    JumpBack(code, at);
    EXPECT_EQ(at.current_offset, want);
    EXPECT_EQ(at.frame, want);
  }
  JumpBack(code, at);
  EXPECT_EQ(at.current_offset, 17u);
  JumpBack(code, at);
  EXPECT_EQ(at.current_offset, 16u);
}

TEST(Markers, SelectionFollowsTheAlphabet) {
  CodeViewState code = PageWithTargets(12);
  ViewPositions at;
  EXPECT_TRUE(SelectMarker(code, at, '1'));
  EXPECT_EQ(at.current_offset, 100u);
  EXPECT_TRUE(SelectMarker(code, at, 'a'));  // the tenth marker
  EXPECT_EQ(at.current_offset, 1000u);
  EXPECT_TRUE(SelectMarker(code, at, 0xE4));  // the same key in the Russian layout
  EXPECT_EQ(at.current_offset, 1000u);
  EXPECT_TRUE(SelectMarker(code, at, 'B'));
  EXPECT_EQ(at.current_offset, 1100u);
  EXPECT_TRUE(SelectMarker(code, at, 'c'));  // the twelfth, the last one the page has
  EXPECT_EQ(at.current_offset, 1200u);
  EXPECT_FALSE(SelectMarker(code, at, 'D'));  // the page has no thirteenth
  EXPECT_FALSE(SelectMarker(code, at, '*'));  // no marker character
  EXPECT_FALSE(SelectMarker(code, at, key::kF5));
  EXPECT_EQ(at.current_offset, 1200u);
  EXPECT_TRUE(SelectMarker(code, at, '0'));  // back
  EXPECT_EQ(at.current_offset, 1100u);
}

TEST(Markers, AnAlphabetOfThreeCharacters) {
  CodeViewState code = PageWithTargets(2);
  disasm::SetReferenceAlphabet(code.references, "ABC");
  ViewPositions at;
  EXPECT_FALSE(SelectMarker(code, at, '1'));
  EXPECT_TRUE(SelectMarker(code, at, 'c'));
  EXPECT_EQ(at.current_offset, 200u);
  EXPECT_TRUE(SelectMarker(code, at, 'b'));
  EXPECT_EQ(at.current_offset, 100u);
  EXPECT_FALSE(SelectMarker(code, at, 'd'));
  EXPECT_TRUE(SelectMarker(code, at, 'a'));  // the first character is the back key
  EXPECT_EQ(at.current_offset, 200u);
}

}  // namespace
}  // namespace vorn
