// Modes 4 and 5: for every structure of an SD file of queries, the records whose fragment codes come
// closest, marked in the window and reported as a list, an SD file and a workbook.

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "analysis/commoncodes.h"
#include "core/story.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "formats/sdfread.h"
#include "formats/sdfwrite.h"
#include "molecule/drawingservices.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "recordsets/analogreport.h"
#include "recordsets/recordloop.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

// Tanimoto similarity from the code counts a and b and the c they share: 6 and 5 codes with 4 in
// common give 4 / 7 = 0.571. A side without codes gives 0, which also avoids dividing by zero.
float AnalogSimilarity(int32_t a, int32_t b, int32_t c) {
  if (a < 1 || b < 1) return 0;
  return static_cast<float>(c) / static_cast<float>(a + b - c);
}

void TSimilarStructuresStorage::Insert(float Similarity, const AnsiString& ID, int32_t PhysicalRecNo,
                                       int32_t N) {
  // With three places 0.9, 0.7, 0 a new 0.7 goes to the third and a new 0.8 to the second. A
  // similarity of 0 is above no place and is never kept.
  int32_t i = 0;
  while (i < N && !(fSimilarity[i] < Similarity)) ++i;
  if (i >= N) return;
  // An empty place has only empty ones behind it, so nothing needs moving. The data values are not
  // moved either, as they belong to the query and not to its analogs.
  if (fSimilarity[i] > 0)
    for (int32_t k = N - 1; k > i; --k) {
      fSimilarity[k] = fSimilarity[k - 1];
      fIds[k] = fIds[k - 1];
      fPhysicalRecNo[k] = fPhysicalRecNo[k - 1];
    }
  fSimilarity[i] = Similarity;
  fIds[i] = ID;
  fPhysicalRecNo[i] = PhysicalRecNo;
}

// Defined here, like the destructor, because the header only declares TDrawMolecule and the owning
// pointer needs the full type.
TSimilarStructuresStorage::TSimilarStructuresStorage() : fSm(std::make_unique<TDrawMolecule>()) {}
TSimilarStructuresStorage::~TSimilarStructuresStorage() = default;

namespace {

int32_t ColumnOf(const std::vector<AnsiString>& Columns, const AnsiString& Name) {
  for (size_t k = 0; k < Columns.size(); ++k)
    if (AnsiSameText(Columns[k], Name)) return static_cast<int32_t>(k);
  return -1;
}

}  // namespace

// Each record is copied to a string and read from there: first the molfile, then the data items
// from the lines behind it. The identifier's name and the columns build up in Q across records,
// and those found in a record that is then left out remain.
void ReadAnalogQueries(TAnalogQueries& Q, const AnsiString& FileName, int32_t IDPosition) {
  TextFile f;
  AssignFile(f, FileName);
  SetTextBuf(f, 65500);
  Reset(f);
  int32_t unread = 0;
  while (!Eof(f)) {
    // One record at a time, so that a damaged molfile cannot run into the records behind it.
    AnsiString record;
    ReadSDRecord(f, record);
    TextFile r;
    AssignText(r, &record);
    Reset(r);
    auto s = std::make_unique<TSimilarStructuresStorage>();
    AnsiString name, comment;
    if (!SDFLoad(*s->fSm, r, name, comment, nullptr, false, nullptr, false)) {
      ++unread;
      CloseFile(r);
      continue;
    }
    int32_t position = 0;
    while (!Eof(r)) {
      AnsiString line;
      Readln(r, line);
      if (line.starts_with("$$$$")) break;
      if (line.empty() || line[0] != '>') continue;
      // For ">  <CAS>" the brackets stand at 3 and 7, giving "CAS". The closing one is looked for
      // behind the opening one because the line itself begins with ">".
      const size_t lt = line.find('<');
      const size_t gt = lt == AnsiString::npos ? lt : line.find('>', lt + 1);
      if (gt == AnsiString::npos) continue;
      const AnsiString item = line.substr(lt + 1, gt - lt - 1);
      AnsiString value;
      // The value is the one line behind the header; further lines of it are passed over by the
      // test for ">" above.
      if (!Eof(r)) Readln(r, value);
      // Positions count from 0 within a record, so IDPosition 1 takes the second item of the first
      // record that has two. Later records are matched by this name, case included.
      if (Q.IDName.empty() && position == IDPosition) Q.IDName = item;
      ++position;
      if (!Q.IDName.empty() && item == Q.IDName) s->fMolID = value;
      int32_t column = ColumnOf(Q.Columns, item);
      // Until a query is kept, empty items make columns too; after that only items with a value
      // do. The limit is the size of fSDFdata, and items beyond it are dropped.
      if (column < 0 && Q.Columns.size() < kMaxAnalogs && (Q.Items.empty() || !value.empty())) {
        Q.Columns.push_back(item);
        column = static_cast<int32_t>(Q.Columns.size()) - 1;
      }
      if (column >= 0) s->fSDFdata[static_cast<size_t>(column)] = value;
    }
    CloseFile(r);
    if (s->fMolID.empty() || s->fSm->FAtom->NAtoms() == 0) continue;
    // Done once for each query here, ahead of the search that compares its fragment codes with
    // every record.
    s->fSm->DefineConn();
    s->fSm->DetermineFormula();
    s->fSm->AllAboutCycles();
    DrawingServices().CalculateAllIndeces(*s->fSm);
    Q.Items.push_back(std::move(s));
  }
  CloseFile(f);
  if (unread > 0)
    StoryAdd(nullptr, "Analog search: " + IntToStr(unread) + " query records of " + FileName +
                          " were skipped, their molfiles did not read.");
}

