#pragma once
// A field list with indexed fields of every kind and a record buffer over it, for the index tests.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/indexmanager.h"
#include "records/fullentrycontent.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

// Field positions: the fixed structure field (indexed), formula and weight come first.
inline constexpr int32_t kIxStructure = 0, kIxName = 3, kIxCount = 4, kIxNote = 5, kIxArray = 6, kIxRange = 7,
                         kIxReal = 8, kIxPlain = 9;

struct TIndexedRecords {
  TIndexedRecords() {
    Add("Name", ftv::ANSIString, tfIndex, 0, 0);
    Add("Count", ftv::Integer, tfIndex, 0, 0);
    Add("Note", ftv::ANSIString, tfIndex, 1, 0);
    Add("Counts", ftv::Integer, tfIndex, 0, 2);
    Add("Span", ftv::Integer, tfIndex | tfRange, 0, 0);
    Add("Mass", ftv::Real, tfIndex, 0, 0);
    Add("Plain", ftv::Integer, 0, 0, 0);
    Entry = std::make_unique<TFullEntryContent>(&Content, nullptr, 0, 0);
    Index.EmptyIndexFields(&Content);
    Index.FastAccessToFields();
  }

  // Sets the buffer: a molecule holding Key ("" none) and Weight, the name, count and note.
  void Set(const std::string& Key, const std::string& Name, int32_t Count, const std::string& Note,
           float Weight = 0) {
    auto& mol = Entry->EntryContent(kIxStructure)->FMolecule;
    mol = std::make_unique<TDrawMolecule>();
    mol->SetinChIKey(Key);
    mol->SetMolWeight(Weight);
    for (int i = 1; i <= 5; ++i)
      mol->SetScreens(i, static_cast<uint32_t>(Count) * 10u + static_cast<uint32_t>(i));
    Entry->EntryContent(kIxName)->FS[0] = Name;
    Entry->EntryContent(kIxCount)->FL[0] = Count;
    Entry->EntryContent(kIxNote)->FS[0] = Note;
  }
  // Appends the buffer's values to the indexes of both tables.
  void Append() {
    Index.ReadEntry(0, Entry.get());
    Index.ReadEntry(1, Entry.get());
  }
  void Append(const std::string& Key, const std::string& Name, int32_t Count, const std::string& Note) {
    Set(Key, Name, Count, Note);
    Append();
  }

  // The descriptor of a field, nil when it has none.
  const TIndexDescriptor* Of(int32_t FieldNo) const {
    for (int32_t n = 1; n <= Index.DescriptorCount(); ++n)
      if (Index.Descriptor(n).FieldNo == FieldNo) return &Index.Descriptor(n);
    return nullptr;
  }
  // The order of a field as record numbers.
  std::vector<int32_t> Order(int32_t FieldNo) const {
    const TInt32List& o = *Of(FieldNo)->Order;
    return std::vector<int32_t>(o.List(), o.List() + o.Count());
  }

  TFullDBContent Content;
  std::unique_ptr<TFullEntryContent> Entry;
  TIndexManager Index;

 private:
  void Add(const char* Name, int32_t Type, uint8_t Flags, int32_t Table, uint8_t ArraySize) {
    TSingleBase field;
    field.FieldName = Name;
    field.FieldType = Type;
    field.TypeFlag = Flags;
    field.FTableIndex = Table;
    field.ArraySize = ArraySize;
    Content.Add(&field);
  }
};

// A 27-character key made of Stem repeated.
inline std::string KeyOf(const std::string& Stem) {
  std::string key;
  while (key.size() < 27) key += Stem;
  return key.substr(0, 27);
}
