// The settings and help files that ship with the program.
#include <gtest/gtest.h>

#include <string>

#include "persist/help.h"
#include "persist/settings.h"
#include "persist/settings_table.h"
#include "read_file.h"

namespace vorn {
namespace {

// VORN_SHIPPED_DATA has to name the directory of the shipped files, without needing a slash at its
// end.
std::string Shipped(std::string_view name) {
  return testing::ReadFile(std::string(VORN_SHIPPED_DATA) + "/" + std::string(name));
}

TEST(ShippedSettings, ReadWithoutErrorAndHoldEveryDefaultButTheLineEnd) {
  const std::string file = Shipped("vorn.INI");
  const SettingsReading reading = ReadSettings(file);
  for (const SettingsError& e : reading.errors) ADD_FAILURE() << SettingsErrorText(e);
  // The one setting it changes: the line-end kind is taken from each file.
  Settings expected;
  expected.line_end_default = LineEndDefault::kAuto;
  EXPECT_TRUE(reading.settings == expected);
  // Every setting is written out, so the file documents all of them.
  for (const SettingEntry& entry : kSettingEntries) {
    EXPECT_NE(file.find("\n" + std::string(entry.keyword) + " "), std::string::npos) << entry.keyword;
  }
}

TEST(ShippedHelp, HasEverySectionTheProgramAsksFor) {
  const HelpText help = LoadHelp(Shipped("vorn.HLP"));
  ASSERT_EQ(help.status, HelpStatus::kLoaded);
  for (const std::string_view name : kHelpSections) {
    const HelpSection section = FindHelpSection(help, name);
    EXPECT_TRUE(section.found) << name;
    EXPECT_FALSE(section.too_many_lines) << name;
    // A heading with almost nothing under it would still be found, so the length is checked too.
    EXPECT_GT(section.lines.size(), 5u) << name;
    for (std::string_view line : section.lines) {
      EXPECT_LE(line.size(), 64u) << name << ": the help window shows 64 columns: " << line;
    }
  }
}

}  // namespace
}  // namespace vorn
