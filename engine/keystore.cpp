/*
 * Keeps one key per record position in memory, in one of two stores picked by the key field's
 * type: fixed-size items for structure codes and integers, a string list for texts. Values come
 * from the shared record buffer, so a record has to be read into it before its key is put or
 * collected. Record positions are 1-based, while the string list counts from 0. A change that can
 * upset the sorted order in FIDIndex invalidates it.
 */
#include "engine/keystore.h"

#include <cstring>
#include <memory>

#include "core/int32list.h"
#include "engine/dbmanager.h"
#include "molecule/drawingservices.h"
#include "molecule/formula.h"
#include "schema/fielddef.h"

// The accepted types are the ones CreateKeyStore has a store for and KeyValueOfField can read; the
// three switches have to stay in step.
bool QualifiesAsKeyField(const TSingleBase& Field) {
  switch (Field.FieldType) {
    case ftv::Structure:
    case ftv::BruttoFormula:
    case ftv::Integer:
    case ftv::ANSIString:
    case ftv::ChemStructure:
      return Field.ArraySize == 0 && (Field.TypeFlag & tfRange) == 0;
    default:
      return false;
  }
}

void CreateKeyStore(TDBManager& DB) {
  DB.FIDStore.reset();
  DB.FIDStringStore.reset();
  DB.FIDIndex.Invalidate();
  const TSingleBase* field =
      DB.FIDFieldNumber >= 0 && DB.FDBContent ? DB.FDBContent->GetItem(DB.FIDFieldNumber) : nullptr;
  if (field == nullptr) return;
  switch (field->FieldType) {
    case ftv::Structure:
    case ftv::ChemStructure:
      // The item size sets how much of TKeyValue::Codes counts: 8 bytes take both codes, 4 bytes
      // only Codes[0].
      DB.FIDStore = std::make_unique<TVirtArray>(0, 8);
      break;
    case ftv::Integer:
      DB.FIDStore = std::make_unique<TVirtArray>(0, 4);
      break;
    case ftv::BruttoFormula:
    case ftv::ANSIString:
      DB.FIDStringStore = std::make_unique<TStringList>();
      break;
    default:
      break;
  }
}

TKeyValue KeyValueOfBuffer(TDBManager& DB) {
  return KeyValueOfField(DB, DB.FIDFieldNumber);
}

TKeyValue KeyValueOfField(TDBManager& DB, int32_t FieldIndex) {
  TKeyValue key;
  const TSingleEntry* value =
      FieldIndex >= 0 && DB.FOneEntry ? DB.FOneEntry->GetEntryContent(static_cast<uint32_t>(FieldIndex)) : nullptr;
  // A missing value gives zero codes and an empty text, which callers still store, so that later
  // keys keep their record positions.
  if (value == nullptr) return key;
  switch (value->FFieldType) {
    case ftv::Structure:
    case ftv::ChemStructure:
      if (value->FMolecule) {
        TSimpleMolecule& mol = *value->FMolecule;
        // Records of the current format keep the InChIKey in place of the codes: compute them.
        if (mol.UnC1() == 0 && mol.UnC2() == 0 && mol.FAtom->NAtoms() > 0) {
          // This works on the molecule in the record buffer itself, not on a copy. A structure
          // without atoms skips it and keeps the codes 0, 0.
          mol.DefineConn();
          mol.DetermineFormula();
          DrawingServices().CalculateAllIndeces(mol);
        }
        key.Codes[0] = mol.UnC1();
        key.Codes[1] = mol.UnC2();
      }
      break;
    case ftv::Integer:
      key.Codes[0] = value->FL[0];
      break;
    case ftv::BruttoFormula:
      if (value->FFormula) key.Text = FormulaToString(*value->FFormula);
      break;
    case ftv::ANSIString:
      key.Text = value->FS[0];
      break;
    default:
      break;
  }
  return key;
}

