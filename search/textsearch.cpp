// The text, link, list, Boolean and plug-in searches.

#include "search/textsearch.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "core/textutils.h"
#include "core/virtarray.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "plugins/entrystreams.h"
#include "plugins/searchcontrol.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"

namespace {

// Marks an occurrence that is no whole word, so that the next search passes over it.
constexpr char Rejected = '\x02';

// A negative number means that there is no such field. It is caught before the cast, which would
// turn -1 into 4294967295. Every ExecuteSearch below tests the result for nil before it reads from
// it.
TSingleEntry* Value(TFullEntryContent& Data, int32_t AFieldNumber) {
  return AFieldNumber < 0 ? nullptr : Data.GetEntryContent(static_cast<uint32_t>(AFieldNumber));
}

// Brings a record's string into the form the query has: both SetQuery methods for strings
// uppercase their cells under the same flag, so the comparisons can be plain ones. S is changed in
// place, which is why callers pass their own copies in FDataList.
void Normalize(AnsiString& S, bool CaseSensitive) {
  S = Trim(S);
  if (!CaseSensitive) S = AnsiUpperCase(S);
}

// The occurrence of Q at 0-based position P of S is a whole word.
bool IsWholeWordAt(const AnsiString& S, size_t P, size_t Length) {
  // IsAlphaNumAt counts from 1, so the character before the 0-based P has index P and the one
  // after the occurrence P + Length + 1. For "AB" at P = 3 these are 3 and 6.
  const int before = static_cast<int>(P), after = static_cast<int>(P + Length) + 1;  // 1-based
  return !IsAlphaNumAt(S, after) && !IsAlphaNumAt(S, before) && (P == 0 || S[P - 1] != Rejected);
}

// Q occurs in S (as a whole word when asked). Scratch receives S when occurrences must be marked,
// so the record's string itself stays as it is for the other query cells.
bool Contains(const AnsiString& S, const AnsiString& Q, bool WholeWord, AnsiString& Scratch) {
  // Q is not empty here: CellMatches and PairMatches settle an empty query cell themselves.
  size_t p = S.find(Q);
  if (!WholeWord || p == AnsiString::npos) return p != AnsiString::npos;
  // The first occurrence is tested in S itself, so that the copy is made only when a further
  // occurrence has to be looked for.
  if (IsWholeWordAt(S, p, Q.size())) return true;
  Scratch = S;
  while (p != AnsiString::npos) {
    if (IsWholeWordAt(Scratch, p, Q.size())) return true;
    // Only the first character is overwritten, so an overlapping occurrence can still be found.
    // For Q "A" in "AA B A" the one at 0 fails and is marked. The one at 1 now follows the mark
    // instead of a letter, and the test for Rejected in IsWholeWordAt turns it down too. The one
    // at 5 is the whole word.
    Scratch[p] = Rejected;
    p = Scratch.find(Q);
  }
  return false;
}

// Q.size() + 1 is the 1-based index of the character after the beginning. "PH" begins "PHENOL",
// but as a whole word it begins only a text such as "PH 7".
bool BeginsWith(const AnsiString& S, const AnsiString& Q, bool WholeWord) {
  return S.starts_with(Q) && (!WholeWord || !IsAlphaNumAt(S, static_cast<int>(Q.size()) + 1));
}

// Row logic: with OR the first matching row decides, with AND the first failing one; otherwise the
// last row's result stands.
template <class TRowMatches>
bool RowLogic(int32_t Rows, bool RowAnd, TRowMatches&& RowMatches) {
  // Stands when there are no rows at all, so a query without rows fails with either logic. Callers
  // that treat an empty query differently must do so before they come here.
  bool result = false;
  for (int32_t i = 0; i < Rows; ++i) {
    result = RowMatches(i);
    if (result && !RowAnd) return true;
    if (!result && RowAnd) return false;
  }
  return result;
}

}  // namespace

