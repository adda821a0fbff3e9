// Building the benchmark database from an SD file through the engine's appends.
#include "bench/database/benchdatabase.h"

#include "engine/datafiles.h"
#include "engine/dbmanager.h"
#include "engine/engineservices.h"
#include "formats/sdfread.h"
#include "molecule/atomarray.h"
#include "molecule/drawingservices.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/sysutils.h"
#include "printing/dbprintforms.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

// The data items behind the structure up to "$$$$": the first line of <INCHIKEY> and <ID>, and
// the lines of every other item (up to its blank line).
void ReadItems(TextFile& F, TBenchRecord& Record) {
  AnsiString line;
  while (!Eof(F)) {
    Readln(F, line);
    // Only the first four characters are compared, so a delimiter with trailing blanks still ends
    // the record.
    if (line.compare(0, 4, "$$$$") == 0) return;
    // In "> <ID>" the brackets are at 2 and 5, so the name is the 2 characters from 3. Searching
    // from open + 1 passes over the ">" that starts the line. Without a "<", open + 1 wraps to 0,
    // which does no harm because the next test rejects the line.
    const size_t open = line.find('<'), close = line.find('>', open + 1);
    if (line.empty() || line[0] != '>' || open == AnsiString::npos || close == AnsiString::npos) continue;
    const AnsiString name = line.substr(open + 1, close - open - 1);
    std::vector<AnsiString> lines;
    while (!Eof(F)) {
      Readln(F, line);
      // Trimming comes before the empty test, so a line of blanks also ends the item.
      line = Trim(line);
      if (line.empty() || line.compare(0, 4, "$$$$") == 0) break;
      lines.push_back(line);
    }
    // A repeated INCHIKEY or ID overwrites the earlier value, while other repeated names each get
    // their own entry in Items. An ID that is no number becomes 0.
    if (name == "INCHIKEY")
      Record.InChIKey = lines.empty() ? AnsiString() : lines[0];
    else if (name == "ID")
      Record.ID = lines.empty() ? 0 : StrToIntDef(lines[0], 0);
    else
      Record.Items.emplace_back(name, std::move(lines));
    // The inner loop may have stopped on the delimiter instead of a blank line. Reading on from
    // there would take the next record's lines as items of this one.
    if (line.compare(0, 4, "$$$$") == 0) return;
  }
}

void AddField(TFullDBContent& Content, const char* Name, int32_t Type, uint8_t Flags = 0,
              uint8_t ArraySize = 0) {
  TSingleBase field;
  field.FieldName = Name;
  field.FieldType = Type;
  field.TypeFlag = Flags;
  field.ArraySize = ArraySize;
  Content.Add(&field);
}

