// The passes over catalogue records: fresh structure codes (mode 1), cleaned supplier texts (mode 2)
// and the records whose supplier texts hold the texts of a list (mode 3).

#include <memory>
#include <string>

#include "core/virtarray.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "molecule/drawingservices.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "recordsets/recordloop.h"
#include "recordsets/suppliertext.h"

namespace {

// The codes a record keeps of its structure: the screens, the fragment codes and, WithStructureCodes,
// the structure codes (which only older data versions store; newer ones read them as 0).
std::string StoredCodes(const TDrawMolecule& Mol, bool WithStructureCodes) {
  // The codes are joined as raw bytes so that two states of a molecule can be compared with one
  // test. The five screens take 20 bytes, 28 with the two structure codes in front; the fragment
  // codes follow.
  std::string codes;
  const auto add = [&codes](const void* p, size_t n) { codes.append(static_cast<const char*>(p), n); };
  const int32_t unc[2] = {Mol.UnC1(), Mol.UnC2()};
  if (WithStructureCodes) add(unc, sizeof unc);
  for (int k = 1; k <= 5; ++k) {
    const uint32_t screen = Mol.Screens(k);
    add(&screen, sizeof screen);
  }
  if (const TVirtArray* list = Mol.FragmentCodeList()) add(list->Memory(), list->MemSize());
  return codes;
}

}  // namespace

int32_t StructureCodePass(TDBManager& Database, const TEnumerator& List, int32_t Start,
                          const TDisplayRecCancelEvent& Progress, const TSetRecordBookmark& SetBookmark) {
  // -1 tells a pass that could not begin from one that changed no record, which gives 0.
  if (Database.FIsReadOnly || !Database.EditAccess()) return -1;
  int32_t changed = 0;
  RunRecordLoop(Database, List, Start, Progress, [&](int32_t index, int32_t pe) {
    TSingleEntry* structure = Database.FOneEntry->EntryContent(0);
    if (structure == nullptr || !structure->FMolecule) return;
    TDrawMolecule& mol = *structure->FMolecule;
    // Decided once, before the codes are calculated anew, and used for both strings. Otherwise a
    // record whose structure codes read as 0 could look changed because of codes its data version
    // does not store.
    const bool stored = mol.UnC1() != 0 || mol.UnC2() != 0;
    const std::string before = StoredCodes(mol, stored);
    DrawingServices().CalculateAllIndeces(mol);
    // A record whose codes come out the same is not written again and gets no bookmark.
    if (StoredCodes(mol, stored) == before) return;
    if (!Database.EditEntry(pe)) return;
    // The loop's index starts at 0, the bookmark's number at 1.
    if (SetBookmark) SetBookmark(index + 1, true);
    ++changed;
  });
  // After a cancel this is the number changed so far; those edits stay.
  return changed;
}

int32_t SupplierTextPass(const TAnalogOperation& Op, TDBManager& Database, const TEnumerator& List,
                         int32_t Start, const TDisplayRecCancelEvent& Progress,
                         const TSetRecordBookmark& SetBookmark) {
  // Looked up before the rights are tested, so a database without the field raises an exception
  // even when it is read-only.
  const int32_t field = RequireFields(Database, {"Supplier_String"})[0];
  const std::vector<AnsiString> remove = SupplierNameList(Op.StringData1),
                                first = SupplierNameList(Op.StringData2);
  // At least one of the three lowest bits must be set: 8 alone is refused, 9 goes on.
  if (Database.FIsReadOnly || (Op.IntData1 & 7) == 0 || !Database.EditAccess()) return -1;
  int32_t changed = 0;
  RunRecordLoop(Database, List, Start, Progress, [&](int32_t index, int32_t pe) {
    TSingleEntry* text = Database.FOneEntry->EntryContent(static_cast<uint32_t>(field));
    TSupplierEntries entries = ParseSupplierText(text->AsStringText(), remove, Op.intData2);
    // A text whose cleaning would leave no entry stays as stored instead of becoming empty.
    if (!CleanSupplierEntries(entries, Op.IntData1, remove, first) || entries.Count() == 0) return;
    // The change is made in the shared record buffer, which EditEntry then stores for pe.
    text->FS[0] = SupplierText(entries);
    if (!Database.EditEntry(pe)) return;
    if (SetBookmark) SetBookmark(index + 1, true);
    ++changed;
  });
  return changed;
}

int32_t SupplierSearchPass(const TAnalogOperation& Op, TDBManager& Database, const TEnumerator& List,
                           int32_t Start, const TDisplayRecCancelEvent& Progress,
                           const TSetRecordBookmark& SetBookmark) {
  if (!FileExists(Op.StringData1)) return -1;
  const std::vector<int32_t> fields = RequireFields(Database, {"Supplier_String", "CompoundID"});
  std::vector<AnsiString> lines;
  TextFile f;
  AssignFile(f, Op.StringData1);
  Reset(f);
  while (!Eof(f)) {
    AnsiString line;
    Readln(f, line);
    // The first two lines are headings for the output and keep their case. The rest are put in
    // upper case like the record texts below, which makes the search ignore case.
    lines.push_back(lines.size() < 2 ? line : AnsiUpperCase(line));
  }
  CloseFile(f);
  if (lines.size() <= 2 || !Database.ExportAccess()) return -1;
  // Shares its indexes with lines, so places 0 and 1 stay unused.
  std::vector<AnsiString> results(lines.size());
  int32_t marked = 0;
  const bool cancelled = RunRecordLoop(Database, List, Start, Progress, [&](int32_t index, int32_t) {
    const AnsiString text =
        AnsiUpperCase(Database.FOneEntry->EntryContent(static_cast<uint32_t>(fields[0]))->AsStringText());
    // The first listed text found ends the search for this record, so a record is marked once at
    // most. When several records match the same line, the last one's CompoundID remains in
    // results.
    for (size_t k = 2; k < lines.size(); ++k)
      if (text.find(lines[k]) != AnsiString::npos) {
        results[k] = Database.FOneEntry->EntryContent(static_cast<uint32_t>(fields[1]))->AsStringText();
        if (SetBookmark) SetBookmark(index + 1, true);
        ++marked;
        return;
      }
  });
  // A cancelled search writes no file, though bookmarks already set remain.
  if (cancelled) return marked;
  AnsiString out;
  TextFile o;
  AssignText(o, &out);
  Rewrite(o);
  Writeln(o, lines[0]);
  Writeln(o, lines[1] + "\tCompoundID");
  // Lines with no match are written too, with nothing after the tab.
  for (size_t k = 2; k < lines.size(); ++k) Writeln(o, lines[k] + "\t" + results[k]);
  CloseFile(o);
  // For "list.txt" the result goes to "list.txt.lst", leaving the list itself as it was.
  WriteOutputFiles({{Op.StringData1 + ".lst", out}});
  return marked;
}
