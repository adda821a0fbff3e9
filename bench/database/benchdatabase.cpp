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

// The data items behind the structure up to "$$$$": the first line of <INCHIKEY> and <ID>.
void ReadItems(TextFile& F, TBenchRecord& Record) {
  AnsiString line, value;
  while (!Eof(F)) {
    Readln(F, line);
    if (line.compare(0, 4, "$$$$") == 0) return;
    if (line.empty() || line[0] != '>') continue;
    const bool key = line.find("<INCHIKEY>") != AnsiString::npos, id = line.find("<ID>") != AnsiString::npos;
    if (!key && !id) continue;
    if (Eof(F)) return;
    Readln(F, value);
    if (key) Record.InChIKey = Trim(value);
    if (id) Record.ID = StrToIntDef(Trim(value), 0);
  }
}

void AddField(TFullDBContent& Content, const char* Name, int32_t Type, uint8_t Flags = 0) {
  TSingleBase field;
  field.FieldName = Name;
  field.FieldType = Type;
  field.TypeFlag = Flags;
  Content.Add(&field);
}

}  // namespace

std::vector<TBenchRecord> ReadBenchRecords(const AnsiString& SdfPath, size_t Limit) {
  std::vector<TBenchRecord> records;
  TextFile f;
  AssignFile(f, SdfPath);
  SetTextBuf(f, 65536);
  Reset(f);
  AnsiString name, comment;
  while (!Eof(f) && records.size() < Limit) {
    TBenchRecord record;
    record.Structure = std::make_unique<TDrawMolecule>();
    SDFLoad(*record.Structure, f, name, comment, nullptr, false, nullptr, false);
    record.Structure->DefineConn();
    record.Structure->DetermineFormula();
    // The screens and codes that the structure window computes before a record is stored: the
    // structure index takes them from the appended record.
    if (const auto& calculate = DrawingServices().CalculateAllIndeces) calculate(*record.Structure);
    ReadItems(f, record);
    records.push_back(std::move(record));
  }
  CloseFile(f);
  return records;
}

void SwapBenchRecord(TFullEntryContent& Entry, TBenchRecord& Record) {
  std::swap(Entry.EntryContent(kBenchStructure)->FMolecule, Record.Structure);
  Entry.EntryContent(kBenchInChIKey)->FS[0] = Record.InChIKey;
  Entry.EntryContent(kBenchID)->FL[0] = Record.ID;
  Entry.EntryContent(kBenchName)->FS[0] = "Compound " + IntToStr(Record.ID);
  const TDrawMolecule* structure = Entry.EntryContent(kBenchStructure)->FMolecule.get();
  Entry.EntryContent(kBenchWeight)->FR[0] = structure ? structure->MolWeight() : 0;
}

float BenchAtomValue(const TSimpleMolecule& Structure, uint32_t Atom) {
  return static_cast<float>(Structure.FAtom->NA(Atom)) +
         0.25f * static_cast<float>(Structure.FAtom->NB(Atom));
}

namespace {

// "Charges" of the structure the record holds: a row an atom.
void FillAtomValues(TFullEntryContent& Entry) {
  TSingleEntry* charges = Entry.EntryContent(kBenchCharges);
  const TDrawMolecule* structure = Entry.EntryContent(kBenchStructure)->FMolecule.get();
  charges->EntryZero(false, "");
  for (uint32_t a = 1; structure && a <= structure->FAtom->NAtoms(); ++a) {
    charges->AddEmptyRow();
    charges->SetPropValue(charges->FNRow, 1, "", BenchAtomValue(*structure, a));
    TListar atom(1);
    atom.PutData(1, static_cast<uint16_t>(a));
    charges->SetAssignment(charges->FNRow, &atom);
  }
}

}  // namespace

std::unique_ptr<TDBManager> BuildBenchDatabase(const AnsiString& Base, std::vector<TBenchRecord>& Records,
                                               bool IndexID, bool AtomValues) {
  if (FileExists(Base + "." + DefinitionFileExtension)) return nullptr;
  if (!CreatePrintFormStore()) RegisterPrintForms();
  auto content = std::make_unique<TFullDBContent>();
  AddField(*content, "InChIKey", ftv::ANSIString);
  AddField(*content, "ID", ftv::Integer, IndexID ? tfIndex : 0);
  AddField(*content, "Name", ftv::ANSIString);
  AddField(*content, "Weight", ftv::Real);
  if (AtomValues) {
    TSingleBase charges;
    charges.FieldName = "Charges";
    charges.FieldType = ftv::Real;
    charges.ArraySize = 1;
    charges.TypeFlag = tfAtomAssigned;
    content->Add(&charges);
  }
  std::unique_ptr<TDBManager> db;
  try {
    db = std::make_unique<TDBManager>(nullptr, nullptr, Base, std::move(content), "", false, false);
  } catch (const std::exception&) {
    return nullptr;
  }
  db->InitializeIDField(kBenchID);
  for (TBenchRecord& record : Records) {
    SwapBenchRecord(*db->FOneEntry, record);
    if (AtomValues) FillAtomValues(*db->FOneEntry);
    const int32_t appended = db->AppendEntry(true);
    SwapBenchRecord(*db->FOneEntry, record);
    if (appended == 0) return nullptr;
  }
  return db;
}
