// The process entry: the command line, then either a batch dump or the
// full-screen program on the terminal.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/printable.h"
#include "batch/asm_command.h"
#include "batch/dump.h"
#include "console/exit.h"
#include "shell/command_line.h"
#include "shell/program.h"
#include "term/terminal_family.h"
#include "term/tty_terminal.h"

namespace vorn {
namespace {

constexpr int kMinRows = 21;
constexpr int kMinCols = 80;

// Where the program file lies (empty when the system does not say) and the
// user's folders: where the settings and help files are looked for.
ProgramFileEnvironment ProgramFiles() {
  auto value = [](const char* name) {
    const char* text = std::getenv(name);
    return std::string(text == nullptr ? "" : text);
  };
  std::error_code error;
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return {error ? std::string() : path.string(), value("XDG_CONFIG_HOME"), value("HOME")};
}

// A terminal that cannot address its cursor (TERM=dumb, vt52) or of which
// nothing is known (TERM unset) cannot show the program: it is refused before
// anything is sent to it, as other full-screen programs refuse it.
bool RefuseTerminal() {
  const TermCapabilities capabilities = CapabilitiesOfEnvironment();
  if (capabilities.full_screen) return false;
  const char* term = std::getenv("TERM");
  if (capabilities.family == TermFamily::kNone) {
    std::fputs("vorn: TERM is not set; vorn needs a full-screen terminal\n", stderr);
  } else {
    std::fprintf(stderr, "vorn: the terminal TERM=%s cannot show a full screen; vorn needs one such as xterm\n",
                 PrintableText(term).c_str());
  }
  return true;
}

// Runs the program on the terminal and returns the exit code. The terminal is
// given back before the exit message is printed below the user's screen.
int RunInteractive(const CommandLine& command_line) {
  winsize ws{};
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) || ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0) {
    std::fputs("vorn: standard input and output must be a terminal\n", stderr);
    return kExitFailure;
  }
  if (RefuseTerminal()) return kExitFailure;
  if (ws.ws_row < kMinRows || ws.ws_col < kMinCols) {
    std::printf("Unsupported videomode\nVorn needs at least %d x %d; this terminal is %d x %d\n", kMinCols, kMinRows,
                ws.ws_col, ws.ws_row);
    return kExitFailure;
  }
  ProgramExit exit;
  {
    std::string error;
    std::unique_ptr<TtyTerminal> terminal = OpenTty(&error);
    if (!terminal) {
      std::fprintf(stderr, "vorn: %s\n", PrintableText(error).c_str());
      return kExitFailure;
    }
    try {
      Program program(*terminal, command_line, ProgramFiles());
      program.Run();
    } catch (const ProgramExit& e) {
      exit = e;
    } catch (const std::bad_alloc&) {
      exit = {"No free memory in heap", kExitFailure};
    } catch (const std::exception& e) {
      exit = {std::string("Internal error: ") + e.what(), kExitFailure};
    }
  }
  if (!exit.message.empty()) std::printf("%s\n", PrintableText(exit.message).c_str());
  if (std::fflush(stdout) != 0 && exit.code == kExitOk) return kExitFailure;
  return exit.code;
}

}  // namespace
}  // namespace vorn

int main(int argc, char** argv) {
  using namespace vorn;
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const ParseResult parsed = ParseCommandLine(arguments);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "vorn: %s\n%s", PrintableText(parsed.error).c_str(), UsageText().c_str());
    return kExitUsage;
  }
  if (parsed.command_line.help || parsed.command_line.version) {
    std::fputs((parsed.command_line.help ? UsageText() : VersionText()).c_str(), stdout);
    return std::fflush(stdout) == 0 ? kExitOk : kExitFailure;
  }
  const CommandLine& command = parsed.command_line;
  if (command.asm_code_size != 0) return RunAsmCommand(command.asm_code_size, command.asm_address, command.files);
  if (command.dump != DumpKind::kNone) {
    return RunDump({command.files.front(), command.dump, command.dump_from, command.dump_length});
  }
  return RunInteractive(parsed.command_line);
}
