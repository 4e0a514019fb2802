#pragma once
// The arithmetic evaluator behind "/calc" and "/calc2": one expression text
// in, one result text out. Numbers are long double; the grammar is a small
// recursive descent (+ -, then * /, then ^ left to right, an optional
// leading "-", then numbers, brackets and named functions such as SQRT,
// SIN, LN, FACT, PI, FLOOR). Names are case-insensitive.
#include <string>
#include <string_view>

namespace zorbit {

// What EvaluateExpression gives for anything it cannot evaluate: text it
// does not understand, a value outside a function's domain, division by
// zero, a result beyond the number range. The trailing blank is part of it.
inline constexpr const char* kCalculatorError = "There is an error! Check your equation! ";

// The value of the expression with 15 significant digits: no trailing
// zeros, no decimal point for whole numbers, "E" and a signed exponent of
// at least two digits when the decimal exponent is 15 or more or below -4
// ("1E+15", "1E-05"). The decimal separator is always ".". Otherwise
// kCalculatorError. Runs in time about linear in the length of the text.
std::string EvaluateExpression(std::string_view expression);

}  // namespace zorbit