// "Batch 12" gives 12 and leaves "Batch " with its blank, since S is trimmed only before the cut.
// Phrase bounds and record texts both pass through here, so their remainders stay comparable.
int32_t SplitTrailingNumber(AnsiString& S) {
  S = Trim(S);
  size_t start = S.size();
  while (start > 0 && S[start - 1] >= '0' && S[start - 1] <= '9') --start;
  if (start == S.size()) return -1;
  int32_t n = 0;
  const auto [end, error] = std::from_chars(S.data() + start, S.data() + S.size(), n);
  // A run of digits too long for 32 bits, such as 99999999999, ends here with S still whole,
  // because the digits are erased only after the conversion has succeeded.
  if (error != std::errc() || end != S.data() + S.size()) return -1;
  S.erase(start);
  return n;
}

// With the bounds "Batch " 2 and "Batch " 10, "Batch 9" is inside: its text equals both bounds and
// 9 lies between the numbers. As a plain string it would sort after "Batch 10". Text and number
// must each lie in their own range, so "B7" is outside "A" 1 to "C" 5.
bool InPhraseRange(const AnsiString& S, const AnsiString& A, const AnsiString& B, int32_t NA, int32_t NB) {
  if (NA < 0 || NB < 0) return AnsiCompareStr(A, S) <= 0 && AnsiCompareStr(S, B) <= 0;
  AnsiString text = S;
  const int32_t n = SplitTrailingNumber(text);
  return n >= 0 && AnsiCompareStr(A, text) <= 0 && AnsiCompareStr(text, B) <= 0 && NA <= n && n <= NB;
}

// ---- Texts ----

TStringSearch::TStringSearch(const TSingleBase* SB) : TSearchObject(SB, TSearchKind::String) {}

bool TStringSearch::SetQuery(const TStrings* AStringList, bool IsWholeWord, bool IsCaseSensitive,
                             bool IsPhraseBeginning, bool IsRowAndSearch, bool IsColumnAndSearch,
                             bool IsExactStringInQuery) {
  // Cleared before the nil test, so a refused call leaves no cells of the previous query behind.
  FStringList.clear();
  FRowQCount = 0;
  if (AStringList == nullptr) return false;
  FExactStringInQuery = IsExactStringInQuery;
  // An exact comparison overrides both the phrase and the whole-word option. CellMatches and the
  // index arithmetic rely on FPhraseBegin being off in that case.
  FPhraseBegin = IsPhraseBeginning && !IsExactStringInQuery;
  FWholeWord = IsWholeWord && !IsExactStringInQuery;
  FCaseSensitive = IsCaseSensitive;
  FRowAndSearch = IsRowAndSearch;
  FColumnAndSearch = IsColumnAndSearch;
  for (int32_t i = 0; i < AStringList->Count(); ++i) {
    TCell cell{AStringList->Strings(i)};
    if (!FCaseSensitive) cell.Text = AnsiUpperCase(cell.Text);
    FStringList.push_back(std::move(cell));
  }
  // A field that is no array has ArraySize 0 and counts as one column. A phrase query holds two
  // strings a cell, so three columns take six strings a row.
  FColQCount = std::max<int32_t>(FBase->ArraySize, 1);
  const int32_t perRow = FColQCount * (FPhraseBegin ? 2 : 1);
  const auto count = static_cast<int32_t>(FStringList.size());
  FRowQCount = count / perRow;
  if (FPhraseBegin) {
    for (size_t i = 0; i + 1 < FStringList.size(); i += 2) {
      TCell& low = FStringList[i];
      TCell& high = FStringList[i + 1];
      if (low.Text.empty() || high.Text.empty()) continue;
      AnsiString lowText = low.Text, highText = high.Text;
      const int32_t a = SplitTrailingNumber(lowText), b = SplitTrailingNumber(highText);
      // The numbers are cut off only when both bounds have one and they ascend. Otherwise both
      // cells keep their full text and -1, and InPhraseRange compares whole strings.
      if (a < 0 || b < 0 || b < a) continue;
      low = {lowText, a};
      high = {highText, b};
    }
  }
  return count % perRow == 0;
}

