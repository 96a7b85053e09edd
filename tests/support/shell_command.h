// A shell command run to its end: what it wrote on standard output and its
// exit status (-1 when it did not exit normally or could not start).
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace vorn::test {

struct CommandRun {
  std::string out;
  int status = -1;
};

inline CommandRun RunShell(const std::string& command) {
  CommandRun run;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return run;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) run.out.append(buf, n);
  const int raw = pclose(p);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

}  // namespace vorn::test
