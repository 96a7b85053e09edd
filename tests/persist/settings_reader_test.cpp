// The settings reader against a table of files: one row per file, with the
// errors it must give and the settings it must change from the defaults.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "persist/settings.h"
#include "read_file.h"

namespace vorn {
namespace {

using M = SettingsMessage;
// Short names for the messages, so that a row can write its expected errors as plain {message,
// line} pairs.
constexpr M kHeader = M::kInvalidHeader, kKeyword = M::kInvalidKeyword, kSyntax = M::kSyntaxError,
            kValue = M::kIllegalValue;

// A file that starts with the header line; its own lines count from 2.
std::string Ini(std::string_view body) { return "[VornIni 5.01]\n" + std::string(body); }

// A literal with zero bytes in it, whole.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
  // N counts the zero that ends the literal, so N - 1 drops that one and keeps the zero bytes
  // inside. Without the length the string would end at the first zero byte, and the rows that test
  // such bytes would lose the rest of their text.
  return std::string(text, N - 1);
}

// Stands in for a row that expects no change. Because it is a real function, the test can call
// row.change without checking for null.
void Defaults(Settings&) {}

// One file and what reading it must give. The members are filled by position, so a new one belongs
// at the end or every row has to change. The errors are the full list in file order, and leaving
// out the last member means that the settings stay at their defaults.
struct Row {
  int line;  // of this row, for the failure message
  std::string_view name;
  // Owns its bytes, because many rows build them with Ini or Bytes, whose results are temporaries
  // that a view would outlive. The name can be a view since it points at a literal.
  std::string bytes;
  std::vector<SettingsError> errors;
  // A plain function pointer, so the lambdas in the rows must not capture anything.
  void (*change)(Settings&) = Defaults;  // the expected changes from the defaults
};

// The setting at the end lies well beyond character 159. Were the rest of a long line taken for a
// line of its own, Beep would be switched off and the errors after it would carry wrong line
// numbers. This and the two strings below must stay above kRows, which copies them while it is
// being initialised.
const std::string kLongComment = "; " + std::string(400, 'x') + " Beep = Off";
// A setting whose first 159 characters are all it needs; what follows is not read.
const std::string kCutSetting = "ColorMain = 0x1F" + std::string(159 - 16, ' ') + "junk that is not read";
// A setting whose value lies beyond the 159th character.
const std::string kValueCutOff = "ColorMain =" + std::string(150, ' ') + "0x1F";

// clang-format off
const Row kRows[] = {
    // --- the header --------------------------------------------------------------
    {__LINE__, "empty file: the header was due on line 1", "", {{kHeader, 1}}},
    {__LINE__, "only comments and blank lines", "; a\n\n   \n", {{kHeader, 3}}},
    {__LINE__, "header only", "[VornIni 5.01]\n", {}},
    {__LINE__, "header without line feed", "[VornIni 5.01]", {}},
    {__LINE__, "comment before the header", "; settings\n[VornIni 5.01]\nBeep = Off\n", {},
     [](Settings& s) { s.beep = false; }},
    {__LINE__, "header in white space", " \t[VornIni 5.01] \r\n", {}},
    {__LINE__, "header in the wrong case; the rest is ignored", "[vornini 5.01]\nBeep = Off\n",
     {{kHeader, 1}}},
    {__LINE__, "blank inside the brackets", "[VornIni 5.01 ]\n", {{kHeader, 1}}},
    {__LINE__, "no header", "Beep = Off\nTab = On\n", {{kHeader, 1}}},
    {__LINE__, "header as the second setting", "Beep = Off\n[VornIni 5.01]\n", {{kHeader, 1}}},

    // --- every kind of setting ----------------------------------------------------
    {__LINE__, "one of each",
     Ini("Beep = Off\nBar = Percent\nStartMode = Code\nWrap = On\nTab = Off\n"
         "StepCtrlRight = 128\nDisableMouse = Off\nMouse = Off\nAfterWrittenExitKey = ExitEsc\n"
         "JumpTable = \"abc\"\nColorHelpBold = 0x4F\n"),
     {},
     [](Settings& s) {
       s.beep = false;
       s.indicator = Indicator::kPercent;
       s.start_view = StartView::kCode;
       s.wrap_default = TextDefault::kYes;
       s.tab_default = TextDefault::kNo;
       s.horizontal_step = 128;
       s.mouse_disabled = false;
       s.mouse = false;
       s.after_save = AfterSave::kPushEsc;
       s.reference_alphabet = "abc";
       s.colors[20] = 0x4F;
     }},
    {__LINE__, "the other words",
     Ini("Bar = Right\nStartMode = Hex\nWrap = Off\nTab = Auto\nAfterWrittenExitKey = ExitF10\n"),
     {},
     [](Settings& s) {
       // Tab = Auto has no line here: it must be read without an error, but it only sets what
       // tab_default already holds.
       s.indicator = Indicator::kRight;
       s.start_view = StartView::kHex;
       s.wrap_default = TextDefault::kNo;
       s.after_save = AfterSave::kPushF10;
     }},
    {__LINE__, "the line-end kinds", Ini("LineEnd = LF\n"), {},
     [](Settings& s) { s.line_end_default = LineEndDefault::kLf; }},
    {__LINE__, "the line-end kinds, in any case", Ini("LineEnd = crlf\nLineEnd = Cr\n"), {},
     [](Settings& s) { s.line_end_default = LineEndDefault::kCr; }},
    {__LINE__, "NUL and NULL are one kind", Ini("LineEnd = NUL\nColorMain = 1\nLineEnd = NULL\n"), {},
     [](Settings& s) {
       s.line_end_default = LineEndDefault::kNull;
       s.colors[0] = 1;
     }},
    {__LINE__, "the line end by the file", Ini("LineEnd = Auto\n"), {},
     [](Settings& s) { s.line_end_default = LineEndDefault::kAuto; }},
    {__LINE__, "no such line end", Ini("LineEnd = LFCR\n"), {{kValue, 2}}},
    {__LINE__, "words in any case", Ini("bEEP = oFF\nSTARTMODE=hex\nwrap\t=\ton\n"), {},
     [](Settings& s) {
       // The wrap line also shows that tabs around "=" count as blanks.
       s.beep = false;
       s.start_view = StartView::kHex;
       s.wrap_default = TextDefault::kYes;
     }},
    {__LINE__, "recognised by hash alone: Expo is DisableMouse, Dishonest is ExitEsc",
     Ini("Expo = Off\nAfterWrittenExitKey = Dishonest\n"), {},
     [](Settings& s) {
       s.mouse_disabled = false;
       s.after_save = AfterSave::kPushEsc;
     }},
    {__LINE__, "the last valid value stays", Ini("Beep = Off\nBeep = On\nTab = On\nTab = Maybe\n"),
     {{kValue, 5}}, [](Settings& s) { s.tab_default = TextDefault::kYes; }},
    {__LINE__, "CR LF line ends and trailing blanks", Ini("Beep = Off\r\nTab = On  \r\n"), {},
     [](Settings& s) {
       s.beep = false;
       s.tab_default = TextDefault::kYes;
     }},

    // --- numbers --------------------------------------------------------------------
    {__LINE__, "0x1F, 037 and 31 are one value",
     Ini("ColorMain = 0x1F\nColorCurrent = 037\nColorMark = 31\nColorEdit = 0X1f\n"), {},
     [](Settings& s) { s.colors[0] = s.colors[1] = s.colors[2] = s.colors[3] = 0x1F; }},
    {__LINE__, "the ends of the colour range", Ini("ColorMain = 0\nColorMsg = 255\nColorWin = 0xff\n"),
     {}, [](Settings& s) {
       // Both ends of 0 to 255 are valid. The next row starts one past the end, as 256, 0x100 and
       // 0400 are the same number. After it, 65567 and 0x1001F are both 65536 + 31, so a reader
       // that kept only 16 bits would wrongly accept them as colour 31.
       s.colors[0] = 0;
       s.colors[6] = 255;
       s.colors[12] = 255;
     }},
    {__LINE__, "beyond the colour range", Ini("ColorMain = 256\nColorMain = 0x100\nColorMain = 0400\n"),
     {{kValue, 2}, {kValue, 3}, {kValue, 4}}},
    {__LINE__, "beyond 16 bits does not wrap", Ini("ColorMain = 65567\nColorMain = 0x1001F\n"
                                                   "ColorMain = 99999999999999999999999\n"),
     {{kValue, 2}, {kValue, 3}, {kValue, 4}}},
    {__LINE__, "the ends of the step range", Ini("StepCtrlRight = 1\n"), {},
     [](Settings& s) { s.horizontal_step = 1; }},
    {__LINE__, "beyond the step range", Ini("StepCtrlRight = 0\nStepCtrlRight = 129\n"),
     {{kValue, 2}, {kValue, 3}}},
    {__LINE__, "a comment after a number", Ini("ColorMain = 31   ; blue on white\nColorMark=7;x\n"), {},
     [](Settings& s) {
       // After a number only blanks or a ";" comment may follow, with or without a blank before
       // the ";". Hence the syntax errors in the next row, where 08 is also one: the leading 0
       // makes it octal, and 8 is left over as text.
       s.colors[0] = 31;
       s.colors[2] = 7;
     }},
    {__LINE__, "text after a number", Ini("ColorMain = 31x\nColorMain = 31 x\nColorMain = 08\n"),
     {{kSyntax, 2}, {kSyntax, 3}, {kSyntax, 4}}},
    {__LINE__, "0x without a digit is 0 and then text", Ini("ColorMain = 0x\nColorMain = 0xg\n"),
     {{kSyntax, 2}, {kSyntax, 3}}},
    {__LINE__, "no number at all changes nothing",
     Ini("ColorMain =\nColorMain = ;none\nColorMain = -1\nColorMain = +5\nStepCtrlRight =\n"),
     {{kSyntax, 2}, {kSyntax, 3}, {kSyntax, 4}, {kSyntax, 5}, {kSyntax, 6}}},
    {__LINE__, "a step without a number", Ini("StepCtrlRight = ;none\nStepCtrlRight = x\n"),
     {{kSyntax, 2}, {kSyntax, 3}}},

    // --- keywords and "=" --------------------------------------------------------------
    {__LINE__, "unknown keywords", Ini("Colour = 1\nBeeper = On\n= On\n\"x\" = 1\nColorMain2 = 1\n"),
     {{kKeyword, 2}, {kKeyword, 3}, {kKeyword, 4}, {kKeyword, 5}, {kKeyword, 6}}},
    {__LINE__, "a known keyword without \"=\" on line 3", Ini("; first\nBeep On\n"), {{kSyntax, 3}}},
    {__LINE__, "something else before \"=\"", Ini("Beep: On\nBeep x = On\nColorMain 1\n"),
     {{kSyntax, 2}, {kSyntax, 3}, {kSyntax, 4}}},

    // --- words -------------------------------------------------------------------------
    {__LINE__, "words not in the list",
     Ini("Beep = Yes\nBeep = Auto\nBar = Auto\nStartMode = Left\nBeep =\nBeep = Onion\nBeep == On\n"),
     {{kValue, 2}, {kValue, 3}, {kValue, 4}, {kValue, 5}, {kValue, 6}, {kValue, 7}, {kValue, 8}}},
    {__LINE__, "text after a word is ignored", Ini("Beep = Off, really\nTab = On;\n"), {},
     [](Settings& s) {
       // A word ends at the first character that is not a letter or digit, and the rest of the
       // line is not checked, unlike after a number. Onion in the row above still fails, because
       // the whole run of letters is taken as the word.
       s.beep = false;
       s.tab_default = TextDefault::kYes;
     }},

    // --- the quoted alphabet ---------------------------------------------------------------
    {__LINE__, "three characters, text after the quote ignored", Ini("JumpTable = \"a b\" ; x\n"), {},
     [](Settings& s) { s.reference_alphabet = "a b"; }},
    {__LINE__, "47 characters", Ini("JumpTable = \"" + std::string(47, 'q') + "\"\n"), {},
     [](Settings& s) { s.reference_alphabet = std::string(47, 'q'); }},
    {__LINE__, "2 and 48 characters, and empty",
     Ini("JumpTable = \"ab\"\nJumpTable = \"" + std::string(48, 'q') + "\"\nJumpTable = \"\"\n"),
     {{kValue, 2}, {kValue, 3}, {kValue, 4}}},
    {__LINE__, "no opening quote", Ini("JumpTable = abc\nJumpTable = 'abc'\nJumpTable =\n"),
     {{kValue, 2}, {kValue, 3}, {kValue, 4}}},
    {__LINE__, "no closing quote", Ini("JumpTable = \"abcdef\n"), {{kSyntax, 2}}},
    {__LINE__, "keys the Code view takes itself",
     Ini("JumpTable = \"0123+\"\nJumpTable = \"-abc\"\nJumpTable = \"a*b\"\nJumpTable = \"ab[\"\n"
         "JumpTable = \"]ab\"\n"),
     {{kValue, 2}, {kValue, 3}, {kValue, 4}, {kValue, 5}, {kValue, 6}}},
    {__LINE__, "other signs are markers", Ini("JumpTable = \"0!#/=\"\n"), {},
     [](Settings& s) { s.reference_alphabet = "0!#/="; }},

    // --- long lines and line numbers ----------------------------------------------------------
    {__LINE__, "a long comment stays one comment", Ini(kLongComment + "\nTab = On\nnonsense\n"),
     {{kKeyword, 4}}, [](Settings& s) { s.tab_default = TextDefault::kYes; }},
    {__LINE__, "only the first 159 characters are read", Ini(kCutSetting + "\n"), {},
     [](Settings& s) { s.colors[0] = 0x1F; }},
    {__LINE__, "a value beyond character 159 is not read", Ini(kValueCutOff + "\nx\n"),
     {{kSyntax, 2}, {kKeyword, 3}}},
    {__LINE__, "a long header line is cut too", "[VornIni 5.01]" + std::string(200, ' ') + "x\n", {}},
    {__LINE__, "skipped lines count", Ini("\n\n; c\n\n   \nbad\n"), {{kKeyword, 7}}},

    // --- binary junk ---------------------------------------------------------------------------
    {__LINE__, "control bytes, zero bytes and high bytes",
     Ini(Bytes("\x01\x02\n\xFF\xFE = 1\n\0Beep = Off\nBeep\0= Off\nBeep = Off\0\n")),
     {{kKeyword, 2}, {kKeyword, 3}, {kKeyword, 4}, {kSyntax, 5}}, [](Settings& s) { s.beep = false; }},
    {__LINE__, "a lone carriage return is no line end", Ini("Beep = On\rTab = On\n"), {}},
};
// clang-format on

std::string Describe(const Settings& s) {
  // Gives the settings as text, so that a failed comparison shows which value differs. An enum
  // goes in as the character it casts to, a flag as 0 or 1.
  std::string text = "alphabet \"" + s.reference_alphabet + "\" beep " + std::to_string(s.beep) + " indicator " +
                     static_cast<char>(s.indicator) + " start " + static_cast<char>(s.start_view) + " wrap " +
                     static_cast<char>(s.wrap_default) + " tab " + static_cast<char>(s.tab_default) + " step " +
                     std::to_string(s.horizontal_step) + " mouse " + std::to_string(s.mouse_disabled) + " after " +
                     static_cast<char>(s.after_save) + " colors";
  // Appended directly, a colour would be a raw byte, often an unprintable one; to_string makes
  // 0x1F read as 31.
  for (std::uint8_t c : s.colors) text += " " + std::to_string(c);
  return text;
}

std::string Describe(const std::vector<SettingsError>& errors) {
  std::string text;
  // Message, line, order and number of errors all end up in one string, so a single comparison
  // checks them together.
  for (const SettingsError& e : errors) text += SettingsErrorText(e) + "; ";
  // An empty list gets words of its own, so that a failure does not show a bare empty string.
  return text.empty() ? "no errors" : text;
}

TEST(ReadSettings, TableOfFiles) {
  for (const Row& row : kRows) {
    // Adds the row's own source line and name to each failure below. The checks do not stop the
    // test, so one run reports all the rows that fail.
    SCOPED_TRACE(std::string(__FILE__) + ":" + std::to_string(row.line) + ": " + std::string(row.name));
    const SettingsReading reading = ReadSettings(row.bytes);
    EXPECT_EQ(Describe(reading.errors), Describe(row.errors));
    // Starts from the defaults, so a setting whose line was rejected must still hold its default
    // value.
    Settings expected;
    row.change(expected);
    EXPECT_EQ(Describe(reading.settings), Describe(expected));
    // Needed beside the text comparison, because Describe leaves out mouse and line_end_default,
    // which some rows change.
    EXPECT_TRUE(reading.settings == expected);
  }
}

TEST(SettingsErrorText, NamesTheMessageAndTheLine) {
  EXPECT_EQ(SettingsErrorText({M::kSyntaxError, 3}), "Error in ini-file: syntax error on line 3");
  EXPECT_EQ(SettingsErrorText({M::kInvalidHeader, 1}), "Error in ini-file: invalid header on line 1");
  EXPECT_EQ(SettingsErrorText({M::kInvalidKeyword, 12}), "Error in ini-file: invalid keyword on line 12");
  EXPECT_EQ(SettingsErrorText({M::kIllegalValue, 250}), "Error in ini-file: illegal value on line 250");
}

// Compares only the errors. A bad header stands alone in its list, since nothing after it is read.
TEST(ReadSettings, FilesOnDisk) {
  struct Case {
    std::string_view file;
    std::vector<SettingsError> errors;
  };
  // clang-format off
  const Case cases[] = {
      {"settings_errors.ini",
       {{kKeyword, 3}, {kSyntax, 4}, {kSyntax, 5}, {kValue, 6}, {kValue, 7}, {kSyntax, 8},
        {kValue, 9}, {kValue, 10}}},
      {"settings_no_header.ini", {{kHeader, 1}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    const SettingsReading reading = ReadSettings(testing::TestFile(c.file));
    EXPECT_EQ(Describe(reading.errors), Describe(c.errors)) << c.file;
  }
}

// Random bytes after a valid header: every error names a line of the file,
// in order, and the settings stay within their ranges.
TEST(ReadSettings, BinaryJunkStaysInBounds) {
  const std::string junk = testing::TestFile("settings_junk.ini");
  // Stops here if the file is too short for the checks below to mean much.
  ASSERT_GT(junk.size(), 1000u);
  const SettingsReading reading = ReadSettings(junk);
  const auto lines = static_cast<std::size_t>(std::count(junk.begin(), junk.end(), '\n')) + 1;
  // Without an error the loop below would check nothing.
  ASSERT_FALSE(reading.errors.empty());
  std::size_t previous = 1;  // the header
  for (const SettingsError& e : reading.errors) {
    // Strictly greater, so a line may give one error at most.
    EXPECT_GT(e.line, previous);
    EXPECT_LE(e.line, lines);
    previous = e.line;
  }
  const Settings& s = reading.settings;
  // Holds whether the junk set a valid alphabet or left the default, because a rejected value must
  // not reach the settings.
  EXPECT_GE(s.reference_alphabet.size(), kMinReferenceAlphabet);
  EXPECT_LE(s.reference_alphabet.size(), kMaxReferenceAlphabet);
  // The same ends as in the table, where 1 and 128 are accepted and 0 and 129 are not.
  EXPECT_GE(s.horizontal_step, 1);
  EXPECT_LE(s.horizontal_step, 128);
}

}  // namespace
}  // namespace vorn