// QueryIndex is the lower bound's index in a phrase query, and the upper bound follows it.
// ExecuteSearch passes only cells of complete query rows, so QueryIndex + 1 exists. A phrase cell
// without an upper text is a test of the beginning instead of a range.
bool TStringSearch::CellMatches(const AnsiString& Cell, size_t QueryIndex) {
  const TCell& query = FStringList[QueryIndex];
  if (FExactStringInQuery) return Cell == query.Text;
  if (FPhraseBegin && !FStringList[QueryIndex + 1].Text.empty()) {
    const TCell& upper = FStringList[QueryIndex + 1];
    return InPhraseRange(Cell, query.Text, upper.Text, query.Number, upper.Number);
  }
  if (query.Text.empty()) return true;
  if (FPhraseBegin) return BeginsWith(Cell, query.Text, FWholeWord);
  return Contains(Cell, query.Text, FWholeWord, FScratch);
}

bool TStringSearch::ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) {
  RFactor = 100;
  TSingleEntry* value = Value(Data, AFieldNumber);
  if (value == nullptr) return false;
  FDataList.clear();
  if (value->FFieldType == ftv::Text) {
    TStringList lines;
    value->FillStringList(lines);
    for (int32_t i = 0; i < lines.Count(); ++i) FDataList.push_back(lines.Strings(i));
  } else if (value->FArraySize > 0) {
    if (value->FStrings)
      for (int32_t i = 0; i < value->FStrings->Count(); ++i) FDataList.push_back(value->FStrings->Strings(i));
  } else if (value->FIsRange) {
    // Both ends of a single range, so that it has the two strings of a range cell.
    if (!Trim(value->FS[0]).empty() || !Trim(value->FS[1]).empty())
      FDataList.assign(value->FS.begin(), value->FS.end());
  } else if (!Trim(value->FS[0]).empty()) {
    FDataList.push_back(value->FS[0]);
  }
  // An empty query looks for records without a value in this field.
  if (FStringList.empty()) return FDataList.empty();
  if (FDataList.empty() || FRowQCount == 0) return false;
  const int32_t perCell = value->FIsRange ? 2 : 1;
  const int32_t perRow = FColQCount * perCell;
  const auto count = static_cast<int32_t>(FDataList.size());
  const int32_t rows = count / perRow;
  // Strings that do not fill whole rows cannot be assigned to columns, so such a record does not
  // match.
  if (rows == 0 || count % perRow != 0) return false;
  for (AnsiString& s : FDataList) Normalize(s, FCaseSensitive);

  const int32_t perQuery = FPhraseBegin ? 2 : 1;
  // Each query row may be met by a different row of the record. With AND, all query rows must find
  // one, but not the same one.
  return RowLogic(FRowQCount, FRowAndSearch, [&](int32_t i) {
    for (int32_t j = 0; j < rows; ++j) {
      bool row = FColumnAndSearch;
      for (int32_t k = 0; k < FColQCount; ++k) {
        // For a range field the cell's first string is compared and its second passed over. On the
        // query side, row 1 and column 2 of three phrase columns give (1 * 3 + 2) * 2 = 10 for the
        // lower bound and 11 for the upper.
        const AnsiString& cell = FDataList[static_cast<size_t>((j * FColQCount + k) * perCell)];
        const bool match = CellMatches(cell, static_cast<size_t>((i * FColQCount + k) * perQuery));
        // The column logic in one test: with AND the first mismatch decides the row, with OR the
        // first match. If no column decides, row keeps its initial value, true for AND and false
        // for OR.
        if (match != FColumnAndSearch) {
          row = match;
          break;
        }
      }
      if (row) return true;
    }
    return false;
  });
}

// ---- Links ----

TLinkSearch::TLinkSearch(const TSingleBase* SB) : TSearchObject(SB, TSearchKind::Link) {}

bool TLinkSearch::SetQuery(const TStrings* AStringList, bool IsWholeWord, bool IsCaseSensitive,
                           bool IsLinkInclude, bool IsRowAndSearch, const TLongListar* QList,
                           bool AListSearch) {
  FStringList.clear();
  FListQuery.clear();
  // Both lists must be present, although a search uses only the one that AListSearch selects.
  if (AStringList == nullptr || QList == nullptr) return false;
  FWholeWord = IsWholeWord;
  FCaseSensitive = IsCaseSensitive;
  FLinkInclude = IsLinkInclude;
  FRowAndSearch = IsRowAndSearch;
  FListSearch = AListSearch;
  for (int32_t i = 0; i < AStringList->Count(); ++i)
    FStringList.push_back(FCaseSensitive ? AStringList->Strings(i) : AnsiUpperCase(AStringList->Strings(i)));
  for (uint32_t i = 1; i <= QList->MaxIndex(); ++i) FListQuery.push_back(QList->GetData(i));
  return true;
}

