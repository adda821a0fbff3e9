// Whether a value is empty, holds a query value or a value within bounds, is the same as another
// record's value, or already holds a row of another array value.

#include <cmath>
#include <cstring>

#include "core/textutils.h"
#include "core/undef.h"
#include "drawing/editedmolecule.h"
#include "drawing/stereocompare.h"
#include "formats/inchikey.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"
#include "records/singleentry.h"
#include "schema/listmain.h"

namespace {

// Rows count from 1 and the offset is in bytes from the start of the row. The copy through memcpy
// avoids any demand on the alignment of the packed cell.
template <class T>
T Cell(const TVirtArray& rows, uint32_t row, size_t offset) {
  T value;
  std::memcpy(&value, rows.ItemPtr(row) + offset, sizeof(T));
  return value;
}

// Tells whether the graphic is of one of the five classes that have a picture kind of their own.
// IsEmpty and IsCellEmpty treat a picture of any other class as empty.
bool StoredPictureKind(const TPicture* picture) {
  const TGraphic* g = picture != nullptr ? picture->Graphic() : nullptr;
  return g != nullptr && (dynamic_cast<const TBitmap*>(g) || dynamic_cast<const TIcon*>(g) ||
                          dynamic_cast<const TMetafile*>(g) || dynamic_cast<const TJPEGImage*>(g) ||
                          dynamic_cast<const TGIFImage*>(g));
}

// The bytes are those of the stored cell, kind and length included, so pictures of different kinds
// differ even before their contents do. A null picture gives just the pkNone mark and therefore
// equals a picture without a graphic.
std::string PictureBytes(const TPicture* picture) {
  TMemoryStream stream;
  SavePictureToStream(stream, picture);
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.SetPosition(0);
  stream.Read(bytes.data(), stream.Size());
  return bytes;
}

bool PicturesEqual(const TPicture* a, const TPicture* b) {
  const bool hasA = a != nullptr && a->Graphic() != nullptr, hasB = b != nullptr && b->Graphic() != nullptr;
  if (!hasA || !hasB) return hasA == hasB;
  // The sizes are compared first because they are cheap; both pictures are encoded only when width
  // and height agree.
  return a->Width() == b->Width() && a->Height() == b->Height() && PictureBytes(a) == PictureBytes(b);
}

bool HasAtoms(const TSimpleMolecule* mol) {
  return mol != nullptr && mol->FAtom->NAtoms() > 0;
}

// The fragments ordered by more atoms, then more bonds, then a larger weight: the same molecule
// drawn with its fragments in another order gives the same first fragment.
std::vector<std::unique_ptr<TSimpleMolecule>> OrderedFragments(TSimpleMolecule& mol) {
  TList list;
  mol.DefineConn();
  mol.CreateFragmentList(&list);
  std::vector<std::unique_ptr<TSimpleMolecule>> fragments;
  // The list holds plain pointers. Each is taken over by a unique_ptr here, so the fragments are
  // freed with the returned vector and nothing else may delete them.
  for (int32_t k = 0; k < list.Count(); ++k) fragments.emplace_back(static_cast<TSimpleMolecule*>(list[k]));
  for (auto& f : fragments) f->DetermineFormula();
  // The sort is stable, so fragments equal in atoms, bonds and weight stay in the order in which
  // CreateFragmentList gave them.
  std::stable_sort(fragments.begin(), fragments.end(), [](const auto& a, const auto& b) {
    if (a->FAtom->NAtoms() != b->FAtom->NAtoms()) return a->FAtom->NAtoms() > b->FAtom->NAtoms();
    if (a->FBond->NBonds() != b->FBond->NBonds()) return a->FBond->NBonds() > b->FBond->NBonds();
    return a->MolWeight() > b->MolWeight();
  });
  return fragments;
}

// The salt-part key: one fragment its stored InChIKey (the structure key of the whole molecule when
// the stored key is not an InChIKey), more fragments the structure key of the first one.
AnsiString SaltPartKey(TSimpleMolecule& mol) {
  auto fragments = OrderedFragments(mol);
  if (fragments.empty()) return AnsiString();
  if (fragments.size() == 1) {
    // A stored key of structure codes (no InChIKey layout) is made in the other side's form.
    const AnsiString key = mol.inChIKey();
    // An InChIKey has blocks of 14, 10 and 1 letters joined by hyphens, which puts the hyphens at
    // index 14 and 25. The length is tested first, so that neither index can lie outside a shorter
    // key.
    const bool inChIKey = key.size() == InChIKeyLength && key[14] == '-' && key[25] == '-';
    return inChIKey ? key : GetStructureKey(mol, InChIAtomLimit, false);
  }
  return GetStructureKey(*fragments.front(), InChIAtomLimit, false);
}

}  // namespace

