// The record field grid and SD files: rows filled from the records of an SD file (the molecule into
// the structure column, the data items into the columns of their names, connected by hand where the
// names differ) and rows written out as SD records.
#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/datafolders.h"
#include "core/int32list.h"
#include "drawing/drawmolecule.h"
#include "editor/ui/sdselect.h"
#include "engine/dbmanager.h"
#include "formats/sdfread.h"
#include "formats/sdfwrite.h"
#include "forms/ui/allgrid.h"
#include "forms/ui/gridpictures.h"
#include "forms/ui/localmatching.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/menus.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/sysutils.h"
#include "records/singleentry.h"

namespace {

constexpr int32_t SDFileBufferSize = 65500;
constexpr int32_t MaxRows = 65500;
constexpr char SDFileFilter[] = "SD file (*.sdf)|*.sdf";
// The name an item not connected to any column takes: no column title can hold the line break.
constexpr char NotImported[] = "\n";

bool IsNumberColumn(int32_t Type) {
  return Type == ftv::Real || Type == ftv::RealUnits || Type == ftv::Integer;
}

// A data item header line names the text after its first "<" up to the first ">" behind it.
AnsiString ItemName(const AnsiString& Line) {
  std::string_view name(Line);
  if (const size_t open = name.find('<'); open != std::string_view::npos) name.remove_prefix(open + 1);
  if (const size_t close = name.find('>'); close != std::string_view::npos) name = name.substr(0, close);
  return Trim(name);
}

bool IsItemHeader(const AnsiString& Line) {
  if (Line.empty() || Line[0] != '>') return false;
  const size_t open = Line.find('<');
  return open != AnsiString::npos && Line.find('>', open) != AnsiString::npos;
}

// The data items of one record after its molfile, up to "$$$$": names and values, a value's lines
// joined by blanks; items without a name or a value left out.
void ReadItems(TextFile& F, std::vector<std::pair<AnsiString, AnsiString>>& Items) {
  Items.clear();
  AnsiString line, name, value;
  bool pending = false;
  auto close = [&] {
    if (pending && !name.empty() && !value.empty()) Items.emplace_back(name, value);
    pending = false;
  };
  while (!Eof(F)) {
    Readln(F, line);
    if (line.rfind("$$$$", 0) == 0) break;
    if (!line.empty() && line[0] == '>') {
      close();
      name = ItemName(line);
      value.clear();
      pending = true;
    } else if (line.empty()) {
      close();
    } else if (pending) {
      if (!value.empty()) value += ' ';
      value += line;
    }
  }
  close();
}

bool AskSDFile(bool Save, AnsiString& FileName) {
  std::unique_ptr<TOpenDialog> dialog;
  if (Save) {
    dialog = std::make_unique<TSaveDialog>(nullptr);
    dialog->SetOptions(dialog->Options() | ofOverwritePrompt | ofPathMustExist);
    dialog->SetDefaultExt("sdf");
  } else {
    dialog = std::make_unique<TOpenDialog>(nullptr);
    dialog->SetOptions(dialog->Options() | ofFileMustExist);
  }
  dialog->SetInitialDir(LastDataFolder());
  dialog->SetFilter(SDFileFilter);
  dialog->SetFilterIndex(1);
  if (!dialog->Execute()) return false;
  FileName = dialog->FileName();
  return true;
}

}  // namespace

int32_t TAllGrid::SDStructureColumn() const {
  int32_t first = 0;
  for (int32_t k = 1; k <= ColumnCount(); ++k)
    if (Column(k).FieldType == ftv::ChemStructure && first == 0) first = k;
  if (first && Col() >= 1 && Col() <= ColumnCount() && Column(Col()).FieldType == ftv::ChemStructure)
    return Col();
  return first;
}

void TAllGrid::SDFileClick(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item || ColumnCount() == 0) return;
  const TCommandRestore restore(this);
  const bool exporting = item->Tag() == SDExportTag;
  if (!exporting && item->Tag() != SDImportTag) return;
  // The rows written are record data leaving the document window.
  if (exporting && FManager && !FManager->ExportAccess()) return;
  AnsiString file;
  if (!AskSDFile(exporting, file)) return;
  try {
    if (exporting)
      ExportSDFile(file);
    else
      ImportSDFile(file);
  } catch (const Exception& e) {
    MessageDlg(e.Message(), mtError, {mbOK});
  }
}

