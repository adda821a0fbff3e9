#include "records/evaluator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "platform/rtl/ansi.h"
#include "records/evaluatorlimits.h"

namespace {

bool IsLetter(char c) {
  return c >= 'A' && c <= 'Z';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Parentheses and unary signs nest the recursive descent; a stored equation is outside input, so
// nesting deeper than this is refused instead of running out of stack.
constexpr int kMaxNesting = 256;

// The arithmetic of the operators; each sets Error (when none is set yet) and gives 0 on failure.
double Fail(int32_t& Error, int32_t Code) {
  if (Error == eeNone) Error = Code;
  return 0;
}
double CheckedSum(double a, double b, int32_t& Error) {
  if (std::fabs(a / 10 + b / 10) >= kOverflowBound / 10) return Fail(Error, eeOverflow);
  return a + b;
}
// Products and quotients whose magnitude reaches the bound, or falls to its inverse, overflow
// (the same test as |ln|a| +- ln|b|| >= ln bound, without the logarithms).
double CheckedProduct(double a, double b, int32_t& Error) {
  if (a == 0 || b == 0) return 0;
  const double p = a * b;
  return InRange(p) ? p : Fail(Error, eeOverflow);
}
double CheckedQuotient(double a, double b, int32_t& Error) {
  if (b == 0) return Fail(Error, eeDivision);
  if (a == 0) return 0;
  const double q = a / b;
  return InRange(q) ? q : Fail(Error, eeOverflow);
}
double CheckedPower(double a, double b, int32_t& Error) {
  if (a == 0) return 0;
  if (a < 0 && b != std::trunc(b)) return Fail(Error, eeNegativePower);
  const double l = b * std::log(std::fabs(a));
  if (l > kLnOverflowBound) return Fail(Error, eeOverflow);
  const double value = std::exp(l);
  return a < 0 && std::fmod(std::fabs(b), 2.0) == 1.0 ? -value : value;
}
double Binary(char Op, double a, double b, int32_t& Error) {
  switch (Op) {
    case '+':
      return CheckedSum(a, b, Error);
    case '-':
      return CheckedSum(a, -b, Error);
    case '*':
      return CheckedProduct(a, b, Error);
    case '/':
      return CheckedQuotient(a, b, Error);
    default:
      return CheckedPower(a, b, Error);
  }
}
// First and Second are the relation's characters ("<" and "=" for "<=", " " when it has one).
double Compare(char First, char Second, double a, double b) {
  bool holds;
  if (First == '=')
    holds = a == b;
  else if (First == '<')
    holds = Second == '=' ? a <= b : Second == '>' ? a != b : a < b;
  else
    holds = Second == '=' ? a >= b : a > b;
  return holds ? 1 : 0;
}
double CallRoutine(const TFunctionEntry& Entry, const double* Args, int32_t Count, int32_t& Error) {
  int32_t error = eeNone;
  const double value = Entry.Routine(Args, Count - 1, error);
  return error ? Fail(Error, error) : value;
}
// A marked field value; read as its text "(<value>)" it lies one factor deeper than the marker
// (two for a negative value, its sign).
double MarkedValue(std::span<const double> Values, size_t Index, int Depth, int32_t& Error) {
  if (Index >= Values.size()) return Fail(Error, eeSyntax);
  const double value = Values[Index];
  if (Depth + (std::signbit(value) ? 2 : 1) > kMaxNesting) return Fail(Error, eeOverflow);
  return value;
}

}  // namespace

// One step of a compiled expression: the operations in the order an evaluation performs them.
struct TExpressionStep {
  enum TCode : uint8_t { scNumber, scValue, scNegate, scBinary, scCompare, scCall, scFail } Code;
  char First = ' ', Second = ' ';  // the operator; the relation's characters
  int32_t N = 0;                   // the value's index; the argument count; the error code
  int32_t Depth = 0;               // the marker's nesting
  double Number = 0;
  const TFunctionEntry* Entry = nullptr;
};

namespace {

// The grammar, read once over a text. TEvaluation computes as it reads; with Record it writes the
// operations into a program instead, to be run for many sets of values (the markers then stand for
// values whatever the set), and the values it returns mean nothing.
template <bool Record>
class TReader {
 public:
  TReader(std::string_view Text, const TFunctionTable& Functions, std::span<const double> Values,
          std::vector<TExpressionStep>* Program = nullptr)
      : FText(Text), FFunctions(Functions), FValues(Values), FProgram(Program) {}

