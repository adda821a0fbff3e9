// The list and SD file of the analog search.

#include "recordsets/analogreport.h"

#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "formats/sdfwrite.h"
#include "platform/rtl/files.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/sysutils.h"
#include "platform/spreadsheet/workbook.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "recordsets/recordloop.h"

namespace {

// Three decimals, so 6 common codes of 7 in all, 0.85714, gives "0.857".
AnsiString Similarity3(float s) {
  return FormatFloat("0.000", s);
}

void WriteItem(TextFile& f, const AnsiString& Name, const AnsiString& Value) {
  Writeln(f, ">  <" + Name + ">");
  Writeln(f, Value);
  Writeln(f, "");
}

// Loads the analog's record into the database's one entry, replacing what it held; a record that
// cannot be read writes nothing. An entry without a molecule is written as an empty structure, so
// its data items still appear.
void WriteAnalogRecord(TextFile& f, const TAnalogArguments& A, const TAnalogQueries& Q,
                       const TSimilarStructuresStorage& q, size_t k, TDBManager& Database) {
  if (!Database.ReadEntry(q.fPhysicalRecNo[k])) return;
  TSingleEntry* structure = Database.FOneEntry->EntryContent(0);
  TDrawMolecule empty;
  TDrawMolecule* mol = structure && structure->FMolecule ? structure->FMolecule.get() : &empty;
  if (!SDFSave(*mol, f, "", "", nullptr, 0, true)) return;
  Writeln(f, "M  END");
  WriteItem(f, A.IDFieldName, q.fIds[k]);
  WriteItem(f, "ANALOG_OF", q.fMolID);
  WriteItem(f, "TANIMOTO_SIMILARITY", Similarity3(q.fSimilarity[k]));
  // A value equal to the query's identifier is left out in any column, since ANALOG_OF already
  // carries it.
  for (size_t c = 0; c < Q.Columns.size(); ++c)
    if (!q.fSDFdata[c].empty() && q.fSDFdata[c] != q.fMolID) WriteItem(f, Q.Columns[c], q.fSDFdata[c]);
  Writeln(f, "$$$$");
}

}  // namespace

// Both reports grow in memory and reach the disk only at the end, which is why a cancel can simply
// return.
void WriteAnalogReports(const TAnalogArguments& A, const TAnalogQueries& Q, const TAnalogOperation& Op,
                        TDBManager& Database, const TDisplayRecCancelEvent& Progress) {
  const AnsiString base = ChangeFileExt(Op.StringData2, "");
  AnsiString list, sd;
  TextFile lf, sf;
  AssignText(lf, &list);
  Rewrite(lf);
  AssignText(sf, &sd);
  Rewrite(sf);
  Writeln(lf, "*E*");
  Writeln(lf, Q.IDName + "\t" + A.IDFieldName + "\tTanimoto Similarity");
  const int32_t n = static_cast<int32_t>(Q.Items.size());
  for (int32_t i = 0; i < n; ++i) {
    const TSimilarStructuresStorage& q = *Q.Items[static_cast<size_t>(i)];
    // Insert fills the places from the front, so the first similarity of 0 ends the analogs: 2
    // found of 5 kept give 2 lines.
    for (size_t k = 0; k < kMaxAnalogs && q.fSimilarity[k] > 0; ++k) {
      if (A.WriteList) Writeln(lf, q.fMolID + "\t" + q.fIds[k] + "\t" + Similarity3(q.fSimilarity[k]));
      if (A.WriteSD) WriteAnalogRecord(sf, A, Q, q, k, Database);
    }
    bool cancelled = false;
    if (Progress) Progress(nullptr, n, i + 1, cancelled);
    if (cancelled) return;
  }
  CloseFile(lf);
  CloseFile(sf);
  std::vector<std::pair<AnsiString, AnsiString>> files;
  if (A.WriteList) files.emplace_back(base + ".lst", list);
  if (A.WriteSD) files.emplace_back(base + ".sdf", sd);
  // Built before any output is written, so that an exception while reading records or drawing
  // pictures leaves no report files.
  std::unique_ptr<TWorkbook> book = A.WriteWorkbook ? AnalogWorkbook(A, Q, Op, Database) : nullptr;
  WriteOutputFiles(files, [&] {
    if (book) book->SaveAs(base + ".xlsx");
  });
}
