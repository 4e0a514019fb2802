#include "commands/calculator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <system_error>
#include <utility>

namespace zorbit {
namespace {

using Number = long double;

constexpr Number kPi = std::numbers::pi_v<long double>;

// Brackets and function names may nest this deep; deeper text is refused
// rather than parsed on an ever deeper stack.
constexpr int kMaxDepth = 200;

// 1754! is the largest factorial a long double holds; anything above is
// refused before the product is run.
constexpr Number kMaxFactorial = 1754;

// The current character past the end of the text.
constexpr int kEnd = -1;

enum class Fn {
  kAbs, kSqrt, kSqr, kSin, kCos, kTan, kAtan, kLn, kExp, kFact, kPi, kAsin, kAcos, kCot,
  kSinh, kCosh, kTanh, kRadToGrad, kRadToDeg, kRadToCycle, kGradToRad, kFloor, kDegToRad,
  kCycleToRad, kCeil
};

struct FnName {
  std::string_view name;
  Fn fn;
};

// Tried in this order, so a name is always tried before the shorter names
// it begins with (SQRT before SQR, SINH before SIN).
constexpr FnName kFunctions[] = {
    {"RADTOCYCLE", Fn::kRadToCycle}, {"CYCLETORAD", Fn::kCycleToRad},
    {"RADTOGRAD", Fn::kRadToGrad},   {"GRADTORAD", Fn::kGradToRad},
    {"RADTODEG", Fn::kRadToDeg},     {"DEGTORAD", Fn::kDegToRad},
    {"FLOOR", Fn::kFloor},           {"SQRT", Fn::kSqrt},
    {"ATAN", Fn::kAtan},             {"FACT", Fn::kFact},
    {"ASIN", Fn::kAsin},             {"ACOS", Fn::kAcos},
    {"SINH", Fn::kSinh},             {"COSH", Fn::kCosh},
    {"TANH", Fn::kTanh},             {"CEIL", Fn::kCeil},
    {"ABS", Fn::kAbs},               {"SQR", Fn::kSqr},
    {"SIN", Fn::kSin},               {"COS", Fn::kCos},
    {"TAN", Fn::kTan},               {"EXP", Fn::kExp},
    {"COT", Fn::kCot},               {"LN", Fn::kLn},
    {"PI", Fn::kPi},
};

bool IsDigitChar(int c) { return c == '.' || (c >= '0' && c <= '9'); }

// Digits a plain decimal may have for the quick conversion below: every
// whole number and power of ten of that many digits is exact in a Number.
constexpr int kQuickDigits = std::min(std::numeric_limits<Number>::digits10, 19);

constexpr std::array<Number, kQuickDigits + 1> kPowersOfTen = [] {
  std::array<Number, kQuickDigits + 1> p{};
  p[0] = 1;
  for (int i = 1; i <= kQuickDigits; ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// Plain decimals of a few digits ("7", "2.5", ".125") are an exact whole
// number divided by an exact power of ten: one correctly rounded division
// gives the value the full conversion gives, at a fraction of its cost.
// False for anything else (more digits, an exponent, malformed text).
bool QuickConvert(std::string_view literal, Number& value) {
  std::uint64_t whole = 0;
  int digits = 0;
  int decimals = -1;  // none until the "."
  for (const char c : literal) {
    if (c == '.') {
      if (decimals >= 0) return false;
      decimals = 0;
      continue;
    }
    if (c < '0' || c > '9' || ++digits > kQuickDigits) return false;
    whole = whole * 10 + static_cast<unsigned>(c - '0');
    if (decimals >= 0) ++decimals;
  }
  if (digits == 0) return false;
  value = static_cast<Number>(whole) / kPowersOfTen[std::max(decimals, 0)];
  return true;
}

// Removes blanks in one walk over the positions of the original length:
// a blank is deleted and the walk steps on, so the character that moved
// into its place is passed over unchecked. Of two adjacent blanks only the
// first goes; the scanner skips those that remain.
std::string RemoveBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != ' ') {
      out.push_back(text[i]);
    } else if (i + 1 < text.size()) {
      out.push_back(text[++i]);
    }
  }
  return out;
}

// Recursive descent that evaluates while it parses. The first fault sets
// failed_; every rule then returns at once and the caller gives the error
// text.
class Parser {
 public:
  explicit Parser(std::string text) : text_(std::move(text)), ch_(At(0)) {}

