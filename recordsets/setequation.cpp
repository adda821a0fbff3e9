// Set equations: the operands and the rewriting of an equation into one operand.
#include "recordsets/setequation.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/ansi.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "recordsets/permlist.h"
#include "recordsets/setstrings.h"

namespace {

// Turns an equation over stored set names into one sorted list of identifiers. EvaluateSetEquation
// upper-cases the text, loads each named set once as an operand and writes a mark with the
// operand's index in its place; then RemoveRedundantBrackets and ReducePass alternate until
// neither changes the text. Every reduction appends a new operand, so indices already written stay
// valid. The equation is accepted when a single reference to the last operand is all that remains.
// ParseSetEquation adds the question for a name and the storing.
constexpr char kMark = '#';  // starts a reference to an operand in the working copy

bool IsWordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsOperator(char c) {
  return c == '&' || c == '|' || c == '+' || c == '-';
}

// The bar stands for XOR, not for a plain or. Minus is the default branch, so callers may pass
// only characters that IsOperator accepts.
int32_t OperatorCode(char c) {
  switch (c) {
    case '&':
      return soAnd;
    case '|':
      return soXor;
    case '+':
      return soPlus;
    default:
      return soMinus;
  }
}

void ReplaceAll(AnsiString& s, const AnsiString& from, const AnsiString& to) {
  for (size_t at = s.find(from); at != AnsiString::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

// The end of the digits of the reference whose mark is at Pos, and its index in Index.
size_t ReadReference(const AnsiString& s, size_t Pos, size_t& Index) {
  // For "#12&#3" and Pos 0, Index becomes 12 and the result is 3, the place of '&'.
  size_t end = Pos + 1;
  Index = 0;
  while (end < s.size() && IsDigit(s[end])) Index = Index * 10 + static_cast<size_t>(s[end++] - '0');
  return end;
}

// Removes one pair of brackets that holds no operator and no bracket; true when it found one.
bool RemoveRedundantBrackets(AnsiString& s) {
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != '(') continue;
    size_t j = i + 1;
    while (j < s.size() && s[j] != ')' && s[j] != '(' && !IsOperator(s[j])) ++j;
    if (j < s.size() && s[j] == ')') {
      // The closing bracket goes first, since erasing at i would shift j. "(#3)&#0" becomes
      // "#3&#0".
      s.erase(j, 1);
      s.erase(i, 1);
      return true;
    }
  }
  return false;
}

// One left-to-right pass combining every "reference operator reference" outside brackets; true when it
// combined any.
bool ReducePass(AnsiString& s, std::vector<std::unique_ptr<TSetManager>>& operands) {
  bool changed = false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != kMark) continue;
    size_t a = 0;
    size_t j = ReadReference(s, i, a);
    size_t operators = 0;
    char op = 0;
    // Walks to the next reference, but stops at a bracket or a second operator. In "#2-(#1+#0)"
    // the minus is followed by a bracket, so #2 has to wait until #1+#0 is combined and its
    // brackets are gone.
    while (j < s.size() && s[j] != kMark && s[j] != '(' && s[j] != ')' && operators < 2) {
      if (IsOperator(s[j])) {
        ++operators;
        op = s[j];
      }
      if (operators < 2) ++j;
    }
    if (operators != 1 || j >= s.size() || s[j] != kMark) continue;
    size_t b = 0;
    const size_t end = ReadReference(s, j, b);
    if (a >= operands.size() || b >= operands.size()) continue;
    // Combine finishes before the vector grows, and the operands live behind pointers, so nothing
    // it reads moves. With three operands present, "#1-#0" becomes "#3".
    operands.push_back(operands[a]->Combine(*operands[b], OperatorCode(op)));
    s.replace(i, end - i, AnsiString(1, kMark) + std::to_string(operands.size() - 1));
    changed = true;
  }
  return changed;
}

}  // namespace

// Upper-casing comes before the sort because it can make identifiers equal: "b", "A", "a" and an
// empty string end as "A", "B". std::unique drops only equal neighbours, so it needs the sorted
// order.
TSetManager::TSetManager(const AnsiString& SetName, const TStringList& AData)
    : FName(SetName), FData(std::make_unique<TStringList>()) {
  std::vector<AnsiString> ids;
  ids.reserve(static_cast<size_t>(AData.Count()));
  for (int32_t i = 0; i < AData.Count(); ++i)
    if (!AData.Strings(i).empty()) ids.push_back(UpperCase(AData.Strings(i)));
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  for (const AnsiString& id : ids) FData->Add(id);
}

TSetManager::~TSetManager() = default;

