#include "commands/replace.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/key_bar.h"
#include "console/messages.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/pattern_entry.h"
#include "commands/search_progress.h"
#include "commands/search_run.h"
#include "commands/guarded_writes.h"

namespace vorn {
namespace {

constexpr std::string_view kQuestion = "(Y)es, (N)o, (A)ll ?";
constexpr std::string_view kQuestionTitle = " Replace ";
constexpr std::string_view kTotalReplaces = "Total replaces: ";
constexpr std::string_view kCantOpen = "Can't open file";
// The question covers these rows around the centre: its window and shadow.
constexpr int kPromptAbove = 2, kPromptBelow = 3;

// The window around the match before the view moves there: the Text view's
// line width x content rows on each side, measured from the match itself
// since the view's frame is about to move to it.
void WindowAroundMatch(Console& console, ViewParts& parts) {
  const std::uint32_t found = parts.search.found_offset;
  const auto span = static_cast<std::uint16_t>(
      std::min<std::uint32_t>(static_cast<std::uint32_t>(parts.text.line_width) *
                                  static_cast<std::uint32_t>(console.content_rows()),
                              UINT16_MAX));
  EnsureRangeOrExit(console, parts.files, found, span, found);
}

// One Replace: the count and the "all" answer start afresh each time.
class ReplaceRun {
 public:
  ReplaceRun(Console& console, ViewParts& parts, const ShowMatch& show_match)
      : console_(console), parts_(parts), show_match_(show_match) {}

  SearchResult Run(std::uint32_t forward_start, std::uint32_t backward_start) {
    SearchResult r = SearchFromStarts(console_, parts_, forward_start, backward_start);
    while (r == SearchResult::kFound) {
      // The view is drawn afresh under the question; the busy window's
      // picture is not put back.
      console_.DropWindow();
      const int row = ShowTheMatch();
      const SearchResult step = all_ ? ReplaceOne() : AskReplace(row + 1);
      ShowBusy(console_);
      if (step == SearchResult::kAborted) return Aborted();
      if (step == SearchResult::kReplaceStopped) return step;
      if (step == SearchResult::kFound) last_replaced_ = parts_.search.found_offset;
      r = step == SearchResult::kFound ? SearchOnFrom(console_, parts_, StartAfterReplacement())
                                       : SearchResult{SearchNext(console_, parts_, Report::kQuiet)};
    }
    // A search that runs out after replacements is no "Target not found".
    if (count_ > 0 && r == SearchResult::kNotFound) return SearchResult::kReplaceStopped;
    return r;
  }

  // Esc before a write leaves that match as it was: the view goes back to
  // the last match replaced, if there is one, not to the one left alone.
  SearchResult Aborted() {
    if (count_ > 0) parts_.search.found_offset = last_replaced_;
    return SearchResult::kAborted;
  }

  std::uint32_t count() const { return count_; }

 private:
  int ShowTheMatch() {
    WindowAroundMatch(console_, parts_);
    return show_match_();
  }

  SearchResult AskReplace(int row) {
    // The question takes no function key: the bar of the pattern window
    // closed before it goes.
    DrawKeyBar(console_, {kBlankLabels});
    const int centre = console_.CenterRow(1);
    const KeyCode answer = MessageBox(console_, kQuestion, kQuestionTitle, {},
                                      PromptOffset(centre - kPromptAbove, centre + kPromptBelow, row));
    switch (answer) {
      case 'Y': return ReplaceOne();
      case 'A':
        all_ = true;
        return ReplaceOne();
      case 'N': return SearchResult::kNotFound;
      default: return SearchResult::kReplaceStopped;
    }
  }

  // Writes the replacement over the match; kFound when it is in the file.
  SearchResult ReplaceOne() {
    FileAccess& files = parts_.files;
    if (!EnsureWritableOrShowError(console_, files.file)) {
      ShowError(console_, kCantOpen);
      return SearchResult::kReplaceStopped;
    }
    if (console_.EscPending()) return SearchResult::kAborted;
    const SearchState& search = parts_.search;
    const std::span<const std::uint8_t> bytes(search.replacement.data(),
                                              static_cast<size_t>(search.replace_length));
    const WriteResult written = WriteIntoExaminedFile(console_, files, search.found_offset, bytes);
    if (!written.ok()) {
      ShowWriteError(console_, written, files.file.name);
      return SearchResult::kReplaceStopped;
    }
    ++count_;
    return SearchResult::kFound;
  }

  // Past what was just written (forward), or before the match (backward), so
  // that no later match takes in bytes of a replacement.
  std::int64_t StartAfterReplacement() const {
    const SearchState& search = parts_.search;
    const std::int64_t found = search.found_offset;
    return search.backward ? found - search.pattern_length : found + search.replace_length;
  }

  Console& console_;
  ViewParts& parts_;
  const ShowMatch& show_match_;
  bool all_ = false;
  std::uint32_t count_ = 0;
  std::uint32_t last_replaced_ = 0;  // the match written last, while count_ > 0
};

}  // namespace

int PromptOffset(int low, int high, int row) {
  if (row < low || row > high) return 0;
  const int down = row - low + 1;
  const int up = high - row + 1;
  return up < down ? -up : down;
}

std::int16_t Replace(Console& console, ViewParts& parts, std::uint32_t forward_start,
                     std::uint32_t backward_start, const ShowMatch& show_match, PatternAssembler* assembler) {
  if (EnterReplacePatterns(console, parts.search, assembler) == 0) return ResultCode(SearchResult::kNothingDone);
  const SavedPositions saved = BeginSearch(console, parts);
  ReplaceRun run(console, parts, show_match);
  const SearchResult r = run.Run(forward_start, backward_start);
  EndSearch(console, parts, saved, ResultCode(r));
  if (r != SearchResult::kAborted && r != SearchResult::kReplaceStopped) return ResultCode(r);
  WindowAroundMatch(console, parts);
  ShowError(console, std::string(kTotalReplaces) + std::to_string(run.count()));
  return ResultCode(SearchResult::kFound);
}

}  // namespace vorn
