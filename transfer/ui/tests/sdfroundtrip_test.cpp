// A database of about 3,000 real structures with their data items (the SD samples and NCI SMILES
// of Debian's rdkit-data) exported as an SD file and judged by RDKit and Open Babel
// (data/roundtrip_judge.py): the same records, atoms, bonds and item names and values as in the
// source, and INCHI and INCHIKEY items (the keys the database holds) equal to what Open Babel and
// RDKit read from the written molfiles.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/tests/scratchfolder.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "formats/inchiintf.h"
#include "formats/sdfread.h"
#include "forms/testing/fixturedatabase.h"
#include "molecule/drawingservices.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/process.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"
#include "transfer/sdfthread.h"
#include "transfer/sdrdread.h"
#include "transfer/ui/tests/exportrun.h"

namespace {

// The item names of an SD file, in the order they first appear.
std::vector<std::string> ItemNames(const std::string& Text) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (size_t at = Text.find("\n>"); at != std::string::npos; at = Text.find("\n>", at + 1)) {
    const size_t open = Text.find('<', at), close = Text.find('>', open);
    if (open == std::string::npos || close == std::string::npos || Text.find('\n', at + 1) < close) continue;
    const std::string name = Text.substr(open + 1, close - open - 1);
    if (seen.insert(name).second) names.push_back(name);
  }
  return names;
}

// The database of the SD file's records: one long-text field per item ("ROW" a text line), each
// record's structure read by SDFLoad and its items by the SD import's reader.
AnsiString ImportDatabase(const ScratchFolder& Folder, const AnsiString& Source, int32_t& RowField,
                          int32_t& Records) {
  const std::vector<std::string> names = ItemNames(ScratchFolder::Read(Source));
  std::vector<std::unique_ptr<TSingleBase>> defs;
  for (const std::string& name : names) {
    auto f = std::make_unique<TSingleBase>();
    f->FieldName = name;
    f->FieldType = name == "ROW" ? ftv::ANSIString : ftv::Text;
    f->ThisID = static_cast<int32_t>(defs.size()) + 4;
    defs.push_back(std::move(f));
  }
  TList fields;
  for (auto& d : defs) fields.Add(d.get());
  auto db = CreateFixtureDatabase(Folder.Path(), "samples", fields);
  RowField = db->FDBContent->FindField("ROW", -1);
  TFullEntryContent& entry = *db->FOneEntry;
  TextFile f;
  AssignFile(f, Source);
  Reset(f);
  Records = 0;
  while (!Eof(f)) {
    for (int32_t i = 3; i < entry.Count(); ++i) entry.EntryContent(i)->EntryZero(false, "");
    auto m = std::make_unique<TDrawMolecule>();
    AnsiString name, comment, errors;
    EXPECT_TRUE(SDFLoad(*m, f, name, comment, nullptr, false, nullptr, false)) << name;
    ReadSDDataItems(f, entry, nullptr, errors);
    EXPECT_EQ(errors, "") << name;
    m->DefineConn();
    m->DetermineFormula();
    DrawingServices().CalculateAllIndeces(*m);
    entry.EntryContent(0)->FMolecule = std::move(m);
    EXPECT_GT(db->AppendEntry(true), 0) << name;
    ++Records;
  }
  CloseFile(f);
  return db->BaseName();
}

TEST(SDFExportRoundTrip, RDKitAndOpenBabelReadWhatTheSourceHeld) {
  if (!std::filesystem::exists("/usr/share/RDKit/Data/NCI/first_5K.smi"))
    GTEST_SKIP() << "rdkit-data is not installed";
  ASSERT_TRUE(LoadInChILibrary());
  ScratchFolder folder;
  const AnsiString source = folder.Name("source.sdf"), target = folder.Name("export.sdf");
  const TProcessResult made = RunRoundTripJudge({"make", source});
  ASSERT_EQ(made.ExitCode, 0) << made.Error;
  int32_t rowField = -1, records = 0;
  auto db = OpenFixtureDatabase(ImportDatabase(folder, source, rowField, records));
  ASSERT_GT(rowField, 2);
  ASSERT_GT(records, 2900);
  ASSERT_EQ(db->NTotalPhysical(), records);

  auto exported = std::make_unique<TInt32List>();
  for (int32_t i = 0; i < db->FDBContent->Count(); ++i) exported->Add(i == 1 || i == 2 ? 0 : 1);
  TExportOutcome outcome;
  RunExport(new TWatchedExport<TSDFThread>(outcome, target, "", "", db.get(), nullptr, *exported, -1,
                                           rowField, 0, nullptr, true, false, false, true,
                                           sdfExportInChI | sdfExportInChIKey, sdfNoSplit),
            outcome);
  ASSERT_EQ(outcome.ErrCode, 0);

  const TProcessResult judged = RunRoundTripJudge({"judge", source, target});
  EXPECT_EQ(judged.ExitCode, 0) << judged.Output << judged.Error;
  EXPECT_EQ(judged.Output.substr(0, 9), "compared ") << judged.Output;
  EXPECT_GT(std::stoi(judged.Output.substr(9)), 2900) << judged.Output;
}

}  // namespace
