#pragma once
// What the spectrum kinds share when they take new data: the input checks with their error boxes,
// which values count, and the widening and separation of the data bounds.

#include <cmath>
#include <initializer_list>

#include "core/undef.h"

class TFloatListar;

// A value that takes part in bounds and drawing: defined, and neither infinite nor not a number.
inline bool IsDataValue(float v) {
  return v != UndefReal && std::isfinite(v);
}

// False, after an error box, when an array is missing or the arrays differ in length.
bool CheckInputArrays(std::initializer_list<const TFloatListar*> arrays);

// Widens the range a .. b by fraction of its length at each end in two steps, the second using the
// widened first end; a descending range (a above b) widens the same way, a up and b down.
void WidenRange(float& a, float& b, double fraction);

// Keeps the two bounds of a range apart: equal bounds become a − 1 and b + 1.
void SeparateRange(float& a, float& b);
