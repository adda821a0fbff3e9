#include "records/calcdata.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "core/undef.h"
#include "molecule/atomrecords.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"
#include "records/calclibrary.h"
#include "records/evaluator.h"
#include "records/fullentrycontent.h"
#include "records/recordstrings.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

constexpr std::string_view kExactMass = "MSMOLWEIGHT", kWeight = "MOLWEIGHTCALC";

const AnsiString& ReferenceMark() {
  static const AnsiString mark = GetResString(sFieldReference);
  return mark;
}

bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// A whole number written in decimal digits, blanks around it allowed.
bool ReadWholeNumber(std::string_view Text, int32_t& Value) {
  const size_t first = Text.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  const std::string_view text = Text.substr(first, Text.find_last_not_of(' ') - first + 1);
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), Value);
  return ec == std::errc() && end == text.data() + text.size();
}

bool IsStructureType(int32_t FieldType) {
  return FieldType == ftv::Structure || FieldType == ftv::ChemStructure;
}

// The molecule of a structure value, or of row Row of a structure array; nullptr when there is none.
TDrawMolecule* MoleculeOf(TSingleEntry& Value, int32_t Row) {
  if (Value.FArraySize == 0) return Value.FMolecule.get();
  if (Row < 1 || Row > Value.NRow() || static_cast<size_t>(Row) > Value.FRowMolecules.size()) return nullptr;
  return Value.FRowMolecules[static_cast<size_t>(Row) - 1].get();
}

AnsiString FixedText(double Value, int Decimals) {
  char text[64];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, Value, std::chars_format::fixed, Decimals);
  return ec == std::errc() ? AnsiString(text, end) : AnsiString();
}

// The first-isotope mass of the molecule's formula, with deuterium and tritium counted as themselves
// rather than as hydrogen.
double ExactMass(TSimpleMolecule& Mol) {
  TFormula formula = Mol.BFormula();
  uint32_t deuterium = 0, tritium = 0;
  for (uint32_t i = 1; i <= Mol.FAtom->NAtoms(); ++i) {
    const TSingleAtom atom = Mol.FAtom->Data(i);
    if (atom.AList[0] != 0) continue;
    if (atom.NA == naDeuterium) ++deuterium;
    if (atom.NA == naTritium) ++tritium;
  }
  if (deuterium + tritium > 0) {
    int hydrogen = -1;
    if (formula.ND > 0 && formula.EList[0] == 1)
      hydrogen = 0;
    else if (formula.ND > 1 && formula.EList[1] == 1)
      hydrogen = 1;
    if (hydrogen >= 0) {
      uint16_t& count = formula.ENumber[hydrogen];
      count = static_cast<uint16_t>(count > deuterium + tritium ? count - deuterium - tritium : 0);
    }
    for (const auto& [code, n] : {std::pair{naDeuterium, deuterium}, std::pair{naTritium, tritium}}) {
      if (n == 0 || formula.ND >= 255) continue;
      formula.EList[formula.ND] = static_cast<uint8_t>(code);
      formula.ENumber[formula.ND] = static_cast<uint16_t>(n);
      ++formula.ND;
    }
  }
  return FormulaMass(formula);
}

// Replaces every occurrence of one structure function.
void SubstituteStructureFunction(AnsiString& Equation, std::string_view Keyword, TFullEntryContent& Content,
                                 int32_t Index) {
  size_t at;
  while ((at = Equation.find(Keyword)) != AnsiString::npos) {
    TSingleEntry* value = Content.GetEntryContent(0);
    size_t tail = at + Keyword.size();
    // An optional structure field position: "[n]" or "([n])", blanks allowed around the parts. Only
    // a bracket that belongs to the keyword counts, so that a field reference further on is kept.
    size_t q = tail;
    auto skipBlanks = [&](size_t& p) {
      while (p < Equation.size() && Equation[p] == ' ') ++p;
    };
    skipBlanks(q);
    const bool parenthesis = q < Equation.size() && Equation[q] == '(';
    if (parenthesis) {
      ++q;
      skipBlanks(q);
    }
    if (q < Equation.size() && Equation[q] == '[') {
      const size_t close = Equation.find(']', q);
      int32_t n;
      if (close != AnsiString::npos &&
          ReadWholeNumber(std::string_view(Equation).substr(q + 1, close - q - 1), n) && n >= 0 &&
          n < Content.Count() && IsStructureType(Content.GetEntryContent(n)->FFieldType)) {
        value = Content.GetEntryContent(n);
        tail = close + 1;
        if (parenthesis) {
          size_t r = tail;
          skipBlanks(r);
          if (r < Equation.size() && Equation[r] == ')') tail = r + 1;
        }
      }
    }
    AnsiString text;
    TDrawMolecule* mol = value ? MoleculeOf(*value, Index <= 0 ? 1 : Index) : nullptr;
    if (mol) {
      mol->DefineConn();
      mol->DetermineFormula();
      text = Keyword == kExactMass ? FixedText(ExactMass(*mol), 10) : FixedText(mol->MolWeight(), 2);
    }
    Equation.replace(at, tail - at, text);
  }
}

