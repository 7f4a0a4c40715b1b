// Composite formatting for GameUtil::Format: "{index[,alignment][:format]}" items, "{{" and
// "}}" escapes, and the numeric formats of the invariant culture (".", ",", "-", "NaN",
// "Infinity"):
//   standard  D X G R F N E P (upper or lower case, with an optional precision)
//   custom    0 # . , % ‰ E0 E+0 E-0 ; 'literal' "literal" \c
// Doubles print by default with the shortest text that reads back to the same value (floats:
// to the same float), in "1E+18" form past 17 integer digits (floats: 9) or below 0.0001.
// With a precision, a double rounds its exact binary value, ties to even; integers and the
// custom formats (which start from 15 significant digits, floats 7) round halves up.
// Strings, characters and bools ignore the format part; bools print "True" / "False".

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "util/GameUtil.h"

namespace {

// The one builder every Format call writes into; cleared before each use.
std::string& sharedBuilder() {
  // Room for 1024 characters is reserved once, and clearing a string in practice keeps its
  // capacity, so ordinary calls need not grow it. There is one builder for the whole program, so
  // Format calls must not overlap between threads.
  static std::string builder = [] {
    std::string s;
    s.reserve(1024);
    return s;
  }();
  return builder;
}

[[noreturn]] void formatError(std::string_view format, std::size_t pos, std::string_view why) {
  throw std::invalid_argument("Format: " + std::string(why) + " at position " + std::to_string(pos) + " of \"" +
                              std::string(format) + "\"");
}

[[noreturn]] void specifierError(std::string_view pattern, std::string_view kind) {
  throw std::invalid_argument("Format: the format specifier \"" + std::string(pattern) + "\" is not valid for " +
                              std::string(kind));
}

// A number as the formatter works on it: value = 0.digits × 10^scale.
struct Decimal {
  // 123.45 is held as digits "12345" with scale 3, and 0.05 as digits "5" with scale -1.
  bool negative = false;
  bool floating = false;  // a floating-point zero keeps its sign, an integer zero does not
  std::string digits;     // no leading or trailing zeros; empty for zero
  int scale = 0;

  bool IsZero() const { return digits.empty(); }
  // Positions outside the stored digits read as '0', which supplies the trimmed trailing zeros and
  // the zeros just after the point.
  char At(int i) const { return i >= 0 && i < static_cast<int>(digits.size()) ? digits[i] : '0'; }
};

// Restores the form the rest relies on after digits were cut or rounded. Scale needs no change,
// since it counts from the front. A value that became zero gets scale 0, and an integer also loses
// its minus sign.
void trimTrailingZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) {
    d.scale = 0;
    if (!d.floating) d.negative = false;
  }
}

Decimal fromUnsigned(std::uint64_t magnitude, bool negative) {
  Decimal d;
  d.negative = negative;
  if (magnitude != 0) {
    d.digits = std::to_string(magnitude);
    // Taken before trimming: 1200 has scale 4 and then keeps only the digits "12".
    d.scale = static_cast<int>(d.digits.size());
  }
  trimTrailingZeros(d);
  return d;
}

std::uint64_t magnitudeOf(std::int64_t v) {
  // Adding 1 before negating keeps the smallest 64-bit value in range, since its own negation
  // would overflow.
  return v < 0 ? static_cast<std::uint64_t>(-(v + 1)) + 1 : static_cast<std::uint64_t>(v);
}

// "d.ddde±x" as printf's %e and to_chars' scientific form write it.
Decimal fromScientific(std::string_view text, bool negative) {
  // "1.25e+02" becomes digits "125" with scale 3. The text must contain an exponent. The sign
  // comes in separately because both callers format the absolute value.
  Decimal d;
  d.negative = negative;
  d.floating = true;
  std::size_t e = text.find_first_of("eE");
  for (std::size_t i = 0; i < e; ++i) {
    // Picks out digits and skips whatever else stands there, so it does not matter which decimal
    // point character printf writes.
    if (text[i] >= '0' && text[i] <= '9') d.digits.push_back(text[i]);
  }
  int exponent = 0;
  std::string_view exp = text.substr(e + 1);
  // std::from_chars does not accept a leading '+'.
  if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
  std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
  std::size_t lead = d.digits.find_first_not_of('0');
  if (lead == std::string::npos) {
    d.digits.clear();
  } else {
    d.digits.erase(0, lead);
    // The scientific form has one digit before the point while Decimal has none, hence the + 1;
    // each leading zero removed takes one off again.
    d.scale = exponent + 1 - static_cast<int>(lead);
  }
  trimTrailingZeros(d);
  return d;
}

