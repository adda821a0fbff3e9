// The function table of the evaluator and the program's 28 functions and constants.

#include <cmath>

#include "platform/rtl/datetime.h"
#include "records/evaluator.h"
#include "records/evaluatorlimits.h"

// Holds the table that turns a function name in an equation into a routine, together with the
// standard routines. AllocateFunctionTable must run before RegisterFunction, since it sets the
// capacity, and it drops earlier entries. The expression reader looks a name up with Find, takes
// the argument syntax from the entry's kind and calls the routine with the argument array, the
// index of the last argument and an error code. StandardFunctions builds one shared table on first
// use.
void TFunctionTable::AllocateFunctionTable(int32_t Capacity) {
  FEntries.clear();
  // A negative capacity counts as zero, so each later registration returns eeTableFull.
  FCapacity = Capacity > 0 ? static_cast<size_t>(Capacity) : 0;
  // Reserving up front keeps push_back from moving the entries, so pointers returned by Find
  // survive later registrations. Compiled expressions store such pointers.
  FEntries.reserve(FCapacity);
}

int32_t TFunctionTable::RegisterFunction(TEvalRoutine Routine, const AnsiString& Name, TFunctionKind Kind) {
  if (FEntries.size() >= FCapacity) return eeTableFull;
  // The reader cuts names in an equation at the same length, so a longer name still matches by its
  // prefix.
  TFunctionEntry entry{Name.substr(0, MaxFunctionNameLength), Routine, Kind};
  bool valid = !entry.Name.empty();
  for (size_t i = 0; i < entry.Name.size(); ++i) {
    char& c = entry.Name[i];
    // The reader raises its text to upper case and Find compares exactly, so names must be stored
    // in upper case: "log_2" becomes "LOG_2".
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const bool letter = c >= 'A' && c <= 'Z';
    if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '_'))) valid = false;
  }
  // An entry with an invalid name, such as "2LOG", is stored too and takes up a place; just the
  // return code tells.
  FEntries.push_back(std::move(entry));
  return valid ? eeNone : eeInvalidName;
}

const TFunctionEntry* TFunctionTable::Find(std::string_view Name) const {
  // The search runs in order of registration, so the first of two equal names wins.
  for (const TFunctionEntry& entry : FEntries)
    if (entry.Name == Name) return &entry;
  return nullptr;
}

