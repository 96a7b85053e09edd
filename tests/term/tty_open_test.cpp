// Opening the real terminal fails cleanly, with a message, when standard
// input or output is not a terminal (a pipe, a file, /dev/null).
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "term/tty_terminal.h"

namespace vorn {
namespace {

// Puts fd `target` onto `replacement` for the life of the object.
class Redirect {
 public:
  Redirect(int target, int replacement) : target_(target), saved_(dup(target)) { dup2(replacement, target); }
  ~Redirect() {
    dup2(saved_, target_);
    close(saved_);
  }

 private:
  int target_, saved_;
};

TEST(OpenTty, FailsWhenStandardInputIsNotATerminal) {
  const int null_fd = open("/dev/null", O_RDWR);
  ASSERT_GE(null_fd, 0);
  std::string error;
  {
    Redirect in(STDIN_FILENO, null_fd);
    EXPECT_EQ(OpenTty(&error), nullptr);
  }
  close(null_fd);
  EXPECT_EQ(error, "standard input is not a terminal");
}

TEST(OpenTty, FailsWhenStandardOutputIsNotATerminal) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  const int null_fd = open("/dev/null", O_RDWR);
  std::string error;
  {
    Redirect in(STDIN_FILENO, slave);
    Redirect out(STDOUT_FILENO, null_fd);
    EXPECT_EQ(OpenTty(&error), nullptr);
  }
  close(null_fd);
  close(slave);
  close(master);
  EXPECT_EQ(error, "standard output is not a terminal");
}

}  // namespace
}  // namespace vorn
