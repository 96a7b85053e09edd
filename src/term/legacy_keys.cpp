#include "term/legacy_keys.h"

#include <array>

namespace vorn {
namespace {

using K = NamedKey;
constexpr int S = kModShift, C = kModCtrl;

struct NumberRow {
  int number;
  LegacyKey key;
};

// "CSI n ~". 1-6 are the editing keys (tmux, screen and the Linux console
// send 1 and 4 for Home and End; rxvt sends 7 and 8). 11-24 are F1-F12 with
// gaps at 16 and 22, as on the VT220. rxvt and the Linux console send
// Shift-F1..F10 as 23-34 ("F11".."F20"); 23 and 24 are read as F11 and F12,
// which the other terminals mean by them.
constexpr std::array<NumberRow, 28> kTildeNumbers = {{
    // clang-format off
    {1, {K::kHome}},   {2, {K::kIns}},    {3, {K::kDel}},      {4, {K::kEnd}},
    {5, {K::kPgUp}},   {6, {K::kPgDn}},   {7, {K::kHome}},     {8, {K::kEnd}},
    {11, {K::kF1}},    {12, {K::kF2}},    {13, {K::kF3}},      {14, {K::kF4}},
    {15, {K::kF5}},    {17, {K::kF6}},    {18, {K::kF7}},      {19, {K::kF8}},
    {20, {K::kF9}},    {21, {K::kF10}},   {23, {K::kF11}},     {24, {K::kF12}},
    {25, {K::kF3, S}}, {26, {K::kF4, S}}, {28, {K::kF5, S}},   {29, {K::kF6, S}},
    {31, {K::kF7, S}}, {32, {K::kF8, S}}, {33, {K::kF9, S}},   {34, {K::kF10, S}},
    // clang-format on
}};

struct FinalRow {
  char final;
  LegacyKey key;
};

// Final letters of "CSI [1;m] X". xterm's keypad 5 is E, the Linux
// console's G. rxvt sends Shift + arrow as lower-case a-d.
constexpr std::array<FinalRow, 17> kCsiFinals = {{
    // clang-format off
    {'A', {K::kUp}},       {'B', {K::kDown}},     {'C', {K::kRight}},    {'D', {K::kLeft}},
    {'E', {K::kCenter}},   {'F', {K::kEnd}},      {'G', {K::kCenter}},   {'H', {K::kHome}},
    {'P', {K::kF1}},       {'Q', {K::kF2}},       {'R', {K::kF3}},       {'S', {K::kF4}},
    {'Z', {K::kTab, S}},   {'a', {K::kUp, S}},    {'b', {K::kDown, S}},  {'c', {K::kRight, S}},
    // clang-format on
    {'d', {K::kLeft, S}},
}};

// Final letters of "SS3 X": the application cursor keys, F1-F4, and rxvt's
// Ctrl + arrow as lower-case a-d.
constexpr std::array<FinalRow, 16> kSs3Finals = {{
    // clang-format off
    {'A', {K::kUp}},       {'B', {K::kDown}},     {'C', {K::kRight}},    {'D', {K::kLeft}},
    {'E', {K::kCenter}},   {'F', {K::kEnd}},      {'H', {K::kHome}},     {'M', {K::kEnter}},
    {'P', {K::kF1}},       {'Q', {K::kF2}},       {'R', {K::kF3}},       {'S', {K::kF4}},
    {'a', {K::kUp, C}},    {'b', {K::kDown, C}},  {'c', {K::kRight, C}},  {'d', {K::kLeft, C}},
    // clang-format on
}};

template <size_t N>
std::optional<LegacyKey> FindFinal(const std::array<FinalRow, N>& table, char final) {
  for (const FinalRow& row : table) {
    if (row.final == final) return row.key;
  }
  return std::nullopt;
}

}  // namespace

std::optional<LegacyKey> KeyFromTildeNumber(int number) {
  for (const NumberRow& row : kTildeNumbers) {
    if (row.number == number) return row.key;
  }
  return std::nullopt;
}

std::optional<LegacyKey> KeyFromCsiFinal(char final) { return FindFinal(kCsiFinals, final); }

std::optional<LegacyKey> KeyFromSs3Final(char final) { return FindFinal(kSs3Finals, final); }

std::optional<LegacyKey> KeyFromLinuxFkey(char final) {
  if (final < 'A' || final > 'E') return std::nullopt;
  return LegacyKey{static_cast<NamedKey>(static_cast<int>(K::kF1) + (final - 'A'))};
}

char KeypadCharFromSs3Final(char final) {
  // Application keypad: SS3 j..y are * + , - . / 0..9, X is =.
  constexpr std::string_view kKeypad = "*+,-./0123456789";
  if (final >= 'j' && final <= 'y') return kKeypad[static_cast<size_t>(final - 'j')];
  if (final == 'X') return '=';
  return 0;
}

int RxvtFinalMods(char final) {
  switch (final) {
    case '~': return 0;
    case '^': return C;
    case '$': return S;
    case '@': return C | S;
    default: return -1;
  }
}

}  // namespace vorn