// Every digit of the double's exact binary value (at most 767 significant ones).
Decimal exactDigits(double v) {
  // One digit, the point, 770 decimals and an exponent of up to five characters make 777, which
  // fits with the terminator. NaN and infinity must be handled before this.
  char buf[800];
  int n = std::snprintf(buf, sizeof buf, "%.770e", std::fabs(v));
  return fromScientific(std::string_view(buf, static_cast<std::size_t>(n)), std::signbit(v));
}

// The fewest digits that read back to the same double, or to the same float.
Decimal shortestDigits(double v, bool isFloat) {
  char buf[64];
  // The cast matters: 0.1f widened to double is 0.10000000149011612, but as a float its shortest
  // text is just 0.1.
  std::to_chars_result r = isFloat ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(std::fabs(v)),
                                                   std::chars_format::scientific)
                                   : std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
  return fromScientific(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)), std::signbit(v));
}

enum class Ties { Up, Even };

// Keeps the first `count` digits, rounding to nearest on the digits dropped; an exact half
// goes up (away from zero) or to the even digit.
void roundDigits(Decimal& d, int count, Ties ties = Ties::Up) {
  // Also covers a count larger than the digits held; missing places are filled with '0' when
  // printing.
  if (count >= static_cast<int>(d.digits.size())) return;
  // A negative count means the value lies below a tenth of the last place kept, so it rounds to
  // zero. With count 0 the first digit decides.
  bool up = count >= 0 && d.digits[count] >= '5';
  // A 5 is an exact half only if it is the last digit, which holds because trailing zeros are
  // never stored.
  if (up && ties == Ties::Even && d.digits[count] == '5' && static_cast<int>(d.digits.size()) == count + 1) {
    // 2.5 goes to 2 and 3.5 to 4. With count 0 the digit before is an implied 0, which is even, so
    // 0.5 goes to 0.
    up = count > 0 && (d.digits[count - 1] - '0') % 2 == 1;
  }
  if (count <= 0) {
    // Nothing is kept, so rounding up gives a single 1 one place higher: 0.7 as digits "7", scale
    // 0 becomes "1", scale 1.
    d.digits = up ? "1" : "";
    if (up) ++d.scale;
  } else {
    d.digits.resize(count);
    if (up) {
      // Carries through trailing nines. 9.99 cut to two digits runs from "99" to "00", then to
      // "100" with scale 2, and is trimmed to "1", which is 10.
      int i = count - 1;
      while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
      if (i >= 0) {
        ++d.digits[i];
      } else {
        d.digits.insert(d.digits.begin(), '1');
        ++d.scale;
      }
    }
  }
  trimTrailingZeros(d);
}

void appendExponent(std::string& out, int exponent, char expChar, int minDigits) {
  out.push_back(expChar);
  out.push_back(exponent < 0 ? '-' : '+');
  std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
  // minDigits is a lower bound: exponent 5 with 2 gives "05", while 100 stays "100".
  if (static_cast<int>(digits.size()) < minDigits) out.append(minDigits - digits.size(), '0');
  out.append(digits);
}

void appendGrouped(std::string& out, std::string_view integerDigits) {
  std::size_t n = integerDigits.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Counts from the right: among seven digits a comma goes in before indexes 1 and 4, as in
    // 1,234,567.
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(integerDigits[i]);
  }
}

// Plain, grouped or percent digits with a fixed number of decimals; d is already rounded.
void appendFixed(std::string& out, const Decimal& d, int decimals, bool grouped) {
  // A scale of 0 or less means there are no integer digits, and a single 0 stands in for them. The
  // sign is the caller's job.
  if (d.scale > 0) {
    std::string integerDigits;
    for (int i = 0; i < d.scale; ++i) integerDigits.push_back(d.At(i));
    if (grouped) {
      appendGrouped(out, integerDigits);
    } else {
      out.append(integerDigits);
    }
  } else {
    out.push_back('0');
  }
  if (decimals > 0) {
    out.push_back('.');
    // For 0.05 with two decimals the indexes are -1 and 0, which read '0' and '5'.
    for (int k = 0; k < decimals; ++k) out.push_back(d.At(d.scale + k));
  }
}

