#include "views/text_labels.h"

namespace vorn {
namespace {

// Files, PrvFil and NxtFil are active with two or more files.
// clang-format off
constexpr KeyBarRow kKeys[] = {
    // key  label     active
    {1,     "Info",   kKeyAlways},
    {2,     "Wrap",   kKeyAlways},  // or "Unwrap"
    {4,     "Mode",   kKeyAlways},
    {6,     "LnFeed", kKeyAlways},
    {7,     "Search", kKeyAlways},
    {9,     "Files",  kSeveralFiles},
    {10,    "Quit",   kKeyAlways},
};
constexpr KeyBarRow kCtrlKeys[] = {
    {3,     "Replac", kKeyAlways},
    {4,     "ReRead", kKeyAlways},
    {6,     "TabOff", kKeyAlways},  // or "Tab On"
    {7,     "NextSr", kKeyAlways},
    {8,     "PrvFil", kSeveralFiles},
    {9,     "NxtFil", kSeveralFiles},
    {10,    "SavSta", kKeyAlways},
};
// clang-format on
static_assert(ValidKeyBarRows(kKeys) && ValidKeyBarRows(kCtrlKeys));

constexpr int kWrapKey = 2;  // F2
constexpr int kTabKey = 6;   // Ctrl-F6

}  // namespace

ViewKeyBar TextKeyBar(KeyWhen holding, const TextSettings& settings) {
  ViewKeyBar bar(kKeys, kCtrlKeys, holding);
  bar.normal.SetLabel(kWrapKey, settings.wrap ? "Unwrap" : "Wrap", true);
  bar.ctrl.SetLabel(kTabKey, settings.tabs ? "TabOff" : "Tab On", true);
  return bar;
}

}  // namespace vorn
