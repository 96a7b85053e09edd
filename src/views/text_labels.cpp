/*
 * Builds the key bar as two 60-character strings, ten slots of six characters, with one active
 * flag per slot. The view calls SetTextLabels again after it toggles wrap or tabs, so only those
 * two slots are rewritten.
 */
#include "views/text_labels.h"

#include <string_view>

namespace vorn {
namespace {

constexpr std::string_view kLabels = "Info  Wrap        Mode        LnFeedSearch      Files Quit  ";
constexpr std::string_view kCtrlLabels = "            ReplacReRead      TabOffNextSrPrvFilNxtFilSavSta";
static_assert(kLabels.size() == 60 && kCtrlLabels.size() == 60);

constexpr std::size_t kLabelWidth = 6;
constexpr std::size_t kWrapLabel = 1 * kLabelWidth;  // F2
// Function key n starts at (n - 1) * 6, so F6 is at 30.
constexpr std::size_t kTabLabel = 5 * kLabelWidth;   // Ctrl-F6

}  // namespace

TextKeyBar MakeTextKeyBar(bool several_files, const TextSettings& settings) {
  TextKeyBar bar;
  bar.normal = kLabels;
  bar.ctrl = kCtrlLabels;
  bar.normal_flags = {1, 1, 0, 1, 0, 1, 1, 0, several_files, 1};
  bar.ctrl_flags = {0, 0, 1, 1, 0, 1, 1, several_files, several_files, 1};
  SetTextLabels(bar, settings);
  return bar;
}

void SetTextLabels(TextKeyBar& bar, const TextSettings& settings) {
  // Every replacement is exactly six characters, blanks included; another length would shift all
  // later labels.
  bar.normal.replace(kWrapLabel, kLabelWidth, settings.wrap ? "Unwrap" : "Wrap  ");
  bar.ctrl.replace(kTabLabel, kLabelWidth, settings.tabs ? "TabOff" : "Tab On");
}

}  // namespace vorn
