// Every line of data/keys.txt: real key sequences of each terminal family
// and the PC key codes they must give, decoded whole and byte by byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "term/escapes.h"
#include "term/key_decoder.h"

namespace vorn {
namespace {

struct KeyCase {
  std::string where;  // file:line
  std::string family;
  int shift_state = kNoShiftState;
  std::string bytes;
  std::vector<KeyCode> keys;
};

std::string Hex(const std::vector<KeyCode>& keys) {
  std::string s;
  char buffer[8];
  for (KeyCode k : keys) {
    std::snprintf(buffer, sizeof buffer, "%s%04X", s.empty() ? "" : " ", k);
    s += buffer;
  }
  return s.empty() ? "-" : s;
}

KeyCase ParseLine(const std::string& line, const std::string& where) {
  std::istringstream in(line.substr(0, line.find('#')));
  KeyCase c;
  c.where = where;
  std::string bytes, key;
  in >> c.family >> bytes;
  if (const size_t at = c.family.find('@'); at != std::string::npos) {
    c.shift_state = std::stoi(c.family.substr(at + 1));
    c.family.resize(at);
  }
  c.bytes = test::Unescape(bytes);
  while (in >> key) {
    if (key != "-") c.keys.push_back(static_cast<KeyCode>(std::stoul(key, nullptr, 16)));
  }
  return c;
}

std::vector<KeyCase> LoadCases() {
  const std::string path = VORN_TEST_DATA "/keys.txt";
  std::ifstream file(path);
  std::vector<KeyCase> cases;
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
    cases.push_back(ParseLine(line, path + ":" + std::to_string(number)));
  }
  return cases;
}

// Feeds the bytes in pieces of `piece` bytes, all at t = 0, then lets the
// clock pass every timeout, and returns the keys.
std::vector<KeyCode> Decode(const KeyCase& c, size_t piece) {
  KeyDecoder decoder;
  decoder.SetShiftState(c.shift_state);
  const auto* data = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
  for (size_t i = 0; i < c.bytes.size(); i += piece) {
    decoder.Feed({data + i, std::min(piece, c.bytes.size() - i)}, 0);
  }
  decoder.Tick(10'000);
  std::vector<KeyCode> keys;
  while (decoder.HasKey()) keys.push_back(decoder.PopKey().code);
  EXPECT_FALSE(decoder.HasPendingBytes()) << c.where;
  return keys;
}

// One test over the whole table; a failure names its row as file:line.
TEST(KeyTable, EveryRowDecodesWholeAndByteByByte) {
  for (const KeyCase& c : LoadCases()) {
    EXPECT_EQ(Hex(Decode(c, c.bytes.size() + 1)), Hex(c.keys))
        << c.where << ": " << c.family << " " << test::Escape(c.bytes);
    EXPECT_EQ(Hex(Decode(c, 1)), Hex(c.keys))
        << c.where << " (byte by byte): " << c.family << " " << test::Escape(c.bytes);
  }
}

TEST(KeyTableFile, HasCasesForEveryFamily) {
  const std::vector<KeyCase> cases = LoadCases();
  ASSERT_GT(cases.size(), 250u) << "data/keys.txt not found or cut short";
  for (const char* family : {"xterm", "rxvt", "linux", "tmux", "screen", "kitty", "reply", "garbage"}) {
    EXPECT_TRUE(std::any_of(cases.begin(), cases.end(), [&](const KeyCase& c) { return c.family == family; }))
        << family;
  }
}

}  // namespace
}  // namespace vorn
