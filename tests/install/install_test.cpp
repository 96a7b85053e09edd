// The installed program: cmake --install into a staging root (DESTDIR) with
// the prefix /usr, as the Debian package lays it out, then the program run
// from there. The staged program finds its help and settings only through
// the look-up order, since nothing lies beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "e2e/help_window_check.h"
#include "e2e/tmux_session.h"
#include "support/shell_command.h"
#include "support/temp_dir.h"

namespace vorn::e2e {
namespace {

namespace fs = std::filesystem;

using test::CommandRun;
using test::RunShell;

const std::string kSample = std::string(VORN_SOURCE_DIR) + "/examples/sample.exe";
constexpr const char* kSampleFirstLine = "00000000:  4D 5A 60 01-01 00 00 00-02 00 10 00-FF FF 15 00";

class InstalledProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(home_);
    const CommandRun install = RunShell("DESTDIR=" + Quote(stage_) + " " + Quote(VORN_CMAKE) + " --install " +
                                        Quote(VORN_BUILD_DIR) + " --prefix /usr 2>&1");
    ASSERT_EQ(install.status, 0) << install.out;
  }

  std::string Installed(const std::string& path) const { return stage_ + "/usr/" + path; }
  // The installed program run with HOME in the test's folder and without
  // XDG_CONFIG_HOME, so that the settings of whoever runs the tests take no
  // part, from a current directory that holds nothing of the program's.
  std::string Vorn(const std::string& args, const std::string& environment = "") const {
    return "cd " + Quote(work_) + " && env -u XDG_CONFIG_HOME HOME=" + Quote(home_) + " " + environment + " " +
           Quote(Installed("bin/vorn")) + " " + args;
  }
  std::string ManualPage() const { return RunShell("gzip -dc " + Quote(Installed("share/man/man1/vorn.1.gz"))).out; }

  test::TempDir temp_;
  const std::string stage_ = temp_.Path("stage");
  const std::string home_ = temp_.Path("home");
  const std::string work_ = temp_.path();
};

TEST_F(InstalledProgram, PutsEachFileWhereTheProgramFindsIt) {
  std::set<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(stage_))
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), stage_).string());
  EXPECT_EQ(files, (std::set<std::string>{"usr/bin/vorn", "usr/share/vorn/vorn.HLP", "usr/share/vorn/vorn.INI",
                                          "usr/share/man/man1/vorn.1.gz", "usr/share/doc/vorn/copyright",
                                          "usr/share/doc/vorn/changelog.gz"}));
  EXPECT_EQ(fs::status(Installed("bin/vorn")).permissions() & fs::perms::others_exec, fs::perms::others_exec);
  for (const char* name : {"vorn.HLP", "vorn.INI"}) {
    EXPECT_EQ(ReadFile(Installed(std::string("share/vorn/") + name)),
              ReadFile(std::string(VORN_SOURCE_DIR) + "/data/" + name))
        << name;
  }
}

// Debian's layout of a package's documents: the copyright in the
// machine-readable format, the changelog compressed, its top entry this version.
TEST_F(InstalledProgram, DocumentsHoldTheCopyrightAndTheChangesOfThisVersion) {
  EXPECT_TRUE(ReadFile(Installed("share/doc/vorn/copyright"))
                  .starts_with("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
  const std::string changelog = RunShell("gzip -dc " + Quote(Installed("share/doc/vorn/changelog.gz"))).out;
  EXPECT_TRUE(changelog.starts_with(std::string("vorn (") + VORN_PROJECT_VERSION + ") ")) << changelog;
}

TEST_F(InstalledProgram, VersionAgreesWithTheProjectAndTheManualPage) {
  const CommandRun version = RunShell(Vorn("--version"));
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("vorn ") + VORN_PROJECT_VERSION + "\n");

  const std::string page = ManualPage();
  ASSERT_FALSE(page.empty());
  std::smatch title;
  ASSERT_TRUE(std::regex_search(page, title, std::regex(R"re(\n\.TH VORN 1 "[^"]+" "Vorn ([^"]+)")re"))) << page;
  EXPECT_EQ(title[1], VORN_PROJECT_VERSION);
  EXPECT_EQ(page.find('@'), std::string::npos) << "a value the build did not fill in";
}