  double Run() {
    FPos = -1;
    Skip();
    if (FCh == kEnd) return Fail(eeEmpty);
    return Relation();
  }
  int32_t Error() const { return FError; }

 private:
  static constexpr char kEnd = '\0';

  // Steps one character forward (staying on the end mark), letters in upper case.
  void Next() {
    if (FPos < static_cast<int64_t>(FText.size())) ++FPos;
    FCh = FPos < static_cast<int64_t>(FText.size()) ? FText[static_cast<size_t>(FPos)] : kEnd;
    if (FCh >= 'a' && FCh <= 'z') FCh = static_cast<char>(FCh - 'a' + 'A');
  }
  void Skip() {
    Next();
    while (FCh == ' ') Next();
  }
  double Fail(int32_t Code) {
    if (Record && FError == eeNone) Emit({TExpressionStep::scFail, ' ', ' ', Code});
    return ::Fail(FError, Code);
  }
  void Emit(TExpressionStep Step) { FProgram->push_back(Step); }

  bool AtValue() const { return FCh == ValueMarker && (Record || !FValues.empty()); }
  // The value at a marker, then blanks skipped as after the ")" of its text.
  double TakeValue() {
    double value = 0;
    if constexpr (Record)
      Emit({TExpressionStep::scValue, ' ', ' ', static_cast<int32_t>(FNextValue++), FDepth});
    else
      value = MarkedValue(FValues, FNextValue++, FDepth, FError);
    if (!FError) Skip();
    return value;
  }
  double Operate(char Op, double a, double b) {
    if constexpr (Record) {
      Emit({TExpressionStep::scBinary, Op});
      return 0;
    } else {
      return Binary(Op, a, b, FError);
    }
  }

  double Relation() {
    const double left = Sum();
    if (FError) return 0;
    if (FCh != '<' && FCh != '>' && FCh != '=') return left;
    const char first = FCh;
    char second = ' ';
    Skip();
    if ((first == '<' && (FCh == '=' || FCh == '>')) || (first == '>' && FCh == '=')) {
      second = FCh;
      Skip();
    }
    const double right = Sum();
    if (FError) return 0;
    if constexpr (Record) Emit({TExpressionStep::scCompare, first, second});
    return Compare(first, second, left, right);
  }

  double Sum() {
    double value = Product();
    while (!FError && (FCh == '+' || FCh == '-')) {
      const char op = FCh;
      Skip();
      const double right = Product();
      if (FError) return 0;
      value = Operate(op, value, right);
    }
    if (FError) return 0;
    if (FCh != kEnd && FCh != ')' && FCh != ',' && FCh != '<' && FCh != '=' && FCh != '>')
      return Fail(eeSyntax);
    return value;
  }

  double Product() {
    double value = Power();
    while (!FError && (FCh == '*' || FCh == '/')) {
      const char op = FCh;
      Skip();
      const double right = Power();
      if (FError) return 0;
      value = Operate(op, value, right);
    }
    return FError ? 0 : value;
  }

  double Power() {
    double value = Factor();
    while (!FError && FCh == '^') {
      Skip();
      const double exponent = Factor();
      if (FError) return 0;
      value = Operate('^', value, exponent);
    }
    return FError ? 0 : value;
  }

  double Factor() {
    if (++FDepth > kMaxNesting) return Fail(eeOverflow);
    double value;
    if (FCh == '(') {
      Skip();
      value = Relation();
      if (!FError && FCh != ')') Fail(eeParentheses);
      if (!FError) Skip();
    } else if (FCh == '+' || FCh == '-') {
      // The sign takes its operand directly: no blanks between them.
      const bool negative = FCh == '-';
      Next();
      value = Factor();
      if (negative && !FError) {
        if constexpr (Record) Emit({TExpressionStep::scNegate});
        value = -value;
      }
    } else if (IsDigit(FCh) || FCh == '.') {
      value = Number();
      if (Record && !FError) Emit({.Code = TExpressionStep::scNumber, .Number = value});
    } else if (IsLetter(FCh)) {
      value = Call();
    } else if (AtValue()) {
      value = TakeValue();
    } else {
      value = Fail(eeSyntax);
    }
    --FDepth;
    return FError ? 0 : value;
  }