// Each type has its own mark for no value. For most array types the row count alone decides, so an
// array with rows whose cells are all undefined is not empty; IsCellEmpty answers for the single
// cells. A range is empty only when both of its ends are.
bool TSingleEntry::IsEmpty() const {
  const bool array = IsArrayValue();
  switch (FFieldType) {
    case ftv::Structure:
      return !HasAtoms(FMolecule.get());
    case ftv::BruttoFormula:
      return !FFormula || FFormula->ND == 0;
    case ftv::Real:
    case ftv::RealUnits:
      if (array) return FNRow == 0;
      return FR[0] == UndefReal && (!FIsRange || FR[1] == UndefReal);
    case ftv::Integer:
    case ftv::List:
      if (array) return FNRow == 0;
      return FL[0] == UndefInteger && (!FIsRange || FL[1] == UndefInteger);
    case ftv::ANSIString:
    case ftv::FileLink:
      if (array) return FNRow == 0;
      return FS[0].empty() && (!FIsRange || FS[1].empty());
    case ftv::Text:
    case ftv::ResFunction: {
      if (!FText) return true;
      size_t skip = 0;
      while (skip < 2 && skip < FText->size() && ((*FText)[skip] == '\r' || (*FText)[skip] == '\n')) ++skip;
      return FText->size() == skip;
    }
    case ftv::Boolean:
    case ftv::Calculated:
    case ftv::Record:
    case ftv::Function:
      return false;
    case ftv::Picture:
      if (array) return FNRow == 0;
      return !StoredPictureKind(FPicture.get());
    case ftv::Object:
      return !FBlock;
    case ftv::Date:
      if (array) return FNRow == 0;
      // Dates within one day of zero, such as 0 and 1, count as no date, in addition to the
      // undefined mark.
      return IsUndefReal(FD) || std::fabs(FD) <= 1;
    case ftv::PackedArray:
      return !FRows || FNRow == 0;
    case ftv::ChemStructure:
      if (array) return FRowMolecules.empty();
      return !HasAtoms(FMolecule.get());
    case ftv::DatabaseLink:
    case ftv::WWWLink:
      if (array) return !FStrings || FNRow == 0;
      // The second string decides: a link with only its first string filled is empty. A database
      // link also needs a defined number in FL[0].
      return FS[1].empty() || (FFieldType == ftv::DatabaseLink && FL[0] == UndefInteger);
    case ftv::Reaction:
      return !FRows || FRows->MaxIndex() == 0;
    case ftv::Binary:
    case ftv::NMRMultiplets:
    case ftv::PluginData:
      return !FBlock || FBlock->empty();
    default:
      return true;
  }
}