// Every option the usage text names is described in the manual page, where
// roff writes each "-" as "\-".
TEST_F(InstalledProgram, TheManualPageDescribesEveryOptionOfTheUsageText) {
  const CommandRun usage = RunShell(Vorn("--help"));
  ASSERT_EQ(usage.status, 0);
  const std::string page = ManualPage();
  // An option stands after a blank, "[", "|" or "(": "32-bit" holds none.
  const std::regex option(R"((^|[\s\[|(])(--?[a-zA-Z][a-zA-Z0-9]*=?))");
  int options = 0;
  for (auto it = std::sregex_iterator(usage.out.begin(), usage.out.end(), option); it != std::sregex_iterator();
       ++it, ++options) {
    const std::string name = (*it)[2];
    const std::string in_roff = std::regex_replace(name, std::regex("-"), R"(\-)");
    EXPECT_NE(page.find(in_roff), std::string::npos) << name << " is not in the manual page";
  }
  EXPECT_GE(options, 10);  // --fs= -FS= --dump= --from= --length= --asm16 --asm32 --at= --help --version
}

TEST_F(InstalledProgram, DumpsAFileAsTheBuiltProgramDoes) {
  const std::string args = "--dump=hex --length=40 " + Quote(kSample);
  const CommandRun installed = RunShell(Vorn(args));
  EXPECT_EQ(installed.status, 0);
  EXPECT_TRUE(installed.out.starts_with(kSampleFirstLine)) << installed.out;
  EXPECT_EQ(installed.out, RunShell(Quote(VORN_BINARY) + " " + args).out);
  EXPECT_EQ(std::count(installed.out.begin(), installed.out.end(), '\n'), 4);

  const CommandRun missing = RunShell(Vorn("--dump=hex no-such-file 2>/dev/null"));
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
}

// The program starts in the view its settings name (Text unless they say
// otherwise); Enter goes on from the Text view to the Hex view.
bool ReachHexView(const TmuxSession& tmux) {
  if (!tmux.WaitFor([](const std::string& s) {
        return s.find(kSampleFirstLine) != std::string::npos || s.find("LnFeed") != std::string::npos;
      }))
    return false;
  if (tmux.Screen().find(kSampleFirstLine) == std::string::npos) tmux.SendKeys("Enter");
  return tmux.WaitForText(kSampleFirstLine);
}

// Needs the help window (Alt-H) and the program's look-up of its help file
// in ../share/vorn/.
TEST_F(InstalledProgram, AltHShowsTheHexSectionOfTheInstalledHelp) {
  TmuxSession tmux(work_, Vorn(Quote(kSample)));
  ASSERT_TRUE(ReachHexView(tmux)) << tmux.Screen();
  // The banner shows the same version as --version.
  EXPECT_NE(tmux.Line(0).find(std::string("Vorn ") + VORN_PROJECT_VERSION + " "), std::string::npos) << tmux.Line(0);
  CheckAltHShowsSection(tmux, Installed("share/vorn/vorn.HLP"), "[Hex]");
  tmux.SendKeys("F10");
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

// Needs the settings read at start and the program's look-up of them in the
// user's folder: ~/.config/vorn/vorn.INI, or $XDG_CONFIG_HOME/vorn/vorn.INI
// when that is set.
TEST_F(InstalledProgram, ReadsTheUsersOwnSettings) {
  fs::create_directories(home_ + "/.config/vorn");
  std::ofstream(home_ + "/.config/vorn/vorn.INI") << "[VornIni 5.01]\nStartMode = Hex\n";
  {
    TmuxSession tmux(work_, Vorn(Quote(kSample)));
    ASSERT_TRUE(tmux.WaitForText(kSampleFirstLine)) << tmux.Screen();  // no Enter: it starts in the Hex view
    EXPECT_NE(tmux.Screen().find("PutBlk"), std::string::npos) << tmux.Screen();
    tmux.SendKeys("F10");
    EXPECT_EQ(tmux.WaitForExit(), 0);
  }
  // XDG_CONFIG_HOME, when set, is the user's folder instead of ~/.config.
  const std::string config = temp_.Path("config");
  fs::create_directories(config + "/vorn");
  std::ofstream(config + "/vorn/vorn.INI") << "[VornIni 0.00]\n";
  TmuxSession tmux(work_, Vorn(Quote(kSample), "XDG_CONFIG_HOME=" + Quote(config)));
  ASSERT_TRUE(tmux.WaitForText("Error in ini-file: invalid header on line 1")) << tmux.Screen();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("LnFeed")) << tmux.Screen();  // the defaults stand: the Text view
  tmux.SendKeys("F10");
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

}  // namespace
}  // namespace vorn::e2e