void TAllGrid::ImportSDFile(const AnsiString& FileName) {
  TInt32List chosen;
  {
    TFormSelectRecords selection(nullptr);
    selection.setSDFile(FileName);
    if (selection.ShowModal() != mrOk) return;
    selection.readData(chosen);
  }
  const int32_t structureColumn = SDStructureColumn();
  TStringList titles;
  std::vector<int32_t> titleColumns;
  for (int32_t k = 1; k <= ColumnCount(); ++k) {
    if (k == structureColumn) continue;
    titles.Add(Cells(k, 0));
    titleColumns.push_back(k);
  }
  auto titleIndex = [&](const AnsiString& Name) {
    for (int32_t t = 0; t < titles.Count(); ++t)
      if (AnsiCompareText(titles.Strings(t), Name) == 0) return t;
    return -1;
  };

  TextFile f;
  AssignFile(f, FileName);
  SetTextBuf(f, SDFileBufferSize);
  // The item names of the file, in the order they first appear.
  TStringList names;
  std::unordered_map<AnsiString, int32_t> nameIndex;
  bool allKnown = true;
  Reset(f);
  AnsiString line;
  while (!Eof(f)) {
    Readln(f, line);
    if (!IsItemHeader(line)) continue;
    const AnsiString name = ItemName(line);
    if (nameIndex.count(name)) continue;
    nameIndex.emplace(name, names.Add(name));
    if (titleIndex(name) < 0) allKnown = false;
  }
  CloseFile(f);

  // The column title each name goes to, -1 for none.
  std::vector<int32_t> mapping(static_cast<size_t>(names.Count()), -1);
  if (allKnown) {
    for (int32_t i = 0; i < names.Count(); ++i) mapping[static_cast<size_t>(i)] = titleIndex(names.Strings(i));
  } else {
    TFormLocalMatching matching(nullptr);
    matching.SetData(FileName, names, titles);
    // Cancel imports the structures only.
    if (matching.ShowModal() == mrOk) {
      matching.GetMatching(names);
      for (int32_t i = 0; i < names.Count(); ++i)
        mapping[static_cast<size_t>(i)] = static_cast<int32_t>(names.Objects(i).AsInt());
    }
  }
  auto translate = [&](const AnsiString& Name) -> AnsiString {
    const auto found = nameIndex.find(Name);
    const int32_t title = found == nameIndex.end() ? -1 : mapping[static_cast<size_t>(found->second)];
    return title >= 0 && title < titles.Count() ? titles.Strings(title) : AnsiString(NotImported);
  };

  Reset(f);
  std::vector<std::pair<AnsiString, AnsiString>> items;
  AnsiString text;
  for (int32_t record = 1; !Eof(f); ++record) {
    // Each record is read on its own, as the record selection reads it, so that a damaged one
    // neither takes the next with it nor puts the selection's flags out of step.
    ReadSDRecord(f, text);
    TextFile one;
    AssignText(one, &text);
    Reset(one);
    TSimpleMolecule molecule;
    AnsiString name, comment;
    const bool read = SDFLoad(molecule, one, name, comment, nullptr, false, nullptr, false);
    ReadItems(one, items);
    // A record that does not read is skipped; it still takes its place among the chosen flags.
    if (!read || record > chosen.Count() || chosen.AsLongint(record - 1) != 1) continue;
    const bool atoms = molecule.FAtom->NAtoms() > 0;
    if (!atoms && items.empty()) continue;
    if (Visible() && RowCount() >= MaxRows) break;
    AddRow();
    const int32_t row = RowCount() - 1;
    if (structureColumn && atoms) MakeCellMolecule(structureColumn, row)->MoleculeCopy(&molecule);
    for (auto& [itemName, value] : items) {
      const AnsiString title = translate(itemName);
      const int32_t t = titleIndex(title);
      if (t < 0) continue;
      for (int32_t k : titleColumns) {
        if (AnsiCompareText(Cells(k, 0), title) != 0) continue;
        const TColomnInfo& info = Column(k);
        // Structures and pictures come only as objects.
        if (info.FieldType == ftv::ChemStructure || info.FieldType == ftv::Structure ||
            info.FieldType == ftv::Picture)
          continue;
        SetCells(k, row, value);
        if (!IsNumberColumn(info.FieldType) || !info.HasValues) continue;
        TGridValue& item = ValueItem(k, row);
        double number = 0;
        int32_t whole = 0;
        if (info.FieldType == ftv::Integer && TryStrToInt(Trim(value), whole))
          item.L = {whole, whole};
        else if (info.FieldType != ftv::Integer && TryStrToFloat(Trim(value), number) &&
                 std::isfinite(static_cast<float>(number)))
          item.R = {static_cast<float>(number), static_cast<float>(number)};
        else
          SetCells(k, row, " ");
      }
    }
  }
  CloseFile(f);
  SetVisible(true);
  Modified();
  Invalidate();
}

void TAllGrid::ExportSDFile(const AnsiString& FileName) {
  const int32_t structureColumn = SDStructureColumn();
  // The file replaces the chosen one only once it is complete.
  TAtomicFile target(FileName);
  TextFile f;
  AssignFile(f, target.TempFileName());
  SetTextBuf(f, SDFileBufferSize);
  Rewrite(f);
  for (int32_t r = FixedRows(); r < RowCount(); ++r) {
    TSimpleMolecule molecule;
    if (const TDrawMolecule* shown = structureColumn ? CellMolecule(structureColumn, r) : nullptr)
      molecule.MoleculeCopy(shown);
    // A structure too large for the format is written empty, so that the row's items stay.
    if (!SDFSave(molecule, f, "", "", nullptr, 0, true)) {
      TSimpleMolecule empty;
      SDFSave(empty, f, "", "", nullptr, 0, true);
    }
    Writeln(f, "M  END");
    for (int32_t k = 1; k <= ColumnCount(); ++k) {
      if (k == structureColumn) continue;
      const AnsiString text = Trim(Cells(k, r));
      if (text.empty()) continue;
      Writeln(f, ">  <" + Cells(k, 0) + ">");
      // A text of several lines goes line by line; an empty line would end the item early.
      for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const AnsiString part = Trim(std::string_view(text).substr(at, end - at));
        if (!part.empty()) Writeln(f, part);
        at = end + 1;
      }
      Writeln(f);
    }
    Writeln(f, "$$$$");
  }
  CloseFile(f);
  target.Commit();
}
