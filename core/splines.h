#pragma once
// Cubic splines over single-precision columns, their evaluation and integration, baseline
// fitting and subtraction, peak picking on splined curves and the choice of labelled lines.
// Columns are 1-based TFloatListar arrays; a spline over the points first .. last is held in
// five columns X, Y, B, C, D: on [X(i), X(i+1)] it is Y(i) + B(i)t + C(i)t² + D(i)t³, t = x − X(i).

#include <cstdint>

class TFloatListar;
class TInt32List;
class TListar;

// Fills B, C and D with the coefficients of the cubic spline through the points first .. last;
// the third derivative at each end equals that of the cubic through the four end points.
void SplineCoefficients(int32_t first, int32_t last, TFloatListar& X, TFloatListar& D, TFloatListar& C,
                        TFloatListar& B, TFloatListar& Y);

// Evaluates the spline at x. kind: 0 value, 1..3 derivatives, 255 zero, -1 straight-line
// interpolation; any other kind and any x outside [X(first), X(last)] give UndefReal. i is the
// interval found last; keep it between calls so that a sweep over increasing x searches nothing.
float SplineValue(int32_t first, int32_t last, int32_t& i, int32_t kind, TFloatListar& D, TFloatListar& C,
                  TFloatListar& B, TFloatListar& Y, TFloatListar& X, float x);

// The integral of the spline (over all points of X) from XStart to XEnd (swapped when reversed);
// 0 unless X ascends, holds more than two points and covers the range.
float SplineIntegral(TFloatListar& X, TFloatListar& Y, TFloatListar& B, TFloatListar& C, TFloatListar& D,
                     float XStart, float XEnd);

// Replaces every non-finite value of the column by its predecessor, leading ones by the first finite
// value; a column without finite values stays as it is.
void ReplaceNonFiniteValues(TFloatListar& column);

// Least-squares baseline of order 1 (a line) or 2 (a parabola) through n points, refitted while
// points more than two standard deviations above it are dropped. sigma and the coefficients stay
// UndefReal when n < 10 or the fit fails; mask (when given) receives 1 for every kept point and
// 0 for every dropped one.
void FitBaseline(const float* X, const float* Y, int32_t n, int32_t& usedCount, float& sigma, float& A2,
                 float& A1, float& A0, TInt32List* mask, int32_t order);

// Fits a baseline over the points first .. last and subtracts it from Y there.
bool SubtractBaseline(TFloatListar* X, TFloatListar* Y, int32_t first, int32_t last, int32_t order);

// Finds the peak positions of the curve X, Y into peaks (and their spline heights into heights
// in precise mode). When B, C and D are not the spline of X and Y, X and Y are sorted by X in
// place, non-finite values are replaced by their predecessors and the spline is computed here.
void FindSplinePeaks(TFloatListar* X, TFloatListar* Y, TFloatListar* B, bool precise, float factor,
                     TFloatListar* heights, TFloatListar* peaks, TFloatListar* D, TFloatListar* C);

// Chooses up to ten lines to label, strongest first, skipping lines whose rounded position lies
// within round(distance × scale) of a line already taken; result receives 1-based line numbers.
void PickLabelLines(TFloatListar* positions, TFloatListar* intensities, TListar* result, int32_t distance,
                    float scale);
