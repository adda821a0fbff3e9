#pragma once
// What the index pass of a search reads of a query: the search objects of the search subsystem fill
// one of these, so that the engine does not depend on them.

#include <cstdint>
#include <vector>

#include "platform/rtl/types.h"

enum class TIndexQueryKind {
  Other,
  ExactStructure,    // InChIKey
  Substructure,      // Screens of the query molecule
  SimilarStructure,  // Screens of the query molecule
  Number,            // MinValueInteger..MaxValueInteger
  String,            // Strings and the string options
};

struct TIndexQuery {
  TIndexQueryKind Kind = TIndexQueryKind::Other;
  AnsiString InChIKey;
  uint32_t Screens[5] = {};
  int32_t MinValueInteger = 0;
  int32_t MaxValueInteger = 0;
  // A number search's bounds as reals: the molecular-weight range that the structure index answers.
  float MinValue = 0;
  float MaxValue = 0;
  // Upper-cased by the search object unless CaseSensitive.
  std::vector<AnsiString> Strings;
  bool CaseSensitive = false;
  bool PhraseBegin = false;
  bool RowAndSearch = false;        // every query word required
  bool ExactStringInQuery = false;  // whole-value comparison
};
