// Runs part of a test in a forked child, for what must not touch the test
// process itself: a file size limit, dropped privileges, a mount namespace.
// The child reports through a pipe; gtest's checks stay in the parent.
//
//   const ChildReport report = RunInChild([] { return Faulty() ? "what went wrong" : ""; });
//   if (report.skipped()) GTEST_SKIP() << report.text;
//   EXPECT_EQ(report.text, "");
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace vorn::test {

inline constexpr const char* kSkipPrefix = "SKIP: ";

struct ChildReport {
  std::string text;  // empty when every check of the child held
  bool skipped() const { return text.rfind(kSkipPrefix, 0) == 0; }
};

// The body returns its report: "" when all went well, kSkipPrefix + why when
// the child could not set up what it needs, else what failed.
inline ChildReport RunInChild(const std::function<std::string()>& body) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return {"pipe failed"};
  const pid_t child = fork();
  if (child < 0) return {"fork failed"};
  if (child == 0) {
    close(pipe_ends[0]);
    std::string report;
    try {
      report = body();
    } catch (...) {
      report = "the child threw";
    }
    size_t done = 0;
    while (done < report.size()) {
      const ssize_t n = write(pipe_ends[1], report.data() + done, report.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    _exit(0);  // no test teardown, no destructors of the parent's objects
  }
  close(pipe_ends[1]);
  std::string report;
  char chunk[512];
  for (ssize_t n; (n = read(pipe_ends[0], chunk, sizeof chunk)) > 0;) report.append(chunk, static_cast<size_t>(n));
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status)) return {"the child ended by signal " + std::to_string(WTERMSIG(status)) + "; " + report};
  return {report};
}

// For a child: a file size limit of bytes, with SIGXFSZ ignored so that a
// write past it fails with EFBIG instead of ending the process. "" or a
// skip report.
inline std::string LimitFileSize(rlim_t bytes) {
  signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{bytes, bytes};
  return setrlimit(RLIMIT_FSIZE, &limit) == 0 ? "" : std::string(kSkipPrefix) + "setrlimit failed";
}

}  // namespace vorn::test