// The new database Base with the fields of Content; nil when one exists there or it cannot be made.
std::unique_ptr<TDBManager> CreateDatabase(const AnsiString& Base, std::unique_ptr<TFullDBContent> Content) {
  // Only the definition file decides whether the database exists; other files with the same base
  // name are not looked for.
  if (FileExists(Base + "." + DefinitionFileExtension)) return nullptr;
  if (!CreatePrintFormStore()) RegisterPrintForms();
  try {
    return std::make_unique<TDBManager>(nullptr, nullptr, Base, std::move(Content), "", false, false);
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

void ForEachBenchRecord(const AnsiString& SdfPath, size_t Limit,
                        const std::function<bool(TBenchRecord&)>& Each) {
  TextFile f;
  AssignFile(f, SdfPath);
  // The buffer size is set before Reset, ahead of the first read.
  SetTextBuf(f, 65536);
  Reset(f);
  AnsiString name, comment;
  // A Limit of 0 reads nothing. Each pass must leave the file just behind a "$$$$" line, because
  // SDFLoad starts the next record wherever ReadItems stopped.
  for (size_t read = 0; !Eof(f) && read < Limit; ++read) {
    TBenchRecord record;
    record.Structure = std::make_unique<TDrawMolecule>();
    SDFLoad(*record.Structure, f, name, comment, nullptr, false, nullptr, false);
    record.Structure->DefineConn();
    record.Structure->DetermineFormula();
    // The screens and codes that the structure window computes before a record is stored: the
    // structure index takes them from the appended record.
    if (const auto& calculate = DrawingServices().CalculateAllIndeces) calculate(*record.Structure);
    ReadItems(f, record);
    // Leaving by break instead of return still reaches CloseFile.
    if (!Each(record)) break;
  }
  CloseFile(f);
}

std::vector<TBenchRecord> ReadBenchRecords(const AnsiString& SdfPath, size_t Limit) {
  std::vector<TBenchRecord> records;
  ForEachBenchRecord(SdfPath, Limit, [&records](TBenchRecord& Record) {
    // The record is a local of the reading loop and is not used after this call, so its contents
    // can be moved out.
    records.push_back(std::move(Record));
    return true;
  });
  return records;
}

void SwapBenchRecord(TFullEntryContent& Entry, TBenchRecord& Record) {
  // Only the structure is exchanged; the other values are copied, so Record keeps them. If the
  // entry held A and the record B, the first call leaves B in the entry and the second puts A
  // back.
  std::swap(Entry.EntryContent(kBenchStructure)->FMolecule, Record.Structure);
  Entry.EntryContent(kBenchInChIKey)->FS[0] = Record.InChIKey;
  Entry.EntryContent(kBenchID)->FL[0] = Record.ID;
  Entry.EntryContent(kBenchName)->FS[0] = "Compound " + IntToStr(Record.ID);
  // Read after the swap, so the weight belongs to the structure now in the entry. It may be nil
  // when the structure is handed back, and the weight is then 0.
  const TDrawMolecule* structure = Entry.EntryContent(kBenchStructure)->FMolecule.get();
  Entry.EntryContent(kBenchWeight)->FR[0] = structure ? structure->MolWeight() : 0;
}

namespace {

// With AtomValues the fields end with "Charges".
std::unique_ptr<TDBManager> CreateBenchDatabase(const AnsiString& Base, bool IndexID, bool IndexName,
                                                bool AtomValues = false) {
  auto content = std::make_unique<TFullDBContent>();
  // The order of these calls must match the position constants: InChIKey is 3, ID 4, Name 5 and
  // Weight 6. "Charges" is added last, as 7, so the others keep their positions with or without
  // it.
  AddField(*content, "InChIKey", ftv::ANSIString);
  AddField(*content, "ID", ftv::Integer, IndexID ? tfIndex : 0);
  AddField(*content, "Name", ftv::ANSIString, IndexName ? tfIndex : 0);
  AddField(*content, "Weight", ftv::Real);
  if (AtomValues) {
    TSingleBase charges;
    charges.FieldName = "Charges";
    charges.FieldType = ftv::Real;
    charges.ArraySize = 1;
    charges.TypeFlag = tfAtomAssigned;
    content->Add(&charges);
  }
  std::unique_ptr<TDBManager> db = CreateDatabase(Base, std::move(content));
  // The key field is set up whether or not IndexID is given, and before the first append.
  if (db) db->InitializeIDField(kBenchID);
  return db;
}

// "Charges" of the structure the record holds: a row an atom.
void FillAtomValues(TFullEntryContent& Entry) {
  TSingleEntry* charges = Entry.EntryContent(kBenchCharges);
  const TDrawMolecule* structure = Entry.EntryContent(kBenchStructure)->FMolecule.get();
  // The same entry serves every append, so it is reset before this structure's rows are added.
  charges->EntryZero(false, "");
  // Atoms count from 1, and row a belongs to atom a. Without a structure no rows are added.
  for (uint32_t a = 1; structure && a <= structure->FAtom->NAtoms(); ++a) {
    charges->AddEmptyRow();
    charges->SetPropValue(charges->FNRow, 1, "", BenchAtomValue(*structure, a));
    TListar atom(1);
    atom.PutData(1, static_cast<uint16_t>(a));
    charges->SetAssignment(charges->FNRow, &atom);
  }
}

bool AppendBenchRecord(TDBManager& DB, TBenchRecord& Record, bool AtomValues = false) {
  // The structure must be in the entry before FillAtomValues reads it. The result of the append is
  // kept until the second swap is done, so the caller gets the structure back after a failed
  // append too.
  SwapBenchRecord(*DB.FOneEntry, Record);
  if (AtomValues) FillAtomValues(*DB.FOneEntry);
  const int32_t appended = DB.AppendEntry(true);
  SwapBenchRecord(*DB.FOneEntry, Record);
  return appended != 0;
}

}  // namespace

std::unique_ptr<TDBManager> BuildBenchDatabase(const AnsiString& Base, std::vector<TBenchRecord>& Records,
                                               bool IndexID, bool IndexName) {
  std::unique_ptr<TDBManager> db = CreateBenchDatabase(Base, IndexID, IndexName);
  if (!db) return nullptr;
  for (TBenchRecord& record : Records)
    if (!AppendBenchRecord(*db, record)) return nullptr;
  return db;
}

std::unique_ptr<TDBManager> BuildBenchDatabaseFromFile(const AnsiString& SdfPath, const AnsiString& Base,
                                                       size_t Limit, bool IndexID) {
  std::unique_ptr<TDBManager> db = CreateBenchDatabase(Base, IndexID, false);
  if (!db) return nullptr;
  // Starts as true, so a file without records gives an open, empty database and not nil.
  bool appended = true;
  ForEachBenchRecord(SdfPath, Limit,
                     [&](TBenchRecord& Record) { return appended = AppendBenchRecord(*db, Record); });
  // db is an operand of a conditional expression, where no implicit move applies, so it must be
  // moved explicitly.
  return appended ? std::move(db) : nullptr;
}

float BenchAtomValue(const TSimpleMolecule& Structure, uint32_t Atom) {
  // An atom with atomic number 6 and 3 bonds gives 6 + 0.75 = 6.75. Quarters are exact in a float,
  // so the value can be compared for equality.
  return static_cast<float>(Structure.FAtom->NA(Atom)) +
         0.25f * static_cast<float>(Structure.FAtom->NB(Atom));
}

std::unique_ptr<TDBManager> BuildChargesBenchDatabase(const AnsiString& SdfPath, const AnsiString& Base,
                                                      size_t Limit) {
  // The last argument creates the field that the true passed to AppendBenchRecord below fills; the
  // two must agree.
  std::unique_ptr<TDBManager> db = CreateBenchDatabase(Base, false, false, true);
  if (!db) return nullptr;
  bool appended = true;
  ForEachBenchRecord(SdfPath, Limit,
                     [&](TBenchRecord& Record) { return appended = AppendBenchRecord(*db, Record, true); });
  return appended ? std::move(db) : nullptr;
}

std::unique_ptr<TDBManager> BuildCatalogueBenchDatabase(const AnsiString& SdfPath, const AnsiString& Base,
                                                        size_t Limit) {
  auto content = std::make_unique<TFullDBContent>();
  AddField(*content, "compoundID", ftv::ANSIString);
  AddField(*content, "Supplier_String", ftv::ANSIString);
  // An array size of 1 makes these fields lists, including "Weight", which is a single real in the
  // other databases.
  for (const char* list : kBenchSupplierLists) AddField(*content, list, ftv::ANSIString, 0, 1);
  std::unique_ptr<TDBManager> db = CreateDatabase(Base, std::move(content));
  if (!db) return nullptr;
  TFullEntryContent& entry = *db->FOneEntry;
  bool appended = true;
  ForEachBenchRecord(SdfPath, Limit, [&](TBenchRecord& Record) {
    // Not swapped back: the entry keeps this structure until the next record replaces it, and the
    // replaced one is freed with that Record.
    std::swap(entry.EntryContent(kBenchStructure)->FMolecule, Record.Structure);
    entry.ContentFromName("compoundID")->FS[0] = "C" + IntToStr(Record.ID);
    entry.ContentFromName("Supplier_String")->FS[0] = "";
    for (const char* list : kBenchSupplierLists) {
      TSingleEntry* value = entry.ContentFromName(list);
      // The list still holds the previous record's lines, which would otherwise run into this
      // one's.
      value->FStrings->Clear();
      for (const auto& [name, lines] : Record.Items)
        if (name == list)
          for (const AnsiString& line : lines) value->FStrings->Add(line);
      // The row count is set after filling, to match the list: 3 lines give 3 rows, a missing item
      // 0.
      value->SetNRow(static_cast<uint16_t>(value->FStrings->Count()));
    }
    appended = db->AppendEntry(true) != 0;
    return appended;
  });
  return appended ? std::move(db) : nullptr;
}
