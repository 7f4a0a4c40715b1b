/*
 * Pins down the text that GameUtil::Format produces from templates with numbered items such as
 * {0,5:F1}, where the comma introduces a width and the colon a number format. Most tests are
 * tables of template, arguments and expected text run through expectAll, grouped by argument type
 * and kind of format. The others cover what a table cannot: reading random doubles back, the
 * exception for bad templates, null input, and calls that must not affect one another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "util/GameUtil.h"

namespace {

struct Case {
  const char* format;
  std::vector<FormatArg> args;
  std::string expected;
};

// Passes the arguments as a list pointer, the form that takes any number of them. A mismatch does
// not stop the loop, and the trace names the template that failed.
void expectAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(GameUtil::Format(c.format, &c.args), c.expected);
  }
}

TEST(UtilFormat, ItemsIndicesAlignmentAndEscapes) {
  // A positive width aligns right and a negative one left: 42 in width 5 gets three spaces. The
  // width is a minimum, so "abcdef" in width 3 is not cut. An emoji counts as two UTF-16 units, so
  // width 4 leaves two spaces. Doubled braces stand for one literal brace, so "{{{0}}}" is a
  // brace, an item and a brace.
  expectAll({
      {"{0} {1} {0}", {1, "a"}, "1 a 1"},
      {"{2}{1}{0}", {"x", "y", "z"}, "zyx"},
      {"[{0,5}]", {42}, "[   42]"},
      {"[{0,-5}]", {42}, "[42   ]"},
      {"[{0, 4}]", {"ab"}, "[  ab]"},
      {"[{0 ,-4 }]", {"ab"}, "[ab  ]"},
      {"[{0,3}]", {"abcdef"}, "[abcdef]"},
      {"[{0,3}]", {"天天"}, "[ 天天]"},  // width counts UTF-16 units, not bytes
      {"[{0,4}]", {"\xF0\x9F\x98\x80"}, "[  \xF0\x9F\x98\x80]"},
      {"[{0,-6:F1}]", {3.14159}, "[3.1   ]"},
      {"{{{0}}}", {7}, "{7}"},
      {"a}}b{{c", {}, "a}b{c"},
      {"{0}/{1}", {true, false}, "True/False"},
      {"{0}", {'x'}, "x"},
      {"{0:D5}", {"abc"}, "abc"},  // text ignores the format part
      {"{0}", {static_cast<const char*>(nullptr)}, ""},
      {"{0}", {std::numeric_limits<std::uint64_t>::max()}, "18446744073709551615"},
      {"{0}", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
  });
}

TEST(UtilFormat, IntegerSpecifiers) {
  // D pads the digits and leaves the sign out of the count, so -7 with D3 is "-007". X depends on
  // the argument's type: the int -1 gives 8 digits, the 64-bit value 16. A trailing comma in a
  // custom format divides by 1000, so 12345678 becomes 12345.678 and rounds to 12346. Semicolons
  // separate the positive, negative and zero forms, and the negative form supplies its own sign,
  // hence "(5)".
  expectAll({
      {"{0:D2}", {5}, "05"},
      {"{0:D2}", {123}, "123"},
      {"{0:D3}", {-7}, "-007"},
      {"{0:d}", {0}, "0"},
      {"{0:X}", {255}, "FF"},
      {"{0:x4}", {255}, "00ff"},
      {"{0:X}", {-1}, "FFFFFFFF"},
      {"{0:X}", {-4294967296LL}, "FFFFFFFF00000000"},
      {"{0:N0}", {1234567}, "1,234,567"},
      {"{0:N}", {1234}, "1,234.00"},
      {"{0:N0}", {-1000}, "-1,000"},
      {"{0:F1}", {7}, "7.0"},
      {"{0:F0}", {7}, "7"},
      {"{0:E2}", {12345}, "1.23E+004"},
      {"{0:E1}", {125}, "1.3E+002"},  // integers round halves up
      {"{0:G3}", {12345}, "1.23E+04"},
      {"{0:P0}", {1}, "100 %"},
      {"{0:000}", {7}, "007"},
      {"{0:#,##0}", {1234567}, "1,234,567"},
      {"{0:#,##0}", {5}, "5"},
      {"{0:0,}", {12345678}, "12346"},
      {"{0:0;(0);zero}", {-5}, "(5)"},
      {"{0:0;(0);zero}", {0}, "zero"},
      {"{0:0'个'}", {5}, "5个"},
  });
}

TEST(UtilFormat, DoublesPrintTheShortestRoundTripText) {
  // The default text has just enough digits to read back to the same double: 0.1 needs one, while
  // 0.1 + 0.2 needs 17. Plain notation reaches from 0.0001 to 1e16 in these rows; 0.00001 and 1e17
  // switch to an exponent of at least two digits. Negative zero keeps its sign.
  expectAll({
      {"{0}", {0.1}, "0.1"},
      {"{0}", {1.0}, "1"},
      {"{0}", {-60.0}, "-60"},
      {"{0}", {0.1 + 0.2}, "0.30000000000000004"},
      {"{0}", {1.0 / 3.0}, "0.3333333333333333"},
      {"{0}", {-0.0}, "-0"},
      {"{0}", {123.456}, "123.456"},
      {"{0}", {1e16}, "10000000000000000"},
      {"{0}", {1e17}, "1E+17"},
      {"{0}", {123456789012345680.0}, "1.2345678901234568E+17"},
      {"{0}", {0.0001}, "0.0001"},
      {"{0}", {0.00001}, "1E-05"},
      {"{0}", {1.5e-7}, "1.5E-07"},
      {"{0}", {1e300}, "1E+300"},
      {"{0}", {std::nan("")}, "NaN"},
      {"{0}", {std::numeric_limits<double>::infinity()}, "Infinity"},
      {"{0}", {-std::numeric_limits<double>::infinity()}, "-Infinity"},
      {"{0:R}", {0.1}, "0.1"},
      {"{0:g}", {1e-10}, "1e-10"},
  });
}

TEST(UtilFormat, FloatsPrintTheShortestTextOfTheFloat) {
  // The argument must stay a float: 1.0f / 3.0f needs 8 digits, where the double above needs 16.
  // The switch to an exponent also comes earlier, between 1e8 and 1e9.
  expectAll({
      {"{0}", {0.1f}, "0.1"},
      {"{0}", {1.0f / 3.0f}, "0.33333334"},
      {"{0}", {16777216.0f}, "16777216"},
      {"{0}", {1e8f}, "100000000"},
      {"{0}", {1e9f}, "1E+09"},
      {"{0}", {3.4028235e38f}, "3.4028235E+38"},
      {"{0:F2}", {0.125f}, "0.12"},
  });
  // The same value as a double shows the float's binary error.
  EXPECT_EQ(GameUtil::Format("{0}", static_cast<double>(0.1f)), "0.10000000149011612");
}

TEST(UtilFormat, DoubleSpecifiersRoundTheExactValue) {
  // Rounding works on the exact binary value, not on the decimal text in the source: 0.05 is
  // stored slightly above 0.05, so F1 gives 0.1. Only exact halves go to the even digit, as with
  // 2.5 to 2 and 3.5 to 4. Rounding comes before grouping, so 999.5 becomes "1,000", and a
  // negative value that rounds to zero keeps its minus.
  expectAll({
      {"{0:F}", {3.14159}, "3.14"},
      {"{0:F2}", {1.005}, "1.00"},  // 1.00499999999999989...
      {"{0:F1}", {2.35}, "2.4"},    // 2.35000000000000008...
      {"{0:F1}", {2.25}, "2.2"},    // an exact half goes to the even digit
      {"{0:F0}", {2.5}, "2"},
      {"{0:F0}", {3.5}, "4"},
      {"{0:F1}", {0.05}, "0.1"},
      {"{0:F2}", {-0.001}, "-0.00"},
      {"{0:F3}", {1e21}, "1000000000000000000000.000"},
      {"{0:N2}", {-1234.567}, "-1,234.57"},
      {"{0:N0}", {999.5}, "1,000"},
      {"{0:N1}", {1234567.25}, "1,234,567.2"},
      {"{0:E2}", {12345.678}, "1.23E+004"},
      {"{0:e}", {0.0}, "0.000000e+000"},
      {"{0:E0}", {5e-5}, "5E-005"},
      {"{0:P1}", {0.256}, "25.6 %"},
      {"{0:P0}", {-0.5}, "-50 %"},
      {"{0:G3}", {3.14159}, "3.14"},
      {"{0:G2}", {0.000012345}, "1.2E-05"},
      {"{0:G5}", {1.5}, "1.5"},
  });
}

TEST(UtilFormat, CustomNumericFormats) {
  // A 0 always prints a digit, while # drops one that is not needed, so 0.5 is "0.5" or ".5". The
  // percent sign multiplies by 100 and the per mille sign by 1000, so 0.0125 becomes 12.5 and
  // rounds up to 13. "E+00" always writes the exponent's sign; "e0" writes just a minus.
  expectAll({
      {"{0:0.00}", {3.14159}, "3.14"},
      {"{0:00.00}", {3.14159}, "03.14"},
      {"{0:0.##}", {2.0}, "2"},
      {"{0:0.##}", {0.5}, "0.5"},
      {"{0:#.##}", {0.5}, ".5"},
      {"{0:0.0}", {2.25}, "2.3"},  // custom formats round halves up
      {"{0:0%}", {0.25}, "25%"},
      {"{0:0\xE2\x80\xB0}", {0.0125}, "13\xE2\x80\xB0"},
      {"{0:#,##0.00}", {1234567.891}, "1,234,567.89"},
      {"{0:0.0;(0.0)}", {-1.25}, "(1.3)"},
      {"{0:0.0;(0.0)}", {1.25}, "1.3"},
      {"{0:0.00E+00}", {12345.0}, "1.23E+04"},
      {"{0:0.0e0}", {0.00012}, "1.2e-4"},
      {"{0:0.0}", {-0.5}, "-0.5"},
      // Custom formats start from 15 significant digits (floats 7), not the exact value.
      {"{0:0.0000000000000000000}", {0.1 + 0.2}, "0.3000000000000000000"},
      {"{0:0.0000000000}", {0.1f}, "0.1000000000"},
  });
}

TEST(UtilFormat, DefaultDoubleTextReadsBackToTheSameValue) {
  // The fixed seed lets a failing value turn up again on the next run.
  std::mt19937_64 rng(20260301);
  std::uniform_int_distribution<std::uint64_t> bits;
  for (int i = 0; i < 2000; ++i) {
    std::uint64_t b = bits(rng);
    double v;
    // Copying random bits, rather than converting the number, spreads the values over the whole
    // exponent range, very small and very large ones included.
    std::memcpy(&v, &b, sizeof v);
    // Some bit patterns are infinity or NaN, and NaN would fail the comparison below because it
    // does not equal even itself.
    if (!std::isfinite(v)) continue;
    std::string text = GameUtil::Format("{0}", v);
    SCOPED_TRACE(text);
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), v);
  }
}

TEST(UtilFormat, MalformedFormatsAndBadIndicesRaise) {
  // The rows break the syntax, ask for an index past the arguments, use a number format that the
  // type does not accept (D and X on a fraction, R on an integer, the unknown Q), or give a huge
  // width. A space before the index is an error, although one after it is accepted in the
  // alignment rows above. The expected text is not used here.
  const std::vector<Case> bad = {
      {"{0", {1}, ""},         {"{0}}", {1}, ""},        {"}", {1}, ""},       {"{a}", {1}, ""},
      {"{ 0}", {1}, ""},       {"{1}", {1}, ""},         {"{0,}", {1}, ""},    {"{0:{}", {1}, ""},
      {"{0:D2}", {1.5}, ""},   {"{0:X}", {1.5}, ""},     {"{0:Q}", {5}, ""},   {"{0:R}", {5}, ""},
      {"{3}", {1, 2, 3}, ""},  {"x{0,1000000}", {1}, ""},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.format);
    EXPECT_THROW(GameUtil::Format(c.format, &c.args), std::invalid_argument);
  }
  try {
    GameUtil::Format("{1}", 7);
    // Without this the test would pass silently if nothing were thrown.
    FAIL() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("index 1"), std::string::npos) << e.what();
  }
}

TEST(UtilFormat, NullFormatOrListGivesEmptyText) {
  std::vector<FormatArg> args{1};
  EXPECT_EQ(GameUtil::Format(static_cast<const char*>(nullptr), &args), "");
  // With a null list even the literal "x" is dropped. The casts give the null a type, so that the
  // intended overload is chosen.
  EXPECT_EQ(GameUtil::Format("x{0}", static_cast<const std::vector<FormatArg>*>(nullptr)), "");
  EXPECT_EQ(GameUtil::Format(static_cast<const char*>(nullptr), 1), "");
  EXPECT_EQ(GameUtil::Format(static_cast<const char*>(nullptr), 1, 2, 3), "");
  // A vector passed directly is taken as the argument list, not as a single argument.
  EXPECT_EQ(GameUtil::Format(std::string("n={0}"), args), "n=1");
}

TEST(UtilFormat, SharedBuilderStartsEmptyEveryCall) {
  // The long result comes first, so leftovers from it would show up in the short "ab" that
  // follows.
  std::string longText(3000, 'x');
  EXPECT_EQ(GameUtil::Format("{0}!", longText), longText + "!");
  EXPECT_EQ(GameUtil::Format("{0}", "ab"), "ab");
  // A call that fails half-way leaves nothing behind for the next one.
  EXPECT_THROW(GameUtil::Format("partial {0} {5}", 1), std::invalid_argument);
  EXPECT_EQ(GameUtil::Format("{0}", "next"), "next");
  // Results are copies: a later call does not change an earlier result.
  std::string first = GameUtil::Format("first {0}", 1);
  std::string second = GameUtil::Format("second {0}", 2);
  EXPECT_EQ(first, "first 1");
  EXPECT_EQ(second, "second 2");
  EXPECT_EQ(GameUtil::Format("{0}-{1}-{2}", 1, "b", 2.5), "1-b-2.5");
}

}  // namespace
