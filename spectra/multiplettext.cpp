/*
 * Turns multiplets into text lines and takes edited values back from text. ReturnData walks from
 * an item down through its first children and lists one multiplicity per level, with the coupling
 * constant packed into the string's object slot. FillHeaderWithVisible unpacks that chain into one
 * delimited line per visible item. CorrectMultiplets finds items by position, not by ID.
 */
#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "core/undef.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "spectra/multiplets.h"

namespace {

// A position rounded to three decimals is off by at most about 0.0005, so it still finds its item.
constexpr double SamePositionTolerance = 0.001;

AnsiString Fixed(double value, int decimals) {
  return FloatToStrF(value, ffFixed, 15, decimals);
}

}  // namespace

void TMultipletList::ReturnData(int32_t ID, float& Position, float& Intensity, TListar* AtomAssignment,
                                TStrings* MultipletDescription, AnsiString& SelfDescription) const {
  SelfDescription.clear();
  // Cleared before the lookup, so an unknown ID leaves no old text behind and a caller may reuse
  // one list for many items.
  if (MultipletDescription != nullptr) MultipletDescription->Clear();
  const TSingleMultipletDescription* item = FindID(ID);
  if (item == nullptr) {
    Position = UndefReal;
    Intensity = UndefReal;
    if (AtomAssignment != nullptr) AtomAssignment->ReDim(0);
    return;
  }
  SelfDescription = item->FDescription;
  Position = item->FMultipletPosition;
  Intensity = item->FMultipletIntensity;
  if (AtomAssignment != nullptr) AtomAssignment->Assign(*item->FAtomAssignment);
  if (MultipletDescription == nullptr) return;
  // A stored list may make an item its own descendant: the chain never takes more levels than
  // there are items.
  const TSingleMultipletDescription* level = item;
  for (int32_t depth = 0; level != nullptr && depth < Count(); ++depth) {
    const AnsiString text = level->Multiplicity();
    if (text.empty()) break;
    // An "M" level carries no coupling constant; the undefined value makes the header line show it
    // without a Hz part.
    const float j = text == "M" ? UndefReal : level->FJJCoupling;
    // The slot holds the bits of the float, not an address: 7.5 is stored as 0x40F00000. A reader
    // must turn them back with the reverse bit_cast, as FillHeaderWithVisible does.
    MultipletDescription->AddObject(text, IntToObj(std::bit_cast<int32_t>(j)));
    level = level->FindFirstChild();
  }
}

void TMultipletList::FillHeaderWithVisible(TStrings& Items, char DelimChar) const {
  Items.Clear();
  std::vector<const TSingleMultipletDescription*> visible;
  for (int32_t i = 0; i < Count(); ++i)
    if (Item(i)->Visible()) visible.push_back(Item(i));
  // Sorting pointers leaves the list's own order alone, and the stable sort keeps items of equal
  // position in list order.
  std::stable_sort(visible.begin(), visible.end(), [](const auto* a, const auto* b) {
    return a->FMultipletPosition < b->FMultipletPosition;
  });
  TStringList chain;
  for (const TSingleMultipletDescription* item : visible) {
    float position = 0;
    float intensity = 0;
    AnsiString description;
    ReturnData(item->FThisID, position, intensity, nullptr, &chain, description);
    // With ';' as delimiter, position 7.26, intensity 1 and a chain of D 7.5 and T 2 give
    // "7.260;1.00;D(7.50Hz) T(2.00Hz)". An undefined intensity leaves its field empty but keeps
    // both delimiters. The item's own description, when it has one, replaces the chain.
    AnsiString line = Fixed(position, 3) + DelimChar;
    if (!IsUndefReal(intensity)) line += Fixed(intensity, 2);
    line += DelimChar;
    if (!description.empty()) {
      line += description;
    } else {
      for (int32_t i = 0; i < chain.Count(); ++i) {
        if (i > 0) line += ' ';
        line += chain[i];
        const auto j = std::bit_cast<float>(static_cast<int32_t>(ObjToInt(chain.Objects(i))));
        if (!IsUndefReal(j)) line += "(" + Fixed(j, 2) + "Hz)";
      }
    }
    // The ID travels with the line, since sorting and skipping hidden items break the link between
    // line number and item index.
    Items.AddObject(line, IntToObj(item->FThisID));
  }
}

void TMultipletList::CorrectMultiplets(float AFreq, const TStrings& AList) {
  FNMRFrequency = AFreq;
  for (int32_t i = 0; i < AList.Count(); ++i) {
    const AnsiString line = Trim(AList.Strings(i));
    const size_t blank = line.find(' ');
    if (blank == AnsiString::npos) continue;
    double position = 0;
    if (!TryStrToFloat(line.substr(0, blank), position)) continue;
    const AnsiString rest = Trim(line.substr(blank + 1));
    // "7.26 3 d" sets intensity 3 and description "d". "7.26 d" has one word after the position,
    // which becomes the description while the item's intensity stays.
    double intensity = UndefReal;
    AnsiString description = rest;
    const size_t second = rest.find(' ');
    if (second != AnsiString::npos) {
      if (!TryStrToFloat(rest.substr(0, second), intensity)) intensity = UndefReal;
      description = Trim(rest.substr(second + 1));
    }
    for (int32_t k = 0; k < Count(); ++k) {
      TSingleMultipletDescription* item = Item(k);
      if (std::fabs(item->FMultipletPosition - position) > SamePositionTolerance) continue;
      if (!IsUndefReal(intensity)) item->FMultipletIntensity = static_cast<float>(intensity);
      item->FDescription = description;
      // Only the first item within the tolerance is changed; of two lines that match the same
      // item, the later one wins.
      break;
    }
  }
}
