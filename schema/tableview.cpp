// Table views in memory, the views of a database, and the ".vtb" text file of one view.
#include "schema/tableview.h"

#include <algorithm>

#include "core/int32list.h"
#include "core/numbercolumns.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "schema/dbcontent.h"

namespace {

constexpr char kHeader[] = "#View_Table";
constexpr int32_t ftRecord = 15;
// The column a view without columns gets: the "Brutto-formula" field.
constexpr TSingleTable kSingleColumn{2, 68, 2, 0xFFFFFF};

// Whether a column may show the field: the list has it and it is not inside a "Record" field.
bool Shows(const TFullDBContent& content, int32_t fieldID) {
  const TSingleBase* field = content.SBFromID(fieldID);
  return field && (field->ParentID == 0 || field->FieldType == ftRecord);
}

// Blanks cut at both ends, a to z upper-cased.
AnsiString NameKey(const AnsiString& name) {
  return UpperCase(Trim(name));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TTableDescription

TSingleTable TTableDescription::GetData(uint32_t index) const {
  return index >= 1 && index <= DataCount() ? FTableData[index - 1] : TSingleTable{};
}

void TTableDescription::SetData(uint32_t index, const TSingleTable& value) {
  if (index >= 1 && index <= DataCount()) {
    FTableData[index - 1] = value;
  } else {
    FTableData.push_back(value);
  }
}

void TTableDescription::Assign(const TTableDescription& Value) {
  if (&Value == this) return;
  FTableName = Value.FTableName;
  FNRows = Value.FNRows;
  FTableData = Value.FTableData;
}

void TTableDescription::AddSingle() {
  if (FTableData.empty()) FTableData.push_back(kSingleColumn);
}

void TTableDescription::RemoveUndefined(const TFullDBContent* DBContent) {
  if (!DBContent) return;
  std::erase_if(FTableData, [DBContent](const TSingleTable& c) { return !Shows(*DBContent, c.FieldID); });
  AddSingle();
}

bool TTableDescription::SaveToTextFile(const TFullDBContent* DBContent, const AnsiString& FileName) const {
  if (!DBContent) return false;
  // The new file replaces the old one only once it is complete.
  std::unique_ptr<TAtomicFile> target;
  try {
    target = std::make_unique<TAtomicFile>(FileName);
  } catch (const Exception&) {
    MessageDlg(Format(GetResString(4406), FileName), mtError, {mbOK});
    return false;
  }
  TIOCheckScope checks(false);
  TextFile f;
  AssignFile(f, target->TempFileName());
  Rewrite(f);
  const int error = IOResult();
  if (error != 0) {
    MessageDlg(Format(GetResString(4406), FileName), mtError, {mbOK});
    return false;
  }
  Writeln(f, kHeader);
  TNumberColumns(f).Number(DataCount(), 5).Text(" " + FTableName);
  WriteLineEnd(f);
  for (const TSingleTable& column : FTableData) {
    TNumberColumns(f)
        .Number(column.FieldID, 10)
        .Number(column.RealStyle, 5)
        .Number(column.ColWidth, 5)
        .Number(column.ColColor, 10);
    WriteLineEnd(f);
  }
  bool result = IOResult() == 0 && DBContent->SaveAsText(f);
  CloseFile(f);
  if (IOResult() != 0) result = false;
  if (!result) return false;
  try {
    target->Commit();
  } catch (const Exception&) {
    return false;
  }
  return true;
}

std::unique_ptr<TTableDescription> TTableDescription::CreateFromTextFile(const AnsiString& FileName) {
  if (!FileExists(FileName)) throw ETableContent(Format(GetResString(4402), FileName));
  TIOCheckScope checks(false);
  TextFile f;
  AssignFile(f, FileName);
  Reset(f);
  const int error = IOResult();
  if (f.Mode() != fmInput || error != 0) throw ETableContent(Format(GetResString(4403), FileName));

  bool found = false;
  while (!Eof(f) && IOResult() == 0) {
    AnsiString line;
    Readln(f, line);
    if (IOResult() != 0) break;
    if (line.starts_with(kHeader)) {
      found = true;
      break;
    }
  }
  if (!found) {
    CloseFile(f);
    IOResult();
    throw ETableContent(Format(GetResString(4405), FileName));
  }

  auto view = std::make_unique<TTableDescription>();
  int64_t count = 0;
  AnsiString name;
  Read(f, count);
  Readln(f, name);
  view->FTableName = Trim(name);
  for (int64_t i = 0; i < count && IOResult() == 0 && !SeekEof(f); ++i) {
    TSingleTable column;
    int64_t fieldID = 0, realStyle = 0, width = 0, color = 0;
    Read(f, fieldID, realStyle, width, color);
    ReadLineEnd(f);
    if (IOResult() != 0) break;
    column.FieldID = static_cast<int32_t>(fieldID);
    column.RealStyle = static_cast<int32_t>(realStyle);
    column.ColWidth = static_cast<int32_t>(width);
    column.ColColor = static_cast<int32_t>(color);
    view->FTableData.push_back(column);
  }
  CloseFile(f);
  IOResult();
  return view;
}

// ---------------------------------------------------------------------------------------------
// TFullTableContent

void TFullTableContent::Add(const TTableDescription* TD) {
  if (!TD) {
    FItems.emplace_back();
    return;
  }
  auto copy = std::make_unique<TTableDescription>();
  copy->Assign(*TD);
  FItems.push_back(std::move(copy));
}

void TFullTableContent::Delete(int32_t index) {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
  FItems.erase(FItems.begin() + index);
}

void TFullTableContent::Clear() {
  FItems.clear();
}

void TFullTableContent::ClearItem(int32_t index) {
  if (index >= 0 && index < Count()) FItems[static_cast<size_t>(index)].reset();
}

TTableDescription* TFullTableContent::GetItem(int32_t index) const {
  return index >= 0 && index < Count() ? FItems[static_cast<size_t>(index)].get() : nullptr;
}

void TFullTableContent::SetItem(int32_t index, const TTableDescription* value) {
  if (index == Count()) {
    Add(value);
    return;
  }
  if (index < 0 || index > Count()) throw EListError(Format("List index out of bounds (%d)", index));
  auto& slot = FItems[static_cast<size_t>(index)];
  if (!value) {
    slot.reset();
    return;
  }
  if (!slot) slot = std::make_unique<TTableDescription>();
  slot->Assign(*value);
}

void TFullTableContent::Assign(const TFullTableContent& OldTable) {
  if (&OldTable == this) return;
  Clear();
  for (const auto& view : OldTable.FItems) Add(view.get());
}

int32_t TFullTableContent::GetItemIndex(const TTableDescription* Value) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (FItems[static_cast<size_t>(i)].get() == Value) return i;
  return -1;
}

TTableDescription* TFullTableContent::FindTable(const AnsiString& TableName) const {
  const AnsiString key = NameKey(TableName);
  for (const auto& view : FItems)
    if (view && NameKey(view->TableName()) == key) return view.get();
  return nullptr;
}

void TFullTableContent::GetTableNames(TStrings* ListNames) const {
  ListNames->Clear();
  for (const auto& view : FItems)
    if (view) ListNames->AddObject(view->TableName(), view.get());
}

TTableDescription* TFullTableContent::LoadFromTextFile(const TFullDBContent* CurrentContent,
                                                       const AnsiString& FileName) {
  std::unique_ptr<TFullDBContent> fileContent = TFullDBContent::CreateFromFile(FileName);
  std::unique_ptr<TTableDescription> view = TTableDescription::CreateFromTextFile(FileName);
  if (!CurrentContent) return nullptr;
  TInt32List matches;
  fileContent->AutoFieldMatch(*CurrentContent, matches, false);
  std::vector<TSingleTable> columns;
  for (uint32_t i = 1; i <= view->DataCount(); ++i) {
    TSingleTable column = view->GetData(i);
    int32_t destination = -1;
    for (int32_t f = 0; f < fileContent->Count() && f < matches.Count(); ++f) {
      const TSingleBase* field = fileContent->GetItem(f);
      if (field && field->ThisID == column.FieldID) {
        destination = matches.AsLongint(f);
        break;
      }
    }
    const TSingleBase* target = destination >= 0 ? CurrentContent->GetItem(destination) : nullptr;
    column.FieldID = target ? target->ThisID : 0xFFFF;
    if (Shows(*CurrentContent, column.FieldID)) columns.push_back(column);
  }
  if (columns.empty()) {
    MessageDlg(GetResString(4407), mtError, {mbOK});
    return nullptr;
  }
  view->Clear();
  for (const TSingleTable& column : columns) view->SetData(0, column);
  AnsiString name = view->TableName();
  for (bool taken = true; taken;) {
    taken = false;
    for (const auto& other : FItems) {
      if (other && AnsiSameText(other->TableName(), name)) {
        name += "_1";
        taken = true;
        break;
      }
    }
  }
  view->SetTableName(name);
  Add(view.get());
  return FItems.back().get();
}