// A cell of an array as a real; the undefined real for an empty or undefined cell.
double CellNumber(const Variant& Cell) {
  switch (Cell.VType()) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
      return IntToRealUndef(static_cast<int32_t>(Cell.AsInt64()));
    case varSingle:
    case varDouble:
      return Cell.AsDouble();
    case varString: {
      double value;
      return TextToReal(Cell.AsString(), value) ? value : static_cast<double>(UndefReal);
    }
    default:
      return static_cast<double>(UndefReal);
  }
}

// The number that a field reference stands for, or the undefined real. Rest is the text after the
// reference; a column statistic's keyword is taken off it.
double ReferenceNumber(TSingleEntry& Value, int32_t Index, std::string_view Equation, size_t& Rest) {
  if (Value.FArraySize == 0) return Value.AsSingle();
  if (Value.FArraySize != 1) return UndefReal;
  if (Index == 0) {
    static constexpr std::string_view kStatistics[] = {".SUM", ".COUNT", ".AVE", ".DISP", ".MIN", ".MAX"};
    for (int32_t k = 0; k < 6; ++k)
      if (Equation.substr(Rest).starts_with(kStatistics[k])) {
        Rest += kStatistics[k].size();
        return Value.CalculateCommand(acSum + k);
      }
    return UndefReal;
  }
  if (Index >= 1 && Index <= Value.NRow()) return CellNumber(Value.GetValue(Index));
  return UndefReal;
}

// What stands at a field reference: a number, a position outside the record ("()", the rest of the
// equation kept), or no number ("()", the rest dropped).
enum class TReference { Number, BadPosition, NoNumber };

// Reads the reference whose mark begins at At; Next is where the equation goes on after it.
TReference ReadReference(std::string_view Equation, size_t At, TFullEntryContent& Content, int32_t Index,
                         size_t& Next, double& Number) {
  const size_t start = At + ReferenceMark().size();
  const size_t close = Equation.find(']', start);
  if (close == std::string_view::npos) return TReference::NoNumber;
  Next = close + 1;
  int32_t n;
  if (!ReadWholeNumber(Equation.substr(start, close - start), n) || n < 0 || n >= Content.Count())
    return TReference::BadPosition;
  Number = ReferenceNumber(*Content.GetEntryContent(n), Index, Equation, Next);
  return IsUndefReal(Number) || !std::isfinite(Number) ? TReference::NoNumber : TReference::Number;
}

// The equation with every field reference replaced (see SubstituteFieldValues), written into Out.
void WithFieldValues(std::string_view Equation, TFullEntryContent& Content, int32_t Index, AnsiString& Out) {
  const AnsiString& mark = ReferenceMark();
  Out.clear();
  size_t from = 0, at;
  while ((at = Equation.find(mark, from)) != std::string_view::npos) {
    Out.append(Equation.substr(from, at - from));
    double number = 0;
    const TReference reference = ReadReference(Equation, at, Content, Index, from, number);
    if (reference != TReference::Number) {
      Out += "()";
      if (reference == TReference::NoNumber) return;
      continue;
    }
    // The exact value in exponent notation, 20 characters wide; the parentheses keep a negative
    // number whole inside the expression.
    char text[40];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, number, std::chars_format::scientific);
    const size_t length = ec == std::errc() ? static_cast<size_t>(end - text) : 0;
    Out += '(';
    if (length < 20) Out.append(20 - length, ' ');
    Out.append(text, length);
    Out += ')';
  }
  Out.append(Equation.substr(from));
}

// The same equation with a value marker for each reference and its number in Values, which the
// evaluator reads exactly as the parenthesised number, without writing and reading it as text.
// False when a reference has no number, or the text already holds a marker or an "=" (whose left
// side is read as text): the caller then substitutes text.
bool WithValueMarkers(std::string_view Equation, TFullEntryContent& Content, int32_t Index, AnsiString& Out,
                      std::vector<double>& Values) {
  for (const char c : Equation)
    if (c == '=' || c == ValueMarker) return false;
  const AnsiString& mark = ReferenceMark();
  Out.clear();
  Values.clear();
  size_t from = 0, at;
  while ((at = Equation.find(mark, from)) != std::string_view::npos) {
    Out.append(Equation.substr(from, at - from));
    double number = 0;
    if (ReadReference(Equation, at, Content, Index, from, number) != TReference::Number) return false;
    Out += ValueMarker;
    Values.push_back(number);
  }
  Out.append(Equation.substr(from));
  return true;
}

// The compiled form of a text with value markers. A search or export computes one equation for
// record after record, so each thread keeps the last few it compiled.
const TCompiledExpression& CompiledExpression(const AnsiString& Text) {
  constexpr size_t kKept = 8;
  thread_local std::vector<TCompiledExpression> kept;
  thread_local size_t replace = 0;
  for (const TCompiledExpression& compiled : kept)
    if (compiled.Text() == Text) return compiled;
  if (kept.size() < kKept) return kept.emplace_back(Text);
  TCompiledExpression& slot = kept[replace];
  replace = (replace + 1) % kKept;
  slot = TCompiledExpression(Text);
  return slot;
}

}  // namespace