  bool Run(Number& value) {
    value = Expression();
    return !failed_ && ch_ == kEnd;
  }

 private:
  int At(std::size_t pos) const {
    return pos < text_.size() ? static_cast<unsigned char>(text_[pos]) : kEnd;
  }

  // Steps to the next character that is not a blank.
  void Next() {
    do {
      if (pos_ < text_.size()) ++pos_;
      ch_ = At(pos_);
    } while (ch_ == ' ');
  }

  Number Fail() {
    failed_ = true;
    return 0;
  }

  // Infinities and NaN (overflow, a function outside its domain) are
  // faults, and so are values below the smallest normal Number: they have
  // lost digits, and as typed numbers they would be out of range.
  Number Checked(Number v) { return v == 0 || std::isnormal(v) ? v : Fail(); }

  Number Expression() {
    Number v = Term();
    while (!failed_ && (ch_ == '+' || ch_ == '-')) {
      const bool add = ch_ == '+';
      Next();
      const Number r = Term();
      v = Checked(add ? v + r : v - r);
    }
    return v;
  }

  Number Term() {
    Number v = Power();
    while (!failed_ && (ch_ == '*' || ch_ == '/')) {
      const bool multiply = ch_ == '*';
      Next();
      const Number r = Power();
      if (failed_) break;
      if (!multiply && r == 0) return Fail();
      v = Checked(multiply ? v * r : v / r);
    }
    return v;
  }

  // a ^ b is e to the (b * ln a), so the base must be above zero.
  Number Power() {
    Number v = Unary();
    while (!failed_ && ch_ == '^') {
      Next();
      if (v <= 0) return Fail();
      const Number r = Unary();
      v = Checked(std::exp(r * std::log(v)));
    }
    return v;
  }

  Number Unary() {
    if (ch_ != '-') return Factor();
    Next();
    return -Factor();
  }

  Number Factor() {
    if (depth_ >= kMaxDepth) return Fail();
    ++depth_;
    const Number v = FactorBody();
    --depth_;
    return v;
  }

  Number FactorBody() {
    if (IsDigitChar(ch_)) return ReadNumber();
    if (ch_ == '(') {
      Next();
      const Number v = Expression();
      if (failed_) return 0;
      if (ch_ == ')') {
        Next();
      } else if (ch_ != kEnd) {  // a missing ")" is let pass at the end only
        return Fail();
      }
      return v;
    }
    const FnName* f = MatchFunction();
    if (f == nullptr) return Fail();
    pos_ += f->name.size() - 1;
    Next();
    if (f->fn == Fn::kPi) {
      // PI takes no argument; a factor written right after it is read and
      // dropped.
      if (StartsFactor()) (void)Factor();
      return kPi;
    }
    const Number x = Factor();
    if (failed_) return 0;
    return Checked(Apply(f->fn, x));
  }

  // Digits and ".", then optionally "E", any one character (the sign or
  // first digit) and more digits and "."; the whole of it must be one
  // decimal number.
  Number ReadNumber() {
    literal_.clear();
    while (IsDigitChar(ch_)) {
      literal_.push_back(static_cast<char>(ch_));
      Next();
    }
    if (ch_ == 'E') {
      literal_.push_back('E');
      Next();
      if (ch_ != kEnd) {
        literal_.push_back(static_cast<char>(ch_));
        Next();
      }
      while (IsDigitChar(ch_)) {
        literal_.push_back(static_cast<char>(ch_));
        Next();
      }
    }
    Number v = 0;
    if (QuickConvert(literal_, v)) return v;
    const char* const end = literal_.data() + literal_.size();
    const auto [ptr, ec] = std::from_chars(literal_.data(), end, v, std::chars_format::general);
    if (ec != std::errc() || ptr != end) return Fail();
    return Checked(v);
  }

