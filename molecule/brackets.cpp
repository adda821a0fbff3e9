/*
 * Answers questions about bracket types from one fixed table and gives new bracket items their
 * starting values. The static getters look a type up through Kind, whose null result outside 1 to
 * 16 becomes an empty text or false. The constructor passes each item through BracketZero, so none
 * starts with type 0.
 */
#include "molecule/brackets.h"

namespace {

struct BracketKind {
  const char* Description;
  const char* Abbreviation;
  bool Polymer;
};

// The order matters: type t reads entry t - 1, so type 3 gives copolymer, "co" and true.
constexpr BracketKind kBracketKinds[16] = {
    {"anypolymer", "any", true},      {"component", "c", false},
    {"copolymer", "co", true},        {"copolymer,alternating", "alt", true},
    {"copolymer,block", "blk", true}, {"copolymer,random", "ran", true},
    {"crosslink", "xl", true},        {"generic", "", false},
    {"graft", "grf", true},           {"mer", "mer", false},
    {"mixture,ordered", "f", false},  {"mixture,unordered", "mix", false},
    {"modification", "mod", true},    {"monomer", "mon", false},
    {"multiply group", "#", false},   {"SRU", "n", true},
};

const BracketKind* Kind(int type) {
  return type >= 1 && type <= 16 ? &kBracketKinds[type - 1] : nullptr;
}

}  // namespace

TBracketArray::TBracketArray(uint32_t itemcount, uint32_t /*dummy*/)
    : TVirtArray(itemcount, sizeof(TSingleBracket)) {
  for (uint32_t i = 1; i <= itemcount; ++i) BracketZero(At(i));
}

void TBracketArray::BracketZero(TSingleBracket& Bracket) {
  Bracket = TSingleBracket{};
  Bracket.BTYPE = 16;
  Bracket.UTYPE = 1;
  Bracket.GroupNo = 110;
}

AnsiString TBracketArray::GetBracketDescription(int BracketType) {
  return Kind(BracketType) ? Kind(BracketType)->Description : "";
}

AnsiString TBracketArray::GetBracketAbbreviation(int BracketType) {
  return Kind(BracketType) ? Kind(BracketType)->Abbreviation : "";
}

bool TBracketArray::GetBracketIsPolymer(int BracketType) {
  return Kind(BracketType) && Kind(BracketType)->Polymer;
}
