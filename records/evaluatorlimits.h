#pragma once
// The range of the evaluator's arithmetic, shared by the operators and the functions.

#include <cmath>

// Results of this magnitude or more, and products and quotients of its inverse or less, overflow.
inline constexpr double kOverflowBound = 9.99999999e37;
inline const double kLnOverflowBound = std::log(kOverflowBound);

// Strictly between the inverse of the bound and the bound, in magnitude.
bool InRange(double Value);
