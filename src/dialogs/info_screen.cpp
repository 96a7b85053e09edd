// The Info screen: the values of the system gathered, shown in a window.
#include "dialogs/info_screen.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "base/version.h"
#include "console/console.h"
#include "console/frame.h"

#ifndef VORN_BUILD_TARGET
#define VORN_BUILD_TARGET "Linux"
#endif
// The day of the build, set when the build is configured (from
// SOURCE_DATE_EPOCH where that is set, so that a package build gives the same
// bytes every time, which __DATE__ would not).
#ifndef VORN_BUILD_DATE
#define VORN_BUILD_DATE "unknown"
#endif

namespace vorn {
namespace {

// The window's title: name, version and years.
std::string Banner() { return " Vorn " + std::string(kVersion) + " (2024-2025) "; }
constexpr std::string_view kBottom = " Alt-H for Help ";

// Memory the system can give without swapping; the free pages where the
// kernel does not say.
std::uint64_t AvailableMemory() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::uint64_t kilobytes = 0;
  while (meminfo >> key >> kilobytes) {
    if (key == "MemAvailable:") return kilobytes * 1024;
    meminfo.ignore(256, '\n');
  }
  const long pages = sysconf(_SC_AVPHYS_PAGES), page_size = sysconf(_SC_PAGESIZE);
  return pages > 0 && page_size > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size) : 0;
}

InfoValues Gather(Console& console, const FileAccess& files, const Block& block, std::uint32_t frame) {
  InfoValues v;
  v.build_line = std::string(VORN_BUILD_TARGET) + ", built " + VORN_BUILD_DATE;
  v.file_name = FullFileName(files.file.name);
  v.write_state = files.file.flags.write_state;
  v.length = files.buffer.length;
  utsname system{};
  if (uname(&system) == 0) {
    v.system_name = system.sysname;
    v.release = system.release;
  }
  v.free_memory = AvailableMemory();
  v.screen_buffer = &console.CellAt(0, 0);
  v.cols = console.cols();
  v.rows = console.rows();
  v.top = files.buffer.top;
  v.bottom = files.buffer.bottom;
  v.frame = frame;
  v.block = block;
  return v;
}

}  // namespace

std::string FullFileName(const std::string& name) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(name, error);
  return error ? name : full.lexically_normal().string();
}

void InfoScreen(Console& console, const FileAccess& files, const Block& block, std::uint32_t frame) {
  const std::array<std::string, kInfoLines> lines = FormatInfoLines(Gather(console, files, block, frame));
  std::array<std::string_view, kInfoLines> views;
  for (int i = 0; i < kInfoLines; ++i) views[static_cast<std::size_t>(i)] = lines[static_cast<std::size_t>(i)];
  console.OpenWindow(
      kInfoLines, kInfoWidth,
      BuildFrame(kInfoLines, kInfoWidth, Banner(), Align::kCenter, kBottom, Align::kCenter, views, Align::kLeft),
      console.Color(kColorDialog), 0);
  if (console.ReadKey() == key::kAltH) console.PushKey(key::kAltH);
  console.CloseWindow();
}

}  // namespace vorn