void PutKeyOfBuffer(TDBManager& DB, int32_t R, bool Insert) {
  if (DB.FIDFieldNumber < 0 || R < 1) return;
  const TKeyValue key = KeyValueOfBuffer(DB);
  // An unchanged key leaves the sorted order as it is; a key added at the end joins it.
  if (TVirtArray* store = DB.FIDStore.get()) {
    const auto r = static_cast<uint32_t>(R);
    if (!Insert) {
      if (r <= store->MaxIndex() && std::memcmp(store->ItemPtr(r), key.Codes, store->ItemSize()) != 0) {
        store->PutItem(r, key.Codes);
        DB.FIDIndex.Invalidate();
      }
    } else if (r <= store->MaxIndex()) {
      store->Insert(key.Codes, r, 1);
      DB.FIDIndex.Invalidate();
    } else if (store->Append(key.Codes, 1)) {
      // The key lands right after the last one whatever R says: with 5 keys, R = 9 gives position
      // 6, and that position is what the index is told.
      DB.FIDIndex.Appended(static_cast<int32_t>(store->MaxIndex()));
    }
  } else if (TStringList* texts = DB.FIDStringStore.get()) {
    if (!Insert) {
      if (R <= texts->Count() && texts->Strings(R - 1) != key.Text) {
        texts->SetStrings(R - 1, key.Text);
        DB.FIDIndex.Invalidate();
      }
    } else if (R <= texts->Count()) {
      texts->Insert(R - 1, key.Text);
      DB.FIDIndex.Invalidate();
    } else {
      texts->Add(key.Text);
      DB.FIDIndex.Appended(texts->Count());
    }
  }
}

void DeleteKeys(TDBManager& DB, const TInt32List& Gone) {
  if (Gone.Count() == 0) return;
  const int32_t* gone = Gone.List();
  const int32_t* end = gone + Gone.Count();
  // Whether record position e is dropped; the positions are asked for in ascending order.
  auto dropped = [&gone, end](int32_t e) {
    while (gone != end && *gone < e) ++gone;
    // The cursor into Gone only moves forward, which keeps the pass linear; a position asked for
    // out of order would be missed.
    return gone != end && *gone == e;
  };
  if (TVirtArray* store = DB.FIDStore.get()) {
    const auto count = static_cast<int32_t>(store->MaxIndex());
    uint32_t kept = 0;
    // With 5 keys and Gone = 2, 4, key 1 stays put, 3 moves to 2, 5 moves to 3, and the store is
    // cut to 3. Nothing is copied until the first gap.
    for (int32_t e = 1; e <= count; ++e)
      if (!dropped(e) && ++kept != static_cast<uint32_t>(e))
        std::memcpy(store->ItemPtr(kept), store->ItemPtr(static_cast<uint32_t>(e)), store->ItemSize());
    store->ReDim(kept);
  } else if (TStringList* texts = DB.FIDStringStore.get()) {
    auto rest = std::make_unique<TStringList>();
    rest->SetCapacity(texts->Count());
    for (int32_t e = 1; e <= texts->Count(); ++e)
      if (!dropped(e)) rest->Add(texts->Strings(e - 1));
    // This frees the list that texts points to, so it has to follow the loop.
    DB.FIDStringStore = std::move(rest);
  }
  DB.FIDIndex.Invalidate();
}

TKeyCollector::TKeyCollector(TDBManager& DB, int32_t TableIndex) : FDB(DB) {
  if (DB.FIDFieldNumber < 0 || !DB.FDBContent) return;
  const TSingleBase* field = DB.FDBContent->GetItem(DB.FIDFieldNumber);
  // For another table's scan FField stays -1, which turns Store and NeedsStructures into no-ops.
  if (field != nullptr && field->FTableIndex == TableIndex) FField = DB.FIDFieldNumber;
}

bool TKeyCollector::NeedsStructures() const {
  if (FField < 0) return false;
  const int32_t type = FDB.FDBContent->GetItem(FField)->FieldType;
  return type == ftv::Structure || type == ftv::ChemStructure;
}

void TKeyCollector::Store(int32_t j) {
  if (FField < 0) return;
  FDB.FIDIndex.Invalidate();
  const TKeyValue key = KeyValueOfBuffer(FDB);
  // Texts are added at the end without regard to j, so records must arrive in order without gaps.
  if (FDB.FIDStringStore)
    FDB.FIDStringStore->Add(key.Text);
  else
    Put(j, key.Codes);
}

// Only texts need removing: the array's leftover items are overwritten when the same j comes
// again, and LoadFileList cuts the rest at its end.
void TKeyCollector::Drop(int32_t Count) {
  FDB.FIDIndex.Invalidate();
  if (FField >= 0 && FDB.FIDStringStore)
    while (FDB.FIDStringStore->Count() > Count) FDB.FIDStringStore->Delete(FDB.FIDStringStore->Count() - 1);
}

void TKeyCollector::Put(int32_t j, const void* data) {
  TVirtArray* store = FDB.FIDStore.get();
  if (store == nullptr) return;
  // Growing in steps saves a resize per record: j = 1 on an empty store makes 101 items, and the
  // next growth comes at j = 102. Until the final cut, MaxIndex can exceed the number of keys.
  if (static_cast<uint32_t>(j) > store->MaxIndex()) store->ReDim(static_cast<uint32_t>(j) + 100);
  store->PutItem(static_cast<uint32_t>(j), data);
}
