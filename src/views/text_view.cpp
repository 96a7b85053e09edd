#include "views/text_view.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "commands/replace.h"
#include "commands/reread.h"
#include "commands/search_run.h"
#include "console/console.h"
#include "dialogs/bookmark_keys.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/info_screen.h"
#include "dialogs/pattern_assembler.h"
#include "views/text_format.h"
#include "views/text_labels.h"
#include "views/text_line_feed.h"
#include "views/text_movement.h"
#include "views/text_scan.h"
#include "views/view.h"
#include "views/view_keys.h"
#include "views/view_status.h"

namespace vorn {
namespace {

constexpr std::string_view kHelpSection = "[Text]";

// What the next pass of the loop does.
enum Redraw : unsigned {
  kNothing = 0,
  kFormat = 1,  // make the window cover the page and format it again
  kDraw = 2,    // copy the page to the screen and draw the status line
  kAll = kFormat | kDraw,
};

// The Text view in the shape of every view. What it draws before the next
// key follows a redraw mask: most keys need the page formatted again, a
// sideways scroll only drawn, a refused key nothing.
class TextViewLoop final : public View {
 public:
  TextViewLoop(Console& console, ViewParts parts);
  ViewParts& parts() { return parts_; }

  void Draw() override;
  // After a change of size: a page of the new height, wrapped lines as wide
  // as the new content, the frame's line at the top as before.
  void Relayout() override;
  ViewKeyBar KeyBar() override { return TextKeyBar(ViewKeyConditions(parts_), parts_.text); }
  // A click on a line of the page makes it the page's first line: the Text
  // view's position is the offset of its first line.
  void Click(const MouseReport& mouse) override;
  bool MoveKey(KeyCode key) override;
  KeyOutcome CommandKey(KeyCode key) override;
  void RefuseKey(KeyCode key) override;

 private:
  std::uint32_t& frame() { return parts_.positions.frame; }
  std::uint32_t length() const { return parts_.files.buffer.length; }
  int content_width() const { return console_.content_width(); }
  bool SearchHitPending() const { return parts_.files.file.flags.last_search_result > 0 && found_.column >= 0; }

  void EnsurePage();
  void DrawPage();
  void FollowSearchHit();
  void DrawStatusLine();
  void ToggleWrap();
  // The search keys: the result becomes the last search result, and a match
  // brings the page to the line that holds it.
  void SearchKey(KeyCode key);
  void FrameOnMatch();
  void ReReadFile();
  int ShowMatch();
  // The last byte shown, where a backward search starts; 0 on an empty page.
  std::uint32_t LastShown() const { return parts_.positions.page_end > 0 ? parts_.positions.page_end - 1 : 0; }