// RowNo and ColNo count from 1, and a single value is treated as one row with one column. A
// position outside the value is reported as empty and not as an error, so callers may ask beyond
// the end.
bool TSingleEntry::IsCellEmpty(int32_t RowNo, int32_t ColNo) const {
  const bool array = IsArrayValue();
  if (RowNo < 1 || ColNo < 1 || RowNo > (array ? FNRow : 1) || ColNo > (array ? FArraySize : 1)) return true;
  if (!array) return IsEmpty();
  const auto r = static_cast<uint32_t>(RowNo);
  const size_t ends = FIsRange ? 2 : 1;
  const size_t c = static_cast<size_t>(ColNo - 1);
  switch (FFieldType) {
    case ftv::ANSIString:
    case ftv::FileLink: {
      // The strings lie row by row, each cell taking two places in a range. With three columns and
      // a range, row 2 and column 2 give ((1 * 3) + 1) * 2 = 8 for the low end, and the high end
      // follows at 9. Only the low end is tested here.
      const auto k = static_cast<int32_t>(((r - 1) * FArraySize + c) * ends);
      return !FStrings || k >= FStrings->Count() || FStrings->Strings(k).empty();
    }
    case ftv::DatabaseLink:
    case ftv::WWWLink: {
      // A link row takes two strings, and the second is the one tested, as in IsEmpty: row 3 looks
      // at index 5.
      const auto k = static_cast<int32_t>(2 * (r - 1) + 1);
      return !FStrings || k >= FStrings->Count() || FStrings->Strings(k).empty();
    }
    case ftv::Real:
    case ftv::RealUnits:
      if (!FRows || r > FRows->MaxIndex()) return true;
      // Offsets are in bytes with four to a number. In a range the second column has its low end
      // at 8 and its high end at 12; without a range its number is at 4. The Integer and List
      // cases are laid out alike, and Date uses eight bytes to an end.
      return Cell<float>(*FRows, r, c * ends * 4) == UndefReal &&
             (!FIsRange || Cell<float>(*FRows, r, c * 8 + 4) == UndefReal);
    case ftv::Integer:
      if (!FRows || r > FRows->MaxIndex()) return true;
      return Cell<int32_t>(*FRows, r, c * ends * 4) == UndefInteger &&
             (!FIsRange || Cell<int32_t>(*FRows, r, c * 8 + 4) == UndefInteger);
    case ftv::List:
      if (!FRows || r > FRows->MaxIndex()) return true;
      // A list item number of zero or below counts as no item here, not just the undefined mark.
      return Cell<int32_t>(*FRows, r, c * ends * 4) <= 0 &&
             (!FIsRange || Cell<int32_t>(*FRows, r, c * 8 + 4) == UndefInteger);
    case ftv::Boolean:
      // A flag has no undefined state, so a row that exists is filled.
      return !FRows || r > FRows->MaxIndex();
    case ftv::Date: {
      if (!FRows || r > FRows->MaxIndex()) return true;
      const auto empty = [](double d) { return IsUndefReal(d) || std::fabs(d) <= 1; };
      return empty(Cell<double>(*FRows, r, c * ends * 8)) &&
             (!FIsRange || empty(Cell<double>(*FRows, r, c * 16 + 8)));
    }
    case ftv::Picture: {
      const size_t k = (r - 1) * FArraySize + c;
      return k >= FRowPictures.size() || !StoredPictureKind(FRowPictures[k].get());
    }
    case ftv::ChemStructure:
      return r > FRowMolecules.size() || !HasAtoms(FRowMolecules[r - 1].get());
    default:
      return true;
  }
}