void CompileFieldReferences(AnsiString& Equation, const TFullDBContent& Content) {
  if (IsLibraryEquation(Equation)) return;
  struct TName {
    AnsiString Text;
    int32_t Position;
  };
  std::vector<TName> names;
  for (int32_t i = 0; i < Content.Count(); ++i)
    if (const TSingleBase* field = Content.GetItem(i)) names.push_back({UpperCase(field->FieldName), i});
  // Longest first, so that a name holding another name is replaced before the shorter one can match
  // inside it.
  for (size_t i = 0; i < names.size(); ++i)
    for (size_t j = i + 1; j < names.size(); ++j)
      if (names[i].Text.size() < names[j].Text.size()) std::swap(names[i], names[j]);

  Equation = UpperCase(Equation);
  for (const TName& name : names) {
    const AnsiString text = Trim(name.Text);
    if (text.empty()) continue;
    const AnsiString reference = ReferenceMark() + IntToStr(name.Position) + "]";
    size_t at, from = 0;
    while ((at = Equation.find(text, from)) != AnsiString::npos) {
      const size_t after = at + text.size();
      // A name glued to a letter or digit is part of another word there; after a point it is a
      // column statistic's keyword (".COUNT" beside a field "Count").
      if ((at > 0 && (IsAsciiLetterOrDigit(Equation[at - 1]) || Equation[at - 1] == '.')) ||
          (after < Equation.size() && IsAsciiLetterOrDigit(Equation[after]))) {
        from = at + 1;
        continue;
      }
      Equation.replace(at, text.size(), reference);
      from = at + reference.size();
    }
  }
}

void SubstituteStructureFunctions(AnsiString& Equation, TFullEntryContent& Content, int32_t Index) {
  SubstituteStructureFunction(Equation, kExactMass, Content, Index);
  SubstituteStructureFunction(Equation, kWeight, Content, Index);
}

void SubstituteFieldValues(AnsiString& Equation, TFullEntryContent& Content, int32_t Index) {
  AnsiString out;
  WithFieldValues(Equation, Content, Index, out);
  Equation = std::move(out);
}

float CalculateFieldValue(const AnsiString& Equation, TFullEntryContent& Content, int32_t Index,
                          int32_t Param) {
  try {
    if (IsLibraryEquation(Equation)) return CalculateLibraryValue(Equation, Content, Param);
    std::string_view source = Equation;
    AnsiString withStructures;
    if (Equation.find(kExactMass) != AnsiString::npos || Equation.find(kWeight) != AnsiString::npos) {
      withStructures = Equation;
      SubstituteStructureFunctions(withStructures, Content, Index);
      source = withStructures;
    }
    // Each thread reuses its buffers for the substituted text.
    thread_local AnsiString expression;
    thread_local std::vector<double> values;
    int32_t error;
    double value;
    if (WithValueMarkers(source, Content, Index, expression, values)) {
      value = CompiledExpression(expression).Evaluate(values, error);
    } else {
      WithFieldValues(source, Content, Index, expression);
      value = EvaluateExpression(expression, error);
    }
    if (error || std::fabs(value) > std::numeric_limits<float>::max()) return UndefReal;
    return static_cast<float>(value);
  } catch (...) {
    return UndefReal;
  }
}

void CalculateFormulaField(const AnsiString& Equation, TFullEntryContent& Content, int32_t Index,
                           TFormula& Formula) {
  Formula = TFormula{};
  try {
    const AnsiString equation = UpperCase(Equation);
    const AnsiString keyword = GetResString(sBruttoFormula);
    const size_t at = equation.find(keyword);
    if (at == AnsiString::npos) return;
    AnsiString text = equation.substr(at + keyword.size());
    if (const size_t open = text.find('['); open != AnsiString::npos) text = text.substr(open + 1);
    if (const size_t close = text.find(']'); close != AnsiString::npos) text = text.substr(0, close);
    text = Trim(text);
    TSingleEntry* value = nullptr;
    int32_t n;
    if (ReadWholeNumber(text, n) && n >= 0 && n < Content.Count()) {
      value = Content.GetEntryContent(n);
    } else if (!text.empty()) {
      for (int32_t i = 0; i < Content.Count() && !value; ++i) {
        TSingleEntry* candidate = Content.GetEntryContent(i);
        if (candidate->FSingleField && AnsiSameText(candidate->FSingleField->FieldName, text))
          value = candidate;
      }
    }
    if (!value || !IsStructureType(value->FFieldType)) return;
    const TDrawMolecule* mol = MoleculeOf(*value, value->FArraySize == 0 ? 0 : Index);
    if (mol) Formula = mol->BFormula();
  } catch (...) {
    Formula = TFormula{};
  }
}
