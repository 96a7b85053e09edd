// Decoder vectors from the data files, one line per decode:
//
//     options | bytes | length | text from column 41
//
// options: "16", "32" or "64" starts afresh in that code size; "+" continues from
// the previous line (same decoder state and references, at the offset behind
// the previous instruction). Further words: at=HEX (file offset of the first
// byte, default 0), file=HEX (file length, default very large), base=[-]HEX
// (base offset), quiet (no character comments). The text is the line from
// column 41 with zeros as blanks and trailing blanks removed; \xHH stands for
// a character byte. Each file runs as one test whose failures name the row
// (file:line). Each case also checks that the instruction's bytes that
// lie inside the file, and only those, are shown from column 12.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "decode_helpers.h"

namespace vorn::disasm {
namespace {

using testing::HexBytes;

struct Vector {
  std::string where;  // file:line
  bool continues = false;
  uint16_t size = 16;
  uint32_t at = 0;
  bool at_given = false;
  uint32_t file_length = testing::kLargeFile;
  bool file_given = false;
  int32_t base_offset = 0;
  bool quiet = false;
  std::vector<uint8_t> bytes;
  uint16_t length = 0;
  std::string text;
};

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
      out += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

void ParseOptions(const std::string& field, Vector& v) {
  std::istringstream words(field);
  std::string word;
  while (words >> word) {
    if (word == "+") v.continues = true;
    else if (word == "16" || word == "32" || word == "64") v.size = static_cast<uint16_t>(std::stoi(word));
    else if (word == "quiet") v.quiet = true;
    else if (word.rfind("at=", 0) == 0) v.at = static_cast<uint32_t>(std::stoul(word.substr(3), nullptr, 16)), v.at_given = true;
    else if (word.rfind("file=", 0) == 0) v.file_length = static_cast<uint32_t>(std::stoul(word.substr(5), nullptr, 16)), v.file_given = true;
    else if (word.rfind("base=", 0) == 0) v.base_offset = static_cast<int32_t>(std::stol(word.substr(5), nullptr, 16));
    else throw std::runtime_error("unknown option " + word);
  }
}

Vector ParseLine(const std::string& line, const std::string& where) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (int bar = 0; bar < 3; ++bar) {
    const std::size_t end = line.find('|', start);
    if (end == std::string::npos) throw std::runtime_error(where + ": expected 4 fields");
    fields.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  Vector v;
  v.where = where;
  ParseOptions(fields[0], v);
  std::istringstream hex(fields[1]);
  std::string byte;
  while (hex >> byte) v.bytes.push_back(static_cast<uint8_t>(std::stoul(byte, nullptr, 16)));
  v.length = static_cast<uint16_t>(std::stoul(Trim(fields[2])));
  std::string text = line.substr(start);
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  text.erase(text.find_last_not_of(" \t\r") + 1);
  v.text = Unescape(text);
  return v;
}

// The data files, each run as one test; every .txt file in the folder must
// be listed here.
constexpr const char* kDataFiles[] = {"edge_cases.txt", "forms.txt",    "two_byte.txt",  "prefixes.txt",
                                      "memory_operands.txt", "immediates.txt", "branches.txt", "groups.txt",
                                      "registers.txt", "long_mode.txt", "later_instructions.txt"};

std::vector<Vector> LoadVectors(const std::string& name) {
  const std::string path = std::string(VORN_TEST_DATA) + "/" + name;
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<Vector> vectors;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (Trim(line).empty() || Trim(line)[0] == '#') continue;
    vectors.push_back(ParseLine(line, name + ":" + std::to_string(number)));
  }
  return vectors;
}

// Checks one decode against its row; "+" rows carry the state, the
// references and the offset of the rows before them.
class DecoderVectorTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DecoderVectorTest, EveryRowDecodesAsListed) {
  const std::vector<Vector> vectors = LoadVectors(GetParam());
  ASSERT_FALSE(vectors.empty()) << GetParam() << " has no rows";
  DecoderState state;
  ReferenceList references;
  uint32_t at = 0;
  uint32_t file_length = testing::kLargeFile;
  int32_t base_offset = 0;
  for (const Vector& v : vectors) {
    if (!v.continues) {
      state = testing::StateFor(v.size);
      references = ReferenceList{};
      base_offset = v.base_offset;
    }
    if (!v.continues || v.at_given) at = v.at;
    if (!v.continues || v.file_given) file_length = v.file_length;
    state.quiet_immediates = v.quiet ? 1 : 0;
    const testing::Decoded d = testing::DecodeAt(state, v.bytes, at, file_length, &references, base_offset);
    const uint32_t in_file = at < file_length ? file_length - at : 0;
    const std::size_t shown = std::min<std::size_t>({d.length, in_file, v.bytes.size()});
    const std::string context =
        v.where + "  bytes " + HexBytes(v.bytes.data(), v.bytes.size(), " ") + "  (" + std::to_string(v.size) + "-bit)";
    EXPECT_EQ(d.text, v.text) << context;
    EXPECT_EQ(d.length, v.length) << context;
    EXPECT_EQ(testing::LineColumns(d.line, kBytesColumn, kMnemonicColumn), HexBytes(v.bytes.data(), shown))
        << context << "  byte columns";
    EXPECT_EQ(testing::LineColumns(d.line, 0, kBytesColumn), "") << context << "  columns 0-11 are the caller's";
    at += d.length;
  }
}

INSTANTIATE_TEST_SUITE_P(DataFiles, DecoderVectorTest, ::testing::ValuesIn(kDataFiles),
                         [](const ::testing::TestParamInfo<const char*>& param_info) {
                           std::string name = param_info.param;
                           name.erase(name.find('.'));
                           return name;
                         });

TEST(DecoderVectorFilesTest, EveryDataFileIsListed) {
  std::set<std::string> on_disk;
  for (const auto& entry : std::filesystem::directory_iterator(VORN_TEST_DATA)) {
    if (entry.path().extension() == ".txt") on_disk.insert(entry.path().filename().string());
  }
  EXPECT_EQ(on_disk, std::set<std::string>(std::begin(kDataFiles), std::end(kDataFiles)));
}

}  // namespace
}  // namespace vorn::disasm