// With AND, all query strings must be found in this one pair, though one may be in the text and
// another in the web address. An empty query string accepts any pair.
bool TLinkSearch::PairMatches(const TPair& Pair, int32_t FieldType) {
  if (FListSearch)
    return FieldType == ftv::DatabaseLink &&
           std::find(FListQuery.begin(), FListQuery.end(), Pair.ID) != FListQuery.end();
  return RowLogic(static_cast<int32_t>(FStringList.size()), FRowAndSearch, [&](int32_t i) {
    const AnsiString& q = FStringList[static_cast<size_t>(i)];
    if (q.empty() || Contains(Pair.Text, q, FWholeWord, FScratch)) return true;
    return FLinkInclude && FieldType == ftv::WWWLink && Contains(Pair.Link, q, FWholeWord, FScratch);
  });
}

bool TLinkSearch::ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) {
  RFactor = 100;
  const TSingleEntry* value = Value(Data, AFieldNumber);
  if (value == nullptr) return false;
  FDataList.clear();
  if (value->FArraySize > 0) {
    const TStringList* s = value->FStrings.get();
    // An array keeps two strings a link, text then address. The first one's object holds the
    // identifier, and a nonzero object at the second makes it negative. A last string without a
    // partner is left out: of five strings, two links are read.
    for (int32_t r = 0; s != nullptr && 2 * r + 1 < s->Count(); ++r) {
      auto id = static_cast<int32_t>(ObjToInt(s->Objects(2 * r)));
      if (ObjToInt(s->Objects(2 * r + 1)) != 0) id = -id;
      FDataList.push_back({s->Strings(2 * r), s->Strings(2 * r + 1), id});
    }
  } else {
    const bool noText = value->FS[0].empty() && value->FS[1].empty();
    // A link without text and address counts as no value, except in a search by identifiers, where
    // a positive identifier is enough.
    if (!noText || (FListSearch && value->FL[0] > 0))
      FDataList.push_back({value->FS[0], value->FS[1], value->FL[0]});
  }
  const bool emptyQuery = FListSearch ? FListQuery.empty() : FStringList.empty();
  if (emptyQuery) return FDataList.empty();
  if (FDataList.empty()) return false;
  // Pairs are normalized one by one, because the first match ends the search. The rows and columns
  // of an array play no part here.
  for (TPair& pair : FDataList) {
    Normalize(pair.Text, FCaseSensitive);
    Normalize(pair.Link, FCaseSensitive);
    if (PairMatches(pair, value->FFieldType)) return true;
  }
  return false;
}

// ---- List items ----

TListSearch::TListSearch(const TSingleBase* SB) : TSearchObject(SB, TSearchKind::List) {}

bool TListSearch::SetQuery(const TLongListar* QList, bool ARowAndSearch, bool AColAndSearch) {
  FListQuery.clear();
  FHasQuery = QList != nullptr;
  if (QList == nullptr) return false;
  for (uint32_t i = 1; i <= QList->MaxIndex(); ++i) FListQuery.push_back(QList->GetData(i));
  // A single value cannot equal two different identifiers, so for a field that is no array the
  // rows are always joined with OR.
  FRowAndSearch = ARowAndSearch && FBase->ArraySize > 0;
  FColAndSearch = AColAndSearch;
  return true;
}

