/*
 * Brings rows from a spreadsheet workbook or from tab-delimited text files into a document
 * window's database. For a workbook the import dialog is given a callback that passes its rows to
 * ImportRecordData; text files are read and stored here, one appended record a line. Both ways can
 * first give a database without records its fields, through FieldListWith. Field numbers 0 to 2
 * are the fixed fields, which is why field counts are compared with 3. After an import the window
 * extracts its data again, and a base marked empty gets a default form and table.
 */
#include "transfer/ui/tableimport.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/int32list.h"
#include "core/story.h"
#include "core/ui/showprocess.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "engine/idrecords.h"
#include "formats/smiles/smilesparser.h"
#include "molecule/simplemolecule.h"
#include "platform/gui/application.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "platform/spreadsheet/workbook.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "transfer/ui/formselectimport.h"

namespace {

constexpr int32_t sUpdateForbidden = 5046;
constexpr char sCannotAppend[] = "Can not append record. Not enough disk space or disk is write-protected";

void EnableMainWindow(bool Value) {
  if (Application && Application->MainForm()) Application->MainForm()->SetEnabled(Value);
}

// Columns that are computed from the structure, or are it.
bool StructureColumn(const AnsiString& Name) {
  // The two-word tests accept the words in any order and with other text around them, so "Weight
  // (molecular)" counts. "Structure" has to be the whole name: "Structure ID" stays an ordinary
  // column.
  const AnsiString upper = UpperCase(Name);
  const auto holds = [&upper](const char* Part) { return upper.find(Part) != AnsiString::npos; };
  return (holds("MOLECULAR") && holds("WEIGHT")) || (holds("BRUTTO") && holds("FORMULA")) ||
         upper == "STRUCTURE";
}

// The fields that may take imported values, each with its number as object, negated for the key
// candidates (integer and text-line fields).
void ImportableFields(const TFullDBContent& Content, TStringList& List) {
  // Starting behind the fixed fields also means that i is at least 3, so the sign put on it below
  // is unambiguous: an integer field 5 is listed as -5, a date field 6 as 6.
  for (int32_t i = 3; i < Content.Count(); ++i) {
    const TSingleBase* field = Content.GetItem(i);
    if (!field || field->ArraySize != 0 || (field->TypeFlag & 2) != 0) continue;
    const int32_t type = field->FieldType;
    if (!((type >= 1 && type <= 9) || type == ftv::Calculated || type == ftv::Date)) continue;
    const bool key = type == ftv::Integer || type == ftv::ANSIString;
    List.AddObject(field->FieldName, IntToObj(key ? -i : i));
  }
}

// The fields Names of their Types with their identifiers, for the engine to put behind the three
// fixed fields.
std::unique_ptr<TFullDBContent> FieldListWith(const std::vector<AnsiString>& Names,
                                              const std::vector<int32_t>& Types,
                                              const std::vector<int32_t>& IDs) {
  auto content = std::make_unique<TFullDBContent>();
  for (size_t i = 0; i < Names.size(); ++i) {
    TSingleBase field;
    field.FieldName = Names[i];
    field.FieldType = Types[i];
    field.ThisID = IDs[i];
    content->Add(&field);
  }
  return content;
}

// Splits a line at tabs, each piece trimmed.
std::vector<AnsiString> SplitTabs(const AnsiString& Line) {
  std::vector<AnsiString> pieces;
  size_t start = 0;
  // A piece is stored before the end is tested, so empty pieces are kept and positions stay in
  // step with the header: "a", tab, tab, "b" gives "a", "" and "b", and an empty line gives one
  // empty piece.
  while (true) {
    const size_t end = Line.find('\t', start);
    pieces.push_back(Trim(Line.substr(start, end == AnsiString::npos ? AnsiString::npos : end - start)));
    if (end == AnsiString::npos) break;
    start = end + 1;
  }
  return pieces;
}

// The ".txt" files of the folder (any case), in name order, with their full paths.
std::vector<AnsiString> FolderTextFiles(const AnsiString& Folder) {
  std::vector<AnsiString> names;
  TSearchRec found;
  // The pattern takes every name and the extension is compared without case afterwards, so ".TXT"
  // is found on a case-sensitive file system too.
  for (int result = FindFirst(Folder + "*", faArchive, found); result == 0; result = FindNext(found))
    if (SameText(ExtractFileExt(found.Name), ".txt")) names.push_back(Folder + found.Name);
  FindClose(found);
  // The search returns names in no promised order; sorting them fixes the order in which the
  // files' records are appended.
  std::sort(names.begin(), names.end(),
            [](const AnsiString& a, const AnsiString& b) { return AnsiCompareText(a, b) < 0; });
  return names;
}

// The field named Name (without regard to case), -1 when none.
int32_t FieldNamed(const TFullDBContent& Content, const AnsiString& Name) {
  // The search begins at 0, so a column can also match one of the fixed fields. Of several fields
  // with equal names the first wins.
  for (int32_t i = 0; i < Content.Count(); ++i)
    if (const TSingleBase* field = Content.GetItem(i); field && SameText(field->FieldName, Name)) return i;
  return -1;
}

// Stores Text in the value as its field's type reads a text.
void StoreText(TSingleEntry& Value, const AnsiString& Text) {
  if (Value.FFieldType == ftv::ANSIString) {
    Value.SetStringValue(Text);
    return;
  }
  // Other types get their value through a temporary text entry, from which ReadDataFrom fills the
  // field's own type.
  TSingleEntry source(nullptr, ftv::Text, 0, false, false, nullptr);
  source.FText = std::make_unique<AnsiString>(Text);
  Value.ReadDataFrom(&source, false, AnsiString());
}

}  // namespace