// The general form: plain digits, or scientific when the decimal point would sit more
// than maxDigits places in or more than three zeros out.
void appendGeneral(std::string& out, const Decimal& d, int maxDigits, char expChar) {
  if (d.negative) out.push_back('-');
  int digPos = d.scale;
  bool scientific = false;
  // 0.0001 has scale -3 and stays plain; 0.00001 has scale -4 and becomes 1E-05.
  if (digPos > maxDigits || digPos < -3) {
    digPos = 1;
    scientific = true;
  }
  int i = 0;
  if (digPos > 0) {
    for (; digPos > 0; --digPos) out.push_back(d.At(i++));
  } else {
    out.push_back('0');
  }
  // The point is written only if something follows it, so 5 prints as "5".
  if (i < static_cast<int>(d.digits.size()) || digPos < 0) {
    out.push_back('.');
    for (; digPos < 0; ++digPos) out.push_back('0');
    for (; i < static_cast<int>(d.digits.size()); ++i) out.push_back(d.digits[i]);
  }
  if (scientific) appendExponent(out, d.scale - 1, expChar, 2);
}

void appendScientific(std::string& out, Decimal d, int precision, char expChar, Ties ties) {
  // One digit goes before the point, so precision + 1 are kept: 1234.5 with precision 2 gives
  // 1.23E+003.
  roundDigits(d, precision + 1, ties);
  if (d.negative) out.push_back('-');
  out.push_back(d.At(0));
  if (precision > 0) {
    out.push_back('.');
    for (int i = 1; i <= precision; ++i) out.push_back(d.At(i));
  }
  // Zero has scale 0, which would otherwise show as exponent -1.
  appendExponent(out, d.IsZero() ? 0 : d.scale - 1, expChar, 3);
}

// F, N and P: the standard forms with a count of decimals (default 2).
void appendWithDecimals(std::string& out, Decimal d, char letter, int precision, Ties ties) {
  int decimals = precision < 0 ? 2 : precision;
  bool percent = letter == 'P';
  // Multiplies by 100 before rounding, so the decimals count in the percentage: 0.1234 as P1 gives
  // "12.3 %". Zero must keep scale 0.
  if (percent && !d.IsZero()) d.scale += 2;
  // The digits to keep are the integer digits plus the decimals; for small values the sum can be
  // zero or negative, which roundDigits handles.
  roundDigits(d, d.scale + decimals, ties);
  if (d.negative) out.push_back('-');
  appendFixed(out, d, decimals, letter != 'F');
  if (percent) out.append(" %");
}

// ---- custom numeric formats ----

constexpr std::string_view kPerMille = "\xE2\x80\xB0";  // U+2030

