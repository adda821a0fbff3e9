/*
 * Pins down the expression evaluator: precedence, number syntax, functions, logic, error codes and
 * the range of results it accepts. Tables of named cases all run through one parameterized test,
 * which calls EvaluateExpression and compares value and error. Separate tests cover deep nesting,
 * the clock, and expressions compiled once and evaluated for several sets of values, which must
 * match direct evaluation bit for bit. The last tests fill function tables of their own and look
 * up the standard one. The clock override is shared state, so the test that sets it also clears
 * it.
 */
#include "records/evaluator.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "platform/rtl/datetime.h"

namespace {

// One row of the tables below: Name becomes part of the test's name, and an Error of 0 means that
// Value is expected.
struct EvalCase {
  const char* Name;
  const char* Text;
  double Value;  // ignored when Error is set
  int32_t Error;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in failure
// messages instead of the struct's raw bytes.
void PrintTo(const EvalCase& c, std::ostream* os) {
  *os << c.Name;
}

// GoogleTest accepts only letters, digits and underscores here, and names must be unique within
// one instantiation, so a new case needs a fresh name without blanks.
std::string CaseName(const testing::TestParamInfo<EvalCase>& Case) {
  return Case.param.Name;
}

class Evaluate : public testing::TestWithParam<EvalCase> {};

TEST_P(Evaluate, GivesTheValueOrTheError) {
  const EvalCase& c = GetParam();
  // Starts at a value that no case expects, so a call that leaves error untouched fails the test.
  int32_t error = -1;
  const double value = EvaluateExpression(c.Text, error);
  EXPECT_EQ(error, c.Error) << "\"" << c.Text << "\"";
  // The tolerance is relative above 1 and absolute below: 1e-9 for an expected 1000, 1e-12 for
  // 0.025. On an error the result must be exactly 0.
  if (c.Error == eeNone)
    EXPECT_NEAR(value, c.Value, 1e-12 * std::max(1.0, std::fabs(c.Value))) << "\"" << c.Text << "\"";
  else
    EXPECT_EQ(value, 0) << "\"" << c.Text << "\"";
}

const double kE = std::exp(1.0);

// Powers group from the left, so 2^3^2 is 8^2 = 64 and not 2^9 = 512, and a sign belongs to its
// number, so -2^2 is (-2)^2 = 4. A negative base needs a whole exponent. Results are held to a
// narrower range than a double has: 1e20*1e20 and even 9e37+9e37 are refused. Small products are
// refused too, while the power 10^(-40) is accepted.
INSTANTIATE_TEST_SUITE_P(Operators, Evaluate,
                         testing::Values(EvalCase{"ProductBindsTighterThanSum", "1+2*3", 7, 0},
                                         EvalCase{"PowersGoLeftToRight", "2^3^2", 64, 0},
                                         EvalCase{"SignBindsTighterThanPower", "-2^2", 4, 0},
                                         EvalCase{"BlankAfterSignIsAnError", "- 2", 0, eeSyntax},
                                         EvalCase{"SquareRootAsPower", "2 ^ 0.5", std::sqrt(2.0), 0},
                                         EvalCase{"OddRootOfNegative", "(-8)^(1/3)", 0, eeNegativePower},
                                         EvalCase{"WholePowerOfNegative", "(-2)^3", -8, 0},
                                         EvalCase{"EvenPowerOfNegative", "(-2)^2", 4, 0},
                                         EvalCase{"ZeroToTheZero", "0^0", 0, 0},
                                         EvalCase{"LeftToRightDivision", "8/4/2", 1, 0},
                                         EvalCase{"BlanksAnywhereElse", " ( 1 +  2 ) * 3 ", 9, 0},
                                         EvalCase{"BlanksInsideNames", "S IN(0)", 0, 0},
                                         EvalCase{"NestedParentheses", "((((2))))*((3))", 6, 0},
                                         EvalCase{"DivisionByZero", "1/0", 0, eeDivision},
                                         EvalCase{"ZeroDividedIsZero", "0/5", 0, 0},
                                         EvalCase{"HugeProduct", "1e20*1e20", 0, eeOverflow},
                                         EvalCase{"TinyProduct", "1e-20*1e-20", 0, eeOverflow},
                                         EvalCase{"HugeSum", "9e37+9e37", 0, eeOverflow},
                                         EvalCase{"HugeQuotient", "1e30/1e-10", 0, eeOverflow},
                                         EvalCase{"HugePower", "10^40", 0, eeOverflow},
                                         EvalCase{"TinyPowerIsFine", "10^(-40)", 1e-40, 0}),
                         CaseName);

// A number too large for a double is reported as a bad number, not as an overflow. A blank ends a
// number, so "12 34" is a syntax error, whereas blanks within a name are skipped, as in "S IN(0)"
// above.
INSTANTIATE_TEST_SUITE_P(
    Numbers, Evaluate,
    testing::Values(EvalCase{"Exponent", "1E3", 1000, 0}, EvalCase{"LowerCaseExponent", "1e3", 1000, 0},
                    EvalCase{"SignedExponent", "2.5E-2", 0.025, 0}, EvalCase{"LeadingPoint", ".5", 0.5, 0},
                    EvalCase{"TrailingPoint", "5.", 5, 0}, EvalCase{"PointBeforeExponent", "1.E2", 100, 0},
                    EvalCase{"TwoPoints", "1.2.3", 0, eeBadNumber},
                    EvalCase{"ExponentWithoutDigits", "1E", 0, eeBadNumber},
                    EvalCase{"BeyondTheDoubles", "1E400", 0, eeBadNumber},
                    EvalCase{"NumberThenJunk", "12 34", 0, eeSyntax}),
    CaseName);

// MAX takes 2 to 17 arguments, so 1 and 18 are both refused. "SIN 1" is read as the unknown name
// SIN1 and gives eeSyntax, while "SIN+1" finds SIN without its argument and gives eeArguments.
// ROUND takes halves to the even neighbour, 2.5 to 2 and 3.5 to 4. SQR squares and SQRT takes the
// root. EXP(-100), about 3.7e-44, is refused as out of range, but EXP(87), about 6e37, still
// passes.
INSTANTIATE_TEST_SUITE_P(
    Functions, Evaluate,
    testing::Values(
        EvalCase{"SineOfHalfPi", "sin(pi/2)", 1, 0}, EvalCase{"PiWithParentheses", "PI()", M_PI, 0},
        EvalCase{"ConstantWithArgument", "PI(1)", 0, eeArguments},
        EvalCase{"MaxOfOne", "MAX(3)", 0, eeArguments}, EvalCase{"MaxOfThree", "MAX(1,5,3)", 5, 0},
        EvalCase{"MinOfThree", "MIN(4,-5,3)", -5, 0},
        EvalCase{"SeventeenArguments", "MAX(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17)", 17, 0},
        EvalCase{"EighteenArguments", "MAX(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18)", 0, eeArguments},
        EvalCase{"OneArgumentGivenTwo", "SIN(1,2)", 0, eeArguments},
        EvalCase{"OneArgumentWithoutParenthesis", "SIN+1", 0, eeArguments},
        EvalCase{"BlanksJoinNameAndDigits", "SIN 1", 0, eeSyntax},
        EvalCase{"XorGivenThree", "XOR(1,0,1)", 0, eeArguments}, EvalCase{"SignOfZero", "SGN(0)", 1, 0},
        EvalCase{"SignOfNegative", "SGN(-3)", -1, 0}, EvalCase{"RoundHalfDown", "ROUND(2.5)", 2, 0},
        EvalCase{"RoundHalfUp", "ROUND(3.5)", 4, 0}, EvalCase{"IntTruncates", "INT(-2.7)", -2, 0},
        EvalCase{"FracKeepsSign", "FRAC(-2.7)", -2.7 - std::trunc(-2.7), 0},
        EvalCase{"ExpOfMinus100", "EXP(-100)", 0, eeOverflow},
        EvalCase{"ExpOf87", "EXP(87)", std::exp(87.0), 0}, EvalCase{"LnOfZero", "LN(0)", 0, eeLogarithm},
        EvalCase{"LogOfNegative", "LOG(-1)", 0, eeLogarithm}, EvalCase{"SqrOfZero", "SQR(0)", 0, eeOverflow},
        EvalCase{"SqrOf3", "SQR(-3)", 9, 0}, EvalCase{"SqrtOfNegative", "SQRT(-1)", 0, eeSquareRoot},
        EvalCase{"TanWhereCosineIsZero", "TAN(0)", 0, 0}, EvalCase{"E", "E", kE, 0},
        EvalCase{"LogAliases", "LOG10(1000)+LOGE(E)", 4, 0},
        EvalCase{"DegreesAndRadians", "DEG(RAD(30))", 30, 0}, EvalCase{"TrueAndFalse", "TRUE+FALSE", 1, 0}),
    CaseName);

// Arguments must be exactly 0 or 1. The check comes before any shortcut: OR(0.5,1) is an error
// although its second argument alone would decide the result. Relations give 1 or 0 and can
// therefore stand as arguments.
INSTANTIATE_TEST_SUITE_P(
    Logic, Evaluate,
    testing::Values(EvalCase{"AndWithAZero", "AND(1,0,1)", 0, 0}, EvalCase{"AndAllOnes", "AND(1,1)", 1, 0},
                    EvalCase{"OrWithAOne", "OR(0,0,1)", 1, 0}, EvalCase{"XorOfEqual", "XOR(1,1)", 0, 0},
                    EvalCase{"XorOfDifferent", "XOR(0,1)", 1, 0},
                    EvalCase{"AndOfTwo", "AND(2,1)", 0, eeNotBoolean},
                    EvalCase{"OrOfHalf", "OR(0.5,1)", 0, eeNotBoolean},
                    EvalCase{"XorOfMinusOne", "XOR(-1,0)", 0, eeNotBoolean}, EvalCase{"Less", "2<3", 1, 0},
                    EvalCase{"NotEqual", "2<>2", 0, 0}, EvalCase{"Greater", "2>3", 0, 0},
                    EvalCase{"RelationInsideArguments", "AND(2<3,3>2)", 1, 0}),
    CaseName);

// A logarithm on the left of "=" is undone on the right side's value: LOG(K)=2 gives 10^2 = 100,
// LN(X)=1 gives e, and -LOG(K)=3 gives 10^-3 = 0.001. Another left side, such as K, leaves the
// value alone. In the last case 1e37 itself is acceptable, but ten to that power is not.
INSTANTIATE_TEST_SUITE_P(LeftSide, Evaluate,
                         testing::Values(EvalCase{"DecimalLogarithm", "LOG(K)=2", 100, 0},
                                         EvalCase{"NaturalLogarithm", "LN(X)=1", kE, 0},
                                         EvalCase{"NegativeDecimalLogarithm", "-LOG(K)=3", 0.001, 0},
                                         EvalCase{"NegativeLog10", "-log10(k)=2", 0.01, 0},
                                         EvalCase{"LogE", "LOGE(K)=0", 1, 0},
                                         EvalCase{"OtherLeftSideKeepsTheValue", "K=5", 5, 0},
                                         EvalCase{"TransformBeyondTheDoubles", "LOG(K)=1e37", 0, eeOverflow}),
                         CaseName);

// ")1+2(" has as many opening as closing parentheses and so gets eeSyntax, not eeParentheses. A
// comma outside an argument list ends the text, which leaves 1 for "1,2". With two errors the
// leftmost is reported: the division, not the logarithm.
INSTANTIATE_TEST_SUITE_P(Syntax, Evaluate,
                         testing::Values(EvalCase{"EmptyText", "", 0, eeEmpty},
                                         EvalCase{"OnlyBlanks", "   ", 0, eeEmpty},
                                         EvalCase{"UnclosedParenthesis", "(1+2", 0, eeParentheses},
                                         EvalCase{"ExtraClosingParenthesis", "1+2)", 0, eeParentheses},
                                         EvalCase{"WrongOrderParentheses", ")1+2(", 0, eeSyntax},
                                         EvalCase{"CommaEndsTheText", "1,2", 1, 0},
                                         EvalCase{"UnknownName", "FOO(1)", 0, eeSyntax},
                                         EvalCase{"StrayCharacter", "1+#", 0, eeSyntax},
                                         EvalCase{"FirstErrorWins", "1/0+LN(0)", 0, eeDivision},
                                         EvalCase{"EmptyParentheses", "2*()", 0, eeSyntax}),
                         CaseName);

TEST(EvaluateNesting, DeepNestingIsRefusedInsteadOfExhaustingTheStack) {
  // Parentheses and signs are tested apart because each can nest without the other. Both must stop
  // at a depth limit with eeOverflow and the value 0, while a hundred levels still evaluate
  // normally.
  const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
  int32_t error = 0;
  EXPECT_EQ(EvaluateExpression(deep, error), 0);
  EXPECT_EQ(error, eeOverflow);
  const std::string signs = std::string(100000, '-') + "1";
  EXPECT_EQ(EvaluateExpression(signs, error), 0);
  EXPECT_EQ(error, eeOverflow);
  const std::string fine = std::string(100, '(') + "1" + std::string(100, ')');
  EXPECT_EQ(EvaluateExpression(fine, error), 1);
  EXPECT_EQ(error, eeNone);
}

TEST(EvaluateNow, IsTheClockAsADayCount) {
  SetNowOverride([] { return 45000.25; });
  int32_t error = -1;
  EXPECT_EQ(EvaluateExpression("NOW", error), 45000.25);
  EXPECT_EQ(error, eeNone);
  // An empty function removes the override, so that later tests read the real clock again.
  SetNowOverride({});
}

// A text with value markers compiled once gives, for every set of values, what evaluating it
// directly gives: the same value and the same first error, arithmetic before later syntax.
TEST(CompiledExpression, GivesTheDirectResultsForEverySetOfValues) {
  const std::string m(1, ValueMarker);
  // Several texts change their outcome with the values: the second divides by zero for {1, 0}, but
  // for {1.5, -2} it gets as far as the stray "#". NOW is multiplied by 0 because the clock moves
  // on between the two evaluations and would make them differ.
  const std::vector<std::string> texts = {m + "*2+" + m,
                                          m + "/" + m + "+#",
                                          "SIN" + m,
                                          "MAX(" + m + "," + m + ",3)",
                                          "-" + m + "^2",
                                          m + "^" + m,
                                          "PI" + m,
                                          "XOR" + m,
                                          m + "<" + m,
                                          m + "<>" + m,
                                          "(" + m + ")+1,5",
                                          "LN(" + m + ")*" + m,
                                          "SQRT " + m,
                                          "1/(" + m + "-" + m + ")",
                                          m + " " + m,
                                          "AND(" + m + "," + m + ")",
                                          "",
                                          "(" + m,
                                          "FOO(" + m + ")",
                                          std::string(255, '(') + m + std::string(255, ')'),
                                          m + ",#",
                                          "EXP(" + m + ")",
                                          "NOW*0+" + m,
                                          "1E400+" + m};
  // Each set has two values, also for texts with one marker or none. {1e30, 1e-30} drives
  // quotients out of range, and {-0.0, 1} brings in a zero whose sign has to survive.
  const std::vector<std::vector<double>> sets = {{1.5, -2}, {0, 0},        {1, 0},
                                                 {-8, 3},   {1e30, 1e-30}, {-0.0, 1}};
  for (const std::string& text : texts) {
    // Compiled outside the inner loop, so anything that one evaluation left behind would show up
    // in the next set's result.
    const TCompiledExpression compiled(text);
    for (const std::vector<double>& values : sets) {
      int32_t directError = -1, compiledError = -1;
      const double direct = EvaluateExpression(text, directError, values);
      const double value = compiled.Evaluate(values, compiledError);
      EXPECT_EQ(compiledError, directError) << text << " with " << values[0] << ", " << values[1];
      // Bits are compared because == takes -0.0 and 0.0 for equal and would miss a lost sign.
      EXPECT_EQ(std::bit_cast<uint64_t>(value), std::bit_cast<uint64_t>(direct))
          << text << " with " << values[0] << ", " << values[1];
    }
  }
}

// Ignores its arguments and leaves the error alone, so a result of 1 shows that the lookup reached
// the registered function.
double One(const double*, int32_t, int32_t&) {
  return 1;
}

TEST(FunctionTable, NamesAreKnownByTheirFirstTwelveCharacters) {
  TFunctionTable table;
  table.AllocateFunctionTable(4);
  EXPECT_EQ(table.RegisterFunction(One, "abcdefghijklmnop", fkConstant), eeNone);
  int32_t error = -1;
  EXPECT_EQ(EvaluateExpression("ABCDEFGHIJKLMNOP", error, table), 1);
  EXPECT_EQ(error, eeNone);
  // Only "abcdefghijkl" counts, in either case, so a different tail still finds the function, and
  // empty parentheses are allowed after a constant. The name below has eleven characters, one too
  // few to match.
  EXPECT_EQ(EvaluateExpression("abcdefghijklXYZW()", error, table), 1);
  EXPECT_EQ(error, eeNone);
  EXPECT_EQ(EvaluateExpression("ABCDEFGHIJK", error, table), 0);
  EXPECT_EQ(error, eeSyntax);
}

TEST(FunctionTable, RegistrationReportsAFullTableAndInvalidNames) {
  TFunctionTable table;
  // Three places are just enough: the two invalid names take one each despite their error, A_1
  // takes the third, and LAST finds the table full.
  table.AllocateFunctionTable(3);
  EXPECT_EQ(table.RegisterFunction(One, "1ABC", fkConstant), eeInvalidName);
  EXPECT_EQ(table.RegisterFunction(One, "A-B", fkConstant), eeInvalidName);
  EXPECT_EQ(table.RegisterFunction(One, "A_1", fkConstant), eeNone);
  EXPECT_EQ(table.RegisterFunction(One, "LAST", fkConstant), eeTableFull);
  EXPECT_NE(table.Find("1ABC"), nullptr);  // an invalid name is still added
  EXPECT_EQ(table.Find("LAST"), nullptr);
  // Allocating again discards what was registered, so functions have to be registered after this
  // call and not before it.
  table.AllocateFunctionTable(1);
  EXPECT_EQ(table.Find("A_1"), nullptr);
}

TEST(FunctionTable, TheProgramHasItsTwentyEightNames) {
  // Names are looked up one by one, so a function added to the standard table is checked here only
  // once its name joins this list.
  for (const char* name : {"ARCTAN", "COS",  "DEG", "PI",  "RAD", "SIN",   "TAN", "AND", "FALSE", "OR",
                           "TRUE",   "XOR",  "ABS", "EXP", "E",   "LN",    "LOG", "SQR", "SQRT",  "LOG10",
                           "LOGE",   "FRAC", "INT", "MAX", "MIN", "ROUND", "SGN", "NOW"})
    EXPECT_NE(StandardFunctions().Find(name), nullptr) << name;
}

}  // namespace