// Checks first whether the database may be changed, then prepares the dialog, and refreshes the
// window only if the import was run or confirmed.
bool ImportExcel(TMDIChild& Child, const AnsiString& FN, bool IsExcel) {
  TDBManager* manager = Child.Manager();
  if (manager->FTemporaryDatabase) throw EInOutError(GetResString(sTemporaryDatabase));
  if (!Child.UpdateEnable()) {
    const AnsiString text = GetResString(sUpdateForbidden);
    if (Child.DisplayMessage()) MessageDlg(text, mtInformation, {mbOK});
    StoryAdd(&Child, text);
    return false;
  }
  // Stays empty unless the database has no records and just the three fixed fields. Below, whether
  // it is set also decides if the import starts at once or the dialog is shown.
  TAutoCreateFields autoCreate;
  if (manager->NTotalPhysical() == 0 && manager->FDBContent->Count() == 3)
    autoCreate = [&Child](TStrings& Columns, TStrings&) { CreateFieldsFromColumns(Child, Columns); };
  TStringList fields;
  ImportableFields(*manager->FDBContent, fields);
  const std::unique_ptr<TFormSelectImport> dialog = std::make_unique<TFormSelectImport>(&Child);
  bool done = false;
  // Only a spreadsheet error ends here, logged and with the result false. Other exceptions pass on
  // to the caller.
  try {
    dialog->SetData(
        manager->DatabaseName(), FN, fields,
        [&Child](const AnsiString& IDName, const AnsiString& IDValue, const TInt32List& List,
                 const TStringList& Data, int32_t ImportType) {
          return ImportRecordData(Child, IDName, IDValue, List, Data, ImportType);
        },
        IsExcel, autoCreate, manager->NTotalPhysical());
  } catch (const ESpreadsheetError& e) {
    StoryAdd(&Child, e.Message());
    if (Child.DisplayMessage()) MessageDlg(e.Message(), mtError, {mbOK});
    return false;
  }
  if (autoCreate) {
    // Runs the import button's handler directly, without showing the dialog, since the fields are
    // made from the sheet's own columns and there is nothing to match.
    dialog->BitImportClick(dialog->BitImport);
    done = true;
  } else {
    done = dialog->ShowModal() == mrOk;
  }
  if (done) {
    Child.ExtractAllData();
    if (Child.IsEmptyBase()) {
      Child.ChangeDefaultFormTable();
      Child.SetIsEmptyBase(false);
    }
  }
  return done;
}

// Works in three passes: fill in empty names, number the equal ones, then drop the structure
// columns. A database that already has fields of its own is left as it is.
void CreateFieldsFromColumns(TMDIChild& Child, const TStrings& FieldList) {
  TDBManager* manager = Child.Manager();
  if (manager->FDBContent->Count() > 3) return;
  std::vector<AnsiString> names;
  int32_t noname = 0;
  for (int32_t i = 0; i < FieldList.Count(); ++i) {
    const AnsiString name = Trim(FieldList.Strings(i));
    // The counter moves only for empty names, so "", "Age", "" become "Noname1", "Age", "Noname2".
    names.push_back(name.empty() ? "Noname" + IntToStr(++noname) : name);
  }
  // Marks the names numbered as a repeat of an earlier one, so they are not compared again.
  // "Name", "NAME", "Age" become "Name1", "Name2", "Age": the repeats take the first one's
  // spelling, and the first gets its "1" last, because the comparisons still need its plain name.
  std::vector<bool> renamed(names.size(), false);
  for (size_t i = 0; i < names.size(); ++i) {
    if (renamed[i]) continue;
    int32_t next = 2;
    for (size_t j = i + 1; j < names.size(); ++j)
      if (!renamed[j] && SameText(names[j], names[i])) {
        names[j] = names[i] + IntToStr(next++);
        renamed[j] = true;
      }
    if (next > 2) names[i] += "1";
  }
  std::vector<AnsiString> kept;
  std::vector<int32_t> types, ids;
  for (size_t i = 0; i < names.size(); ++i) {
    // Left out only after the numbering, and i keeps counting the full list. The type is therefore
    // looked up at the right column, and identifiers may have gaps: with "Structure", "Name" the
    // field "Name" gets 1 + 4 = 5.
    if (StructureColumn(names[i])) continue;
    kept.push_back(names[i]);
    types.push_back(static_cast<int32_t>(ObjToInt(FieldList.Objects(static_cast<int32_t>(i)))));
    ids.push_back(static_cast<int32_t>(i) + 4);
  }
  const std::unique_ptr<TFullDBContent> content = FieldListWith(kept, types, ids);
  if (!manager->ChangeContent(*content)) throw EInOutError(sCannotAppend);
}