// Cuts at each ';' that is neither quoted nor escaped. The result holds at least one section,
// which may be empty, and an unclosed quote runs to the end.
std::vector<std::string_view> splitSections(std::string_view format) {
  std::vector<std::string_view> sections;
  std::size_t start = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c == '\'' || c == '"') {
      std::size_t close = format.find(c, i + 1);
      i = close == std::string_view::npos ? format.size() : close;
    } else if (c == '\\') {
      ++i;
    } else if (c == ';') {
      sections.push_back(format.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(format.substr(start));
  return sections;
}

// The section for positive (0), negative (1) or zero (2) values; an absent or empty one
// falls back to the first.
std::size_t pickSection(const std::vector<std::string_view>& sections, std::size_t wanted) {
  return wanted < sections.size() && !sections[wanted].empty() ? wanted : 0;
}

// Length of an exponent part "E0", "E+00", "e-0" starting at i, or 0 when there is none.
std::size_t exponentLength(std::string_view section, std::size_t i) {
  std::size_t j = i + 1;
  if (j < section.size() && (section[j] == '+' || section[j] == '-')) ++j;
  // Without a '0' after the letter and optional sign it is no exponent, and the letter is printed
  // as text.
  if (j >= section.size() || section[j] != '0') return 0;
  while (j < section.size() && section[j] == '0') ++j;
  return j - i;
}

struct CustomLayout {
  // "#,##0.00" scans to digitCount 6, decimalPos 4, firstZero 3, lastZero 6 and grouped.
  int digitCount = 0;   // '0' and '#' placeholders
  int decimalPos = -1;  // placeholders before the decimal point
  int firstZero = -1;   // index of the first '0' placeholder
  int lastZero = 0;     // placeholders up to and including the last '0'
  bool grouped = false;
  bool scientific = false;
  int scaleAdjust = 0;  // powers of ten: '%' adds 2, '‰' 3, a ',' right before the point takes 3
};

CustomLayout scanSection(std::string_view section) {
  CustomLayout l;
  int thousandPos = -1, thousandCount = 0;
  for (std::size_t i = 0; i < section.size(); ++i) {
    char c = section[i];
    switch (c) {
      case '#':
        ++l.digitCount;
        break;
      case '0':
        if (l.firstZero < 0) l.firstZero = l.digitCount;
        ++l.digitCount;
        l.lastZero = l.digitCount;
        break;
      case '.':
        if (l.decimalPos < 0) l.decimalPos = l.digitCount;
        break;
      case ',':
        // A comma before the first placeholder or after the point has no effect.
        if (l.digitCount > 0 && l.decimalPos < 0) {
          if (thousandPos >= 0 && thousandPos == l.digitCount) {
            ++thousandCount;
          } else {
            // The earlier comma turns out to have placeholders after it and before this one, so it
            // asks for grouping. The newest position is the one still undecided.
            if (thousandPos >= 0) l.grouped = true;
            thousandPos = l.digitCount;
            thousandCount = 1;
          }
        }
        break;
      case '%':
        l.scaleAdjust += 2;
        break;
      case '\'':
      case '"': {
        std::size_t close = section.find(c, i + 1);
        i = close == std::string_view::npos ? section.size() : close;
        break;
      }
      case '\\':
        ++i;
        break;
      case 'E':
      case 'e':
        if (std::size_t n = exponentLength(section, i)) {
          l.scientific = true;
          // Steps over the exponent's zeros so that they are not counted as digit placeholders;
          // the loop adds the last step.
          i += n - 1;
        }
        break;
      default:
        if (section.substr(i, kPerMille.size()) == kPerMille) {
          l.scaleAdjust += 3;
          i += kPerMille.size() - 1;
        }
        break;
    }
  }
  // Without a point, it is taken to lie after the last placeholder.
  if (l.decimalPos < 0) l.decimalPos = l.digitCount;
  if (thousandPos >= 0) {
    if (thousandPos == l.decimalPos) {
      // Commas that end right at the point each divide by 1000: "0,," takes 6 off the scale, so
      // 2500000 becomes 2.5 and prints as "3".
      l.scaleAdjust -= thousandCount * 3;
    } else {
      l.grouped = true;
    }
  }
  return l;
}

void appendCustom(std::string& out, Decimal d, std::string_view pattern) {
  std::vector<std::string_view> sections = splitSections(pattern);
  // A section of its own for negatives gets no automatic sign: -5 with "0;(0)" prints "(5)", but
  // with "0" alone "-5".
  std::size_t section = pickSection(sections, d.IsZero() ? 2 : d.negative ? 1 : 0);
  CustomLayout l;
  for (;;) {
    l = scanSection(sections[section]);
    if (d.IsZero()) break;
    d.scale += l.scaleAdjust;
    // Scientific layouts keep one digit for each placeholder. Others keep the integer digits plus
    // the places after the point: 3.14159 with "0.00" keeps 1 + 3 - 1 = 3 digits, "314".
    roundDigits(d, l.scientific ? l.digitCount : d.scale + l.digitCount - l.decimalPos);
    if (!d.IsZero()) break;
    std::size_t zeroSection = pickSection(sections, 2);
    if (zeroSection == section) break;
    section = zeroSection;  // rounded to zero: format as zero
  }
  std::string_view fmt = sections[section];

  // Integer places at or below firstDigit are padded with zeros, and decimal places above
  // lastDigit are too. "#,##0.00" gives 1 and -2, so the units and two decimals are always shown.
  int firstDigit = l.firstZero >= 0 && l.firstZero < l.decimalPos ? l.decimalPos - l.firstZero : 0;
  int lastDigit = l.lastZero > l.decimalPos ? l.decimalPos - l.lastZero : 0;
  // The place about to be printed: 1 is the units, 0 the first decimal, -1 the second. It starts
  // at the longer of the number's and the format's integer part.
  int digPos = l.scientific ? l.decimalPos : std::max(d.scale, l.decimalPos);
  // Positive when the number has more integer digits than the format has places, negative when it
  // has fewer. 5 with "000" gives -2, so two zeros are printed before the 5.
  int adjust = l.scientific ? 0 : d.scale - l.decimalPos;
  bool scientific = l.scientific;
  int next = 0;  // next digit of d to print
  auto hasDigit = [&] { return next < static_cast<int>(d.digits.size()); };
  // A comma follows a digit when the integer places still to come are a multiple of three and not
  // zero.
  auto groupAfter = [&] { return l.grouped && digPos > 1 && (digPos - 1) % 3 == 0; };

  std::string text;
  bool decimalWritten = false;
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    char c = fmt[i];
    if (adjust > 0 && (c == '#' || c == '0' || c == '.')) {
      // The number has more integer digits than the format has places: all go here.
      for (; adjust > 0; --adjust, --digPos) {
        // Trimmed zeros are put back: 1200 with "0" prints 1, 2 and 0 here, and its last 0 at the
        // placeholder.
        text.push_back(hasDigit() ? d.digits[next++] : '0');
        if (groupAfter()) text.push_back(',');
      }
    }
    switch (c) {
      case '#':
      case '0': {
        char digit = 0;
        // This placeholder lies before the number's first digit, so a zero is printed only within
        // the padded places. After the point that is always so, which gives 0.05 its inner zero.
        if (adjust < 0) {
          ++adjust;
          digit = digPos <= firstDigit ? '0' : 0;
        } else if (hasDigit()) {
          digit = d.digits[next++];
        } else {
          // The digits have run out: zeros still fill the integer places and the decimals up to
          // the last '0' placeholder, while later '#' places stay blank.
          digit = digPos > lastDigit ? '0' : 0;
        }
        // Grouping hangs on a printed digit, so skipped '#' places leave no stray commas.
        if (digit) {
          text.push_back(digit);
          if (groupAfter()) text.push_back(',');
        }
        --digPos;
        break;
      }
      case '.':
        if (digPos != 0 || decimalWritten) break;
        // The point appears if decimals are required or digits remain, so with "0.##" 2 prints "2"
        // and 1.5 prints "1.5".
        if (lastDigit < 0 || (l.decimalPos < l.digitCount && hasDigit())) {
          text.push_back('.');
          decimalWritten = true;
        }
        break;
      case ',':
        break;
      case '\'':
      case '"': {
        std::size_t close = fmt.find(c, i + 1);
        std::size_t end = close == std::string_view::npos ? fmt.size() : close;
        text.append(fmt.substr(i + 1, end - i - 1));
        i = end;
        break;
      }
      case '\\':
        // A backslash at the very end prints nothing.
        if (i + 1 < fmt.size()) text.push_back(fmt[++i]);
        break;
      case 'E':
      case 'e': {
        std::size_t n = exponentLength(fmt, i);
        if (n == 0) {
          text.push_back(c);
          break;
        }
        if (!scientific) {  // a second exponent part prints as it stands
          text.append(fmt.substr(i, n));
        } else {
          char sign = fmt[i + 1];
          int zeros = static_cast<int>(n) - 1 - (sign == '+' || sign == '-' ? 1 : 0);
          // As many digits stand before the point as the format has integer places: 1234 with
          // "0.0E+0" has scale 4 and one such place, so it prints 1.2E+3.
          int exponent = d.IsZero() ? 0 : d.scale - l.decimalPos;
          text.push_back(c);
          // A minus always shows; a plus only if the format wrote 'E+'.
          if (exponent < 0) {
            text.push_back('-');
          } else if (sign == '+') {
            text.push_back('+');
          }
          std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
          int minDigits = std::min(zeros, 10);
          if (static_cast<int>(digits.size()) < minDigits) text.append(minDigits - digits.size(), '0');
          text.append(digits);
          scientific = false;
        }
        i += n - 1;
        break;
      }
      default:
        // '%' and the bytes of '‰' arrive here as ordinary text, their scaling having been applied
        // already.
        text.push_back(c);
        break;
    }
  }
  // The first section carries the sign itself; a floating-point value that rounds to zero
  // keeps it ("-0.00").
  if (d.negative && section == 0 && !text.empty()) out.push_back('-');
  out.append(text);
}

