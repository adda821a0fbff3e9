// Calculated fields: compiling equations, field values and column statistics, structure functions
// judged by RDKit, and formula fields.

#include "records/calcdata.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <sstream>

#include "core/undef.h"
#include "platform/rtl/process.h"
#include "records/evaluator.h"
#include "records/tests/calcfields.h"
#include "records/tests/molecules.h"

namespace {

// Checks how an equation goes from written text to a number. CompileFieldReferences rewrites field
// names as positional references such as @@##[3], and CalculateFieldValue evaluates that form
// against one record; the substitution steps are also run on their own so that their text can be
// inspected. The tests share a fixture of one field list and one record over it, and fill the
// record before they calculate. The row argument decides how array fields are read: NoRow for a
// calculated field, 0 for a graph, 1 and up for a row. Reference masses need /usr/bin/python3 with
// RDKit.
TEST(CompileFieldReferences, ReplacesNamesLongestFirstAndOnlyWhereTheyStandFree) {
  const auto fields = CalcFieldList();
  // The numbers in the compiled text are the positions of TCalcField. Text around the references
  // comes out in capitals, and LOG(K) stays because the list has no field K.
  struct {
    const char* Written;
    const char* Compiled;
  } cases[] = {
      {"AB+A", "@@##[4]+@@##[3]"},
      {"a*2 + ab", "@@##[3]*2 + @@##[4]"},
      // The glued A of A2 is part of another word; the free A is still a field.
      {"A2+A", "A2+@@##[3]"},
      {"A+A2+A", "@@##[3]+A2+@@##[3]"},
      {"sin(column.ave)/count", "SIN(@@##[5].AVE)/@@##[7]"},
      {"msmolweight[0]-structure", "MSMOLWEIGHT[0]-@@##[0]"},
      {"LOG(K)=A", "LOG(K)=@@##[3]"},
      // After a point a name is a statistic's keyword, even where a field has that name.
      {"Column.COUNT+Count", "@@##[5].COUNT+@@##[7]"},
  };
  for (const auto& c : cases) {
    AnsiString equation = c.Written;
    CompileFieldReferences(equation, *fields);
    EXPECT_EQ(equation, c.Compiled) << c.Written;
  }
}

TEST(CompileFieldReferences, KeepsLibraryEquationsAsWritten) {
  const auto fields = CalcFieldList();
  // AB.dll holds the name of a field, yet nothing may change: exports are looked up with their
  // letter case, so putting the text in capitals would lose a function such as Calc_A.
  for (const char* written : {"DLL:MyLib.dll", "dll:Tools.so:Calc_A", "Dll: AB.dll : Name"}) {
    AnsiString equation = written;
    CompileFieldReferences(equation, *fields);
    EXPECT_EQ(equation, written);
  }
}

TEST(CompileFieldReferences, ANameInsideItsOwnReferenceDoesNotLoop) {
  TFullDBContent fields;
  TSingleBase odd;
  // The reference @@##[3] itself contains this name, so a search that started again inside its own
  // replacement would never end.
  odd.FieldName = "@";
  odd.FieldType = ftv::Real;
  fields.Add(&odd);
  AnsiString equation = "@+1";
  CompileFieldReferences(equation, fields);
  EXPECT_EQ(equation, "@@##[3]+1");
}

class CalculatedRecord : public testing::Test {
 protected:
  void SetUp() override {
    fields = CalcFieldList();
    record = std::make_unique<TFullEntryContent>(fields.get(), nullptr, 0, 0);
    SetReal(*record, cfA, 1.5f);
    SetReal(*record, cfAB, -2);
    record->GetEntryContent(cfCount)->FL[0] = 7;
  }
  // Takes both steps, names to references and references to a value. The closing 0 is the
  // parameter that a library equation passes on to its function.
  float Calculate(const char* Written, int32_t Index = NoRow) {
    AnsiString equation = Written;
    CompileFieldReferences(equation, *fields);
    return CalculateFieldValue(equation, *record, Index, 0);
  }
  std::unique_ptr<TFullDBContent> fields;
  std::unique_ptr<TFullEntryContent> record;
};

TEST_F(CalculatedRecord, FieldValuesTakePartAsNumbers) {
  EXPECT_FLOAT_EQ(Calculate("A*2+AB"), 1);
  EXPECT_FLOAT_EQ(Calculate("AB^2"), 4);  // a negative value stays whole
  EXPECT_FLOAT_EQ(Calculate("-AB"), 2);
  EXPECT_FLOAT_EQ(Calculate("Count/2"), 3.5f);
  // The equation is solved for K: with Count at 7 the result is 10^7.
  EXPECT_FLOAT_EQ(Calculate("LOG(K)=Count"), 1e7f);
  EXPECT_FLOAT_EQ(Calculate("A>AB"), 1);
}

TEST_F(CalculatedRecord, UndefinedWhenAReferenceHasNoNumber) {
  SetReal(*record, cfA, UndefReal);
  EXPECT_TRUE(IsUndefReal(Calculate("A+1")));
  EXPECT_TRUE(IsUndefReal(Calculate("1+A")));
  // Written in compiled form by hand, to get a position outside the record, one that is no number
  // and a bracket that is never closed.
  EXPECT_TRUE(IsUndefReal(CalculateFieldValue("@@##[99]+1", *record, NoRow, 0)));
  EXPECT_TRUE(IsUndefReal(CalculateFieldValue("@@##[x]+1", *record, NoRow, 0)));
  EXPECT_TRUE(IsUndefReal(CalculateFieldValue("1+@@##[4", *record, NoRow, 0)));
  EXPECT_TRUE(IsUndefReal(CalculateFieldValue("", *record, NoRow, 0)));
  EXPECT_TRUE(IsUndefReal(Calculate("1/0")));
  EXPECT_TRUE(IsUndefReal(Calculate("LOG(K)=100")));  // beyond the singles
}

TEST_F(CalculatedRecord, SubstitutedReferencesAreParenthesisedNumbers) {
  // A position outside the record stands for "()" alone; an undefined value ends the equation.
  AnsiString equation = "@@##[4]*@@##[99]+@@##[3]";
  SubstituteFieldValues(equation, *record, NoRow);
  // Each number is right-aligned to 20 characters inside its parentheses: 14 spaces and the 6
  // characters of -2e+00, or 13 and the 7 of 1.5e+00.
  EXPECT_EQ(equation, "(" + std::string(14, ' ') + "-2e+00)*()+(" + std::string(13, ' ') + "1.5e+00)");
  SetReal(*record, cfAB, UndefReal);
  equation = "@@##[3]+@@##[4]+1";
  SubstituteFieldValues(equation, *record, NoRow);
  // The text after the undefined reference is cut, so the +1 is gone.
  EXPECT_EQ(equation, "(" + std::string(13, ' ') + "1.5e+00)+()");
}

// CalculateFieldValue hands defined values to the evaluator beside the text; the result must be that
// of evaluating the substituted text, wherever a reference stands.
TEST_F(CalculatedRecord, ValuesHandedOverGiveTheResultsOfTheSubstitutedText) {
  std::vector<std::string> equations = {
      "A*2+AB", "SIN A", "SIN AB", "PI A",    "MAX A",   "XOR A",      "2 A",      "-A",       "- A",  "--AB",
      "A^AB",   "(A)",   "A,1",    "ABS AB",  "A<>AB",   "A AB",       "SIN(A)",   "PI()A",    "A(1)", "A)(",
      "E^AB",   "1/AB",  "AB*0",   "SQR(AB)", "(((A)))", "A+@@##[99]", "A+@@##[x", "LOG10 A+1"};
  // Substitution puts one more pair of parentheses around the value, so 255 written levels become
  // 256 in the text. Both routes must still give the same value or the same failure.
  for (const int depth : {253, 254, 255, 256}) {
    equations.push_back(std::string(static_cast<size_t>(depth), '(') + "A" +
                        std::string(static_cast<size_t>(depth), ')'));
    equations.push_back(std::string(static_cast<size_t>(depth), '(') + "AB" +
                        std::string(static_cast<size_t>(depth), ')'));
    equations.push_back(std::string(static_cast<size_t>(depth), '-') + "SIN AB");
  }
  // Each value pair twice: the second time the equation's compiled form is reused.
  const std::pair<float, float> pairs[] = {{1.5f, -2}, {0, 0},     {1e20f, -1e20f}, {-0.0f, 3},
                                           {2, 0.5f},  {1.5f, -2}, {0, 0},          {-0.0f, 3}};
  for (const auto& [a, ab] : pairs) {
    SetReal(*record, cfA, a);
    SetReal(*record, cfAB, ab);
    for (const std::string& written : equations) {
      AnsiString equation = written;
      CompileFieldReferences(equation, *fields);
      AnsiString text = equation;
      SubstituteFieldValues(text, *record, NoRow);
      int32_t error;
      const double value = EvaluateExpression(text, error);
      const float expected = error ? UndefReal : static_cast<float>(value);
      // Bits are compared because == would take -0.0 for 0 and would find a NaN unequal to itself.
      EXPECT_EQ(std::bit_cast<uint32_t>(CalculateFieldValue(equation, *record, NoRow, 0)),
                std::bit_cast<uint32_t>(expected))
          << written << " as " << text;
    }
  }
}

TEST_F(CalculatedRecord, ArraysGiveStatisticsInGraphsAndRowsByIndex) {
  TSingleEntry& column = *record->GetEntryContent(cfColumn);
  AddColumnRows(column, {1, 2, 3});
  EXPECT_FLOAT_EQ(Calculate("Column.AVE", 0), 2);
  EXPECT_FLOAT_EQ(Calculate("Column.SUM", 0), 6);
  // The squared deviations of 1, 2 and 3 sum to 2 and are divided by n - 1 = 2; dividing by n
  // would give 0.67.
  EXPECT_FLOAT_EQ(Calculate("Column.DISP", 0), 1);
  EXPECT_FLOAT_EQ(Calculate("Column.MIN+Column.MAX", 0), 4);
  EXPECT_FLOAT_EQ(Calculate("Column.MAX*A", 0), 4.5f);
  EXPECT_TRUE(IsUndefReal(Calculate("Column", 0)));  // a graph needs a statistic
  // Rows count from 1: row 2 holds 2, which gives 20, where counting from 0 would give 30.
  EXPECT_FLOAT_EQ(Calculate("Column*10", 2), 20);    // row 2
  EXPECT_TRUE(IsUndefReal(Calculate("Column", 4)));  // beyond the rows
  // A calculated field has no row: any array reference is undefined.
  EXPECT_TRUE(IsUndefReal(Calculate("Column")));
  EXPECT_TRUE(IsUndefReal(Calculate("Column.SUM")));
  // .COUNT counts the empty rows too.
  AddColumnRows(column, {UndefReal});
  EXPECT_FLOAT_EQ(Calculate("Column.COUNT", 0), 4);
  // Still 6/3: the empty row does not enter the average, though it is counted.
  EXPECT_FLOAT_EQ(Calculate("Column.AVE", 0), 2);
  EXPECT_TRUE(IsUndefReal(Calculate("Column", 4)));  // an empty cell
  // Two columns have no statistics.
  TSingleEntry& pairs = *record->GetEntryContent(cfPairs);
  pairs.AddEmptyRow();
  EXPECT_TRUE(IsUndefReal(Calculate("Pairs.COUNT", 0)));
}

// RDKit's masses of a SMILES: ExactMolWt, MolWt, and the exact mass with tritium counted as 3.0.
struct TRDKitMasses {
  double Exact = 0, Average = 0, TritiumAsThree = 0;
};

// The SMILES goes in as an argument of its own, sys.argv[1], so its brackets need no quoting, and
// repr prints each double in full. The order of the printed values must match the order in which
// they are read.
TRDKitMasses RDKitMasses(const char* Smiles) {
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.Arguments = {"-c",
                       "import sys\n"
                       "from rdkit import Chem\n"
                       "from rdkit.Chem import Descriptors\n"
                       "m = Chem.MolFromSmiles(sys.argv[1])\n"
                       "t = sum(1 for a in m.GetAtoms() if a.GetAtomicNum() == 1 and a.GetIsotope() == 3)\n"
                       "tm = Chem.GetPeriodicTable().GetMassForIsotope(1, 3)\n"
                       "e = Descriptors.ExactMolWt(m)\n"
                       "print(repr(e), repr(Descriptors.MolWt(m)), repr(e - t * tm + t * 3.0))\n",
                       Smiles};
  options.CaptureOutput = true;
  options.CaptureError = true;
  const TProcessResult r = RunProcess(options);
  EXPECT_EQ(r.ExitCode, 0) << r.Error;
  TRDKitMasses masses;
  std::istringstream(r.Output) >> masses.Exact >> masses.Average >> masses.TritiumAsThree;
  return masses;
}

// Digits, a point and exactly Decimals digits.
bool FixedDecimals(const AnsiString& Text, size_t Decimals) {
  const size_t point = Text.find('.');
  return point != AnsiString::npos && point > 0 && Text.size() - point - 1 == Decimals &&
         Text.find_first_not_of("0123456789.") == AnsiString::npos &&
         Text.find('.', point + 1) == AnsiString::npos;
}

// Reads the leading number whatever the locale. Text that does not start with one leaves -1, which
// no mass can equal.
double Number(const AnsiString& Text) {
  double value = -1;
  std::from_chars(Text.data(), Text.data() + Text.size(), value);
  return value;
}

// Methanol with its methyl hydrogens drawn as deuterium or tritium atoms.
std::unique_ptr<TDrawMolecule> LabelledMethanol(const char* Isotope) {
  std::string molfile =
      "\n  test\n\n  5  4  0  0  0  0  0  0  0  0999 V2000\n"
      "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "    1.5000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n";
  // These become atoms 3 to 5, already counted in the 5 atoms and 4 bonds above and joined to
  // carbon 1 below. Isotope must be a single letter, or the fixed columns of the molfile shift.
  for (int k = 0; k < 3; ++k)
    molfile += "    0.0000    " + std::to_string(k + 1) + ".0000    0.0000 " + Isotope +
               "   0  0  0  0  0  0  0  0  0  0  0  0\n";
  molfile += "  1  2  1  0\n  1  3  1  0\n  1  4  1  0\n  1  5  1  0\nM  END\n";
  return FromMolfile(molfile.c_str());
}

TEST_F(CalculatedRecord, StructureFunctionsAgreeWithRDKit) {
  record->GetEntryContent(0)->FMolecule->MoleculeCopy(Ethanol().get());
  AnsiString exact = "MSMOLWEIGHT", average = "MOLWEIGHTCALC";
  SubstituteStructureFunctions(exact, *record, NoRow);
  SubstituteStructureFunctions(average, *record, NoRow);
  EXPECT_TRUE(FixedDecimals(exact, 10)) << exact;
  EXPECT_TRUE(FixedDecimals(average, 2)) << average;
  const TRDKitMasses ethanol = RDKitMasses("CCO");
  EXPECT_NEAR(Number(exact), ethanol.Exact, 1e-6);
  // The text has only two decimals, so RDKit's value is rounded first; the tolerance then covers
  // just the binary representation.
  EXPECT_NEAR(Number(average), std::round(ethanol.Average * 100) / 100, 1e-9);
  // Calculate returns a float, whose steps near 92 are about 8e-6, so the tolerance is wider than
  // for the text.
  EXPECT_NEAR(Calculate("MSMOLWEIGHT*2"), 2 * ethanol.Exact, 1e-4);

  record->GetEntryContent(0)->FMolecule->MoleculeCopy(LabelledMethanol("D").get());
  exact = "MSMOLWEIGHT";
  SubstituteStructureFunctions(exact, *record, NoRow);
  EXPECT_NEAR(Number(exact), RDKitMasses("[2H]C([2H])([2H])O").Exact, 1e-6);
  record->GetEntryContent(0)->FMolecule->MoleculeCopy(LabelledMethanol("T").get());
  exact = "MSMOLWEIGHT";
  SubstituteStructureFunctions(exact, *record, NoRow);
  // Tritium counts as 3.0, not as its isotopic mass of about 3.016; for three atoms that makes a
  // difference of about 0.05, far above the tolerance.
  EXPECT_NEAR(Number(exact), RDKitMasses("[3H]C([3H])([3H])O").TritiumAsThree, 1e-6);
}

// The record's own structure without atoms has the mass 0, which takes part in the sum. A row
// without a structure differs: it empties the whole equation, as the next test shows.
TEST_F(CalculatedRecord, StructureFunctionsOfAnEmptyStructureGiveZero) {
  EXPECT_EQ(Calculate("MSMOLWEIGHT"), 0);
  EXPECT_EQ(Calculate("MOLWEIGHTCALC+1"), 1);
}

TEST_F(CalculatedRecord, StructureFunctionsNameAStructureFieldByPosition) {
  record->GetEntryContent(0)->FMolecule->MoleculeCopy(Ethanol().get());
  TSingleEntry& structures = *record->GetEntryContent(cfStructures);
  structures.AddEmptyRow();
  structures.AddEmptyRow();
  // FRowMolecules counts from 0 while Index counts from 1, so this is row 2.
  structures.FRowMolecules[1] = Benzene();
  // An empty result means that the whole equation was cleared, which CalculateFieldValue turns
  // into the undefined value. A bracket that names no structure field stays in the text behind the
  // mass.
  struct {
    const char* Equation;
    int32_t Index;
    const char* Substituted;
  } cases[] = {
      {"MOLWEIGHTCALC([8])", 2, "78.11"},
      {"MOLWEIGHTCALC[8]*2", 2, "78.11*2"},
      {"(MOLWEIGHTCALC ( [8] ) )*2", 2, "(78.11 )*2"},
      {"MOLWEIGHTCALC[8]", 1, ""},                    // row 1 has no structure
      {"MOLWEIGHTCALC[8]", 3, ""},                    // a row the array does not have
      {"MOLWEIGHTCALC[3]", 2, "46.07[3]"},            // not a structure field: the record's structure
      {"MOLWEIGHTCALC-@@##[0]", 2, "46.07-@@##[0]"},  // a later reference is no position
  };
  for (const auto& c : cases) {
    AnsiString equation = c.Equation;
    SubstituteStructureFunctions(equation, *record, c.Index);
    EXPECT_EQ(equation, c.Substituted) << c.Equation;
  }
}

TEST_F(CalculatedRecord, FormulaFieldsCopyTheNamedStructuresFormula) {
  record->GetEntryContent(0)->FMolecule->MoleculeCopy(Ethanol().get());
  record->GetEntryContent(0)->FMolecule->DetermineFormula();
  TSingleEntry& structures = *record->GetEntryContent(cfStructures);
  structures.AddEmptyRow();
  structures.FRowMolecules[0] = Benzene();
  TFormula formula{};
  CalculateFormulaField("BruttoFormula[0]", *record, NoRow, formula);
  EXPECT_EQ(FormulaToString(formula), "C2H6O");
  CalculateFormulaField("BRUTTOFORMULA[ structures ]", *record, 1, formula);
  EXPECT_EQ(FormulaToString(formula), "C6H6");
  for (const char* empty :
       {"BRUTTOFORMULA[3]", "BRUTTOFORMULA[Name]", "BRUTTOFORMULA[Nowhere]", "FORMULA[0]"}) {
    // A leftover value shows that a failed lookup clears the result instead of leaving it as it
    // was.
    formula.ND = 3;
    CalculateFormulaField(empty, *record, NoRow, formula);
    EXPECT_EQ(formula.ND, 0) << empty;
  }
}

}  // namespace