namespace {

constexpr double kPi = 3.1415926535897932385;

// Lets a routine set its error and return in one expression; the caller discards the 0 once the
// code is set.
double Fail(int32_t& Error, int32_t Code) {
  Error = Code;
  return 0;
}

// Arguments of the logical functions are 0 or 1.
bool AllBoolean(const double* Args, int32_t Last, int32_t& Error) {
  // Last is an index, not a count: two arguments give Last = 1, and a constant gets -1 and must
  // not read the array.
  for (int32_t i = 0; i <= Last; ++i)
    if (Args[i] != 0 && Args[i] != 1) {
      Error = eeNotBoolean;
      return false;
    }
  return true;
}

double ArcTan(const double* A, int32_t, int32_t&) {
  return std::atan(A[0]);
}
double Cos(const double* A, int32_t, int32_t&) {
  return std::cos(A[0]);
}
double Deg(const double* A, int32_t, int32_t&) {
  return A[0] / kPi * 180;
}
double Pi(const double*, int32_t, int32_t&) {
  return 3.141592653589793;
}
double Rad(const double* A, int32_t, int32_t&) {
  return A[0] / 180 * kPi;
}
double Sin(const double* A, int32_t, int32_t&) {
  return std::sin(A[0]);
}
double Tan(const double* A, int32_t, int32_t& E) {
  const double c = std::cos(A[0]);
  return c == 0 ? Fail(E, eeTangent) : std::sin(A[0]) / c;
}
double And(const double* A, int32_t Last, int32_t& E) {
  // Every argument is checked before the result is decided, so AND(0,2) is eeNotBoolean rather
  // than 0.
  if (!AllBoolean(A, Last, E)) return 0;
  for (int32_t i = 0; i <= Last; ++i)
    if (A[i] == 0) return 0;
  return 1;
}
double False(const double*, int32_t, int32_t&) {
  return 0;
}
double Or(const double* A, int32_t Last, int32_t& E) {
  if (!AllBoolean(A, Last, E)) return 0;
  for (int32_t i = 0; i <= Last; ++i)
    if (A[i] == 1) return 1;
  return 0;
}
double True(const double*, int32_t, int32_t&) {
  return 1;
}
double Xor(const double* A, int32_t Last, int32_t& E) {
  if (!AllBoolean(A, Last, E)) return 0;
  // Reading A[1] relies on fkTwoArguments, for which the reader accepts exactly two arguments.
  return A[0] != A[1] ? 1 : 0;
}
double Abs(const double* A, int32_t, int32_t&) {
  return std::fabs(A[0]);
}
double Exp(const double* A, int32_t, int32_t& E) {
  // The bound applies to both signs, so a large negative argument is an error too instead of
  // fading to 0.
  return std::fabs(A[0]) < kLnOverflowBound ? std::exp(A[0]) : Fail(E, eeOverflow);
}
double EulerE(const double*, int32_t, int32_t&) {
  return std::exp(1.0);
}
double Ln(const double* A, int32_t, int32_t& E) {
  return A[0] <= 0 ? Fail(E, eeLogarithm) : std::log(A[0]);
}
double Log(const double* A, int32_t, int32_t& E) {
  return A[0] <= 0 ? Fail(E, eeLogarithm) : std::log(A[0]) / std::log(10.0);
}
// The square overflows where 2 ln|x| leaves the range, which takes in 0 (ln 0 is -infinity).
double Sqr(const double* A, int32_t, int32_t& E) {
  const double square = A[0] * A[0];
  return InRange(square) ? square : Fail(E, eeOverflow);
}
double Sqrt(const double* A, int32_t, int32_t& E) {
  return A[0] < 0 ? Fail(E, eeSquareRoot) : std::sqrt(A[0]);
}
double Frac(const double* A, int32_t, int32_t&) {
  // Truncation goes toward zero, so the fraction keeps the sign: -2.75 gives -0.75 here and -2
  // from INT.
  return A[0] - std::trunc(A[0]);
}
double Int(const double* A, int32_t, int32_t&) {
  return std::trunc(A[0]);
}
double Max(const double* A, int32_t Last, int32_t&) {
  double m = A[0];
  for (int32_t i = 1; i <= Last; ++i)
    if (A[i] > m) m = A[i];
  return m;
}
double Min(const double* A, int32_t Last, int32_t&) {
  double m = A[0];
  for (int32_t i = 1; i <= Last; ++i)
    if (A[i] < m) m = A[i];
  return m;
}
double RoundHalfEven(const double* A, int32_t, int32_t&) {
  // Ties go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
  return std::nearbyint(A[0]);
}
double Sgn(const double* A, int32_t, int32_t&) {
  // Zero counts as positive, so the result is 1 or -1 but not 0.
  return A[0] >= 0 ? 1 : -1;
}
double NowValue(const double*, int32_t, int32_t&) {
  // A compiled expression stores the call, not its result, so the time is read anew at each
  // evaluation.
  return Now();
}

TFunctionTable BuildStandardFunctions() {
  TFunctionTable table;
  table.AllocateFunctionTable(80);
  // The kind must fit what the routine reads, because the reader checks the argument count by it
  // alone. LOG and LOG10 share a routine, as do LN and LOGE.
  static constexpr struct {
    TEvalRoutine Routine;
    const char* Name;
    TFunctionKind Kind;
  } kFunctions[] = {
      {ArcTan, "ARCTAN", fkOneArgument}, {Cos, "COS", fkOneArgument},
      {Deg, "DEG", fkOneArgument},       {Pi, "PI", fkConstant},
      {Rad, "RAD", fkOneArgument},       {Sin, "SIN", fkOneArgument},
      {Tan, "TAN", fkOneArgument},       {And, "AND", fkManyArguments},
      {False, "FALSE", fkConstant},      {Or, "OR", fkManyArguments},
      {True, "TRUE", fkConstant},        {Xor, "XOR", fkTwoArguments},
      {Abs, "ABS", fkOneArgument},       {Exp, "EXP", fkOneArgument},
      {EulerE, "E", fkConstant},         {Ln, "LN", fkOneArgument},
      {Log, "LOG", fkOneArgument},       {Sqr, "SQR", fkOneArgument},
      {Sqrt, "SQRT", fkOneArgument},     {Log, "LOG10", fkOneArgument},
      {Ln, "LOGE", fkOneArgument},       {Frac, "FRAC", fkOneArgument},
      {Int, "INT", fkOneArgument},       {Max, "MAX", fkManyArguments},
      {Min, "MIN", fkManyArguments},     {RoundHalfEven, "ROUND", fkOneArgument},
      {Sgn, "SGN", fkOneArgument},       {NowValue, "NOW", fkConstant},
  };
  for (const auto& f : kFunctions) table.RegisterFunction(f.Routine, f.Name, f.Kind);
  return table;
}

}  // namespace

const TFunctionTable& StandardFunctions() {
  // The static is initialized once, even with concurrent first calls, and lives on, so entry
  // pointers in compiled expressions stay valid.
  static const TFunctionTable table = BuildStandardFunctions();
  return table;
}