// ---- per kind of value ----

struct Specifier {
  char letter = 0;     // 0: none; upper case
  bool lower = false;  // 'x', 'e', 'g', 'r' print lower case
  int precision = -1;  // -1: none given
  bool custom = false;
};

Specifier parseSpecifier(std::string_view pattern) {
  Specifier s;
  if (pattern.empty()) return s;
  char c = pattern.front();
  bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  // A letter and at most nine digits, so that the precision fits an int.
  bool digitsAfter = pattern.size() <= 10;
  for (std::size_t i = 1; i < pattern.size() && digitsAfter; ++i) digitsAfter = pattern[i] >= '0' && pattern[i] <= '9';
  // "N2" is a standard form, and so is "E0", with precision 0. "0.00", "#" and "E+0" are custom.
  if (!letter || !digitsAfter) {
    s.custom = true;
    return s;
  }
  s.lower = c >= 'a';
  s.letter = static_cast<char>(s.lower ? c - 'a' + 'A' : c);
  if (pattern.size() > 1) std::from_chars(pattern.data() + 1, pattern.data() + pattern.size(), s.precision);
  return s;
}

void appendHex(std::string& out, std::uint64_t v, bool lower, int precision) {
  const char* digits = lower ? "0123456789abcdef" : "0123456789ABCDEF";
  std::string hex;
  // The test comes last so that zero still prints one digit.
  do {
    hex.insert(hex.begin(), digits[v & 0xF]);
    v >>= 4;
  } while (v != 0);
  if (precision > static_cast<int>(hex.size())) out.append(precision - hex.size(), '0');
  out.append(hex);
}

