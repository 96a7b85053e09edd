#include "dialogs/exe_file.h"

#include <algorithm>
#include <array>
#include <span>

#include "console/messages.h"
#include "exehdr/pe_image.h"
#include "files/file_io.h"

namespace vorn {

exehdr::ExeIdentity ReadExeIdentity(const CurrentFile& file, std::uint32_t length) {
  std::array<std::uint8_t, exehdr::kIdentifyStartBytes> start{};
  std::array<std::uint8_t, exehdr::kIdentifyNewHeaderBytes> new_header{};
  std::uint32_t got = 0, got_new = 0;
  if (ReadFully(file.handle, start.data(), std::min<std::uint32_t>(length, start.size()), 0, got) != 0) return {};
  const std::span<const std::uint8_t> first(start.data(), got);
  if (const std::optional<std::uint32_t> at = exehdr::NewHeaderOffset(first); at && *at < length) {
    const std::uint32_t count = std::min<std::uint32_t>(length - *at, new_header.size());
    if (ReadFully(file.handle, new_header.data(), count, *at, got_new) != 0) got_new = 0;
  }
  return exehdr::IdentifyExe(first, std::span<const std::uint8_t>(new_header.data(), got_new));
}

std::vector<std::uint8_t> ReadImageBytes(const CurrentFile& file, std::uint32_t length) {
  std::vector<std::uint8_t> bytes(std::min(length, kImageReadLimit));
  std::uint32_t got = 0;
  if (ReadFully(file.handle, bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0, got) != 0) got = 0;
  bytes.resize(got);
  return bytes;
}

void LoadExeImage(Console& console, const FileAccess& files, exehdr::ExeImage& image) {
  image = {};
  const std::uint32_t length = files.buffer.length;
  const exehdr::ExeKind kind = ReadExeIdentity(files.file, length).kind;
  if (kind != exehdr::ExeKind::kElf && kind != exehdr::ExeKind::kPe) return;
  image = exehdr::ReadExeImage(ReadImageBytes(files.file, length), length);
  if (image.damaged) ShowError(console, kDamagedSymbols);
}

}  // namespace vorn