  const FnName* MatchFunction() const {
    if (ch_ < 'A' || ch_ > 'Z') return nullptr;
    for (const FnName& f : kFunctions)
      if (text_.compare(pos_, f.name.size(), f.name) == 0) return &f;
    return nullptr;
  }

  bool StartsFactor() const { return IsDigitChar(ch_) || ch_ == '(' || MatchFunction() != nullptr; }

  Number Apply(Fn fn, Number x) {
    switch (fn) {
      case Fn::kAbs: return std::fabs(x);
      case Fn::kSqrt: return std::sqrt(x);
      case Fn::kSqr: return x * x;
      case Fn::kSin: return std::sin(x);
      case Fn::kCos: return std::cos(x);
      case Fn::kTan: return std::tan(x);
      case Fn::kAtan: return std::atan(x);
      case Fn::kLn: return x > 0 ? std::log(x) : Fail();
      case Fn::kExp: return std::exp(x);
      case Fn::kFact: return Factorial(x);
      case Fn::kPi: return kPi;
      case Fn::kAsin: return std::asin(x);
      case Fn::kAcos: return std::acos(x);
      case Fn::kCot: {
        const Number t = std::tan(x);
        return t != 0 ? 1 / t : Fail();
      }
      case Fn::kSinh: return std::sinh(x);
      case Fn::kCosh: return std::cosh(x);
      case Fn::kTanh: return std::tanh(x);
      case Fn::kRadToGrad: return x * 200 / kPi;
      case Fn::kRadToDeg: return x * 180 / kPi;
      case Fn::kRadToCycle: return x / (2 * kPi);
      case Fn::kGradToRad: return x * kPi / 200;
      case Fn::kFloor: return WholeInt32(std::floor(x));
      case Fn::kDegToRad: return x * kPi / 180;
      case Fn::kCycleToRad: return x * 2 * kPi;
      case Fn::kCeil: return WholeInt32(std::ceil(x));
    }
    return Fail();
  }

  // FLOOR and CEIL give 32-bit whole numbers; a value outside that range is
  // a fault rather than a wrapped number.
  Number WholeInt32(Number whole) {
    if (whole < std::numeric_limits<std::int32_t>::min() || whole > std::numeric_limits<std::int32_t>::max())
      return Fail();
    return whole;
  }

  // The factorial of the whole part; 1 for 0 and below.
  Number Factorial(Number x) {
    if (x > kMaxFactorial) return Fail();
    const int n = x < 1 ? 0 : static_cast<int>(x);
    Number product = 1;
    for (int i = 2; i <= n; ++i) product *= i;
    return product;
  }

  const std::string text_;
  std::size_t pos_ = 0;
  int ch_;
  int depth_ = 0;
  bool failed_ = false;
  std::string literal_;
};

// 15 significant digits in the general format (as C's "%.15G" in the C
// locale): "." as the separator, "E" with a sign and at least two exponent
// digits. Negative zero is shown as "0".
std::string Format(Number v) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v + Number(0), std::chars_format::general, 15);
  if (ec != std::errc()) return kCalculatorError;
  std::string out(buf, end);
  for (char& c : out)
    if (c == 'e') c = 'E';
  return out;
}

}  // namespace

std::string EvaluateExpression(std::string_view expression) {
  std::string text = RemoveBlanks(expression);
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // ".5" becomes "0.5". A "." with no digit after it is left alone so that
  // it stays a malformed number instead of turning into "0.".
  if (text.size() > 1 && text[0] == '.' && text[1] >= '0' && text[1] <= '9') text.insert(0, 1, '0');
  if (!text.empty() && text[0] == '+') text.erase(0, 1);
  Number value = 0;
  if (!Parser(std::move(text)).Run(value)) return kCalculatorError;
  return Format(value);
}

}  // namespace zorbit