int32_t ImportRecordData(TMDIChild& Child, const AnsiString& IDFieldName, const AnsiString& IDFieldValue,
                         const TInt32List& List, const TStringList& Data, int32_t ImportType) {
  TDBManager& manager = *Child.Manager();
  if (!IDFieldName.empty() && (ImportType == 2 || ImportType == 3)) {
    const int32_t field = FieldNamed(*manager.FDBContent, IDFieldName);
    // This runs for each row, so the field is initialized only when it is not the ID field yet. A
    // name that matches no field gives -1 and leaves the ID field unchanged.
    if (field >= 0 && field != manager.FIDFieldNumber) manager.InitializeIDField(field);
  }
  return OverrideWithIDMulti(manager, IDFieldValue, List, Data, ImportType, nullptr);
}

// Reads all files before storing anything, because the fields of a new database have to cover the
// columns of every file. The records are then appended file by file.
bool importText(TMDIChild& Child, const AnsiString& FN, bool allFilesInFolder) {
  TDBManager* manager = Child.Manager();
  const TCursor cursor = Screen ? Screen->Cursor() : crDefault;
  if (Screen) Screen->SetCursor(crHourGlass);
  std::vector<AnsiString> files;
  if (allFilesInFolder)
    files = FolderTextFiles(ExtractFilePath(ExpandFileName(FN)));
  else
    files.push_back(FN);

  // The files' lines, read once; a file that cannot be read is left out.
  std::vector<std::unique_ptr<TStringList>> texts;
  std::vector<AnsiString> unreadable;
  for (const AnsiString& file : files) {
    auto lines = std::make_unique<TStringList>();
    try {
      lines->LoadFromFile(file);
    } catch (const Exception&) {
      // The empty pointer still goes into texts, which keeps texts and files parallel: files[f]
      // later supplies the file name for texts[f].
      lines.reset();
    }
    if (!lines) unreadable.push_back(file);
    texts.push_back(std::move(lines));
  }

  // Columns: "FILENAME", then every header name of every file, marked 1 for an InChI and 2 for a
  // SMILES in the file's second line.
  std::vector<AnsiString> columns{"FILENAME"};
  std::vector<int32_t> marks{0};
  for (const auto& lines : texts) {
    if (!lines || lines->Count() == 0) continue;
    // Upper case makes "Name" in one file and "NAME" in another the same column.
    const std::vector<AnsiString> header = SplitTabs(UpperCase(lines->Strings(0)));
    const std::vector<AnsiString> second =
        lines->Count() > 1 ? SplitTabs(lines->Strings(1)) : std::vector<AnsiString>{};
    for (size_t j = 0; j < header.size(); ++j) {
      int32_t mark = header[j] == "SMILES" ? 2 : header[j] == "INCHI" ? 1 : 0;
      if (j < second.size() && !second[j].empty()) {
        if (UpperCase(second[j]).find("INCHI=") != AnsiString::npos) {
          mark = 1;
        } else {
          TSimpleMolecule molecule;
          try {
            if (SmilesToMolecule(second[j], molecule, false) && molecule.FAtom->NAtoms() > 0) mark = 2;
          } catch (const std::exception&) {
            // Not a SMILES.
          }
        }
      }
      if (header[j].empty()) continue;
      const auto known = std::find(columns.begin(), columns.end(), header[j]);
      if (known == columns.end()) {
        columns.push_back(header[j]);
        marks.push_back(mark);
      } else if (mark != 0) {
        marks[static_cast<size_t>(known - columns.begin())] = mark;
      }
    }
  }
  // A database with records or fields of its own is not changed; its columns are matched by name
  // below. For a new one, each column becomes a text line, with identifiers from 4 on.
  if (manager->NTotalPhysical() == 0 && manager->FDBContent->Count() <= 3) {
    std::vector<int32_t> types(columns.size(), ftv::ANSIString), ids;
    for (size_t i = 0; i < columns.size(); ++i) ids.push_back(static_cast<int32_t>(i) + 4);
    manager->ChangeContent(*FieldListWith(columns, types, ids));
  }

  // Columns that no field takes are named once at the end.
  std::vector<AnsiString> unmatched;
  auto* show = new TFormShowProcess(&Child);
  // The window refers to the progress form while the import runs. Both ways out clear this pointer
  // before the form is deleted, so that the window is not left with a dangling one.
  Child.FSM = show;
  show->SetCaption("Import text file(s)");
  show->Show();
  EnableMainWindow(false);
  bool cancelled = false;
  try {
    int32_t done = 0;
    TFullEntryContent& record = *manager->FOneEntry;
    for (size_t f = 0; f < texts.size() && !cancelled; ++f) {
      const TStringList* lines = texts[f].get();
      if (!lines || lines->Count() == 0) continue;
      // Projects the total number of rows from the files met so far. With three files, a first one
      // of 10 rows gives (11 + 0 - 1) * 3 / 1 = 30; a second one of 20 rows then gives (21 + 10 -
      // 1) * 3 / 2 = 45. The product is formed in 64 bits to avoid overflow.
      const int32_t estimate =
          static_cast<int32_t>((static_cast<int64_t>(lines->Count()) + done - 1) *
                               static_cast<int64_t>(texts.size()) / static_cast<int64_t>(f + 1));
      cancelled = show->Progress(estimate, done);
      const std::vector<AnsiString> header = SplitTabs(UpperCase(lines->Strings(0)));
      // Maps each column position of this file to a field number, -1 for a column without a name
      // or a field. It is made anew for each file, since the column order may differ.
      std::vector<int32_t> targets;
      for (const AnsiString& name : header) {
        const int32_t field = name.empty() ? -1 : FieldNamed(*manager->FDBContent, name);
        targets.push_back(field);
        if (!name.empty() && field < 0 &&
            std::find(unmatched.begin(), unmatched.end(), name) == unmatched.end())
          unmatched.push_back(name);
      }
      const int32_t fileField = FieldNamed(*manager->FDBContent, "FILENAME");
      for (int32_t l = 1; l < lines->Count() && !cancelled; ++l) {
        // The same record object serves for each line, so it is emptied first; otherwise a line
        // with fewer values would keep those of the line before.
        for (int32_t i = 0; i < record.Count(); ++i)
          if (TSingleEntry* value = record.GetEntryContent(static_cast<uint32_t>(i)))
            value->EntryZero(false, "");
        // Stored before the line's values, so a "FILENAME" column in the file itself overwrites
        // it.
        if (TSingleEntry* value =
                fileField >= 0 ? record.GetEntryContent(static_cast<uint32_t>(fileField)) : nullptr)
          StoreText(*value, ExtractFileName(files[f]));
        const std::vector<AnsiString> values = SplitTabs(lines->Strings(l));
        // Stops at the shorter of the two: values beyond the header are ignored, and columns
        // missing at the end of a line stay empty.
        for (size_t j = 0; j < values.size() && j < targets.size(); ++j)
          if (TSingleEntry* value =
                  targets[j] >= 0 ? record.GetEntryContent(static_cast<uint32_t>(targets[j])) : nullptr)
            StoreText(*value, values[j]);
        if (manager->AppendEntry(true) <= 0) {
          throw EInOutError(sCannotAppend);
        }
        // A cancel takes effect after the current record. Records already appended stay, and the
        // function goes on to the refresh and the messages.
        cancelled = show->Progress(estimate, done + l);
      }
      done += lines->Count() - 1;
    }
  } catch (...) {
    // Undoes the same state as the normal end below, then passes the exception on.
    EnableMainWindow(true);
    Child.FSM = nullptr;
    delete show;
    if (Screen) Screen->SetCursor(cursor);
    throw;
  }
  EnableMainWindow(true);
  Child.FSM = nullptr;
  delete show;
  if (Screen) Screen->SetCursor(cursor);
  // The window shows what came in, a new database with a form and table of its new fields.
  Child.ExtractAllData();
  if (Child.IsEmptyBase()) {
    Child.ChangeDefaultFormTable();
    Child.SetIsEmptyBase(false);
  }
  AnsiString names;
  for (const AnsiString& name : unmatched) names += (names.empty() ? "" : ", ") + name;
  if (!names.empty() && Child.DisplayMessage())
    MessageDlg(Format("The columns %s match no field of the database %s and were not imported.", names,
                      manager->DatabaseName()),
               mtWarning, {mbOK});
  for (const AnsiString& file : unreadable) {
    StoryAdd(&Child, Format("Can not open file %s", file));
    if (Child.DisplayMessage()) MessageDlg(Format("Can not open file %s", file), mtError, {mbOK});
  }
  // An empty file counts as read, while a folder without text files gives 0 < 0 and so false. A
  // cancelled import does not change the result.
  return unreadable.size() < files.size();
}
