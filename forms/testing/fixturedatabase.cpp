#include "forms/testing/fixturedatabase.h"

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

namespace {

const char* const NCISample = "/usr/share/RDKit/Data/NCI/first_200.props.sdf";
constexpr int32_t SmilesField = 3, IndexField = 4;

struct TSampleRecord {
  std::string Molfile;
  std::string Smiles;
};

// The sample's records: the molfile part and the SMILES data item of each.
const std::vector<TSampleRecord>& Sample() {
  static const std::vector<TSampleRecord> records = [] {
    std::ifstream in(NCISample, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    if (text.empty()) throw std::runtime_error(std::string("missing ") + NCISample + " (package rdkit-data)");
    std::vector<TSampleRecord> list;
    size_t start = 0;
    for (size_t end; (end = text.find("$$$$", start)) != std::string::npos;
         start = text.find('\n', end) + 1) {
      const std::string record = text.substr(start, end - start);
      TSampleRecord r;
      r.Molfile = record.substr(0, record.find("M  END") + 7);
      const size_t item = record.find("<SMILES>");
      if (item != std::string::npos) {
        const size_t value = record.find('\n', item) + 1;
        r.Smiles = record.substr(value, record.find('\n', value) - value);
      }
      list.push_back(std::move(r));
    }
    return list;
  }();
  return records;
}

std::unique_ptr<TDrawMolecule> Structure(const std::string& Molfile) {
  auto m = std::make_unique<TDrawMolecule>();
  MolfileToStructure(m.get(), Molfile, nullptr);
  m->DefineConn();
  m->DetermineFormula();
  DrawingServices().CalculateAllIndeces(*m);
  return m;
}

std::unique_ptr<TSingleBase> Field(const char* Name, int32_t Type) {
  auto field = std::make_unique<TSingleBase>();
  field->FieldName = Name;
  field->FieldType = Type;
  return field;
}

}  // namespace

AnsiString MakeFixtureDatabase(const AnsiString& Folder, const AnsiString& Name, int32_t Count) {
  RegisterPrintForms();
  const AnsiString base = IncludeTrailingPathDelimiter(Folder) + Name;
  const auto smiles = Field("SMILES", ftv::ANSIString);
  const auto index = Field("Index", ftv::Integer);
  TList fields;
  fields.Add(smiles.get());
  fields.Add(index.get());
  std::unique_ptr<TDBManager> db = OpenOrCreateDatabase(nullptr, nullptr, base, "", true, false, &fields);
  if (!db) throw std::runtime_error("cannot create " + base);
  const std::vector<TSampleRecord>& sample = Sample();
  std::vector<std::unique_ptr<TDrawMolecule>> structures;
  for (const TSampleRecord& r : sample) structures.push_back(Structure(r.Molfile));
  TFullEntryContent& entry = *db->FOneEntry;
  for (int32_t k = 1; k <= Count; ++k) {
    const size_t i = static_cast<size_t>(k - 1) % sample.size();
    // The structure is lent to the record buffer for the append.
    std::swap(entry.EntryContent(0)->FMolecule, structures[i]);
    entry.EntryContent(SmilesField)->FS[0] = sample[i].Smiles;
    entry.EntryContent(IndexField)->FL[0] = k;
    const int32_t appended = db->AppendEntry(true);
    std::swap(entry.EntryContent(0)->FMolecule, structures[i]);
    if (appended != k) throw std::runtime_error("cannot append record " + std::to_string(k));
  }
  return base;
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
  const std::vector<TSampleRecord>& sample = Sample();
  return Structure(sample[static_cast<size_t>(Index) % sample.size()].Molfile);
}

std::unique_ptr<TDBManager> OpenFixtureDatabase(const AnsiString& Base) {
  RegisterPrintForms();
  return OpenOrCreateDatabase(nullptr, nullptr, Base + ".zov", "", false, false, nullptr);
}
