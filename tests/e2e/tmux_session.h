// Drives a program in a real terminal: a private tmux server, one window of a
// chosen size, keys sent with send-keys and the screen read with capture-pane.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "support/shell_command.h"

namespace vorn::e2e {

inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string RunCommand(const std::string& command) { return test::RunShell(command).out; }

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class TmuxSession {
 public:
  // Runs `command` in a shell inside a new tmux window of cols x rows. The
  // wrapper records the tty settings before and after and the exit status,
  // then keeps the pane open so the screen after exit can still be read.
  TmuxSession(const std::string& dir, const std::string& command, int cols = 80, int rows = 25)
      : dir_(dir), socket_("vorn-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter()++)) {
    const std::string script = dir_ + "/wrapper.sh";
    // The trap keeps the wrapper alive through Ctrl-C (a handler, unlike an
    // ignored signal, is not inherited by the program).
    std::ofstream(script) << "trap : INT\n"
                          << "stty -g > " << dir_ << "/stty.before\n"
                          << command << "\n"
                          << "echo $? > " << dir_ << "/status.tmp\n"
                          << "stty -g > " << dir_ << "/stty.after\n"
                          << "mv " << dir_ << "/status.tmp " << dir_ << "/status\n"
                          << "exec sleep 600\n";
    Tmux("-f /dev/null new-session -d -s main -x " + std::to_string(cols) + " -y " + std::to_string(rows) + " " +
         Quote("TERM=tmux-256color exec sh " + script));
  }
  ~TmuxSession() { Tmux("kill-server"); }

  std::string Tmux(const std::string& args) const { return RunCommand("tmux -L " + socket_ + " " + args + " 2>&1"); }
  void SendKeys(const std::string& keys) const { Tmux("send-keys -t main " + keys); }
  std::string Screen() const { return Tmux("capture-pane -p -t main"); }
  std::string Line(int row) const {
    std::istringstream in(Screen());
    std::string line;
    for (int r = 0; std::getline(in, line); ++r)
      if (r == row) return line;
    return "";
  }
  int PanePid() const { return std::stoi(Tmux("display-message -p -t main '#{pane_pid}'")); }

  // Polls until the predicate holds on the screen, up to ten seconds.
  bool WaitFor(const std::function<bool(const std::string&)>& ready) const {
    for (int i = 0; i < 400; ++i) {
      if (ready(Screen())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
  }
  bool WaitForText(const std::string& text) const {
    return WaitFor([&](const std::string& s) { return s.find(text) != std::string::npos; });
  }
  // The screen with its colours, as the SGR sequences tmux writes for them.
  std::string StyledScreen() const { return Tmux("capture-pane -e -p -t main"); }
  // The styled line holding text, or empty.
  std::string StyledLineWith(const std::string& text) const {
    std::istringstream in(StyledScreen());
    std::string line;
    while (std::getline(in, line))
      if (line.find(text) != std::string::npos) return line;
    return "";
  }
  // Polls until the line holding text is drawn differently from before
  // (other characters or other colours), up to ten seconds.
  bool WaitForRedraw(const std::string& text, const std::string& before) const {
    for (int i = 0; i < 400; ++i) {
      const std::string now = StyledLineWith(text);
      if (!now.empty() && now != before) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
  }
  // The program's exit status, once it has ended; -1 after ten seconds.
  int WaitForExit() const {
    for (int i = 0; i < 400; ++i) {
      std::string status = ReadFile(dir_ + "/status");
      if (!status.empty()) return std::stoi(status);
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return -1;
  }
  bool TtyRestored() const { return ReadFile(dir_ + "/stty.before") == ReadFile(dir_ + "/stty.after"); }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::string dir_;
  std::string socket_;
};

// The command line prefix that ends the program with SIGKILL at its first
// fsync: the point where a new file is complete but not yet in place. Empty
// when strace can't trace here (no ptrace in this container).
inline std::string KilledAtFirstSync() {
  if (test::RunShell("strace -o /dev/null -e trace=fsync true 2>/dev/null").status != 0) return "";
  return "strace -o /dev/null -e trace=fsync -e inject=fsync:signal=SIGKILL ";
}

// The program starts in the Text view; Enter goes on to the Hex view, whose
// screen then shows hex_text.
inline bool ReachHexView(const TmuxSession& tmux, const std::string& hex_text) {
  if (!tmux.WaitForText("LnFeed")) return false;
  tmux.SendKeys("Enter");
  return tmux.WaitForText(hex_text);
}

}  // namespace vorn::e2e