// Binary search that relies on the order set up by the constructor. AID is not upper-cased here,
// so one with a lower-case ASCII letter finds nothing.
int32_t TSetManager::FindFast(const AnsiString& AID) const {
  int32_t lo = 0, hi = FData->Count() - 1;
  while (lo <= hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    const int c = FData->Strings(mid).compare(AID);
    if (c == 0) return mid;
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return -1;
}

std::unique_ptr<TSetManager> TSetManager::Combine(const TSetManager& Other, int32_t Operation) const {
  TStringList result;
  // Adds the identifiers of one set whose presence in the other equals inside. With A = {1, 2, 3}
  // and B = {2, 3, 4}, soAnd gives 2, 3; soXor gives 1, 4; soPlus gives 1, 2, 3, 4; soMinus gives
  // 1.
  const auto take = [&](const TSetManager& from, const TSetManager& against, bool inside) {
    for (int32_t i = 0; i < from.FData->Count(); ++i)
      if ((against.FindFast(from.FData->Strings(i)) >= 0) == inside) result.Add(from.FData->Strings(i));
  };
  switch (Operation) {
    case soAnd:
      take(*this, Other, true);
      break;
    case soXor:
      take(*this, Other, false);
      take(Other, *this, false);
      break;
    case soPlus:
      result.AddStrings(*FData);
      take(Other, *this, false);
      break;
    case soMinus:
      take(*this, Other, false);
      break;
    default:
      break;
  }
  // Kept in order, so that the result can take part in further operations.
  return std::make_unique<TSetManager>("temp", result);
}

AnsiString EvaluateSetEquation(const AnsiString& Equation, const TPermanentListManager& Manager,
                               TStringList& Result) {
  // Only the counts are compared; brackets in the wrong order, as in ")S1(", get past this and
  // fail at the final test.
  if (std::count(Equation.begin(), Equation.end(), '(') != std::count(Equation.begin(), Equation.end(), ')'))
    throw EConvertError(GetResString(sUnbalancedBrackets));
  // A mark typed by the user would read as a reference to an operand.
  if (Equation.find(kMark) != AnsiString::npos)
    throw Exception(Format(GetResString(sCannotParseEquation), Equation));
  AnsiString s = UpperCase(Equation);
  std::vector<std::unique_ptr<TSetManager>> operands;
  AnsiString fieldName;
  bool haveField = false;
  // Runs from right to left, so a replacement of another length does not move the text still to be
  // read, and setting end to start skips the digits just written. In "S1-S2", S2 becomes #0 and S1
  // becomes #1.
  for (size_t end = s.size(); end > 0;) {
    if (!IsWordChar(s[end - 1])) {
      --end;
      continue;
    }
    size_t start = end - 1;
    while (start > 0 && IsWordChar(s[start - 1])) --start;
    const AnsiString word = s.substr(start, end - start);
    if (word != "AND" && word != "XOR") {
      size_t index = 0;
      while (index < operands.size() && !SameText(operands[index]->Name(), word)) ++index;
      if (index == operands.size()) {
        const int32_t set = Manager.NameExists(word);
        if (set < 0) throw EListError(Format(GetResString(sUnknownSetName), word));
        TStringList ids;
        Manager.FillData(set, ids);
        const AnsiString field = Manager.GetFieldName(set);
        // A flag of its own, so that even an empty field name from the first set found, the
        // rightmost one, binds the others.
        if (!haveField) {
          fieldName = field;
          haveField = true;
        } else if (!AnsiSameText(field, fieldName)) {
          throw EConvertError(GetResString(sFieldNamesDiffer));
        }
        operands.push_back(std::make_unique<TSetManager>(word, ids));
      }
      s.replace(start, end - start, AnsiString(1, kMark) + std::to_string(index));
    }
    end = start;
  }
  // AND and XOR are the only words left by now, so a name such as BRAND cannot be hit in its
  // middle.
  ReplaceAll(s, "AND", "&");
  ReplaceAll(s, "XOR", "|");
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  for (bool changed = true; changed;) {
    changed = RemoveRedundantBrackets(s);
    // The call stands before the "||" so that it runs even after brackets were removed. Each
    // change takes away a pair of brackets or an operator, which ends the loop.
    changed = ReducePass(s, operands) || changed;
  }
  size_t index = 0;
  // A leftover operator, bracket or second reference makes the first reference end before the text
  // does. ReadReference must run before index is compared.
  if (operands.empty() || s.empty() || s[0] != kMark || ReadReference(s, 0, index) != s.size() ||
      index != operands.size() - 1)
    throw Exception(Format(GetResString(sCannotParseEquation), Equation));
  const TSetManager& last = *operands.back();
  // Tested before Result is touched, so the caller's list keeps its content after any error raised
  // here.
  if (last.Data().Count() == 0) throw EMathError(GetResString(sFinalSetEmpty));
  Result.Clear();
  Result.AddStrings(last.Data());
  return fieldName;
}

void ParseSetEquation(const AnsiString& Equation, TPermanentListManager& Manager,
                      const std::function<bool(AnsiString& Name)>& AskName) {
  TStringList result;
  // Evaluated first, so a wrong equation raises its error before a name is asked for. An empty
  // AskName stores nothing.
  const AnsiString fieldName = EvaluateSetEquation(Equation, Manager, result);
  AnsiString name;
  if (AskName && AskName(name)) Manager.AddSet(name, fieldName, result);
}
