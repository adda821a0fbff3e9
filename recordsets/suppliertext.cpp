/*
 * Turns supplier text into two parallel lists, cleans them and joins them into text again. Parsing
 * adds to Names and IDs together, cleaning deletes from both through Delete, and SupplierText
 * reads them in the same order, so place i in one list must belong to place i in the other
 * throughout. SupplierNameList makes upper-case lists of the kind that Remove is matched against.
 */
#include "recordsets/suppliertext.h"

#include <algorithm>

#include "platform/rtl/ansi.h"
#include "platform/rtl/sysutils.h"

void TSupplierEntries::Delete(int32_t i) {
  Names.erase(Names.begin() + i);
  IDs.erase(IDs.begin() + i);
}

TSupplierEntries ParseSupplierText(AnsiString S, const std::vector<AnsiString>& Known, int32_t ParsingMode) {
  for (const AnsiString& n : Known) {
    // With XYZ known, "ABC:1 XYZ:2;" becomes "ABC:1; XYZ:2;". The search is case-sensitive and
    // handles the first place found for each name.
    const size_t q = S.find(" " + n + ":");
    if (q == AnsiString::npos) continue;
    size_t r = q;
    while (r > 0 && S[r] == ' ') --r;
    if (r >= 1 && S[r] != ';') S.insert(r + 1, ";");
  }
  TSupplierEntries E;
  while (!S.empty()) {
    const size_t b = S.find(':');
    if (b == AnsiString::npos) break;
    size_t c = S.find(';');
    if (c == AnsiString::npos) c = S.size();
    if (ParsingMode == 1 && c > b) {
      const size_t second = S.find(':', b + 1);
      if (second != AnsiString::npos && second < c) {
        // In "AB:12 CD:34;" the second colon is at 8, w stops at 6 and c becomes 5, which gives AB
        // with 12 and leaves "CD:34;" for the next round.
        size_t w = second;
        while (w > b + 1 && S[w - 1] != ' ') --w;  // start of the word before the second ":"
        if (w <= b + 1) break;                     // no blank after b: the rest is dropped
        c = w - 1;
      }
    }
    const AnsiString name = Trim(std::string_view(S).substr(0, b));
    // A ";" ahead of the first ":" means a piece without a colon: ids stays empty, the piece is
    // dropped and parsing goes on behind its ";".
    const AnsiString ids = c > b ? Trim(std::string_view(S).substr(b + 1, c - b - 1)) : AnsiString();
    if (!name.empty() && !ids.empty()) {
      E.Names.push_back(name);
      E.IDs.push_back(ids);
    }
    S = c < S.size() ? S.substr(c + 1) : AnsiString();
  }
  return E;
}

AnsiString SupplierText(const TSupplierEntries& E) {
  AnsiString s;
  for (int32_t i = 0; i < E.Count(); ++i) s += (i > 0 ? " " : "") + E.Names[i] + ":" + E.IDs[i] + ";";
  return s;
}

namespace {

bool Duplicates(const TSupplierEntries& E, int32_t i, int32_t j, int32_t Flags) {
  const bool sameName = AnsiSameText(E.Names[i], E.Names[j]);
  const bool sameIDs = AnsiSameText(E.IDs[i], E.IDs[j]);
  if ((Flags & 12) == 0) return sameIDs;
  return ((Flags & 8) != 0 && sameName && E.Names[i].size() >= 2) ||
         ((Flags & 4) != 0 && sameName && sameIDs);
}

}  // namespace

bool CleanSupplierEntries(TSupplierEntries& E, int32_t Flags, const std::vector<AnsiString>& Remove,
                          const std::vector<AnsiString>& First) {
  bool deleted = false;
  if ((Flags & 1) != 0)
    for (int32_t i = E.Count() - 1; i >= 0; --i)
      if (std::find(Remove.begin(), Remove.end(), AnsiUpperCase(E.Names[i])) != Remove.end()) {
        // Entries are visited from the last to the first, so a deletion does not shift those still
        // to be checked. Remove must hold upper-case names, as only the entry's name is converted.
        E.Delete(i);
        deleted = true;
      }
  // Bit 3 changes what counts as a duplicate but does not start the search by itself; that takes
  // bit 1 or bit 2.
  if ((Flags & 6) == 0) return deleted;
  for (;;) {
    // Each pass deletes one entry and then searches afresh, because the places behind it have
    // shifted; the loop ends since every pass shortens the list.
    int32_t di = -1, dj = -1;
    for (int32_t i = E.Count() - 2; i >= 0 && di < 0; --i)
      for (int32_t j = i + 1; j < E.Count(); ++j)
        if (Duplicates(E, i, j, Flags)) {
          di = i;
          dj = j;
          break;
        }
    if (di < 0) return deleted;
    int32_t gone = dj;
    for (const AnsiString& p : First) {
      if (AnsiSameText(E.Names[di], p)) {
        // The earlier entry is tested first, so when both carry the same listed name, the earlier
        // one goes.
        gone = di;
        break;
      }
      if (AnsiSameText(E.Names[dj], p)) break;
    }
    E.Delete(gone);
    deleted = true;
  }
}

std::vector<AnsiString> SupplierNameList(const AnsiString& Text) {
  std::vector<AnsiString> list;
  size_t start = 0;
  while (start <= Text.size()) {
    size_t comma = Text.find(',', start);
    if (comma == AnsiString::npos) comma = Text.size();
    AnsiString item = AnsiUpperCase(Trim(std::string_view(Text).substr(start, comma - start)));
    if (!item.empty()) list.push_back(item);
    start = comma + 1;
  }
  return list;
}
