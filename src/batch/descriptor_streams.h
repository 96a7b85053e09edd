// Streams over a file descriptor, for the batch assembler's standard input
// and output. The standard streams (std::cin, std::cout) would do, but the
// mere use of them sets them all up, and the locale with them, at every
// start of the program, whatever it is started to do.
#pragma once

#include <array>
#include <streambuf>

namespace vorn {

// Reads the descriptor in large pieces; a failed read ends the input.
class DescriptorInput : public std::streambuf {
 public:
  explicit DescriptorInput(int handle) : handle_(handle) {}

 protected:
  int_type underflow() override;

 private:
  int handle_;
  std::array<char, 1 << 16> buffer_{};
};

// Collects what is written and writes it to the descriptor on a flush or
// when full; a write that fails makes the stream bad.
class DescriptorOutput : public std::streambuf {
 public:
  explicit DescriptorOutput(int handle) : handle_(handle) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool WriteBuffered();

  int handle_;
  std::array<char, 1 << 16> buffer_{};
};

}  // namespace vorn