// Looks for one value in a single value or in every cell of an array. For a range only the low end
// is compared. Types without a case, RealUnits among them, find nothing. A query that cannot be
// turned into the field's type does not fail but is replaced by an unlikely value, so the search
// runs on as usual.
bool TSingleEntry::FindExact(const Variant& QueryFind, bool IsCase) const {
  const bool array = IsArrayValue();
  const size_t ends = FIsRange ? 2 : 1;
  // The smaller of the two counts is used, so that a row count larger than the stored rows cannot
  // lead to a read past their end.
  const auto rows = [this] { return FRows ? std::min<uint32_t>(FNRow, FRows->MaxIndex()) : 0u; };
  switch (FFieldType) {
    case ftv::Real: {
      float query;
      try {
        // The query is narrowed to float because the cells hold floats. The double 0.1 would never
        // equal a stored 0.1, whereas the narrowed one does.
        query = static_cast<float>(QueryFind.AsDouble());
      } catch (...) {
        query = 1.2345679e-12f;  // matches no ordinary value
      }
      if (!array) return FR[0] == query;
      for (uint32_t r = 1; r <= rows(); ++r)
        for (int c = 0; c < FArraySize; ++c)
          if (Cell<float>(*FRows, r, c * ends * 4) == query) return true;
      return false;
    }
    case ftv::Integer: {
      int32_t query;
      try {
        query = QueryFind.AsInteger();
      } catch (...) {
        query = 1234567890;
      }
      if (!array) return FL[0] == query;
      for (uint32_t r = 1; r <= rows(); ++r)
        for (int c = 0; c < FArraySize; ++c)
          if (Cell<int32_t>(*FRows, r, c * ends * 4) == query) return true;
      return false;
    }
    case ftv::ANSIString:
    case ftv::FileLink: {
      AnsiString query;
      try {
        query = QueryFind.AsString();
      } catch (...) {
        query = "%&@(*!";
      }
      // With IsCase texts compare exactly, without it both sides upper-cased.
      const auto same = [&](const AnsiString& text) {
        return IsCase ? text == query : AnsiUpperCase(text) == AnsiUpperCase(query);
      };
      if (!array) return same(FS[0]);
      // In a range the high ends lie at the odd places, so the step of 2 visits 0, 2, 4 and passes
      // them over.
      for (int32_t k = 0; k < FStrings->Count(); k += static_cast<int32_t>(ends))
        if (same(FStrings->Strings(k))) return true;
      return false;
    }
    case ftv::Date: {
      double query;
      try {
        query = QueryFind.AsDateTime();
      } catch (...) {
        query = 1.23456789e-12;
      }
      if (!array) return FD == query;
      for (uint32_t r = 1; r <= rows(); ++r)
        for (int c = 0; c < FArraySize; ++c)
          if (Cell<double>(*FRows, r, c * ends * 8) == query) return true;
      return false;
    }
    default:
      return false;
  }
}

// Tells whether at least one value lies within the bounds, both inclusive. An empty bound leaves
// that side open, but two empty bounds find nothing, and neither does a range field. Number bounds
// are converted without a catch, so an exception from a bad bound reaches the caller.
bool TSingleEntry::ContainsData(const AnsiString& AFrom, const AnsiString& ATo) const {
  if ((AFrom.empty() && ATo.empty()) || FIsRange) return false;
  const bool array = IsArrayValue();
  const uint32_t rows = FRows ? std::min<uint32_t>(FNRow, FRows->MaxIndex()) : 0u;
  switch (FFieldType) {
    case ftv::ANSIString:
    case ftv::FileLink: {
      // Only the stored text is upper-cased, so text bounds have to arrive in upper case already.
      // With bounds B and D, "carbon" is within, but "delta" is not, because DELTA sorts after D.
      const auto within = [&](const AnsiString& text) {
        const AnsiString upper = AnsiUpperCase(text);
        return (AFrom.empty() || CompareStr(upper, AFrom) >= 0) &&
               (ATo.empty() || CompareStr(upper, ATo) <= 0);
      };
      if (!array) return within(FS[0]);
      for (int32_t k = 0; k < FStrings->Count(); ++k)
        if (within(FStrings->Strings(k))) return true;
      return false;
    }
    case ftv::Integer: {
      const int32_t low = AFrom.empty() ? 0 : StrToInt(AFrom), high = ATo.empty() ? 0 : StrToInt(ATo);
      const auto within = [&](int32_t v) {
        // An undefined number is excluded explicitly; with one side open its mark could otherwise
        // pass as an ordinary small or large number. The zero standing in for an empty bound is
        // never compared.
        return v != UndefInteger && (AFrom.empty() || v >= low) && (ATo.empty() || v <= high);
      };
      if (!array) return within(FL[0]);
      for (uint32_t r = 1; r <= rows; ++r)
        for (int c = 0; c < FArraySize; ++c)
          if (within(Cell<int32_t>(*FRows, r, c * 4))) return true;
      return false;
    }
    case ftv::Real:
    case ftv::RealUnits: {
      const double low = AFrom.empty() ? 0 : StrToFloat(AFrom), high = ATo.empty() ? 0 : StrToFloat(ATo);
      const auto within = [&](float v) {
        return v != UndefReal && (AFrom.empty() || v >= low) && (ATo.empty() || v <= high);
      };
      if (!array) return within(FR[0]);
      for (uint32_t r = 1; r <= rows; ++r)
        for (int c = 0; c < FArraySize; ++c)
          if (within(Cell<float>(*FRows, r, c * 4))) return true;
      return false;
    }
    default:
      return false;
  }
}

