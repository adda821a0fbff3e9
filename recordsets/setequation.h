#pragma once
// Set equations: expressions over the names of stored sets with the operators AND, XOR, + and -, all of
// one rank and evaluated from left to right within brackets ("(S1-S2)+S3"), on the sets' identifiers.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/rtl/exception.h"
#include "platform/rtl/types.h"

class TPermanentListManager;
class TStringList;

ZARN_DECLARE_EXCEPTION(EMathError, Exception)

// Operator codes of Combine.
enum : int32_t { soAnd = 1, soXor = 2, soPlus = 3, soMinus = 4 };

// One operand: distinct identifiers, upper-cased (ASCII letters), in byte order, without the empty one.
class TSetManager {
 public:
  TSetManager(const AnsiString& SetName, const TStringList& AData);
  ~TSetManager();
  TSetManager(const TSetManager&) = delete;
  TSetManager& operator=(const TSetManager&) = delete;

  // Index of AID (compared byte-wise) in the data, -1 when absent.
  int32_t FindFast(const AnsiString& AID) const;
  // A new operand "temp" of this set (A) and Other (B): soAnd A in B, soXor A not in B and B not in A,
  // soPlus A and B, soMinus A not in B; another code gives an empty set.
  std::unique_ptr<TSetManager> Combine(const TSetManager& Other, int32_t Operation) const;

  const AnsiString& Name() const { return FName; }
  const TStringList& Data() const { return *FData; }

 private:
  AnsiString FName;
  std::unique_ptr<TStringList> FData;
};

// Evaluates Equation on Manager's sets: Result becomes the final identifiers, and the ID field name the
// sets share is returned. Raises EConvertError (unbalanced brackets, sets of different ID fields),
// EListError (a word that is neither AND, XOR nor a stored set), Exception (an equation that does not
// reduce to one set) or EMathError (an empty result).
AnsiString EvaluateSetEquation(const AnsiString& Equation, const TPermanentListManager& Manager,
                               TStringList& Result);

// Evaluates Equation, asks AskName for the new set's name (false: store nothing) and appends the result
// to Manager's sets. Nothing is stored after an error.
void ParseSetEquation(const AnsiString& Equation, TPermanentListManager& Manager,
                      const std::function<bool(AnsiString& Name)>& AskName);