// Hex output uses bits, the two's complement pattern; the other forms use the magnitude and the
// sign flag.
void appendInteger(std::string& out, bool negative, std::uint64_t magnitude, std::uint64_t bits,
                   std::string_view pattern) {
  Specifier s = parseSpecifier(pattern);
  Decimal d = fromUnsigned(magnitude, negative);
  if (s.custom) return appendCustom(out, d, pattern);
  switch (s.letter) {
    case 0:
    case 'G':
      if (s.precision > 0) {
        // 12345 as G3 is cut to "123", and since its scale 5 exceeds 3 it prints as 1.23E+04.
        roundDigits(d, s.precision);
        return appendGeneral(out, d, s.precision, s.lower ? 'e' : 'E');
      }
      // With the limit set to the number's own length, the scientific form is not chosen.
      return appendGeneral(out, d, std::max(d.scale, 1), 'E');
    case 'D': {
      if (negative) out.push_back('-');
      std::string text = std::to_string(magnitude);
      // The padding goes between the sign and the digits: -5 as D3 gives "-005".
      if (s.precision > static_cast<int>(text.size())) out.append(s.precision - text.size(), '0');
      out.append(text);
      return;
    }
    case 'X':
      return appendHex(out, bits, s.lower, s.precision);
    case 'F':
    case 'N':
    case 'P':
      return appendWithDecimals(out, d, s.letter, s.precision, Ties::Up);
    case 'E':
      return appendScientific(out, d, s.precision < 0 ? 6 : s.precision, s.lower ? 'e' : 'E', Ties::Up);
    default:
      // 'R' ends up here too, since it is accepted for floating-point values only.
      specifierError(pattern, "an integer");
  }
}

