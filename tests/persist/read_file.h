// Reads a test file whole, bytes as they are.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace vorn::testing {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string TestFile(std::string_view name) {
  return ReadFile(std::string(VORN_TEST_DATA) + "/" + std::string(name));
}

}  // namespace vorn::testing
