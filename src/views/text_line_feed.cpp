/*
 * Shows the four line end kinds in a pick list and stores the choice in the settings.
 */
#include "views/text_line_feed.h"

#include <string_view>

#include "console/pick_list.h"

namespace vorn {

void SelectLineFeed(Console& console, TextSettings& settings) {
  static constexpr std::string_view kItems[] = {"F1: CR/LF", "F2: CR", "F3: LF", "F4: NULL"};
  constexpr int kNextKey = 5;  // F6
  const int kind = static_cast<int>(settings.line_feed);
  int highlighted = kind;
  const int choice = SimplePickList(console, kItems, highlighted, " Select \"Line Feed\" ", "[F6: next]");
  // The choice is cast directly, so the items must keep the order of LineFeedKind. F6 wraps round:
  // kind 3 gives (3 + 1) % 4 = 0.
  if (choice >= 0 && choice <= 3) {
    settings.line_feed = static_cast<LineFeedKind>(choice);
  } else if (choice == kNextKey) {
    // The kind after the stored one, whatever the highlight shows.
    settings.line_feed = static_cast<LineFeedKind>((kind + 1) % 4);
  }
}

}  // namespace vorn
