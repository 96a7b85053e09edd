// The key decoder's behaviour over time and state: the Esc timeout, split
// sequences, Ctrl tracking from kitty key events, signal keys, answers to
// queries, type-ahead and garbage.
#include "term/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {
namespace {

// The clock is an argument, so the tests run on made-up milliseconds and never sleep. The view
// carries its length: a std::string may hold zero bytes, but a plain literal ends at its first
// one.
void Feed(KeyDecoder& d, std::string_view bytes, std::int64_t now_ms) {
  d.Feed({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, now_ms);
}

// Empties the queue, so comparing the result also proves that no extra key came. Only the code is
// kept; tests that care about the pasted flag or the mouse position pop the keys themselves.
std::vector<KeyCode> TakeAll(KeyDecoder& d) {
  std::vector<KeyCode> keys;
  while (d.HasKey()) keys.push_back(d.PopKey().code);
  return keys;
}

using Keys = std::vector<KeyCode>;

// --- Esc and its timeout ---------------------------------------------------------------

TEST(EscTimeout, LoneEscWaitsForTheTimeoutThenIsEsc) {
  KeyDecoder d;  // 50 ms
  Feed(d, "\x1b", 1000);
  EXPECT_EQ(d.MsUntilDeadline(1000), 50);
  // 1049 is 49 ms after the Esc, one short of the timeout, so the byte must still be pending. The
  // deadline itself counts as expired: 1050 gives the key.
  d.Tick(1049);
  EXPECT_FALSE(d.HasKey());
  EXPECT_EQ(d.MsUntilDeadline(1049), 1);
  d.Tick(1050);
  EXPECT_EQ(TakeAll(d), Keys{27});
  EXPECT_EQ(d.MsUntilDeadline(1050), -1);
}

TEST(EscTimeout, EscStartingACursorKeyWithinTheTimeoutIsTheKey) {
  KeyDecoder d;
  Feed(d, "\x1b", 0);
  d.Tick(20);
  Feed(d, "[A", 30);
  // Keys without a character have 0xFF in the high byte and the PC scan code in the low one: 0x48
  // is Up, 0x3B F1, 0x5E Ctrl-F1, 0x2D Alt-x.
  EXPECT_EQ(TakeAll(d), Keys{0xFF48});
}

TEST(EscTimeout, EscThenBracketAfterTheTimeoutAreThreeKeys) {
  KeyDecoder d;
  Feed(d, "\x1b", 0);
  d.Tick(60);
  Feed(d, "[A", 60);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments;
  // a list of one key needs none.
  EXPECT_EQ(TakeAll(d), (Keys{27, '[', 'A'}));
}

TEST(EscTimeout, LateBytesDoNotJoinAnExpiredEscEvenWithoutATick) {
  KeyDecoder d;
  Feed(d, "\x1b", 0);
  Feed(d, "x", 80);  // no Tick in between: Feed settles the Esc itself
  EXPECT_EQ(TakeAll(d), (Keys{27, 'x'}));
}

TEST(EscTimeout, EscThenLetterInTimeIsAlt) {
  KeyDecoder d;
  Feed(d, "\x1b", 0);
  Feed(d, "x", 40);
  EXPECT_EQ(TakeAll(d), Keys{0xFF2D});
}

TEST(EscTimeout, TimeoutIsConfigurable) {
  DecoderOptions options;
  options.esc_timeout_ms = 200;
  KeyDecoder d(options);
  Feed(d, "\x1b", 0);
  d.Tick(150);
  EXPECT_FALSE(d.HasKey());
  Feed(d, "h", 150);
  EXPECT_EQ(TakeAll(d), Keys{0xFF23});
}

// --- sequences split across reads ------------------------------------------------------

TEST(SplitSequences, PartsArrivingApartStillDecode) {
  KeyDecoder d;
  Feed(d, "\x1b[1;", 0);
  EXPECT_EQ(d.MsUntilDeadline(0), 500) << "a started sequence waits the long timeout";
  d.Tick(200);
  // The pieces join to ESC [1;5P. A modifier number is 1 plus the bits, so 5 means bit 4, Ctrl,
  // and P is F1.
  Feed(d, "5P", 200);
  EXPECT_EQ(TakeAll(d), Keys{0xFF5E});
}

TEST(SplitSequences, AnUnfinishedSequenceIsDroppedAfterTheLongTimeout) {
  KeyDecoder d;
  Feed(d, "\x1b[1;", 0);
  d.Tick(499);
  EXPECT_TRUE(d.HasPendingBytes());
  d.Tick(500);
  EXPECT_FALSE(d.HasPendingBytes());
  EXPECT_FALSE(d.HasKey());
  // A key typed after the drop must come out as itself, not as the end of the forgotten sequence.
  Feed(d, "q", 600);
  EXPECT_EQ(TakeAll(d), Keys{'q'});
}

TEST(SplitSequences, UtfEightCharacterSplitAcrossReads) {
  KeyDecoder d;
  // The three bytes e2 96 91 are U+2591, the light shade, which is 0xB0 in code page 437. The
  // first two alone must give no key.
  Feed(d, "\xe2\x96", 0);
  Feed(d, "\x91", 10);
  EXPECT_EQ(TakeAll(d), Keys{0xB0});
}

TEST(SplitSequences, ManyKeysInOneRead) {
  KeyDecoder d;
  Feed(d, "a\x1bOP\x1b[1;5D\x1bx\r\x1b[24~z", 0);
  EXPECT_EQ(TakeAll(d), (Keys{'a', 0xFF3B, 0xFF73, 0xFF2D, 13, 0xFF86, 'z'}));
}

// --- Ctrl held, from kitty's key events --------------------------------------------------

struct CtrlStep {
  const char* bytes;
  bool held_after;
};

// One decoder runs through all the steps, so each expectation depends on the events before it. The
// step's index serves as the time, which puts the steps 1 ms apart, well inside the timeouts.
void RunCtrlSteps(const std::vector<CtrlStep>& steps) {
  KeyDecoder d;
  for (size_t i = 0; i < steps.size(); ++i) {
    Feed(d, steps[i].bytes, static_cast<std::int64_t>(i));
    EXPECT_EQ(d.CtrlHeld(), steps[i].held_after) << "after step " << i;
  }
}

// 57442 is the left Ctrl key and 57448 the right one. After the colon, 2 is a repeat and 3 a
// release; without it the event is a press. Here the press carries no Ctrl bit and the release
// does, so for Ctrl's own events the event type must decide, not the modifiers.
TEST(CtrlHeld, KittyOldStyleModifierBits) {
  // kitty 0.26: the Ctrl key's own event carries the state before it.
  RunCtrlSteps({{"\x1b[57442u", true}, {"\x1b[57442;5:3u", false}});
}

TEST(CtrlHeld, KittyNewStyleModifierBits) {
  // kitty 0.32 on: the state after it.
  RunCtrlSteps({{"\x1b[57442;5u", true}, {"\x1b[57442;5:2u", true}, {"\x1b[57442;1:3u", false}});
}

TEST(CtrlHeld, BothCtrlKeysMustBeUp) {
  // The left key's release still carries modifier 5 because the right key is down, so the two keys
  // have to be followed separately.
  RunCtrlSteps({{"\x1b[57442u", true}, {"\x1b[57448;5u", true}, {"\x1b[57442;5:3u", true}, {"\x1b[57448;1:3u", false}});
}

TEST(CtrlHeld, CtrlF1KeepsCtrlHeldUntilTheCtrlRelease) {
  KeyDecoder d;
  Feed(d, "\x1b[57442u", 0);
  Feed(d, "\x1b[1;5P", 1);
  EXPECT_TRUE(d.CtrlHeld());
  EXPECT_EQ(TakeAll(d), Keys{0xFF5E});
  Feed(d, "\x1b[57442;5:3u", 2);
  EXPECT_FALSE(d.CtrlHeld());
  Feed(d, "\x1b[1;1:3P", 3);
  EXPECT_FALSE(d.HasKey());
}

// ESC [O reports that the window lost focus. A release that happens elsewhere is not sent here, so
// without this Ctrl would stay held.
TEST(CtrlHeld, FocusLossReleasesCtrl) { RunCtrlSteps({{"\x1b[57442u", true}, {"\x1b[O", false}}); }

TEST(CtrlHeld, ALostReleaseIsRepairedByTheNextKeyEvent) {
  // The Ctrl release is missing, but the plain "a" event carries no modifiers, which shows that
  // Ctrl is up.
  RunCtrlSteps({{"\x1b[57442u", true}, {"\x1b[97u", false}});
  RunCtrlSteps({{"\x1b[57442u", true}, {"\x1b[57442;5:3u", false}, {"\x1b[99;5:3u", true}});
}

TEST(CtrlHeld, LegacyModifiedKeysDoNotPretendCtrlIsHeld) {
  // A terminal that never reports the Ctrl key itself gives no Ctrl state.
  RunCtrlSteps({{"\x1b[1;5P", false}, {"\x1b[1;5D", false}});
}

TEST(CtrlHeld, EachChangeIsCounted) {
  KeyDecoder d;
  const auto before = d.ctrl_changes();
  // Press, repeat, release: the repeat changes nothing, so the count rises by 2.
  Feed(d, "\x1b[57442u\x1b[57442;5:2u\x1b[57442;5:3u", 0);
  EXPECT_EQ(d.ctrl_changes() - before, 2u);
}

// --- interrupt and suspend as key events ------------------------------------------------

TEST(SignalKeys, EscapeEncodedCtrlCZAndBackslashAreSignalRequests) {
  const struct {
    const char* bytes;
    SignalKey expected;
  } cases[] = {
      {"\x1b[99;5u", SignalKey::kInterrupt},     // kitty Ctrl-C
      {"\x1b[122;5u", SignalKey::kSuspend},      // kitty Ctrl-Z
      {"\x1b[92;5u", SignalKey::kQuit},          // kitty Ctrl-\ .
      {"\x1b[99;5:2u", SignalKey::kInterrupt},   // held down
      {"\x1b[27;5;99~", SignalKey::kInterrupt},  // modifyOtherKeys
      {"\x1b[99;5:3u", SignalKey::kNone},        // a release is no request
      {"\x03", SignalKey::kNone},                // the tty handles its own ^C
  };
  for (const auto& c : cases) {
    KeyDecoder d;
    Feed(d, c.bytes, 0);
    // The + 1 skips the leading ESC, so that a failure message does not send a raw escape sequence
    // to the terminal.
    EXPECT_EQ(d.TakeSignalKey(), c.expected) << c.bytes + 1;
    EXPECT_EQ(d.TakeSignalKey(), SignalKey::kNone) << "reported once";
  }
}

TEST(SignalKeys, SignalKeysGiveNoKeyButPlainCtrlCIsAKey) {
  KeyDecoder d;
  Feed(d, "\x1b[99;5u\x03", 0);
  EXPECT_EQ(TakeAll(d), Keys{3});
}

TEST(SignalKeys, FollowTheTtysCharacters) {
  DecoderOptions options;
  options.interrupt_char = 0x07;  // stty intr ^G
  KeyDecoder d(options);
  // 99 is "c", whose control code is 3, and 103 is "g", whose control code is 7. With the
  // interrupt character set to 7, Ctrl-G is the request and Ctrl-C becomes the ordinary key 3.
  Feed(d, "\x1b[99;5u\x1b[103;5u", 0);
  EXPECT_EQ(d.TakeSignalKey(), SignalKey::kInterrupt);
  EXPECT_EQ(TakeAll(d), Keys{3});
}

// --- answers to queries -------------------------------------------------------------------

TEST(Replies, StartUpAnswersAreRecordedAndGiveNoKeys) {
  KeyDecoder d;
  d.SetExpectingReplies(true);
  Feed(d, "\x1b[?0u\x1b[?2026;2$y\x1bP1$r2 q\x1b\\\x1b[?62;c", 0);
  EXPECT_FALSE(d.HasKey());
  EXPECT_EQ(d.replies().kitty_flags, 0);
  EXPECT_EQ(d.replies().sync_mode, 2);
  EXPECT_EQ(d.replies().cursor_style, 2);
  EXPECT_TRUE(d.replies().device_attributes);
  EXPECT_FALSE(d.expecting_replies()) << "DA1 ends the answers";
}

TEST(Replies, NoAnswersButDa1) {
  KeyDecoder d;
  d.SetExpectingReplies(true);
  Feed(d, "\x1b[?1;2c", 0);
  EXPECT_TRUE(d.replies().device_attributes);
  // -1 means that no answer came. It has to differ from 0, which is a real answer in the test
  // above.
  EXPECT_EQ(d.replies().kitty_flags, -1);
  EXPECT_EQ(d.replies().sync_mode, -1);
  EXPECT_EQ(d.replies().cursor_style, -1);
}

TEST(Replies, RejectedStyleRequestAndSplitAnswer) {
  KeyDecoder d;
  d.SetExpectingReplies(true);
  Feed(d, "\x1bP0$r\x1b\\", 0);  // not understood
  Feed(d, "\x1bP1$r", 1);
  // This read ends between the two bytes of the terminator ESC \. The ESC must not be taken for a
  // key, nor the backslash that follows it.
  Feed(d, "4 q\x1b", 2);
  Feed(d, "\\", 3);
  EXPECT_FALSE(d.HasKey());
  EXPECT_EQ(d.replies().cursor_style, 4);
}

TEST(Replies, AltShiftPIsAKeyOnceRepliesAreIn) {
  KeyDecoder d;
  d.SetExpectingReplies(true);
  // ESC P also starts a device control string. The device attributes answer ends the wait for
  // replies in the middle of this read, so the very next bytes are already read as a key.
  Feed(d, "\x1b[?6c\x1bP", 0);
  EXPECT_EQ(TakeAll(d), Keys{0xFF19});
}

TEST(Replies, KeysTypedAmongTheAnswersAreKept) {
  KeyDecoder d;
  d.SetExpectingReplies(true);
  Feed(d, "a\x1b[?0u\x1bOPb\x1b[?62;c", 0);
  EXPECT_EQ(TakeAll(d), (Keys{'a', 0xFF3B, 'b'}));
}

// --- type-ahead ---------------------------------------------------------------------------

TEST(TypeAhead, DiscardDropsTheKeysThatCameSinceAndKeepsTheOlderOnesAndAHalfSequence) {
  KeyDecoder d;
  Feed(d, "ab", 0);  // came while the program waited
  Feed(d, "x", 39);  // one millisecond before it got busy
  Feed(d, "cd", 40);
  Feed(d, "e\x1b[1;", 41);
  // The limit is inclusive: c and d at 40 and e at 41 go, while a, b and x at 39 stay, which makes
  // three. The half sequence from 41 is not yet a key, so it survives and is completed by the next
  // read.
  d.DiscardTypedSince(40);
  EXPECT_EQ(d.KeyCount(), 3u);
  Feed(d, "5P", 45);
  EXPECT_EQ(TakeAll(d), (Keys{'a', 'b', 'x', 0xFF5E}));
}

TEST(TypeAhead, DiscardKeepsTheCtrlStateAndPastedText) {
  KeyDecoder d;
  Feed(d, "\x1b[57442u\x1b[1;5P", 10);
  Feed(d, "\x1b[200~ok\x1b[201~z", 10);
  // Everything came at 10, so the limit of 0 covers it all. The typed Ctrl-F1 and z go, while the
  // pasted o and k stay.
  d.DiscardTypedSince(0);
  EXPECT_TRUE(d.CtrlHeld());
  EXPECT_EQ(TakeAll(d), (Keys{'o', 'k'}));
}

// --- bracketed paste -------------------------------------------------------------------------

// Keys with a P behind those that were pasted.
std::string Described(KeyDecoder& d) {
  std::string s;
  char buffer[16];
  while (d.HasKey()) {
    const TerminalKey k = d.PopKey();
    std::snprintf(buffer, sizeof buffer, "%s%04X%s", s.empty() ? "" : " ", k.code, k.pasted ? "P" : "");
    s += buffer;
  }
  return s;
}

// The Alt-b leaves just its b, and the tab, line ends, Up, Ctrl-A and lone ESC leave nothing. The
// literal is broken after \x1b because "b" and "e" are hex digits and would be read as part of the
// escape.
TEST(Paste, TextBetweenTheMarksComesAsPastedCharactersWithoutControls) {
  // Typed x, then a paste holding tabs, line ends, an Up key, a Ctrl-A, an
  // Alt-b, a UTF-8 e-acute (code page 437 0x82) and a lone ESC; typed y.
  // clang-format off
  const std::string bytes = "x\x1b[200~DE\tAD\r\n\x1b[A\x01\x1b" "be\xc3\xa9 \x1b\x1b[201~y";
  // clang-format on
  for (const size_t piece : {bytes.size(), size_t{1}}) {
    KeyDecoder d;
    // Everything arrives at time 0, so no timeout can fall between the pieces and both sizes must
    // give the same keys.
    for (size_t i = 0; i < bytes.size(); i += piece) Feed(d, bytes.substr(i, piece), 0);
    d.Tick(10'000);
    EXPECT_EQ(Described(d), "0078 0044P 0045P 0041P 0044P 0062P 0065P 0082P 0020P 0079") << "piece " << piece;
    EXPECT_FALSE(d.pasting());
  }
}

TEST(Paste, APasteNeverGivesACommandKey) {
  KeyDecoder d;
  Feed(d, "\x1b[200~\x1bOP\x1b[21~\x1b[1;5P\x7f\x1b\r\x1b[201~", 0);
  d.Tick(10'000);
  EXPECT_EQ(Described(d), "");
}

TEST(Paste, AStrayEndMarkIsNothingAndTypingGoesOn) {
  KeyDecoder d;
  // The start mark is exactly ESC [200~. With a second number it does not open a paste, so b comes
  // out as typed.
  Feed(d, "\x1b[201~a\x1b[200;5~b", 0);
  EXPECT_EQ(Described(d), "0061 0062");
  EXPECT_FALSE(d.pasting());
}

// --- mouse reports (SGR 1006) ----------------------------------------------------------

struct MouseCase {
  std::string_view bytes;
  Keys keys;
  MouseReport last;  // of the last key
};
using MK = MouseReport::Kind;
// A report gives button;column;row counted from 1, while MouseReport holds the row first, counted
// from 0: 10;5 becomes {4, 9}. A final M is a press and m a release. In the button number 4 is
// Shift, 16 Ctrl, 32 motion and 64 the wheel.
const MouseCase kMouseCases[] = {
    {"\x1b[<0;10;5M", {kMouseKey}, {MK::kClick, 4, 9}},
    {"\x1b[<0;1;1M\x1b[<0;1;1m", {kMouseKey}, {MK::kClick, 0, 0}},  // the release is dropped
    {"\x1b[<0;132;76M", {kMouseKey}, {MK::kClick, 75, 131}},
    {"\x1b[<4;3;2M", {kMouseKey}, {MK::kClick, 1, 2}},   // with Shift: still the first button
    {"\x1b[<16;3;2M", {kMouseKey}, {MK::kClick, 1, 2}},  // with Ctrl
    {"\x1b[<64;20;7M", {kMouseKey}, {MK::kWheelUp, 6, 19}},
    {"\x1b[<65;20;7M", {kMouseKey}, {MK::kWheelDown, 6, 19}},
    {"\x1b[<1;5;5M\x1b[<2;5;5M", {}, {}},              // middle and right buttons
    {"\x1b[<32;5;5M\x1b[<35;6;5M", {}, {}},            // motion
    {"\x1b[<0;0;5M\x1b[<0;5M\x1b[<0;5;5;5M", {}, {}},  // no column 0, too few or many numbers
    {"\x1b\x1b[<0;3;4M", {}, {}},                      // with an ESC in front: no key
    {"\x1b[<0;3;4Mx", {kMouseKey, 'x'}, {}},
};

TEST(Mouse, SgrReportsBecomeTheMouseKey) {
  for (const MouseCase& c : kMouseCases) {
    KeyDecoder d;
    Feed(d, c.bytes, 0);
    d.Tick(10'000);
    Keys keys;
    MouseReport last;
    while (d.HasKey()) {
      const TerminalKey k = d.PopKey();
      keys.push_back(k.code);
      // Overwritten by each key, so a letter after a click leaves the empty report that the last
      // row expects.
      last = k.mouse;
    }
    // Skips the ESC for the message. The bytes of a case must not be empty, or substr would throw
    // here.
    EXPECT_EQ(keys, c.keys) << c.bytes.substr(1);
    EXPECT_EQ(last, c.last) << c.bytes.substr(1);
  }
}

TEST(Mouse, AReportSplitAcrossReads) {
  KeyDecoder d;
  Feed(d, "\x1b[<0;1", 0);
  Feed(d, "2;3M", 5);
  ASSERT_EQ(d.KeyCount(), 1u);
  EXPECT_EQ(d.PopKey(), (TerminalKey{kMouseKey, false, {MK::kClick, 2, 11}}));
}

TEST(TypeAhead, AFullQueueDropsNewKeys) {
  KeyDecoder d;
  Feed(d, std::string(KeyDecoder::kQueueSize, 'a') + "bc", 0);
  EXPECT_EQ(d.KeyCount(), KeyDecoder::kQueueSize);
  const Keys keys = TakeAll(d);
  // An "a" at the end shows that the new keys were refused, not that older ones were pushed out.
  EXPECT_EQ(keys.back(), 'a');
  EXPECT_EQ(d.PopKey().code, 0) << "an empty queue gives 0";
}

// --- garbage never hangs the decoder ------------------------------------------------------

TEST(Garbage, AnOverlongSequenceIsDroppedWhole) {
  KeyDecoder d;
  Feed(d, "\x1b[" + std::string(100, '1') + "Az", 0);
  EXPECT_EQ(TakeAll(d), Keys{'z'});
}

TEST(Garbage, AnOverlongSequenceSplitAcrossReads) {
  KeyDecoder d;
  Feed(d, "\x1b[" + std::string(70, ';'), 0);
  // The sequence is already too long in the first read, so the decoder has to remember between
  // reads that it is skipping, up to the final "~".
  Feed(d, std::string(70, '9'), 1);
  Feed(d, "~q", 2);
  EXPECT_EQ(TakeAll(d), Keys{'q'});
}

TEST(Garbage, AKeyLongAfterAnOverlongSequenceIsNotItsFinal) {
  KeyDecoder d;
  Feed(d, "\x1b[" + std::string(100, '1'), 0);
  // "q" is a valid final byte, so only the time that has passed keeps it from being swallowed as
  // the end of the sequence.
  Feed(d, "q", 5000);
  EXPECT_EQ(TakeAll(d), Keys{'q'});
}

TEST(Garbage, AnEndlessStringIsCutOff) {
  KeyDecoder d;
  d.SetExpectingReplies(true);
  Feed(d, "\x1bP" + std::string(1000, 'x'), 0);
  d.Tick(1000);
  EXPECT_FALSE(d.HasPendingBytes());
}

TEST(Garbage, RandomBytesNeverLeaveTheDecoderStuck) {
  // The fixed seed and the plain use of % make the same bytes on each run, so a failure can be
  // repeated.
  std::mt19937 random(12345);
  // Bytes that build sequences, so the garbage is the interesting kind.
  const std::string alphabet = "\x1b\x1b\x1b[[O;:?$^~u0123456789PABCq\x07\\\xc3\xa9\xe2\x80";
  KeyDecoder d;
  std::int64_t now = 0;
  for (int round = 0; round < 2000; ++round) {
    std::string chunk;
    const int length = static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i) {
      chunk.push_back(random() % 4 == 0 ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()]);
    }
    d.SetExpectingReplies(random() % 8 == 0);
    Feed(d, chunk, now);
    // Steps of 0 to 79 ms fall on both sides of the 50 ms Esc timeout but stay below the 500 ms
    // one, so unfinished sequences live on into later rounds.
    now += static_cast<std::int64_t>(random() % 80);
    d.Tick(now);
    const int left = d.MsUntilDeadline(now);
    ASSERT_GE(left, -1);
    ASSERT_LE(left, 500);
    // Emptied each round so that the queue does not fill up and start refusing keys.
    TakeAll(d);
  }
  now += 1000;
  d.Tick(now);
  EXPECT_FALSE(d.HasPendingBytes());
  TakeAll(d);
  // Whatever state the garbage left behind, an ordinary key must still come through as itself.
  Feed(d, "q", now + 1);
  EXPECT_EQ(TakeAll(d), Keys{'q'});
}

}  // namespace
}  // namespace vorn