  double Number() {
    char text[80];
    size_t n = 0;
    bool exponent = false, overlong = false;
    auto add = [&](char c) {
      if (n + 3 < sizeof text)
        text[n++] = c;
      else
        overlong = true;
    };
    if (FCh == '.') add('0');
    while (IsDigit(FCh) || FCh == '.' || FCh == 'E') {
      if (FCh == 'E') {
        if (n > 0 && text[n - 1] == '.') add('0');
        exponent = true;
        add('E');
        Next();
        if (FCh == '+' || FCh == '-') {
          add(FCh);
          Next();
        }
        continue;
      }
      add(FCh);
      Next();
    }
    if (!exponent && text[n - 1] == '.') add('0');
    while (FCh == ' ') Next();
    if (!exponent && n <= 15 && std::find(text, text + n, '.') == text + n) {
      // A whole number of at most 15 digits is exact as a double: no conversion needed.
      double whole = 0;
      for (size_t i = 0; i < n; ++i) whole = whole * 10 + (text[i] - '0');
      return whole;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(text, text + n, value);
    if (overlong || ec != std::errc() || end != text + n) return Fail(eeBadNumber);
    return value;
  }

  double Call() {
    char name[MaxFunctionNameLength];
    size_t n = 0;
    while (IsLetter(FCh) || IsDigit(FCh) || FCh == '_') {
      if (n < sizeof name) name[n++] = FCh;
      Skip();
    }
    const TFunctionEntry* entry = FFunctions.Find(std::string_view(name, n));
    if (!entry) return Fail(eeSyntax);
    double args[MaxFunctionArguments];
    int32_t count = 0;
    switch (entry->Kind) {
      case fkConstant:
        if (AtValue()) return Fail(eeArguments);  // "(<value>)" is not "()"
        if (FCh == '(') {
          Skip();
          if (FCh != ')') return Fail(eeArguments);
          Skip();
        }
        break;
      case fkOneArgument:
      case fkTwoArguments:
      case fkManyArguments: {
        if (AtValue()) {
          // "(<value>)": the one argument of a one-argument function, too few for the others.
          args[count++] = TakeValue();
          if (FError) return 0;
          if (entry->Kind != fkOneArgument) return Fail(eeArguments);
          break;
        }
        if (FCh != '(') return Fail(eeArguments);
        Skip();
        args[count++] = Relation();
        if (FError) return 0;
        while (FCh == ',' && entry->Kind != fkOneArgument) {
          if (count == MaxFunctionArguments || (entry->Kind == fkTwoArguments && count == 2))
            return Fail(eeArguments);
          Skip();
          args[count++] = Relation();
          if (FError) return 0;
        }
        if (FCh != ')' || (entry->Kind != fkOneArgument && count < 2)) return Fail(eeArguments);
        Skip();
        break;
      }
    }
    if constexpr (Record) {
      Emit({.Code = TExpressionStep::scCall, .N = count, .Entry = entry});
      return 0;
    } else {
      return CallRoutine(*entry, args, count, FError);
    }
  }

  std::string_view FText;
  const TFunctionTable& FFunctions;
  std::span<const double> FValues;
  std::vector<TExpressionStep>* FProgram;
  size_t FNextValue = 0;
  int64_t FPos = -1;
  char FCh = kEnd;
  int32_t FError = eeNone;
  int FDepth = 0;
};

using TEvaluation = TReader<false>;

// The inverse of the logarithm named in the left side of "LEFT=expression", first match wins.
double ApplyLeft(const AnsiString& Left, double Value, int32_t& Error) {
  static constexpr struct {
    const char* Text;
    double Base;  // 0: e
    bool Negative;
  } kForms[] = {{"-LOG10(", 10, true}, {"-LOGE(", 0, true}, {"-LOG(", 10, true}, {"-LN(", 0, true},
                {"LOG10(", 10, false}, {"LOGE(", 0, false}, {"LOG(", 10, false}, {"LN(", 0, false}};
  for (const auto& form : kForms) {
    if (Left.find(form.Text) == AnsiString::npos) continue;
    const double exponent = form.Negative ? -Value : Value;
    const double result = form.Base == 0 ? std::exp(exponent) : std::pow(form.Base, exponent);
    if (!std::isfinite(result)) {
      Error = eeOverflow;
      return 0;
    }
    return result;
  }
  return Value;
}

double Evaluate(std::string_view Text, int32_t& EvaluatorErrorCode, const TFunctionTable& Functions,
                std::span<const double> Values) {
  EvaluatorErrorCode = eeNone;
  AnsiString left;
  const size_t equals = Text.find('=');
  if (equals != std::string_view::npos) {
    left = UpperCase(Text.substr(0, equals));
    Text = Text.substr(equals + 1);
  }
  int balance = 0;
  for (const char c : Text) balance += c == '(' ? 1 : c == ')' ? -1 : 0;
  if (balance != 0) {
    EvaluatorErrorCode = eeParentheses;
    return 0;
  }
  TEvaluation evaluation(Text, Functions, Values);
  const double value = evaluation.Run();
  EvaluatorErrorCode = evaluation.Error();
  if (EvaluatorErrorCode) return 0;
  const double result = left.empty() ? value : ApplyLeft(left, value, EvaluatorErrorCode);
  return EvaluatorErrorCode ? 0 : result;
}

}  // namespace

bool InRange(double Value) {
  const double magnitude = std::fabs(Value);
  return magnitude < kOverflowBound && magnitude > 1 / kOverflowBound;
}

double EvaluateExpression(std::string_view Text, int32_t& EvaluatorErrorCode) {
  return EvaluateExpression(Text, EvaluatorErrorCode, StandardFunctions());
}

double EvaluateExpression(std::string_view Text, int32_t& EvaluatorErrorCode,
                          const TFunctionTable& Functions) {
  return Evaluate(Text, EvaluatorErrorCode, Functions, {});
}

double EvaluateExpression(std::string_view Text, int32_t& EvaluatorErrorCode,
                          std::span<const double> Values) {
  return Evaluate(Text, EvaluatorErrorCode, StandardFunctions(), Values);
}

TCompiledExpression::TCompiledExpression(std::string_view Text) : FText(Text) {
  int balance = 0;
  for (const char c : Text) balance += c == '(' ? 1 : c == ')' ? -1 : 0;
  if (balance != 0) {
    FProgram.push_back({TExpressionStep::scFail, ' ', ' ', eeParentheses});
    return;
  }
  TReader<true>(Text, StandardFunctions(), {}, &FProgram).Run();
}

TCompiledExpression::~TCompiledExpression() = default;
TCompiledExpression::TCompiledExpression(TCompiledExpression&&) noexcept = default;
TCompiledExpression& TCompiledExpression::operator=(TCompiledExpression&&) noexcept = default;

double TCompiledExpression::Evaluate(std::span<const double> Values, int32_t& EvaluatorErrorCode) const {
  EvaluatorErrorCode = eeNone;
  // Operands wait on a stack; an expression of this program's length never needs more.
  constexpr size_t kInline = 64;
  double inlineStack[kInline];
  std::vector<double> largeStack(FProgram.size() > kInline ? FProgram.size() : 0);
  double* stack = FProgram.size() > kInline ? largeStack.data() : inlineStack;
  size_t top = 0;
  int32_t& error = EvaluatorErrorCode;
  for (const TExpressionStep& step : FProgram) {
    switch (step.Code) {
      case TExpressionStep::scNumber:
        stack[top++] = step.Number;
        break;
      case TExpressionStep::scValue:
        stack[top++] = MarkedValue(Values, static_cast<size_t>(step.N), step.Depth, error);
        break;
      case TExpressionStep::scNegate:
        stack[top - 1] = -stack[top - 1];
        break;
      case TExpressionStep::scBinary:
        --top;
        stack[top - 1] = Binary(step.First, stack[top - 1], stack[top], error);
        break;
      case TExpressionStep::scCompare:
        --top;
        stack[top - 1] = Compare(step.First, step.Second, stack[top - 1], stack[top]);
        break;
      case TExpressionStep::scCall:
        top -= static_cast<size_t>(step.N);
        stack[top] = CallRoutine(*step.Entry, stack + top, step.N, error);
        ++top;
        break;
      case TExpressionStep::scFail:
        error = step.N;
        break;
    }
    if (error) return 0;
  }
  return top > 0 ? stack[top - 1] : 0;
}