// Both molecules must exist, which DataIdentical checks before the call. There are two separate
// ways: a salt-part search compares keys alone and returns at once, while the full comparison goes
// from the cheap codes and weights to fragment matching and stereo, stopping at the first
// difference.
bool TSingleEntry::StructureIdentical(TSingleEntry& Other, int32_t TautomerType, int32_t StereoType,
                                      int32_t SaltPartSearch, float MW1, float MW2) {
  TDrawMolecule& mine = *FMolecule;
  TDrawMolecule& theirs = *Other.FMolecule;
  if (SaltPartSearch >= 1) {
    AnsiString a = SaltPartKey(mine), b = SaltPartKey(theirs);
    // StereoType -1 ignores stereo. Cutting at the first hyphen leaves the 14-letter first block
    // of an InChIKey, which describes the skeleton; a key without a hyphen stays whole, as find
    // then returns npos.
    if (StereoType == -1) {
      a = a.substr(0, a.find('-'));
      b = b.substr(0, b.find('-'));
    }
    return a == b;
  }
  // The weights are compared exactly, so the caller has to pass values computed in the same way
  // for both sides.
  if (mine.UnC1() != theirs.UnC1() || mine.UnC2() != theirs.UnC2() || MW1 != MW2) return false;
  // Type 1 accepts only molecules whose fragments all match, and type 2 only those where they do
  // not. Zero or less skips the matching altogether.
  if (TautomerType > 0) {
    std::vector<std::unique_ptr<TEditedMolecule>> queries;
    TEditedMolecule::PrepareQueryList(queries, mine);
    const bool all = TEditedMolecule::MatchFragmentSet(queries, theirs);
    if (TautomerType == 1 && !all) return false;
    if (TautomerType == 2 && all) return false;
  }
  // One direction is enough: the molecules are refused only when the stereo comparison fails both
  // ways round.
  if (StereoType >= 0 && !StereoIdentical(mine, theirs, StereoType) &&
      !StereoIdentical(theirs, mine, StereoType))
    return false;
  return true;
}