  Console& console_;
  ViewParts parts_;
  TextSource source_;
  TextPage page_;
  FoundPlace found_;
  int scroll_ = 0;
  unsigned redraw_ = kAll;
  bool to_end_ = false;  // Ctrl-End was taken: the PgUp it pushed shows the last page
};

TextViewLoop::TextViewLoop(Console& console, ViewParts parts)
    : console_(console), parts_(parts), source_{parts.files.buffer, parts.text}, page_(console.content_rows()) {
  ViewPositions& at = parts_.positions;
  parts_.search.exact_match = false;  // the pattern entry opens on its text field
  EnsureRangeOrExit(console_, parts_.files, at.current_offset, static_cast<std::uint16_t>(parts_.text.line_width),
                    at.current_offset);
  frame() = LineStart(source_, at.current_offset);
}

void TextViewLoop::Draw() {
  if (redraw_ & kFormat) EnsurePage();
  if (redraw_ & kDraw) {
    DrawPage();
    DrawStatusLine();
  }
  redraw_ = kAll;
}

void TextViewLoop::Relayout() {
  page_ = TextPage(console_.content_rows());
  if (parts_.text.wrap) parts_.text.line_width = content_width();
  scroll_ = std::clamp(scroll_, 0, std::max(parts_.text.line_width - content_width(), 0));
  redraw_ = kAll;
  EnsurePage();
  DrawPage();
  DrawStatusLine();
}

void TextViewLoop::EnsurePage() {
  // Enough for every byte the page can take, line ends included, and for
  // stepping back a page.
  const int span = (parts_.text.line_width + parts_.text.line_end().length) * console_.content_rows();
  EnsureRangeOrExit(console_, parts_.files, frame(), static_cast<std::uint16_t>(span), frame());
}

void TextViewLoop::DrawPage() {
  if (redraw_ & kFormat) {
    found_.offset = parts_.search.found_offset;
    FormatPage(source_, frame(), page_, found_);
    parts_.search.found_column = static_cast<std::int16_t>(found_.column);
    parts_.positions.second_line = page_.second_line;
    parts_.positions.page_end = page_.page_end;
  }
  const int width = content_width();
  const int line_width = parts_.text.line_width;
  const int pattern_length = parts_.search.pattern_length;
  if (SearchHitPending() && (found_.column < scroll_ || found_.column + pattern_length > scroll_ + width)) {
    scroll_ = width + found_.column > line_width ? line_width - width : found_.column;
  }
  scroll_ = std::clamp(scroll_, 0, kUnwrappedLineWidth - width);
  const std::uint8_t normal = console_.Color(kColorNormal);
  for (int r = 0; r < page_.rows; ++r) {
    const auto row = page_.Row(r).subspan(static_cast<std::size_t>(scroll_));
    console_.PutCells(r + 1, console_.left_column(),
                      std::string_view(reinterpret_cast<const char*>(row.data()), static_cast<std::size_t>(width)),
                      width, normal);
  }
  if (SearchHitPending()) {
    const int column = found_.column - scroll_;
    const int cells = std::min(pattern_length, width - column);
    if (column >= 0 && cells > 0) {
      console_.FillAttr(found_.row + 1, console_.left_column() + column, cells, console_.Color(kColorCurrent));
    }
  }
}

void TextViewLoop::DrawStatusLine() {
  ViewPositions& at = parts_.positions;
  PerFileFlags& flags = parts_.files.file.flags;
  if (flags.last_search_result > 0) {
    at.current_offset = parts_.search.found_offset;
    flags.last_search_result = 0;
  } else {
    at.current_offset = frame();
  }
  DrawViewStatus(console_, parts_, ViewMode::kText, std::to_string(scroll_), page_.page_end);
}

void TextViewLoop::SearchKey(KeyCode key) {
  std::int16_t& result = parts_.files.file.flags.last_search_result;
  PatternAssemblerWindow assembler(parts_.decoder, parts_.search, false);
  if (key == key::kF7) {
    result = SearchFirst(console_, parts_, frame(), LastShown(), &assembler);
  } else if (key == key::kCtrlF3) {
    result = Replace(
        console_, parts_, frame(), LastShown(), [this] { return ShowMatch(); }, &assembler);
  } else {
    result = SearchNext(console_, parts_, Report::kShown);
  }
  if (result > 0) {
    FrameOnMatch();
  } else if (key != key::kCtrlF3) {
    redraw_ = kNothing;  // the message box gave the screen back itself
  }
}

// The scan leaves the window where it found the match, which may begin just
// before it: the window must hold the bytes before the match for the line's
// start to be found.
void TextViewLoop::FrameOnMatch() {
  const std::uint32_t found = parts_.search.found_offset;
  EnsureRangeOrExit(console_, parts_.files, found, static_cast<std::uint16_t>(parts_.text.line_width), found);
  frame() = LineStart(source_, found);
}

// Replace shows each match as a found one is shown: the page from the line
// that holds it, the match coloured and the current offset on it. The row
// returned is the one the match is on, which a wrapped line may put below
// the first.
int TextViewLoop::ShowMatch() {
  frame() = LineStart(source_, parts_.search.found_offset);
  parts_.files.file.flags.last_search_result = 1;
  redraw_ = kAll;
  EnsurePage();
  DrawPage();
  DrawStatusLine();
  return std::max(found_.row, 0);
}

// A file cut shorter than the frame leaves the frame where the Hex view
// would have it: the page goes to the start of the line that holds it.
void TextViewLoop::ReReadFile() {
  FileAccess& files = parts_.files;
  const std::uint32_t before = frame();
  ReRead(console_, files, parts_.positions, parts_.block, parts_.search);
  if (frame() == before) return;
  EnsureRangeOrExit(console_, files, frame(), static_cast<std::uint16_t>(parts_.text.line_width), frame());
  frame() = LineStart(source_, frame());
}

void TextViewLoop::ToggleWrap() {
  TextSettings& text = parts_.text;
  scroll_ = 0;
  text.wrap = !text.wrap;
  text.line_width = text.wrap ? content_width() : kUnwrappedLineWidth;
}

void TextViewLoop::Click(const MouseReport& mouse) {
  if (mouse.row < 1 || mouse.row > page_.rows) return;
  std::array<std::uint8_t, kUnwrappedLineWidth> line{};
  FoundPlace unused{kNoOffset};
  std::uint32_t o = frame();
  for (int r = 1; r < mouse.row && o < length(); ++r) o = FormatLine(source_, o, line, unused);
  if (o < length()) frame() = o;
}

bool TextViewLoop::MoveKey(KeyCode key) {
  if (std::exchange(to_end_, false) && key == key::kPgUp) {
    frame() = LastPage(source_, page_.rows);
    return true;
  }
  TextScroll scroll{scroll_, content_width(), parts_.text.line_width - content_width()};
  if (ScrollKey(key, scroll, page_, parts_.text)) {
    scroll_ = scroll.column;
    redraw_ = kDraw;
    return true;
  }
  switch (FrameKey(key, source_, page_, frame(), parts_.search.found_offset, scroll_)) {
    case FrameMove::kNotMine: return false;
    case FrameMove::kMoved: return true;
    case FrameMove::kRefused: console_.Beep(); return true;
    case FrameMove::kToEnd:
      // The next pass makes the window cover the end; PgUp then shows the last page.
      redraw_ = kFormat;
      to_end_ = true;
      console_.PushKey(key::kPgUp);
      return true;
  }
  return true;
}

// The Text view's own keys; the bookmarks keep the scroll column of a slot.
// Info and help give the screen back themselves: nothing to redraw.
KeyOutcome TextViewLoop::CommandKey(KeyCode key) {
  FileAccess& files = parts_.files;
  if (IsBookmarkKey(key)) {
    scroll_ = Bookmark(console_, key, scroll_, parts_.bookmarks.For(ViewMode::kText), parts_.positions,
                       files.buffer.length, parts_.text.wrap);
    return {true, std::nullopt};
  }
  switch (key) {
    case key::kF1:
      InfoScreen(console_, files, parts_.block, frame());
      redraw_ = kNothing;
      break;
    case key::kF2: ToggleWrap(); break;
    case key::kF6: SelectLineFeed(console_, parts_.text); break;
    case key::kAltH:
      console_.Help(kHelpSection);
      redraw_ = kNothing;
      break;
    case key::kCtrlF4: ReReadFile(); break;
    case key::kCtrlF6: parts_.text.tabs = !parts_.text.tabs; break;
    case key::kF7:
    case key::kCtrlF3:
    case key::kCtrlF7:
    case key::kShiftF7:
    case key::kCtrlEnter: SearchKey(key); break;
    default: return {false, std::nullopt};
  }
  return {true, std::nullopt};
}

void TextViewLoop::RefuseKey(KeyCode /*key*/) {
  console_.Beep();
  redraw_ = kNothing;
}

}  // namespace

ViewMode TextView(Console& console, ViewParts parts) {
  TextViewLoop view(console, parts);
  return RunViewLoop(console, ViewMode::kText, view.parts(), view);
}

}  // namespace vorn
