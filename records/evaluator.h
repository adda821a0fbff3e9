#pragma once
// The expression evaluator of calculated fields and function graphs: real arithmetic over numbers,
// "+ - * / ^", parentheses, one relation ("<", ">", "<>", ...) and a fixed table of named functions
// and constants. It knows nothing of fields: callers put the field values into the text as numbers
// first. Failures are reported by an error code, never by an exception; every evaluation keeps its
// state to itself, so any number of threads may evaluate at once.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/rtl/types.h"

// Error codes of an evaluation (0: none).
enum TEvaluatorError : int32_t {
  eeNone = 0,
  eeBadNumber = 1,      // a number does not read as one
  eeSyntax = 2,         // unknown name, a character that cannot start a factor, or junk after a term
  eeParentheses = 3,    // "(" and ")" do not pair
  eeNegativePower = 4,  // a negative number raised to a power that is not whole
  eeTangent = 5,        // TAN where the cosine is 0
  eeEmpty = 6,          // nothing but blanks
  eeLogarithm = 7,      // logarithm of a number <= 0
  eeSquareRoot = 8,     // square root of a negative number
  eeDivision = 9,       // division by 0
  eeTableFull = 10,     // registration into a full function table
  eeOverflow = 11,      // a result out of range; also nesting too deep to evaluate
  eeInvalidName = 12,   // registration of a name that is not A-Z, 0-9 and "_" starting with a letter
  eeNotBoolean = 14,    // an argument of AND, OR or XOR other than 0 or 1
  eeArguments = 15,     // a call that does not fit its function's kind
};

// The routine of a function: Args[0..Last] are its arguments (none for a constant); it may set
// Error (0 on entry), and its value then counts for nothing.
using TEvalRoutine = double (*)(const double* Args, int32_t Last, int32_t& Error);

// How a name is used in a text.
enum TFunctionKind : uint8_t {
  fkConstant = 0,  // NAME or NAME()
  fkOneArgument = 1,
  fkTwoArguments = 2,
  fkManyArguments = 3,  // 2 to MaxFunctionArguments arguments
};

inline constexpr int32_t MaxFunctionArguments = 17;
inline constexpr int32_t MaxFunctionNameLength = 12;  // longer names are known by their first 12

struct TFunctionEntry {
  AnsiString Name;  // upper case, at most 12 characters
  TEvalRoutine Routine = nullptr;
  TFunctionKind Kind = fkConstant;
};

class TFunctionTable {
 public:
  // Empties the table and gives it room for Capacity entries.
  void AllocateFunctionTable(int32_t Capacity);
  // Appends an entry, its name cut to 12 characters and put in upper case. Gives eeTableFull (and
  // adds nothing) when the table is full, eeInvalidName (the entry is still added) for a name that
  // does not begin with a letter or holds other characters than A-Z, 0-9 and "_"; else eeNone.
  int32_t RegisterFunction(TEvalRoutine Routine, const AnsiString& Name, TFunctionKind Kind);
  // The entry of an upper-case name of at most 12 characters; nullptr when there is none.
  const TFunctionEntry* Find(std::string_view Name) const;

 private:
  std::vector<TFunctionEntry> FEntries;
  size_t FCapacity = 0;
};

// The 28 functions and constants of the program, built once on first use and only read afterwards.
const TFunctionTable& StandardFunctions();

// Evaluates Text; "LEFT=expression" applies to the result the inverse of a logarithm named in LEFT
// ("LOG(K)=2" gives 100).
// On an error the result is 0 and EvaluatorErrorCode holds the first error set.
double EvaluateExpression(std::string_view Text, int32_t& EvaluatorErrorCode);
double EvaluateExpression(std::string_view Text, int32_t& EvaluatorErrorCode,
                          const TFunctionTable& Functions);

// Calculated fields hand their field values over beside the text: each ValueMarker in Text reads
// as the next of Values written in parentheses, "(<value>)", with the same result as that text.
inline constexpr char ValueMarker = '\x01';
double EvaluateExpression(std::string_view Text, int32_t& EvaluatorErrorCode, std::span<const double> Values);

struct TExpressionStep;

// A text with ValueMarkers read once and then evaluated for many sets of values, with the results
// and errors of EvaluateExpression(Text, Error, Values) for each set. Texts with "=" are not for it.
class TCompiledExpression {
 public:
  explicit TCompiledExpression(std::string_view Text);
  ~TCompiledExpression();
  TCompiledExpression(TCompiledExpression&&) noexcept;
  TCompiledExpression& operator=(TCompiledExpression&&) noexcept;

  const AnsiString& Text() const { return FText; }
  double Evaluate(std::span<const double> Values, int32_t& EvaluatorErrorCode) const;

 private:
  AnsiString FText;
  std::vector<TExpressionStep> FProgram;
};
