// The names of the settings and help files: beside the program, in the
// user's folder, in the installed layout; and the first one that exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "persist/program_files.h"
#include "support/case_table.h"

namespace vorn {
namespace {

TEST(FileBesideProgram, ReplacesAnExeEndingOrAppends) {
  struct Case {
    int line;
    std::string_view path, settings, help;
  };
  const Case cases[] = {
      {__LINE__, "/usr/local/bin/vorn", "/usr/local/bin/vorn.INI", "/usr/local/bin/vorn.HLP"},
      {__LINE__, "build/src/shell/vorn", "build/src/shell/vorn.INI", "build/src/shell/vorn.HLP"},
      {__LINE__, "C:\\TOOLS\\VORN.EXE", "C:\\TOOLS\\VORN.INI", "C:\\TOOLS\\VORN.HLP"},
      {__LINE__, "/opt/vorn.exe", "/opt/vorn.INI", "/opt/vorn.HLP"},
      {__LINE__, "/opt/vorn.ExE", "/opt/vorn.INI", "/opt/vorn.HLP"},
      {__LINE__, "/opt/v1.2/vorn", "/opt/v1.2/vorn.INI", "/opt/v1.2/vorn.HLP"},  // a dot in a folder
      {__LINE__, "/opt/vorn.exe.old", "/opt/vorn.exe.old.INI", "/opt/vorn.exe.old.HLP"},
      {__LINE__, "/opt/vornexe", "/opt/vornexe.INI", "/opt/vornexe.HLP"},
      {__LINE__, ".EXE", ".INI", ".HLP"},
      {__LINE__, "", "", ""},  // unknown path: no name, no file of the current directory
  };
  test::ForEachRow(__FILE__, cases, [](const Case& c) {
    EXPECT_EQ(SettingsFileName(c.path), c.settings);
    EXPECT_EQ(HelpFileName(c.path), c.help);
  });
}

// One row: the program's path, XDG_CONFIG_HOME and HOME, and the candidates
// for the settings file, first to last.
struct CandidateCase {
  int line;
  ProgramFileEnvironment environment;
  std::vector<std::string> settings;
};

TEST(ProgramFileCandidates, BesideTheProgramThenTheUsersFolderThenTheInstalledLayout) {
  const CandidateCase cases[] = {
      {__LINE__,
       {"/usr/local/bin/vorn", "", "/home/ann"},
       {"/usr/local/bin/vorn.INI", "/home/ann/.config/vorn/vorn.INI", "/usr/local/share/vorn/vorn.INI"}},
      {__LINE__,
       {"/usr/bin/vorn", "/home/ann/cfg", "/home/ann"},  // XDG_CONFIG_HOME wins over HOME
       {"/usr/bin/vorn.INI", "/home/ann/cfg/vorn/vorn.INI", "/usr/share/vorn/vorn.INI"}},
      {__LINE__,
       {"/usr/bin/vorn", "/home/ann/cfg/", "/"},  // a trailing slash; HOME of "/"
       {"/usr/bin/vorn.INI", "/home/ann/cfg/vorn/vorn.INI", "/usr/share/vorn/vorn.INI"}},
      {__LINE__,
       {"/usr/bin/vorn", "", "/"},
       {"/usr/bin/vorn.INI", "/.config/vorn/vorn.INI", "/usr/share/vorn/vorn.INI"}},
      // A relative value would name another file in every current directory.
      {__LINE__,
       {"/usr/bin/vorn", "cfg", "/home/ann"},
       {"/usr/bin/vorn.INI", "/home/ann/.config/vorn/vorn.INI", "/usr/share/vorn/vorn.INI"}},
      {__LINE__, {"/usr/bin/vorn", "cfg", "home/ann"}, {"/usr/bin/vorn.INI", "/usr/share/vorn/vorn.INI"}},
      {__LINE__, {"/usr/bin/vorn", "", ""}, {"/usr/bin/vorn.INI", "/usr/share/vorn/vorn.INI"}},
      // A relative program path keeps the file beside it, but has no installed layout.
      {__LINE__,
       {"build/src/shell/vorn", "", "/home/ann"},
       {"build/src/shell/vorn.INI", "/home/ann/.config/vorn/vorn.INI"}},
      // An unknown program path leaves only the user's folder.
      {__LINE__, {"", "", "/home/ann"}, {"/home/ann/.config/vorn/vorn.INI"}},
      {__LINE__, {"", "", ""}, {}},
      // The installed folder comes from the program's own path, ".." taken out;
      // the user's and installed files are named vorn.INI whatever the program's name.
      {__LINE__,
       {"/opt/vorn/bin/../bin/vorn-1.0", "", "/root"},
       {"/opt/vorn/bin/../bin/vorn-1.0.INI", "/root/.config/vorn/vorn.INI", "/opt/vorn/share/vorn/vorn.INI"}},
      {__LINE__,
       {"/stage/usr/bin/VORN.EXE", "", "/h"},
       {"/stage/usr/bin/VORN.INI", "/h/.config/vorn/vorn.INI", "/stage/usr/share/vorn/vorn.INI"}},
      {__LINE__, {"/vorn", "", "/h"}, {"/vorn.INI", "/h/.config/vorn/vorn.INI", "/share/vorn/vorn.INI"}},
      // A name the list already holds is not offered twice.
      {__LINE__, {"/usr/bin/vorn", "/usr/share", "/h"}, {"/usr/bin/vorn.INI", "/usr/share/vorn/vorn.INI"}},
      {__LINE__, {"/h/.config/vorn/vorn", "", "/h"}, {"/h/.config/vorn/vorn.INI", "/h/.config/share/vorn/vorn.INI"}},
  };
  test::ForEachRow(__FILE__, cases, [](const CandidateCase& c) {
    EXPECT_EQ(ProgramFileCandidates(c.environment, kSettingsExtension), c.settings);
  });
}

TEST(ProgramFileCandidates, TheHelpFileFollowsTheSameOrder) {
  const ProgramFileEnvironment environment{"/usr/local/bin/vorn", "", "/home/ann"};
  EXPECT_EQ(ProgramFileCandidates(environment, kHelpExtension),
            (std::vector<std::string>{"/usr/local/bin/vorn.HLP", "/home/ann/.config/vorn/vorn.HLP",
                                      "/usr/local/share/vorn/vorn.HLP"}));
}

TEST(FindProgramFile, TakesTheFirstCandidateThatExists) {
  const ProgramFileEnvironment environment{"/usr/local/bin/vorn", "", "/home/ann"};
  const std::string beside = "/usr/local/bin/vorn.INI";
  const std::string user = "/home/ann/.config/vorn/vorn.INI";
  const std::string installed = "/usr/local/share/vorn/vorn.INI";
  struct Case {
    int line;
    std::set<std::string> existing;
    std::string want;
  };
  const Case cases[] = {
      {__LINE__, {beside, user, installed}, beside},
      {__LINE__, {user, installed}, user},
      {__LINE__, {installed}, installed},
      {__LINE__, {beside, installed}, beside},
      {__LINE__, {}, ""},
      {__LINE__, {"/usr/local/bin/vorn.HLP"}, ""},  // the other file's name does not count
  };
  test::ForEachRow(__FILE__, cases, [&](const Case& c) {
    std::vector<std::string> asked;
    const std::string found = FindProgramFile(environment, kSettingsExtension, [&](const std::string& name) {
      asked.push_back(name);
      return c.existing.contains(name);
    });
    EXPECT_EQ(found, c.want);
    // Asked in order, and no further than the one found.
    const std::vector<std::string> all{beside, user, installed};
    const size_t count =
        c.want.empty() ? all.size() : size_t(std::find(all.begin(), all.end(), c.want) - all.begin()) + 1;
    EXPECT_EQ(asked, std::vector<std::string>(all.begin(), all.begin() + long(count)));
  });
}

}  // namespace
}  // namespace vorn
