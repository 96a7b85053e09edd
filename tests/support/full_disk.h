// For a child process (see child_process.h): a small tmpfs in a mount
// namespace of the child's own, and a file on it whose first page holds
// bytes while the rest is a hole, with the file system then filled up. A
// write that stays in the first page finds its space already there; one
// that reaches the hole fails with ENOSPC, also part-way through.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace vorn::test {

inline constexpr std::uint32_t kFullDiskPage = 4096;

// Mounts a tmpfs of 64 KiB at mount_point. "" or a skip report.
inline std::string MountSmallTmpfs(const std::string& mount_point) {
  if (unshare(CLONE_NEWNS) != 0) return std::string(kSkipPrefix) + "no mount namespace here";
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::string(kSkipPrefix) + "can't make mounts private";
  if (mount("vorn-test", mount_point.c_str(), "tmpfs", 0, "size=64k") != 0)
    return std::string(kSkipPrefix) + "can't mount a tmpfs";
  return "";
}

// Makes name of length bytes: first_page (at most a page) at offset 0, a
// hole behind it; then fills the file system beside it until nothing more
// fits. "" or what went wrong.
inline std::string MakeFileOnFullDisk(const std::string& mount_point, const std::string& name,
                                      const std::vector<std::uint8_t>& first_page, std::uint32_t length) {
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return "can't create " + name;
  const bool made = pwrite(fd, first_page.data(), first_page.size(), 0) == static_cast<ssize_t>(first_page.size()) &&
                    ftruncate(fd, length) == 0 && close(fd) == 0;
  if (!made) return "can't write " + name;
  const int filler = open((mount_point + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
  if (filler < 0) return "can't create the filler";
  const std::vector<char> chunk(kFullDiskPage, 'f');
  while (write(filler, chunk.data(), chunk.size()) > 0) {
  }
  close(filler);
  return "";
}

}  // namespace vorn::test