bool TListSearch::ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) {
  RFactor = 100;
  const TSingleEntry* value = Value(Data, AFieldNumber);
  if (value == nullptr || !FHasQuery) return false;
  const bool array = value->FArraySize > 0;
  if (array && !value->FRows) return false;
  const int32_t columns = std::max<int32_t>(value->FArraySize, 1);
  const auto queryRows = static_cast<int32_t>(FListQuery.size()) / columns;
  // The smaller of the two counts is used, so that no row is read beyond those that FRows holds.
  const int32_t rows =
      array ? std::min<int32_t>(value->FNRow, static_cast<int32_t>(value->FRows->MaxIndex())) : 1;
  const bool noValue = array ? rows == 0 : value->FL[0] <= 0;
  if (queryRows == 0) return noValue;
  if (noValue) return false;
  // A cell of a range field takes eight bytes, of which the first four are compared. Column 2 thus
  // starts at byte 16 there and at byte 8 otherwise. Rows of FRows count from 1, hence Row + 1.
  const size_t cellBytes = value->FIsRange ? 8 : 4;
  const auto cell = [&](int32_t Row, int32_t Column) {
    int32_t id;
    std::memcpy(&id, value->FRows->ItemPtr(static_cast<uint32_t>(Row + 1)) + Column * cellBytes, sizeof id);
    return id;
  };
  return RowLogic(queryRows, FRowAndSearch, [&](int32_t i) {
    if (!array) return value->FL[0] == FListQuery[static_cast<size_t>(i)];
    for (int32_t j = 0; j < rows; ++j) {
      // A column whose identifier is below 1 sets no condition: it is left out of the column logic.
      bool row = FColAndSearch, conditions = false;
      for (int32_t k = 0; k < columns; ++k) {
        const int32_t q = FListQuery[static_cast<size_t>(i * columns + k)];
        if (q < 1) continue;
        conditions = true;
        const bool match = cell(j, k) == q;
        if (match != FColAndSearch) {
          row = match;
          break;
        }
      }
      // A query row without any condition accepts every row of the record. With the identifiers 0,
      // 7, 0 only the middle column is compared.
      if (row || !conditions) return true;
    }
    return false;
  });
}

// ---- Booleans ----

TBoolSearch::TBoolSearch(const TSingleBase* SB) : TSearchObject(SB, TSearchKind::Bool) {}

bool TBoolSearch::ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) {
  RFactor = 100;
  const TSingleEntry* value = Value(Data, AFieldNumber);
  if (value == nullptr) return false;
  if (value->FArraySize == 0) return value->FB == FQueryValue;
  if (!value->FRows) return false;
  const uint32_t rows = std::min<uint32_t>(value->FNRow, value->FRows->MaxIndex());
  // Array cells are single bytes, nonzero for true. A search for false therefore finds an array
  // with at least one false cell, and an array without rows matches neither value.
  for (uint32_t r = 1; r <= rows; ++r)
    for (int c = 0; c < value->FArraySize; ++c)
      if ((value->FRows->ItemPtr(r)[c] != 0) == FQueryValue) return true;
  return false;
}

// ---- Plug-ins ----

TCustomDataSearch::TCustomDataSearch(const TSingleBase* SB) : TSearchObject(SB, TSearchKind::Custom) {}

bool TCustomDataSearch::SetQuery(TSearchControl* ASearch) {
  FSearch = ASearch;
  return true;
}

bool TCustomDataSearch::ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) {
  // Set before the early returns, so the caller reads -1 also when the plug-in is not called.
  RFactor = -1;
  TSingleEntry* value = Value(Data, AFieldNumber);
  if (FSearch == nullptr || value == nullptr) return false;
  const void* structure = nullptr;
  FStructure.clear();
  TSingleEntry* main = Data.GetEntryContent(0);
  const auto& stream = PluginEntryStreams().StructureStream;
  // The structure stays nil unless the record's entry 0 has a molecule with at least one atom and
  // the stream function reports success. The pointer refers to FStructure, which must not change
  // until SearchDatabase has returned.
  if (main != nullptr && main->FMolecule && main->FMolecule->FAtom->NAtoms() > 0 && stream &&
      stream(*main, FStructure))
    structure = FStructure.data();
  const std::vector<uint8_t>* block = value->FBlock.get();
  // The size is limited to the block's real length, so a larger count in FL[0] does not lead the
  // plug-in past its end.
  const int32_t size =
      block == nullptr ? 0 : std::min<int32_t>(value->FL[0], static_cast<int32_t>(block->size()));
  return FSearch->SearchDatabase(block == nullptr ? nullptr : block->data(), structure, size, RFactor);
}
