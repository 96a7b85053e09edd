// The names of the settings and help files beside the program.
#include <gtest/gtest.h>

#include "persist/program_files.h"

namespace vorn {
namespace {

TEST(FileBesideProgram, ReplacesAnExeEndingOrAppends) {
  struct Case {
    std::string_view path, settings, help;
  };
  const Case cases[] = {
      {"/usr/local/bin/vorn", "/usr/local/bin/vorn.INI", "/usr/local/bin/vorn.HLP"},
      {"build/src/shell/vorn", "build/src/shell/vorn.INI", "build/src/shell/vorn.HLP"},
      {"C:\\TOOLS\\VORN.EXE", "C:\\TOOLS\\VORN.INI", "C:\\TOOLS\\VORN.HLP"},
      {"/opt/vorn.exe", "/opt/vorn.INI", "/opt/vorn.HLP"},
      {"/opt/vorn.ExE", "/opt/vorn.INI", "/opt/vorn.HLP"},
      {"/opt/v1.2/vorn", "/opt/v1.2/vorn.INI", "/opt/v1.2/vorn.HLP"},  // a dot in a folder
      {"/opt/vorn.exe.old", "/opt/vorn.exe.old.INI", "/opt/vorn.exe.old.HLP"},
      {"/opt/vornexe", "/opt/vornexe.INI", "/opt/vornexe.HLP"},
      {".EXE", ".INI", ".HLP"},
      {"", "", ""},  // unknown path: no name, no file of the current directory
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SettingsFileName(c.path), c.settings) << c.path;
    EXPECT_EQ(HelpFileName(c.path), c.help) << c.path;
  }
}

}  // namespace
}  // namespace vorn