void AnalogSearch(const TAnalogOperation& Op, TDBManager& Database, const TEnumerator& List,
                  const TDisplayRecCancelEvent& Progress, const TSetRecordBookmark& SetBookmark) {
  TAnalogArguments a;
  // IntData1 packs three bytes and four flags: 0x030A0201 means identifier item 1, field 2, 10
  // analogs kept, and an SD file and a list written.
  a.IDPosition = Op.IntData1 & 0xFF;
  a.IDField = (Op.IntData1 >> 8) & 0xFF;
  // A count of 0 becomes 1 and one of 50 becomes 20, the number of places a query has.
  a.Kept = std::clamp((Op.IntData1 >> 16) & 0xFF, 1, static_cast<int32_t>(kMaxAnalogs));
  a.WriteSD = (Op.IntData1 & (1 << 24)) != 0;
  a.WriteList = (Op.IntData1 & (1 << 25)) != 0;
  a.WriteWorkbook = (Op.IntData1 & (1 << 26)) != 0;
  a.ListEmptyQueries = (Op.IntData1 & (1 << 27)) != 0;
  a.PictureWidth = Op.intData2 & 0xFFFF;
  a.PictureHeight = (static_cast<uint32_t>(Op.intData2) >> 16) & 0xFFFF;
  // intData3 carries the bits of a float, so they are copied and not converted as a number.
  std::memcpy(&a.Threshold, &Op.intData3, sizeof a.Threshold);
  const TSingleBase* idField = Database.FDBContent ? Database.FDBContent->GetItem(a.IDField) : nullptr;
  if (idField == nullptr)
    throw Exception("The identifier field position " + IntToStr(a.IDField) + " lies beyond the fields of " +
                    Database.DatabaseName() + ".");
  a.IDFieldName = idField->FieldName;
  // Without the right to export, the search ends here, before any record is marked.
  if ((a.WriteSD || a.WriteList || a.WriteWorkbook) && !Database.ExportAccess()) return;

  TAnalogQueries Q;
  ReadAnalogQueries(Q, Op.StringData1, a.IDPosition);
  const bool isInteger = idField->FieldType == ftv::Integer;
  const bool cancelled = RunRecordLoop(Database, List, 0, Progress, [&](int32_t index, int32_t pe) {
    const TSingleEntry* structure = Database.FOneEntry->EntryContent(0);
    const TDrawMolecule* mol = structure ? structure->FMolecule.get() : nullptr;
    const TVirtArray* codes = mol ? mol->FragmentCodeList() : nullptr;
    if (codes == nullptr) return;
    bool marked = false;
    for (auto& q : Q.Items) {
      int32_t na = 0, nb = 0, nc = 0;
      CountCommonCodes(*codes, *q->fSm->FragmentCodeList(), na, nb, nc, 1,
                       static_cast<int32_t>(codes->MaxIndex()));
      const float similarity = AnalogSimilarity(na, nb, nc);
      // Written as a negation so that a threshold that is not a number lets nothing through.
      if (!(similarity >= a.Threshold)) continue;
      TSingleEntry* id = Database.FOneEntry->EntryContent(static_cast<uint32_t>(a.IDField));
      q->Insert(similarity, isInteger ? IntToStr(id->FL[0]) : id->AsStringText(), pe, a.Kept);
      // Several queries may match the same record, but it is marked only once.
      if (!marked && SetBookmark) SetBookmark(index + 1, true);
      marked = true;
    }
  });
  if (cancelled || Q.Items.empty()) return;
  WriteAnalogReports(a, Q, Op, Database, Progress);
}
