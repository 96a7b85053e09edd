// Decoder vectors from the data files, one line per decode:
//
//     options | bytes | length | text from column 41
//
// options: "16" or "32" starts afresh in that code size; "+" continues from
// the previous line (same decoder state and references, at the offset behind
// the previous instruction). Further words: at=HEX (file offset of the first
// byte, default 0), file=HEX (file length, default very large), base=[-]HEX
// (base offset), quiet (no character comments). The text is the line from
// column 41 with zeros as blanks and trailing blanks removed; \xHH stands for
// a character byte. Each case also checks that the instruction's bytes that
// lie inside the file, and only those, are shown from column 12.
#include <gtest/gtest.h>

#include <fstream>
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
    else if (word == "16" || word == "32") v.size = static_cast<uint16_t>(std::stoi(word));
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

std::vector<Vector> LoadVectors() {
  static const char* const kFiles[] = {"edge_cases.txt", "forms.txt", "two_byte.txt", "prefixes.txt",
                                       "memory_operands.txt", "immediates.txt", "branches.txt"};
  std::vector<Vector> vectors;
  for (const char* name : kFiles) {
    const std::string path = std::string(VORN_TEST_DATA) + "/" + name;
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      if (Trim(line).empty() || Trim(line)[0] == '#') continue;
      vectors.push_back(ParseLine(line, std::string(name) + ":" + std::to_string(number)));
    }
  }
  return vectors;
}

const std::vector<Vector>& AllVectors() {
  static const std::vector<Vector> vectors = LoadVectors();
  return vectors;
}

// Replays the chain of "+" lines that leads up to the vector at position
// index, so each vector runs with the state its predecessors left.
class DecoderVectorTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(DecoderVectorTest, DecodesAsListed) {
  const auto& vectors = AllVectors();
  std::size_t first = GetParam();
  while (vectors[first].continues && first > 0) --first;
  DecoderState state = testing::StateFor(vectors[first].size);
  ReferenceList references;
  uint32_t at = 0;
  uint32_t file_length = testing::kLargeFile;
  int32_t base_offset = 0;
  for (std::size_t i = first; i <= GetParam(); ++i) {
    const Vector& v = vectors[i];
    if (!v.continues || v.at_given) at = v.at;
    if (!v.continues || v.file_given) file_length = v.file_length;
    if (!v.continues) base_offset = v.base_offset;
    state.quiet_immediates = v.quiet ? 1 : 0;
    const testing::Decoded d = testing::DecodeAt(state, v.bytes, at, file_length, &references, base_offset);
    if (i == GetParam()) {
      const uint32_t in_file = at < file_length ? file_length - at : 0;
      const std::size_t shown = std::min<std::size_t>({d.length, in_file, v.bytes.size()});
      const std::string bytes_columns = testing::LineColumns(d.line, kBytesColumn, kMnemonicColumn);
      const std::string context = v.where + "  bytes " + HexBytes(v.bytes.data(), v.bytes.size(), " ") +
                                  "  (" + std::to_string(v.size) + "-bit)";
      const std::string& expected_text = v.text;
      const std::string& actual_text = d.text;
      EXPECT_EQ(expected_text, actual_text) << context;
      const uint16_t expected_length = v.length;
      const uint16_t actual_length = d.length;
      EXPECT_EQ(expected_length, actual_length) << context;
      const std::string expected_byte_columns = HexBytes(v.bytes.data(), shown);
      EXPECT_EQ(expected_byte_columns, bytes_columns) << context;
      EXPECT_EQ(testing::LineColumns(d.line, 0, kBytesColumn), "") << context << "  columns 0-11 are the caller's";
    }
    at += d.length;
  }
}

INSTANTIATE_TEST_SUITE_P(DataFiles, DecoderVectorTest, ::testing::Range<std::size_t>(0, AllVectors().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& param_info) {
                           std::string name = AllVectors()[param_info.param].where;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace vorn::disasm
