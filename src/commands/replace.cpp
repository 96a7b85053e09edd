#include "commands/replace.h"

#include <algorithm>
#include <chrono>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commands/guarded_writes.h"
#include "commands/search_progress.h"
#include "commands/search_run.h"
#include "console/console.h"
#include "console/key_bar.h"
#include "console/messages.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/pattern_entry.h"
#include "files/whole_write.h"

namespace vorn {
namespace {

constexpr std::string_view kQuestion = "(Y)es, (N)o, (A)ll ?";
constexpr std::string_view kQuestionTitle = " Replace ";
constexpr std::string_view kTotalReplaces = "Total replaces: ";
constexpr std::string_view kCantOpen = "Can't open file";
// The question covers these rows around the centre: its window and shadow.
constexpr int kPromptAbove = 2, kPromptBelow = 3;
// Replace All shows how far it has come and looks for Esc this often, and
// writes at most this many replacements at once, within this span: a sync
// costs a disk a few milliseconds, so the writes are few, and their memory
// (the pieces and the bytes kept to put back) stays small.
constexpr auto kProgressInterval = std::chrono::milliseconds(50);
constexpr std::size_t kMostPending = 8192;
constexpr std::uint32_t kPendingSpan = 1u << 20;

// The window around the match before the view moves there: the Text view's
// line width x content rows on each side, measured from the match itself
// since the view's frame is about to move to it.
void WindowAroundMatch(Console& console, ViewParts& parts) {
  const std::uint32_t found = parts.search.found_offset;
  const auto span = static_cast<std::uint16_t>(std::min<std::uint32_t>(
      static_cast<std::uint32_t>(parts.text.line_width) * static_cast<std::uint32_t>(console.content_rows()),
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
      const SearchResult step = AskReplace(row + 1);
      ShowBusy(console_);
      if (step == SearchResult::kAborted) return Aborted();
      if (step == SearchResult::kReplaceStopped) return step;
      if (all_) return ReplaceAll();
      r = step == SearchResult::kFound ? SearchOnFrom(console_, parts_, StartAfterReplacement())
                                       : SearchResult{SearchNext(console_, parts_, Report::kQuiet)};
    }
    return Ended(r);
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
        all_ = true;  // ReplaceAll writes this match with the ones after it
        return SearchResult::kFound;
      case 'N': return SearchResult::kNotFound;
      default: return SearchResult::kReplaceStopped;
    }
  }

  // A search that runs out after replacements is no "Target not found".
  SearchResult Ended(SearchResult r) const {
    return count_ > 0 && r == SearchResult::kNotFound ? SearchResult::kReplaceStopped : r;
  }

  // Y: the replacement over the match at hand; kFound when it is in the file.
  SearchResult ReplaceOne() {
    if (!EnsureWritableOrShowError(console_, parts_.files.file)) {
      ShowError(console_, kCantOpen);
      return SearchResult::kReplaceStopped;
    }
    if (console_.EscPending()) return SearchResult::kAborted;
    return WriteAt(parts_.search.found_offset);
  }

  SearchResult WriteAt(std::uint32_t offset) {
    const WritePiece piece{offset, Replacement()};
    const WriteResult written = WriteIntoExaminedFile(console_, parts_.files, {&piece, 1});
    if (!written.ok()) {
      ShowWriteError(console_, written, parts_.files.file.name);
      return SearchResult::kReplaceStopped;
    }
    ++count_;
    last_replaced_ = offset;
    return SearchResult::kFound;
  }

  std::span<const std::uint8_t> Replacement() const {
    const SearchState& search = parts_.search;
    return {search.replacement.data(), static_cast<size_t>(search.replace_length)};
  }

  // A: the match at hand and every one after it, without drawing them. The
  // matches of a stretch go to the file in one write and one sync;
  // the offset reached shows on the status line, and Esc is looked for, at
  // most every kProgressInterval. Esc leaves the matches not yet written as
  // they were.
  SearchResult ReplaceAll() {
    auto due = std::chrono::steady_clock::now();
    for (;;) {
      const std::uint32_t found = parts_.search.found_offset;
      if (const auto now = std::chrono::steady_clock::now(); now >= due) {
        due = now + kProgressInterval;
        ShowScanPosition(console_, found);
        if (console_.EscPending()) return Aborted();
      }
      if (!Fits(found)) {
        if (const SearchResult written = WritePending(); written != SearchResult::kFound) return written;
      }
      AddPending(found);
      const SearchResult r = SearchOnFrom(console_, parts_, StartAfterReplacement());
      if (r == SearchResult::kAborted) return Aborted();
      if (r != SearchResult::kFound) {
        if (const SearchResult written = WritePending(); written != SearchResult::kFound) return written;
        return Ended(r);
      }
    }
  }

  // Whether the match may join the pending ones: within kPendingSpan of the
  // first, and not too many.
  bool Fits(std::uint32_t found) const {
    if (pending_.empty()) return true;
    if (pending_.size() >= kMostPending) return false;
    const std::uint32_t first = pending_.front();
    return (found > first ? found - first : first - found) < kPendingSpan;
  }

  // Takes the match in as the next replacement to write. A backward match
  // whose replacement reaches into the one found before it overwrites its
  // start, as writing them one after the other would: that one keeps only
  // the bytes behind the new one.
  void AddPending(std::uint32_t found) {
    const std::span<const std::uint8_t> bytes = Replacement();
    if (!pieces_.empty()) {
      WritePiece& before = pieces_.back();
      const std::uint64_t end = std::uint64_t{found} + bytes.size();
      if (found < before.offset && end > before.offset) {
        before.bytes = before.bytes.subspan(static_cast<std::size_t>(end - before.offset));
        before.offset = static_cast<std::uint32_t>(end);
      }
    }
    pending_.push_back(found);
    pieces_.push_back({found, bytes});
  }

  // Writes the pending replacements all or nothing. When that write changed
  // nothing, they are written one by one, so that a failure stops at the
  // match that could not be written, with every one before it in the file.
  SearchResult WritePending() {
    if (pending_.empty()) return SearchResult::kFound;
    if (!EnsureWritableOrShowError(console_, parts_.files.file)) {
      ShowError(console_, kCantOpen);
      return SearchResult::kReplaceStopped;
    }
    const WriteResult written = WriteIntoExaminedFile(console_, parts_.files, pieces_);
    if (written.ok()) {
      count_ += static_cast<std::uint32_t>(pending_.size());
      last_replaced_ = pending_.back();
      pending_.clear();
      pieces_.clear();
      return SearchResult::kFound;
    }
    if (written.trace == WriteTrace::kUnchanged) {
      for (const std::uint32_t offset : pending_) {
        parts_.search.found_offset = offset;
        if (WriteAt(offset) != SearchResult::kFound) return SearchResult::kReplaceStopped;
      }
      pending_.clear();
      pieces_.clear();
      return SearchResult::kFound;
    }
    parts_.search.found_offset = pending_.front();
    ShowWriteError(console_, written, parts_.files.file.name);
    return SearchResult::kReplaceStopped;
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
  std::vector<std::uint32_t> pending_;  // matches of Replace All not yet written
  std::vector<WritePiece> pieces_;      // what they write, none overlapping another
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

std::int16_t Replace(Console& console, ViewParts& parts, std::uint32_t forward_start, std::uint32_t backward_start,
                     const ShowMatch& show_match, PatternAssembler* assembler) {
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
