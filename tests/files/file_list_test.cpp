// The file list: expanding wild cards, its window size, stepping through it,
// and the leaf names the status line shows.
#include "files/file_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "files/file_name.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

using test::TempDir;
using Names = std::vector<std::string>;

TEST(ExpandWildCards, MatchesFilesInByteOrderWithTheDirectoryInFront) {
  TempDir dir;
  for (const char* name : {"b.bin", "a.bin", "C.bin", "a.txt", "ab.bin", ".hidden.bin"}) dir.WritePattern(name, 1);
  ASSERT_EQ(mkdir(dir.Path("sub.bin").c_str(), 0755), 0);
  const std::string d = dir.path() + "/";

  // Upper case sorts before lower case; directories are no files to open.
  EXPECT_EQ(ExpandWildCards(d + "*.bin"), (Names{d + "C.bin", d + "a.bin", d + "ab.bin", d + "b.bin"}));
  EXPECT_EQ(ExpandWildCards(d + "?.bin"), (Names{d + "C.bin", d + "a.bin", d + "b.bin"}));
  EXPECT_EQ(ExpandWildCards(d + "a.*"), (Names{d + "a.bin", d + "a.txt"}));
  // Kept as typed: nothing matches, only a directory matches, or no wild card.
  EXPECT_EQ(ExpandWildCards(d + "*.none"), (Names{d + "*.none"}));
  EXPECT_EQ(ExpandWildCards(d + "sub.b?n"), (Names{d + "sub.b?n"}));
  EXPECT_EQ(ExpandWildCards(d + "Missing.BIN"), (Names{d + "Missing.BIN"}));
}

TEST(BuildFileList, KeepsTheOrderAndTheCaseOfTheNames) {
  TempDir dir;
  dir.WritePattern("x1.bin", 1);
  dir.WritePattern("x2.bin", 1);
  const std::string d = dir.path() + "/";
  const Names arguments = {"Zeta.BIN", d + "x*.bin", "alpha.bin"};
  const FileList list = BuildFileList(arguments, 23);
  EXPECT_EQ(list.names, (Names{"Zeta.BIN", d + "x1.bin", d + "x2.bin", "alpha.bin"}));
  EXPECT_EQ(list.height, 17);
  EXPECT_EQ(list.current, 0);
  EXPECT_EQ(list.first_visible, 0);
}

TEST(BuildFileList, ListWidthIsTheLongestNameWithin12And66) {
  struct Case {
    size_t longest;
    int width;
  };
  for (const Case& c :
       {Case{1, 12}, Case{12, 12}, Case{13, 13}, Case{40, 40}, Case{66, 66}, Case{67, 66}, Case{200, 66}}) {
    const Names arguments = {"a", std::string(c.longest, 'n')};
    EXPECT_EQ(BuildFileList(arguments, 23).width, c.width) << "longest " << c.longest;
  }
  EXPECT_EQ(BuildFileList(Names{}, 58).height, 52);
  EXPECT_EQ(BuildFileList(Names{}, 58).count(), 0);
}

// One press of Ctrl-F9 (+1) or Ctrl-F8 (-1) in a list of count names.
struct StepCase {
  int count, height, current, first_visible, step;
  int entry, new_first_visible;
};

constexpr StepCase kStepCases[] = {
    // count height current first step -> entry first
    // clang-format off
    {3, 17, 0, 0, +1, 1, 0},     {3, 17, 2, 0, +1, 0, 0},  // wraps to the first
    {3, 17, 0, 0, -1, 2, 0},  // wraps to the last, which the list shows
    {3, 17, 1, 0, -1, 0, 0},     {20, 5, 0, 0, -1, 19, 15},  // the last, at the bottom of the list
    {20, 5, 19, 15, +1, 0, 0},   {20, 5, 4, 0, +1, 5, 1},    // scrolls by one at the bottom
    {20, 5, 2, 0, +1, 3, 0},     {20, 5, 5, 5, -1, 4, 4},    // scrolls by one at the top
    // clang-format on
    {20, 5, 12, 2, +1, 13, 9},  // out of view before: scrolled just into view
    {20, 5, 12, 15, -1, 11, 11},
    {5, 5, 0, 0, -1, 4, 0},  // count equal to the height: no scrolling
};

class FileSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(FileSteps, WrapAndScrollIntoView) {
  const StepCase& c = GetParam();
  FileList list;
  list.names.assign(static_cast<size_t>(c.count), "name");
  list.height = c.height;
  list.current = c.current;
  list.first_visible = c.first_visible;
  const ListPosition moved = c.step > 0 ? NextFileEntry(list) : PrevFileEntry(list);
  EXPECT_EQ(moved.entry, c.entry);
  EXPECT_EQ(moved.first_visible, c.new_first_visible);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileSteps, ::testing::ValuesIn(kStepCases));

TEST(LeafName, IsThePartAfterTheLastSlash) {
  EXPECT_EQ(LeafName("dir/sub/Name.bin"), "Name.bin");
  EXPECT_EQ(LeafName("/abs.bin"), "abs.bin");
  EXPECT_EQ(LeafName("plain"), "plain");
  EXPECT_EQ(LeafName("dir/"), "");
  EXPECT_EQ(LeafName("a:b\\c.bin"), "a:b\\c.bin");  // ordinary characters here
}

TEST(DisplayLeafName, UpperCasesOnlyAsciiLetters) {
  EXPECT_EQ(DisplayLeafName("some/dir/abc-xyz_09.bin"), "ABC-XYZ_09.BIN");
  EXPECT_EQ(DisplayLeafName("d\xE9j\xE0.txt"), "D\xE9J\xE0.TXT");
}

}  // namespace
}  // namespace vorn