// Compares this value with the same field of another record. Type, column count, range flag and,
// for arrays, row count must agree before contents are looked at, and the cases below rely on
// that. The tautomer, stereo, salt and weight arguments matter only for Structure, while
// StringUpTo, IsRemove and IsCase serve the text comparisons.
bool TSingleEntry::DataIdentical(TSingleEntry* CompareEntry, bool IsCase, bool IsRemove,
                                 const AnsiString& StringUpTo, int32_t TautomerType, int32_t StereoType,
                                 int32_t SaltPartSearch, float MW1, float MW2) {
  if (CompareEntry == nullptr) return false;
  TSingleEntry& o = *CompareEntry;
  if (o.FArraySize != FArraySize || o.FFieldType != FFieldType || o.FIsRange != FIsRange) return false;
  const bool array = IsArrayValue();
  if (array && o.FNRow != FNRow) return false;
  const auto match = [&](const AnsiString& a, const AnsiString& b) {
    return TextValuesMatch(a, b, StringUpTo, IsRemove, IsCase);
  };
  // Rows are compared as raw bytes, not cell by cell. Two missing row stores are equal and one
  // missing is a difference. The other side is tested for at least n rows before memcmp, since its
  // store may be shorter than its row count.
  const auto sameRows = [&]() {
    if (!FRows || !o.FRows) return !FRows && !o.FRows;
    const uint32_t n = std::min<uint32_t>(FNRow, FRows->MaxIndex());
    if (n > o.FRows->MaxIndex()) return false;
    return n == 0 || std::memcmp(FRows->Memory(), o.FRows->Memory(), size_t{n} * FRows->ItemSize()) == 0;
  };
  switch (FFieldType) {
    case ftv::Structure:
      if (!FMolecule || !o.FMolecule) return false;
      return StructureIdentical(o, TautomerType, StereoType, SaltPartSearch, MW1, MW2);
    case ftv::BruttoFormula:
      if (!FFormula || !o.FFormula || FFormula->ND != o.FFormula->ND) return false;
      // Elements are compared place by place, so both formulas must list them in the same order.
      for (int k = 0; k < FFormula->ND; ++k)
        if (FFormula->EList[k] != o.FFormula->EList[k] || FFormula->ENumber[k] != o.FFormula->ENumber[k])
          return false;
      return true;
    case ftv::Real:
    case ftv::RealUnits:
      // Numbers are not brought to a common unit here: 1 in one unit and 1000 in a unit a thousand
      // times smaller are different values.
      if (FFieldType == ftv::RealUnits &&
          (FUnitPointer[0] != o.FUnitPointer[0] || FUnitMeasure[0] != o.FUnitMeasure[0]))
        return false;
      if (array) return sameRows();
      return FR[0] == o.FR[0] && (!FIsRange || FR[1] == o.FR[1]);
    case ftv::Integer:
    case ftv::List:
      // An item number has meaning only within its own list, so equal numbers from different lists
      // do not count as the same.
      if (FFieldType == ftv::List && FUnitPointer[0] != o.FUnitPointer[0]) return false;
      if (array) return sameRows();
      return FL[0] == o.FL[0] && (!FIsRange || FL[1] == o.FL[1]);
    case ftv::ANSIString:
    case ftv::FileLink:
      if (array) {
        if (FStrings->Count() != o.FStrings->Count()) return false;
        for (int32_t k = 0; k < FStrings->Count(); ++k)
          if (!match(FStrings->Strings(k), o.FStrings->Strings(k))) return false;
        return true;
      }
      return match(FS[0], o.FS[0]) && (!FIsRange || match(FS[1], o.FS[1]));
    case ftv::Text:
      return match(FText ? *FText : AnsiString(), o.FText ? *o.FText : AnsiString());
    case ftv::Boolean:
      if (array) return sameRows();
      return FB == o.FB;
    case ftv::Picture:
      if (!array) return PicturesEqual(FPicture.get(), o.FPicture.get());
      // The picture store may be shorter than rows times columns. A missing place is passed as
      // null, which PicturesEqual takes as equal to a picture without a graphic.
      for (size_t k = 0; k < size_t{FNRow} * FArraySize; ++k)
        if (!PicturesEqual(k < FRowPictures.size() ? FRowPictures[k].get() : nullptr,
                           k < o.FRowPictures.size() ? o.FRowPictures[k].get() : nullptr))
          return false;
      return true;
    case ftv::Object: {
      // Both blobs go through WriteOleObjectData so that only the stored part is compared; bytes
      // beyond the length in the header make no difference.
      TMemoryStream a, b;
      WriteOleObjectData(a, FBlock.get());
      WriteOleObjectData(b, o.FBlock.get());
      return a.Size() == b.Size() && std::memcmp(a.Memory(), b.Memory(), static_cast<size_t>(a.Size())) == 0;
    }
    case ftv::Date:
      if (array) return sameRows();
      return FD == o.FD;
    case ftv::PackedArray:
      return FNRow == o.FNRow && FR == o.FR && FL == o.FL && sameRows();
    case ftv::ChemStructure: {
      // Structures in cells are compared by their two codes alone, without the stereo, tautomer
      // and weight steps of StructureIdentical.
      const auto codesEqual = [](const TSimpleMolecule* a, const TSimpleMolecule* b) {
        if (a == nullptr || b == nullptr) return a == b;
        return a->UnC1() == b->UnC1() && a->UnC2() == b->UnC2();
      };
      if (!array) return codesEqual(FMolecule.get(), o.FMolecule.get());
      for (size_t r = 0; r < FRowMolecules.size(); ++r) {
        if (!FRowMolecules[r]) continue;
        if (r >= o.FRowMolecules.size() || !codesEqual(FRowMolecules[r].get(), o.FRowMolecules[r].get()))
          return false;
      }
      return true;
    }
    case ftv::DatabaseLink:
    case ftv::WWWLink:
      if (array) {
        if (FStrings->Count() != o.FStrings->Count()) return false;
        for (int32_t k = 0; k < FStrings->Count(); ++k) {
          if (!match(FStrings->Strings(k), o.FStrings->Strings(k))) return false;
          // The number of the linked item is kept as the object beside the string, so it must
          // agree as well as the text.
          if (FFieldType == ftv::DatabaseLink && FStrings->Objects(k) != o.FStrings->Objects(k)) return false;
        }
        return true;
      }
      if (FFieldType == ftv::DatabaseLink && FL[0] != o.FL[0]) return false;
      return match(FS[0], o.FS[0]) && match(FS[1], o.FS[1]);
    case ftv::Reaction: {
      // The number of reaction items is taken from the store itself and not from FNRow, so the
      // counts are compared here.
      const uint32_t n = FRows ? FRows->MaxIndex() : 0, m = o.FRows ? o.FRows->MaxIndex() : 0;
      return n == m &&
             (n == 0 || std::memcmp(FRows->Memory(), o.FRows->Memory(), size_t{n} * ReactionItemSize) == 0);
    }
    case ftv::Binary:
    case ftv::NMRMultiplets:
    case ftv::PluginData: {
      // A missing block gets length 0 and so equals an empty one.
      const int32_t la = FBlock ? static_cast<int32_t>(FBlock->size()) : 0;
      const int32_t lb = o.FBlock ? static_cast<int32_t>(o.FBlock->size()) : 0;
      return BlocksEqual(FBlock ? FBlock->data() : nullptr, o.FBlock ? o.FBlock->data() : nullptr, la, lb);
    }
    default:
      return true;
  }
}

