#pragma once
// The searches of values that are no numbers: texts, links, list items, Booleans, and the field
// types a search plug-in serves. The first three take a table of query strings or identifiers with
// as many columns as the field; whether all or any rows, and all or any columns, must match is the
// user's choice.

#include <cstdint>
#include <vector>

#include "platform/rtl/types.h"
#include "search/searchobject.h"

class TLongListar;
class TSearchControl;
class TStrings;

// Trims S and cuts the run of digits at its end: their number, S keeping what stands before them;
// -1 and S unchanged (trimmed) without such a run or when it does not read as an integer.
int32_t SplitTrailingNumber(AnsiString& S);
// S lies between the phrase bounds A and B (NA, NB: their trailing numbers, -1 for none): in the
// program's case-sensitive string order, and with numbers also S's trailing number between them.
bool InPhraseRange(const AnsiString& S, const AnsiString& A, const AnsiString& B, int32_t NA, int32_t NB);

// Text lines, long texts and text arrays.
class TStringSearch : public TSearchObject {
 public:
  explicit TStringSearch(const TSingleBase* SB);

  // AStringList: the query cells row after row (two a cell, lower and upper bound, when
  // IsPhraseBeginning without IsExactStringInQuery). False for a nil list or a count that is no whole
  // number of query rows.
  bool SetQuery(const TStrings* AStringList, bool IsWholeWord, bool IsCaseSensitive, bool IsPhraseBeginning,
                bool IsRowAndSearch, bool IsColumnAndSearch, bool IsExactStringInQuery);
  // RFactor: 100.
  bool ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) override;

  bool CaseSensitive() const { return FCaseSensitive; }
  bool WholeWord() const { return FWholeWord; }
  bool PhraseBegin() const { return FPhraseBegin; }
  bool ExactStringInQuery() const { return FExactStringInQuery; }
  bool RowAndSearch() const { return FRowAndSearch; }

 private:
  struct TCell {
    AnsiString Text;
    int32_t Number = -1;  // the trailing number cut off a phrase bound
  };
  bool CellMatches(const AnsiString& Cell, size_t QueryIndex);

  std::vector<TCell> FStringList;
  std::vector<AnsiString> FDataList;  // the record's strings, reused from record to record
  AnsiString FScratch;
  int32_t FColQCount = 1, FRowQCount = 0;
  bool FCaseSensitive = false, FWholeWord = false, FPhraseBegin = false, FRowAndSearch = false,
       FColumnAndSearch = false, FExactStringInQuery = false;
};

// Database links and web links: words in their texts (and the link of a web link), or the records a
// database link names.
class TLinkSearch : public TSearchObject {
 public:
  explicit TLinkSearch(const TSingleBase* SB);

  // AListSearch: search by the linked records' identifiers in QList instead of by strings. False for
  // a nil list.
  bool SetQuery(const TStrings* AStringList, bool IsWholeWord, bool IsCaseSensitive, bool IsLinkInclude,
                bool IsRowAndSearch, const TLongListar* QList, bool AListSearch);
  // RFactor: 100.
  bool ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) override;

 private:
  struct TPair {
    AnsiString Text, Link;
    int32_t ID;  // the signed identifier of the linked record
  };
  bool PairMatches(const TPair& Pair, int32_t FieldType);

  std::vector<AnsiString> FStringList;
  std::vector<int32_t> FListQuery;
  std::vector<TPair> FDataList;
  AnsiString FScratch;
  bool FCaseSensitive = false, FWholeWord = false, FLinkInclude = false, FRowAndSearch = false,
       FListSearch = false;
};

// List items and list-item arrays by item identifier.
class TListSearch : public TSearchObject {
 public:
  explicit TListSearch(const TSingleBase* SB);

  // QList: the identifiers row after row, one a column; an identifier below 1 sets no condition on
  // its column. False for a nil list.
  bool SetQuery(const TLongListar* QList, bool ARowAndSearch, bool AColAndSearch);
  // RFactor: 100.
  bool ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) override;

 private:
  std::vector<int32_t> FListQuery;
  bool FHasQuery = false, FRowAndSearch = false, FColAndSearch = false;
};

// Booleans: a single value, or any cell of an array, equal to the query's.
class TBoolSearch : public TSearchObject {
 public:
  explicit TBoolSearch(const TSingleBase* SB);

  void SetQuery(bool AValue) { FQueryValue = AValue; }
  // RFactor: 100.
  bool ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) override;

 private:
  bool FQueryValue = false;
};

// A field type that a search plug-in serves (named apart from the plug-in registry TCustomSearch):
// the plug-in's SearchData decides and writes the likeness. Every worker thread calls it at once,
// each through its own search object.
class TCustomDataSearch : public TSearchObject {
 public:
  explicit TCustomDataSearch(const TSingleBase* SB);

  // The plug-in's control (not owned; the driver keeps its library loaded). Always true.
  bool SetQuery(TSearchControl* ASearch);
  // RFactor: -1 unless the plug-in writes its own. The plug-in gets the value's data and size and
  // the stream form of the record's main structure (nil without one).
  bool ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) override;

 private:
  TSearchControl* FSearch = nullptr;
  AnsiString FStructure;  // the main structure's stream form, reused from record to record
};