void appendDouble(std::string& out, double v, bool isFloat, std::string_view pattern) {
  // These have no digits to extract, so they are written before the pattern is even parsed.
  if (std::isnan(v) || std::isinf(v)) {
    out.append(std::isnan(v) ? "NaN" : v < 0 ? "-Infinity" : "Infinity");
    return;
  }
  Specifier s = parseSpecifier(pattern);
  if (s.custom) {
    Decimal d = exactDigits(v);
    // Cutting to 15 digits hides the binary error: 2.675 is stored slightly below that, becomes
    // 2675 here, and "0.00" rounds it up to 2.68. "F2" works on the exact value and gives 2.67.
    roundDigits(d, isFloat ? 7 : 15, Ties::Even);
    return appendCustom(out, d, pattern);
  }
  char expChar = s.lower ? 'e' : 'E';
  switch (s.letter) {
    case 0:
    case 'G':
    case 'R':
      // A precision of 0 counts as none given, and 'R' ignores its precision.
      if (s.letter != 'R' && s.precision > 0) {
        Decimal d = exactDigits(v);
        roundDigits(d, s.precision, Ties::Even);
        return appendGeneral(out, d, s.precision, expChar);
      } else {
        Decimal d = shortestDigits(v, isFloat);
        // Up to 17 integer digits print plainly: 1e16 in full, 1e17 as 1E+17. For floats the limit
        // is 9.
        return appendGeneral(out, d, std::max(static_cast<int>(d.digits.size()), isFloat ? 9 : 17), expChar);
      }
    case 'F':
    case 'N':
    case 'P':
      return appendWithDecimals(out, exactDigits(v), s.letter, s.precision, Ties::Even);
    case 'E':
      return appendScientific(out, exactDigits(v), s.precision < 0 ? 6 : s.precision, expChar, Ties::Even);
    // 'D' and 'X' are integer forms and are rejected here.
    default:
      specifierError(pattern, isFloat ? "a float" : "a double");
  }
}

void appendArgument(std::string& out, const FormatArg& arg, std::string_view pattern) {
  const FormatArg::Value& v = arg.value();
  if (const bool* b = std::get_if<bool>(&v)) {
    out.append(*b ? "True" : "False");
  } else if (const std::int64_t* i = std::get_if<std::int64_t>(&v)) {
    // Hexadecimal shows negatives in two's complement, in 32 bits when the value fits.
    bool fits32 = *i >= std::numeric_limits<std::int32_t>::min();
    // -1 gives FFFFFFFF, while -5000000000 needs all 64 bits and gives FFFFFFFED5FA0E00.
    std::uint64_t bits = *i >= 0 ? static_cast<std::uint64_t>(*i)
                         : fits32 ? static_cast<std::uint32_t>(*i)
                                  : static_cast<std::uint64_t>(*i);
    appendInteger(out, *i < 0, magnitudeOf(*i), bits, pattern);
  } else if (const std::uint64_t* u = std::get_if<std::uint64_t>(&v)) {
    appendInteger(out, false, *u, *u, pattern);
  } else if (const double* d = std::get_if<double>(&v)) {
    appendDouble(out, *d, arg.isFloat(), pattern);
  } else {
    out.append(std::get<std::string>(v));
  }
}

// Width as the alignment counts it: UTF-16 code units of the UTF-8 text.
std::size_t displayLength(std::string_view text) {
  std::size_t n = 0;
  for (unsigned char c : text) {
    // Continuation bytes are not counted. A four-byte character takes a surrogate pair in UTF-16,
    // so it counts as 2.
    if ((c & 0xC0) != 0x80) n += (c >= 0xF0) ? 2 : 1;
  }
  return n;
}

// Both limits are checked after each digit read, so the running value stays far below int
// overflow.
constexpr int kMaxIndex = 1000000;
constexpr int kMaxWidth = 1000000;