// Tells whether one of this array's rows already holds the contents of row RowNo of ASource,
// trying each row in turn until one matches. True is also the answer when there is nothing to
// compare: a null source, a different layout, an array without rows or a row number outside the
// source. A caller cannot tell these cases from a real match.
bool TSingleEntry::CompareArrayData(const TSingleEntry* ASource, int32_t RowNo, bool ACase,
                                    bool AAlphanumerical) const {
  if (ASource == nullptr) return true;
  const TSingleEntry& s = *ASource;
  if (s.FFieldType != FFieldType || s.FArraySize != FArraySize || s.FIsRange != FIsRange ||
      s.FIsAtomAssigned != FIsAtomAssigned || !IsArrayValue() || FNRow == 0 || RowNo < 1 || RowNo > s.FNRow)
    return true;
  if ((FFieldType == ftv::List || FFieldType == ftv::DatabaseLink) &&
      (FUnitPointer[0] == nullptr || s.FUnitPointer[0] == nullptr))
    return true;
  const auto src = static_cast<uint32_t>(RowNo);
  const size_t ends = FIsRange ? 2 : 1;
  for (uint32_t r = 1; r <= FNRow; ++r) {
    bool same = false;
    switch (FFieldType) {
      case ftv::Real:
      case ftv::RealUnits:
      case ftv::Integer:
      case ftv::Boolean:
      case ftv::Date:
        // The row tests come before ItemPtr so that no row outside either store is touched. The
        // length is this value's row size, which rests on the type, columns, range and atom flag
        // having been matched above.
        same = FRows && s.FRows && r <= FRows->MaxIndex() && src <= s.FRows->MaxIndex() &&
               std::memcmp(FRows->ItemPtr(r), s.FRows->ItemPtr(src), FRows->ItemSize()) == 0;
        break;
      case ftv::ANSIString:
      case ftv::FileLink: {
        const auto perRow = static_cast<int32_t>(FArraySize * ends);
        same = true;
        for (int32_t k = 0; k < perRow && same; ++k) {
          // A row's strings lie together. With two columns and a range there are four to a row, so
          // source row 3 covers 8 to 11. A string missing on either side makes the rows differ.
          const int32_t mine = static_cast<int32_t>(r - 1) * perRow + k, theirs = (RowNo - 1) * perRow + k;
          same = mine < FStrings->Count() && theirs < s.FStrings->Count() &&
                 TextValuesMatch(FStrings->Strings(mine), s.FStrings->Strings(theirs), "", AAlphanumerical,
                                 ACase);
        }
        break;
      }
      case ftv::List:
        same = FRows && s.FRows && r <= FRows->MaxIndex() && src <= s.FRows->MaxIndex();
        for (int c = 0; c < FArraySize && same; ++c) {
          // Items are compared by name, without regard to case, because the two columns may use
          // different lists in which the same name has another number.
          const AnsiString a = TListMain::GetIDName(FUnitPointer[c], Cell<int32_t>(*FRows, r, c * ends * 4));
          const AnsiString b =
              TListMain::GetIDName(s.FUnitPointer[c], Cell<int32_t>(*s.FRows, src, c * ends * 4));
          same = AnsiUpperCase(a) == AnsiUpperCase(b);
        }
        break;
      case ftv::DatabaseLink:
      case ftv::WWWLink: {
        const int32_t mine = static_cast<int32_t>(2 * (r - 1)), theirs = 2 * (RowNo - 1);
        if (mine >= FStrings->Count() || theirs >= s.FStrings->Count()) break;
        // Only web links follow ACase; the text of a database link is compared without regard to
        // case.
        const bool caseSensitive = FFieldType == ftv::WWWLink && ACase;
        same =
            TextValuesMatch(FStrings->Strings(mine), s.FStrings->Strings(theirs), "", false, caseSensitive);
        if (same && FFieldType == ftv::DatabaseLink) {
          const auto id = [](const TSingleEntry& e, int32_t k) {
            return static_cast<int32_t>(ObjToInt(e.FStrings->Objects(k)));
          };
          // The item numbers belong to each side's own database list, so they are turned into
          // names before comparing.
          same = AnsiUpperCase(FUnitPointer[0]->GetIDName(id(*this, mine))) ==
                 AnsiUpperCase(s.FUnitPointer[0]->GetIDName(id(s, theirs)));
        }
        break;
      }
      case ftv::Picture:
        same = true;
        for (int c = 0; c < FArraySize && same; ++c) {
          const size_t mine = (r - 1) * FArraySize + c, theirs = (src - 1) * FArraySize + c;
          same = PictureBytes(mine < FRowPictures.size() ? FRowPictures[mine].get() : nullptr) ==
                 PictureBytes(theirs < s.FRowPictures.size() ? s.FRowPictures[theirs].get() : nullptr);
        }
        break;
      case ftv::ChemStructure: {
        const auto codes = [](const std::vector<std::unique_ptr<TDrawMolecule>>& rows, size_t k) {
          const TSimpleMolecule* m = k < rows.size() ? rows[k].get() : nullptr;
          // A missing structure gets the codes 0 and 0, so two rows without a structure match.
          return m == nullptr ? std::pair<int32_t, int32_t>{0, 0} : std::pair{m->UnC1(), m->UnC2()};
        };
        same = codes(FRowMolecules, r - 1) == codes(s.FRowMolecules, src - 1);
        break;
      }
      default:
        break;
    }
    if (same) return true;
  }
  return false;
}
