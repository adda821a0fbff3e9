/*
 * Parses the NCI sample into molfiles and data items, turns these into structures with computed
 * formula and indices, and writes them through the engine into small databases. The parsed records
 * stay in one static list, shared by the lookups of single records and by the filling of a
 * database. The functions that open a database call RegisterPrintForms first. For a database with
 * the list field, the list directory is made beforehand and its TListMaintain passed in.
 */
#include "forms/testing/fixturedatabase.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "formats/molfiletext.h"
#include "molecule/drawingservices.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/files.h"  // IncludeTrailingPathDelimiter
#include "printing/dbprintforms.h"
#include "records/fullentrycontent.h"
#include "schema/fielddef.h"
#include "schema/listmaintain.h"

namespace {

const char* const NCISample = "/usr/share/RDKit/Data/NCI/first_200.props.sdf";
// Positions in the record buffer, counted from 0, so each is one less than the field's identifier:
// "SMILES" has identifier 4 and position 3.
constexpr int32_t SmilesField = 3, IndexField = 4, ColourField = 5;

// The sample's records: the molfile part and the data items of each.
const std::vector<TNCIRecord>& Sample() {
  // The lambda runs on the first call and its list is kept for the rest of the run. If it throws,
  // the static stays uninitialized and the next call reads the file again.
  static const std::vector<TNCIRecord> records = [] {
    std::ifstream in(NCISample, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    if (text.empty()) throw std::runtime_error(std::string("missing ") + NCISample + " (package rdkit-data)");
    std::vector<TNCIRecord> list;
    size_t start = 0;
    // A record ends at its "$$$$" line; text after the last such line is not taken as a record.
    for (size_t end; (end = text.find("$$$$", start)) != std::string::npos;
         start = text.find('\n', end) + 1) {
      const std::string record = text.substr(start, end - start);
      TNCIRecord r;
      // The 7 covers the six characters of "M  END" and the one character after them.
      r.Molfile = record.substr(0, record.find("M  END") + 7);
      // ">  <NAME>  (1) " and the value line after it.
      for (size_t item = record.find("\n>"); item != std::string::npos; item = record.find("\n>", item + 1)) {
        // The search for the closing bracket starts at the opening one, so the ">" that begins the
        // header line is not mistaken for it.
        const size_t open = record.find('<', item), close = record.find('>', open);
        const size_t value = record.find('\n', item + 1) + 1;
        // A header without a following line break makes find give npos, and npos + 1 wraps to 0.
        if (open == std::string::npos || close == std::string::npos || value == 0) break;
        std::string line = record.substr(value, record.find('\n', value) - value);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The first line of a value is kept; if a name occurs twice in a record, the later value
        // replaces the earlier one.
        r.Items[record.substr(open + 1, close - open - 1)] = line;
      }
      list.push_back(std::move(r));
    }
    return list;
  }();
  return records;
}

// Field identifiers follow the three fixed fields, as the field definition gives them.
std::unique_ptr<TSingleBase> Field(const char* Name, int32_t Type, int32_t ID) {
  auto field = std::make_unique<TSingleBase>();
  field->FieldName = Name;
  field->FieldType = Type;
  field->ThisID = ID;
  return field;
}

}  // namespace

std::string TNCIRecord::Item(const std::string& Name) const {
  const auto found = Items.find(Name);
  return found == Items.end() ? std::string() : found->second;
}

const TNCIRecord& NCISampleRecord(int32_t K) {
  const std::vector<TNCIRecord>& sample = Sample();
  // With 200 records, K = 200 gives the last one and K = 201 the first again.
  return sample.at(static_cast<size_t>(K - 1) % sample.size());
}

std::unique_ptr<TDrawMolecule> NCIStructure(const TNCIRecord& Record) {
  auto m = std::make_unique<TDrawMolecule>();
  MolfileToStructure(m.get(), Record.Molfile, nullptr);
  m->DefineConn();
  m->DetermineFormula();
  DrawingServices().CalculateAllIndeces(*m);
  return m;
}

AnsiString MakeFixtureDatabase(const AnsiString& Folder, const AnsiString& Name, int32_t Count,
                               TListMaintain* Lists, bool IndexedIndex) {
  RegisterPrintForms();
  const AnsiString base = IncludeTrailingPathDelimiter(Folder) + Name;
  const auto smiles = Field("SMILES", ftv::ANSIString, 4);
  const auto index = Field("Index", ftv::Integer, 5);
  if (IndexedIndex) index->TypeFlag |= tfIndex;
  const auto colour = Field("Colour", ftv::List, 6);
  colour->ListName[1] = "COLOURS";
  // The list holds plain pointers to fields that the unique_ptrs above still own, so these must
  // live until the database is created.
  TList fields;
  fields.Add(smiles.get());
  fields.Add(index.get());
  if (Lists) fields.Add(colour.get());
  std::unique_ptr<TDBManager> db = OpenOrCreateDatabase(nullptr, Lists, base, "", true, false, &fields);
  if (!db) throw std::runtime_error("cannot create " + base);
  const std::vector<TNCIRecord>& sample = Sample();
  std::vector<std::unique_ptr<TDrawMolecule>> structures;
  // Structures are built once per sample record and used again when Count exceeds the sample.
  for (const TNCIRecord& r : sample) structures.push_back(NCIStructure(r));
  TFullEntryContent& entry = *db->FOneEntry;
  for (int32_t k = 1; k <= Count; ++k) {
    const size_t i = static_cast<size_t>(k - 1) % sample.size();
    // The structure is lent to the record buffer for the append.
    std::swap(entry.EntryContent(0)->FMolecule, structures[i]);
    entry.EntryContent(SmilesField)->FS[0] = sample[i].Item("SMILES");
    entry.EntryContent(IndexField)->FL[0] = k;
    // Records 1, 2, 3, 4 get the items 1, 2, 3, 1, which are the numbers MakeFixtureLists writes.
    if (Lists) entry.EntryContent(ColourField)->FL[0] = (k - 1) % 3 + 1;
    const int32_t appended = db->AppendEntry(true);
    // Swapping back returns the structure for its next turn and gives the buffer its own molecule
    // again.
    std::swap(entry.EntryContent(0)->FMolecule, structures[i]);
    // Tests rely on record k holding index k, so a number other than k counts as a failure too.
    if (appended != k) throw std::runtime_error("cannot append record " + std::to_string(k));
  }
  return base;
}

std::unique_ptr<TListMaintain> MakeFixtureLists(const AnsiString& Folder) {
  const AnsiString folder = IncludeTrailingPathDelimiter(Folder);
  std::filesystem::create_directories(folder.c_str());
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // ScanDirectory reads the folder.
  std::ofstream(folder + "COLOURS.lds", std::ios::binary) << "1 Red\r\n2 Green\r\n3 Blue\r\n";
  auto lists = std::make_unique<TListMaintain>(folder, folder);
  lists->ScanDirectory(folder);
  return lists;
}

std::unique_ptr<TDBManager> CreateFixtureDatabase(const AnsiString& Folder, const AnsiString& Name,
                                                  const TList& Fields) {
  RegisterPrintForms();
  const AnsiString base = IncludeTrailingPathDelimiter(Folder) + Name;
  std::unique_ptr<TDBManager> db = OpenOrCreateDatabase(nullptr, nullptr, base, "", true, false, &Fields);
  if (!db) throw std::runtime_error("cannot create " + base);
  return db;
}

std::unique_ptr<TDrawMolecule> FixtureStructure(int32_t Index) {
  return NCIStructure(NCISampleRecord(Index + 1));
}

std::unique_ptr<TDBManager> OpenFixtureDatabase(const AnsiString& Base, TListMaintain* Lists) {
  RegisterPrintForms();
  // MakeFixtureDatabase gives the path without extension, so it is added here; no field list is
  // passed for an existing database.
  return OpenOrCreateDatabase(nullptr, Lists, Base + ".zov", "", false, false, nullptr);
}
