// What start-up takes from the settings.
#include <gtest/gtest.h>

#include <utility>

#include "persist/settings.h"

namespace vorn {
namespace {

// Each view is set on otherwise default settings, so the mode that comes back can only stem from
// start_view.
TEST(ApplySettings, StartViewGivesTheViewMode) {
  // clang-format off
  const std::pair<StartView, int> cases[] = {
      {StartView::kText, 1}, {StartView::kHex, 2}, {StartView::kCode, 3}};
  // clang-format on
  for (const auto& [view, mode] : cases) {
    Settings settings;
    settings.start_view = view;
    ColorTable colors{};
    EXPECT_EQ(ApplySettings(settings, colors).view_mode, mode) << static_cast<char>(view);
  }
}

// The limit is one less than the alphabet's length, since the first character is the back key and
// marks no branch: 47 characters give 46, and the default's 35 means it has 36.
TEST(ApplySettings, AlphabetIsUpperCasedAndGivesTheLimit) {
  struct Case {
    std::string alphabet, applied;
    int limit;
  };
  const Case cases[] = {
      {std::string(kDefaultReferenceAlphabet), std::string(kDefaultReferenceAlphabet), 35},
      {"abc", "ABC", 2},  // B and C mark two branches, A is the back key
      {"az{", "AZ{", 2},
      {"x\xA0\xE0", "X\xA0\xE0", 2},  // only ASCII letters change
      {std::string(47, 'q'), std::string(47, 'Q'), 46},
  };
  for (const Case& c : cases) {
    Settings settings;
    settings.reference_alphabet = c.alphabet;
    ColorTable colors{};
    const AppliedSettings applied = ApplySettings(settings, colors);
    EXPECT_EQ(applied.reference_alphabet, c.applied);
    EXPECT_EQ(applied.reference_limit, c.limit) << c.alphabet;
    EXPECT_EQ(settings.reference_alphabet, c.alphabet) << "the settings keep the text as read";
  }
}

// The text goes through ReadSettings first, so this covers the whole way from keyword to table
// index: ColorMain lands at 0 and ColorHelpBold at 20. The table starts as zeros, so comparing all
// of it also proves that the colours the text leaves out are filled from the defaults.
TEST(ApplySettings, PutsTheColoursIntoTheTable) {
  const SettingsReading reading = ReadSettings("[VornIni 5.01]\nColorMain = 0x1F\nColorHelpBold = 7\n");
  ColorTable colors{};
  ApplySettings(reading.settings, colors);
  ColorTable expected = kDefaultColors;
  expected[0] = 0x1F;
  expected[20] = 7;
  EXPECT_EQ(colors, expected);
}

}  // namespace
}  // namespace vorn
