#include "commands/calculator.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zorbit {
namespace {

struct Case {
  std::string_view expression;
  const char* expected;
};

TEST(Calculator, EvaluatesExpressions) {
  const Case cases[] = {
      // Precedence, brackets, left-to-right powers, the leading sign.
      {"1+2*3", "7"},
      {"(1+2)*3", "9"},
      {"2^3^2", "64"},
      {"8/2", "4"},
      {"(0-3)*(0-3)", "9"},
      {"2*-3", "-6"},
      {"2^-1", "0.5"},
      {"-(2)", "-2"},
      {"+2", "2"},
      {"(1+2", "3"},  // a missing ")" at the very end is let pass
      {"((2", "2"},
      // Numbers.
      {".5+1", "1.5"},
      {"1e3+1", "1001"},
      {"1E-3", "0.001"},
      {"1E+2", "100"},
      {"5.", "5"},
      // Blanks: each is removed in one walk; one that is left of a pair is
      // skipped by the scanner. The view's end is the text's end.
      {"S Q R T 1 6", "4"},
      {"2  *  3", "6"},
      {"2  ", "2"},
      {std::string_view("1 2", 2), "1"},
      // Output: 15 significant digits, no trailing zeros, "E" from 1E15 on
      // and below 1E-4, no negative zero.
      {"1/3", "0.333333333333333"},
      {"2^0.5", "1.4142135623731"},
      {"1E14", "100000000000000"},
      {"1E15", "1E+15"},
      {"123456789012345678", "1.23456789012346E+17"},
      {"0.0001", "0.0001"},
      {"1E-5", "1E-05"},
      {"0-1.5", "-1.5"},
      {"-0", "0"},
      // Functions, lower case too; a name takes one factor as its argument
      // and longer names win over the shorter ones they begin with.
      {"sqrt(16)", "4"},
      {"SQRT16+9", "13"},
      {"SQR3", "9"},
      {"SQRTSQRT16", "2"},
      {"ABS(0-5)", "5"},
      {"SIN(PI/2)+COS0+TAN(PI/4)", "3"},
      {"ATAN1*4", "3.14159265358979"},
      {"LN(EXP(2))", "2"},
      {"ASIN1", "1.5707963267949"},
      {"ACOS1", "0"},
      {"COT(PI/4)", "1"},
      {"SINH1", "1.1752011936438"},
      {"COSH1", "1.54308063481524"},
      {"TANH1", "0.761594155955765"},
      {"RADTODEG(PI)", "180"},
      {"RADTOGRAD(PI)", "200"},
      {"RADTOCYCLE(PI)", "0.5"},
      {"GRADTORAD200", "3.14159265358979"},
      {"DEGTORAD180", "3.14159265358979"},
      {"CYCLETORAD0.5", "3.14159265358979"},
      {"FACT5", "120"},
      {"FACT4.9", "24"},
      {"FACT0", "1"},
      {"FACT(0-3)", "1"},
      {"FACT1754", "1.97926189010501E+4930"},
      {"FLOOR(0-2.5)", "-3"},
      {"CEIL2.1", "3"},
      {"FLOOR2147483647.5", "2147483647"},
      {"CEIL(0-2147483648.5)", "-2147483648"},
      // PI takes no argument: a factor right after it is read and dropped.
      {"PI", "3.14159265358979"},
      {"PI2", "3.14159265358979"},
      {"PI-1", "2.14159265358979"},
  };
  for (const Case& c : cases) EXPECT_EQ(EvaluateExpression(c.expression), c.expected) << c.expression;
}

TEST(Calculator, GivesTheErrorTextForFaults) {
  const std::string_view faults[] = {
      // Not understood.
      "", "2+", "1)", "(1+2]", "FOO", "--3", "2PI", "++2",
      // Malformed numbers.
      "1.2.3", "1E", "1E+", "1E5.5", ".", "1+.", ".+1",
      // A base of "^" that is not above zero.
      "-3^2", "0^2", "0^-2",
      // Division by zero and values outside a function's domain.
      "5/0", "1/(2-2)", "COT0", "LN(0)", "LN(0-1)", "SQRT(0-1)", "ASIN2", "ACOS(0-2)",
      // Beyond the number range, also when a later step would bring the
      // value back into it.
      "FACT2000", "FACT1755", "FACT1E30", "10^5000", "1E5000", "1E4000*1E4000", "EXP(100000)",
      "1/10^5000", "1E-4000*1E-940", "FLOOR2147483648", "CEIL(0-2147483649)", "FLOOR1E300",
  };
  for (const std::string_view f : faults) EXPECT_EQ(EvaluateExpression(f), kCalculatorError) << f;
}

TEST(Calculator, NestingIsLimited) {
  const auto repeat = [](std::string_view part, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += part;
    return s;
  };
  EXPECT_EQ(EvaluateExpression(repeat("(", 150) + "1" + repeat(")", 150)), "1");
  EXPECT_EQ(EvaluateExpression(repeat("SQRT", 150) + "1"), "1");
  EXPECT_EQ(EvaluateExpression(repeat("(", 100000) + "1"), kCalculatorError);
  EXPECT_EQ(EvaluateExpression(repeat("SQRT", 100000) + "1"), kCalculatorError);
  EXPECT_EQ(EvaluateExpression(repeat("-(", 100000) + "1"), kCalculatorError);
}

TEST(Calculator, EvaluatesLongExpressions) {
  std::string sum = "1";
  for (int i = 0; i < 5000; ++i) sum += "+1";
  EXPECT_EQ(EvaluateExpression(sum), "5001");
  EXPECT_EQ(EvaluateExpression("1." + std::string(10000, '0') + "+1"), "2");
}

}  // namespace
}  // namespace zorbit