// Copies literal text and replaces each item in one pass. "{0,-6:F1}|" with 2.5 reads index 0,
// width 6, left and pattern "F1", and appends "2.5", three spaces and the bar.
void appendComposite(std::string& out, std::string_view format, const FormatArg* args, std::size_t count) {
  std::size_t pos = 0, n = format.size();
  auto isDigit = [&](std::size_t p) { return p < n && format[p] >= '0' && format[p] <= '9'; };
  auto skipSpaces = [&] {
    while (pos < n && format[pos] == ' ') ++pos;
  };
  // Each argument is formatted here first, because right alignment must know its length before
  // anything is appended.
  std::string item;
  while (pos < n) {
    char c = format[pos];
    if (c == '}') {
      if (pos + 1 < n && format[pos + 1] == '}') {
        out.push_back('}');
        pos += 2;
        continue;
      }
      formatError(format, pos, "a lone '}' (write \"}}\" for a brace)");
    }
    if (c != '{') {
      std::size_t next = format.find_first_of("{}", pos);
      if (next == std::string_view::npos) next = n;
      out.append(format.substr(pos, next - pos));
      pos = next;
      continue;
    }
    if (pos + 1 < n && format[pos + 1] == '{') {
      out.push_back('{');
      pos += 2;
      continue;
    }
    // Remembered so that errors found later still point at the opening brace.
    std::size_t itemStart = pos++;
    // Spaces are accepted after the index but not before it.
    if (!isDigit(pos)) formatError(format, itemStart, "a format item without an index");
    int index = 0;
    while (isDigit(pos)) {
      index = index * 10 + (format[pos++] - '0');
      if (index >= kMaxIndex) formatError(format, itemStart, "an index too large");
    }
    skipSpaces();
    int width = 0;
    bool left = false;
    if (pos < n && format[pos] == ',') {
      ++pos;
      skipSpaces();
      if (pos < n && format[pos] == '-') {
        left = true;
        ++pos;
      }
      if (!isDigit(pos)) formatError(format, itemStart, "an alignment without digits");
      while (isDigit(pos)) {
        width = width * 10 + (format[pos++] - '0');
        if (width >= kMaxWidth) formatError(format, itemStart, "an alignment too large");
      }
      skipSpaces();
    }
    std::string_view pattern;
    if (pos < n && format[pos] == ':') {
      std::size_t specStart = ++pos;
      // The pattern ends at the first '}', even inside quotes, so a custom format cannot print a
      // closing brace.
      while (pos < n && format[pos] != '}') {
        if (format[pos] == '{') formatError(format, pos, "a '{' inside a format item");
        ++pos;
      }
      pattern = format.substr(specStart, pos - specStart);
    }
    if (pos >= n || format[pos] != '}') formatError(format, itemStart, "an unclosed format item");
    ++pos;
    // Checked once the item has parsed, so a malformed item reports its syntax first. Arguments
    // that no item uses are ignored.
    if (static_cast<std::size_t>(index) >= count) {
      throw std::invalid_argument("Format: index " + std::to_string(index) + " is past the " + std::to_string(count) +
                                  " argument(s) of \"" + std::string(format) + "\"");
    }
    item.clear();
    appendArgument(item, args[index], pattern);
    std::size_t length = displayLength(item);
    // Comparing first keeps the unsigned subtraction from wrapping; an item wider than its field
    // is printed whole.
    std::size_t pad = static_cast<std::size_t>(width) > length ? width - length : 0;
    if (!left) out.append(pad, ' ');
    out.append(item);
    if (left) out.append(pad, ' ');
  }
}

std::string formatInto(std::string_view format, const FormatArg* args, std::size_t count) {
  std::string& builder = sharedBuilder();
  // Also drops partial text left behind by a call that threw.
  builder.clear();
  appendComposite(builder, format, args, count);
  // Returns a copy, so the result does not change when the next call reuses the builder.
  return builder;
}

}  // namespace

std::string GameUtil::Format(const char* format, const std::vector<FormatArg>* args) {
  // A null format or argument list gives an empty string, not an exception.
  if (!format || !args) return {};
  return formatInto(format, args->data(), args->size());
}

std::string GameUtil::Format(const std::string& format, const std::vector<FormatArg>& args) {
  return formatInto(format, args.data(), args.size());
}

std::string GameUtil::Format(const char* format, FormatArg a0) {
  if (!format) return {};
  // Gathers the argument into an array so that the fixed-count overloads share one path with the
  // vector ones.
  const FormatArg args[] = {std::move(a0)};
  return formatInto(format, args, 1);
}

std::string GameUtil::Format(const char* format, FormatArg a0, FormatArg a1) {
  if (!format) return {};
  const FormatArg args[] = {std::move(a0), std::move(a1)};
  return formatInto(format, args, 2);
}

std::string GameUtil::Format(const char* format, FormatArg a0, FormatArg a1, FormatArg a2) {
  if (!format) return {};
  const FormatArg args[] = {std::move(a0), std::move(a1), std::move(a2)};
  return formatInto(format, args, 3);
}
