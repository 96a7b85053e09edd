#include "shell/command_line.h"

#include <cctype>
#include <charconv>
#include <optional>

#include "base/version.h"
#include "console/string_edit.h"

namespace vorn {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    // tolower is defined only for unsigned char values and EOF, so a plain char above 0x7F, which
    // may be negative, has to be cast first.
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

// The number must fill the whole text: "0x1F" gives 31, while "12g" stops at the g and is refused.
// So are a lone "0x", which leaves no digits, and "100000000", which does not fit in 32 bits.
std::optional<std::uint32_t> ParseHex(std::string_view text) {
  if (StartsWithNoCase(text, "0x")) text.remove_prefix(2);
  std::uint32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<DumpKind> ParseDumpKind(std::string_view text) {
  if (text == "hex") return DumpKind::kHex;
  if (text == "code16") return DumpKind::kCode16;
  if (text == "code32") return DumpKind::kCode32;
  if (text == "code64") return DumpKind::kCode64;
  return std::nullopt;
}

// Handles one option; returns an error text, empty when it was understood.
std::string ParseOption(std::string_view arg, CommandLine& cl) {
  for (std::string_view prefix : {"--fs=", "-fs=", "/fs="}) {
    if (StartsWithNoCase(arg, prefix)) {
      cl.save_state_name = std::string(arg.substr(prefix.size()));
      if (cl.save_state_name.empty()) return "the save-state file name is empty";
      // Saving offers the name in a field of this width and would write to
      // the name cut there.
      if (cl.save_state_name.size() > static_cast<std::size_t>(kAskWidth)) {
        return "the save-state file name is longer than " + std::to_string(kAskWidth) + " characters";
      }
      return "";
    }
  }
  if (arg == "--help" || arg == "-h") {
    cl.help = true;
    return "";
  }
  if (arg == "--version") {
    cl.version = true;
    return "";
  }
  if (arg.starts_with("--dump=")) {
    auto kind = ParseDumpKind(arg.substr(7));
    if (!kind) return "unknown dump kind: " + std::string(arg.substr(7));
    cl.dump = *kind;
    return "";
  }
  if (arg == "--asm16" || arg == "--asm32" || arg == "--asm64") {
    cl.asm_code_size = arg == "--asm16" ? 16 : arg == "--asm32" ? 32 : 64;
    return "";
  }
  for (std::string_view prefix : {"--from=", "--length=", "--at="}) {
    if (!arg.starts_with(prefix)) continue;
    auto value = ParseHex(arg.substr(prefix.size()));
    if (!value) return "not a hexadecimal number: " + std::string(arg);
    if (prefix == "--at=") {
      cl.asm_address = *value;
      cl.asm_address_given = true;
    } else if (prefix == "--from=") {
      cl.dump_from = *value;
    } else {
      cl.dump_length = *value;
      cl.dump_length_given = true;
    }
    return "";
  }
  return "unknown option: " + std::string(arg);
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string_view>& arguments) {
  ParseResult result;
  CommandLine& cl = result.command_line;
  bool options_done = false;
  for (std::string_view arg : arguments) {
    const bool is_option = !options_done && ((arg.size() > 1 && arg[0] == '-') || StartsWithNoCase(arg, "/fs="));
    if (!is_option) {
      cl.files.emplace_back(arg);
    } else if (arg == "--") {
      options_done = true;
    } else if (std::string error = ParseOption(arg, cl); !error.empty()) {
      result.error = error;
      return result;
    }
  }
  const bool dump_options = cl.dump_from != 0 || cl.dump_length_given;
  if (cl.asm_code_size != 0 && cl.dump != DumpKind::kNone) {
    result.error = "--asm16, --asm32 and --asm64 do not go with --dump";
  } else if (cl.asm_code_size == 0 && cl.asm_address_given) {
    result.error = "--at needs --asm16, --asm32 or --asm64";
  } else if (cl.dump == DumpKind::kNone && dump_options) {
    result.error = "--from and --length need --dump";
  } else if (cl.dump != DumpKind::kNone && cl.files.size() != 1) {
    result.error = "--dump needs exactly one file";
  }
  return result;
}

std::string UsageText() {
  return "\n Usage: vorn [--fs=<filesave>] [FILE...]\n"
         "        vorn --dump=hex|code16|code32|code64 [--from=HEX] [--length=HEX] FILE\n"
         "        vorn --asm16|--asm32|--asm64 [--at=HEX] [LINE...]\n"
         "\n Available options:\n"
         "\t--fs=<filesave>  the save-state file (also -FS= and /FS=)\n"
         "\t--dump=KIND      write the Hex view's or the Code view's lines to standard output\n"
         "\t--from=HEX       first offset of the dump (default 0)\n"
         "\t--length=HEX     bytes to dump (default: to the end of the file)\n"
         "\t--asm16|--asm32|--asm64\n"
         "\t                 assemble each LINE (or each line of standard input) as 16-, 32-\n"
         "\t                 or 64-bit code, the first at --at=HEX (default 0), the next behind it\n"
         "\t--help           this text\n"
         "\t--version        the program's name and version\n"
         "\t--               ends the options\n";
}

std::string VersionText() { return "vorn " + std::string(kVersion) + "\n"; }

}  // namespace vorn
