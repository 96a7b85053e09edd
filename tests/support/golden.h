// Golden files: a whole output compared with a file under the test folder's
// data/ (VORN_TEST_DATA), byte for byte. With VORN_REBASE_GOLDEN=1 in the
// environment the comparison writes the output there instead, so that
// scripts/rebase-golden.sh can rewrite every golden file of a run and the
// change is read in `git diff`.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace vorn::test {

inline bool RebasingGolden() {
  const char* flag = std::getenv("VORN_REBASE_GOLDEN");
  return flag != nullptr && std::string_view(flag) == "1";
}

// The first line where two texts part (1-based), with both lines.
inline std::string FirstDifference(const std::string& expected, const std::string& actual) {
  size_t start = 0;
  for (int line = 1;; ++line) {
    const size_t expected_end = expected.find('\n', start);
    const size_t actual_end = actual.find('\n', start);
    const std::string want =
        expected.substr(start, expected_end == std::string::npos ? expected_end : expected_end - start);
    const std::string got = actual.substr(start, actual_end == std::string::npos ? actual_end : actual_end - start);
    if (want != got || expected_end != actual_end) {
      return "line " + std::to_string(line) + ":\n  golden: \"" + want + "\"\n  actual: \"" + got + "\"";
    }
    start = expected_end + 1;
  }
}

// Whether actual is the text of data/<name>; when it is not, which line
// differs and how to rebase it.
inline ::testing::AssertionResult MatchesGolden(const std::string& actual, const std::string& name) {
  const std::string path = std::string(VORN_TEST_DATA) + "/" + name;
  if (RebasingGolden()) {
    std::ofstream(path, std::ios::binary) << actual;
    std::fprintf(stderr, "rebased %s\n", path.c_str());
    return ::testing::AssertionSuccess();
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return ::testing::AssertionFailure() << path << " is missing (scripts/rebase-golden.sh writes it)";
  const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (expected == actual) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << path << " differs at " << FirstDifference(expected, actual)
                                       << "\n(scripts/rebase-golden.sh rewrites it when the change is meant)";
}

}  // namespace vorn::test
