#include "shell/ui/zarndocobject.h"

#include "shell/automationinvoke.h"
#include "shell/ui/zarnapp.h"

namespace {

[[noreturn]] void NotAvailable() {
  throw EOleSysError("Member not available");
}

}  // namespace

TZarnDocObject::TZarnDocObject() {
  AutomationObjectMade();
}

TZarnDocObject::~TZarnDocObject() {
  AutomationObjectGone();
}

bool TZarnDocObject::GetIDsOfNames(const AnsiString& Name, TDispID& DispID) {
  return FindAutoMember(ZarnDocInterface(), Name, DispID);
}

Variant TZarnDocObject::Invoke(TDispID DispID, std::uint16_t Flags, std::vector<Variant>& Args) {
  return InvokeAutoMember(ZarnDocInterface(), DispID, Flags, Args,
                          [this](int Index, std::vector<Variant>& A) { return CallZarnDocMember(*this, Index, A); });
}

int32_t TZarnDocObject::Get_DataFieldCount() {
  return FieldCount();
}

AnsiString TZarnDocObject::Get_DataFieldName(int32_t DataFieldIndex) {
  return FieldName(DataFieldIndex);
}

AnsiString TZarnDocObject::Get_Caption() {
  NotAvailable();
}

void TZarnDocObject::Set_Caption(const AnsiString&) {
  NotAvailable();
}

int32_t TZarnDocObject::Get_Width() {
  NotAvailable();
}

void TZarnDocObject::Set_Width(int32_t) {
  NotAvailable();
}

int32_t TZarnDocObject::Get_Height() {
  NotAvailable();
}

void TZarnDocObject::Set_Height(int32_t) {
  NotAvailable();
}

int32_t TZarnDocObject::Get_Left() {
  NotAvailable();
}

void TZarnDocObject::Set_Left(int32_t) {
  NotAvailable();
}

int32_t TZarnDocObject::Get_Top() {
  NotAvailable();
}

void TZarnDocObject::Set_Top(int32_t) {
  NotAvailable();
}

Variant TZarnDocObject::Get_Application() {
  NotAvailable();
}

AnsiString TZarnDocObject::Get_FullName() {
  NotAvailable();
}

AnsiString TZarnDocObject::Get_Name() {
  NotAvailable();
}

Variant TZarnDocObject::Get_Parent() {
  NotAvailable();
}

AnsiString TZarnDocObject::Get_Path() {
  NotAvailable();
}

bool TZarnDocObject::Get_ReadOnly() {
  NotAvailable();
}

void TZarnDocObject::Set_ReadOnly(bool) {
  NotAvailable();
}

bool TZarnDocObject::Get_Saved() {
  NotAvailable();
}

bool TZarnDocObject::DisplayRecord(const AnsiString&, const AnsiString&) {
  NotAvailable();
}

bool TZarnDocObject::NewRecord() {
  NotAvailable();
}

int32_t TZarnDocObject::Get_DatabaseCursor() {
  NotAvailable();
}

void TZarnDocObject::Set_DatabaseCursor(int32_t) {
  NotAvailable();
}

void TZarnDocObject::Print() {
  NotAvailable();
}

void TZarnDocObject::PrintOut() {
  NotAvailable();
}

void TZarnDocObject::PrintPreview() {
  NotAvailable();
}

void TZarnDocObject::Save() {
  NotAvailable();
}

Variant TZarnDocObject::Get_Structure() {
  NotAvailable();
}

void TZarnDocObject::Set_Structure(const Variant&) {
  NotAvailable();
}

bool TZarnDocObject::Get_EOF() {
  NotAvailable();
}

bool TZarnDocObject::Get_BOF() {
  NotAvailable();
}

int32_t TZarnDocObject::Get_RecordCount() {
  NotAvailable();
}

void TZarnDocObject::First() {
  NotAvailable();
}

void TZarnDocObject::Prior() {
  NotAvailable();
}

void TZarnDocObject::Next() {
  NotAvailable();
}

void TZarnDocObject::Last() {
  NotAvailable();
}

bool TZarnDocObject::Get_Locked() {
  NotAvailable();
}

void TZarnDocObject::Set_Locked(bool) {
  NotAvailable();
}

bool TZarnDocObject::GetFieldInfo(int32_t, int32_t&, int32_t&, bool&, bool&, bool&) {
  NotAvailable();
}

Variant TZarnDocObject::Get_Data(int32_t) {
  NotAvailable();
}

void TZarnDocObject::Set_Data(int32_t, const Variant&) {
  NotAvailable();
}

void TZarnDocObject::ShowField(int32_t, int32_t, int32_t) {
  NotAvailable();
}

bool TZarnDocObject::Get_Enabled() {
  NotAvailable();
}

void TZarnDocObject::Set_Enabled(bool) {
  NotAvailable();
}

AnsiString TZarnDocObject::Get_ListName(int32_t) {
  NotAvailable();
}

int32_t TZarnDocObject::Get_ListItemCount(const AnsiString&) {
  NotAvailable();
}

void TZarnDocObject::GetListItemInfo(const AnsiString&, int32_t, int32_t&, int32_t&, int32_t&, float&, float&, AnsiString&) {
  NotAvailable();
}

AnsiString TZarnDocObject::Get_ListItemName(int32_t, int32_t) {
  NotAvailable();
}

int32_t TZarnDocObject::GetListItemID(int32_t, const AnsiString&) {
  NotAvailable();
}

bool TZarnDocObject::Get_ExportProtection() {
  NotAvailable();
}

int32_t TZarnDocObject::OverrideDataID(const Variant&, const Variant&, int32_t, bool, bool) {
  NotAvailable();
}

void TZarnDocObject::Close() {
  NotAvailable();
}

bool TZarnDocObject::AppendData(const Variant&) {
  NotAvailable();
}

int32_t TZarnDocObject::FindDataID(const Variant&) {
  NotAvailable();
}

void TZarnDocObject::ShowFragment(const Variant&) {
  NotAvailable();
}

Variant TZarnDocObject::GetDataID(const Variant&, int32_t) {
  NotAvailable();
}

Variant TZarnDocObject::Get_StructureSelection() {
  NotAvailable();
}

void TZarnDocObject::Set_StructureSelection(const Variant&) {
  NotAvailable();
}

void TZarnDocObject::RetrieveAll() {
  NotAvailable();
}

TDateTime TZarnDocObject::Get_EditDate() {
  NotAvailable();
}

void TZarnDocObject::Set_EditDate(TDateTime) {
  NotAvailable();
}

bool TZarnDocObject::Get_LoadState() {
  NotAvailable();
}

bool TZarnDocObject::Get_Visible() {
  NotAvailable();
}

void TZarnDocObject::Set_Visible(bool) {
  NotAvailable();
}

int32_t TZarnDocObject::Get_WinHandle() {
  NotAvailable();
}

bool TZarnDocObject::Get_Bookmark(int32_t) {
  NotAvailable();
}

void TZarnDocObject::Set_Bookmark(int32_t, bool) {
  NotAvailable();
}

int32_t TZarnDocObject::GetMetafile(int32_t, int32_t, int32_t, int32_t, bool, bool, bool, int32_t) {
  NotAvailable();
}

AnsiString TZarnDocObject::Get_AsText(int32_t) {
  NotAvailable();
}

void TZarnDocObject::Set_AsText(int32_t, const AnsiString&) {
  NotAvailable();
}

bool TZarnDocObject::GetFieldInfoEx(int32_t, int32_t&, int32_t&, AnsiString&, AnsiString&) {
  NotAvailable();
}

int32_t TZarnDocObject::AppendRecordID(const Variant&, const AnsiString&, bool, bool, bool) {
  NotAvailable();
}

bool TZarnDocObject::SimilarSearch(const Variant&) {
  NotAvailable();
}

Variant TZarnDocObject::Get_PhysicalEntryList() {
  NotAvailable();
}

void TZarnDocObject::Set_PhysicalEntryList(const Variant&) {
  NotAvailable();
}

Variant TZarnDocObject::Get_RFactorList() {
  NotAvailable();
}

void TZarnDocObject::Set_RFactorList(const Variant&) {
  NotAvailable();
}

Variant TZarnDocObject::ReadQuickStructure(int32_t, bool) {
  NotAvailable();
}

bool TZarnDocObject::CollectCodes(Variant&, int32_t, int32_t) {
  NotAvailable();
}

int32_t TZarnDocObject::Get_PrintTemplateCount() {
  NotAvailable();
}

bool TZarnDocObject::PrintTemplateInfo(int32_t, AnsiString&, int32_t&, int32_t&) {
  NotAvailable();
}

AnsiString TZarnDocObject::GetIDForEntry(int32_t) {
  NotAvailable();
}

void TZarnDocObject::StructureSearch(const Variant&, int32_t, bool) {
  NotAvailable();
}

bool TZarnDocObject::Get_AutomationWarning() {
  NotAvailable();
}

void TZarnDocObject::Set_AutomationWarning(bool) {
  NotAvailable();
}

void TZarnDocObject::Activate() {
  NotAvailable();
}

void TZarnDocObject::ChangeVisibleState(int32_t) {
  NotAvailable();
}

void TZarnDocObject::ForceLoadPrintDLL(int32_t) {
  NotAvailable();
}

void TZarnDocObject::FreeForceLoaded() {
  NotAvailable();
}

bool TZarnDocObject::CollectCodesWithID(Variant&, int32_t, int32_t, int32_t) {
  NotAvailable();
}

void TZarnDocObject::ClearAllBookmarks() {
  NotAvailable();
}

void TZarnDocObject::SetBookmarks(const Variant&) {
  NotAvailable();
}

bool TZarnDocObject::CollectStructures(Variant&) {
  NotAvailable();
}

bool TZarnDocObject::CollectAll(Variant&, Variant&, int32_t, int32_t) {
  NotAvailable();
}

bool TZarnDocObject::ImportSDF(const AnsiString&) {
  NotAvailable();
}

void TZarnDocObject::RemoveSorting() {
  NotAvailable();
}

void TZarnDocObject::ExportSDF(const AnsiString&, bool, bool, const Variant&) {
  NotAvailable();
}

int32_t TZarnDocObject::ImportSDFISIS(const AnsiString&, int32_t, int32_t, bool, const AnsiString&) {
  NotAvailable();
}

int32_t TZarnDocObject::ExportSDFISIS(const AnsiString&) {
  NotAvailable();
}

int32_t TZarnDocObject::ExportListISIS(const AnsiString&, const AnsiString&) {
  NotAvailable();
}

int32_t TZarnDocObject::ImportList(const AnsiString&, const AnsiString&) {
  NotAvailable();
}

int32_t TZarnDocObject::DeleteSet() {
  NotAvailable();
}

int32_t TZarnDocObject::InvertSet() {
  NotAvailable();
}

bool TZarnDocObject::DeleteRecord(int32_t) {
  NotAvailable();
}

bool TZarnDocObject::Get_DisplayProgress() {
  NotAvailable();
}

void TZarnDocObject::Set_DisplayProgress(bool) {
  NotAvailable();
}

int32_t TZarnDocObject::GetAllData(int32_t, Variant&) {
  NotAvailable();
}

int32_t TZarnDocObject::SetAllData(int32_t, Variant&) {
  NotAvailable();
}

void TZarnDocObject::LockVisualUpdates(bool) {
  NotAvailable();
}

bool TZarnDocObject::InsertFields(const AnsiString&) {
  NotAvailable();
}

bool TZarnDocObject::InsertTableColumns(const AnsiString&, bool) {
  NotAvailable();
}

void TZarnDocObject::MultiStructureSearch(Variant&, int32_t, int32_t, int32_t, int32_t, bool) {
  NotAvailable();
}

int32_t TZarnDocObject::EditDigitalFields(const AnsiString&, Variant&, bool) {
  NotAvailable();
}

bool TZarnDocObject::CollectSortedStrCodes(const AnsiString&, int32_t, int32_t) {
  NotAvailable();
}

int32_t TZarnDocObject::CollectDigitalFields(Variant&, Variant&, Variant&, int32_t, bool) {
  NotAvailable();
}

int32_t TZarnDocObject::LogicalRecordCount() {
  NotAvailable();
}

void TZarnDocObject::EditTableRealStyle(const AnsiString&, int32_t) {
  NotAvailable();
}

int32_t TZarnDocObject::PerformOperation(int32_t, const AnsiString&, const AnsiString&, int32_t, int32_t, int32_t) {
  NotAvailable();
}

void TZarnDocObject::reReadSet() {
  NotAvailable();
}

AnsiString TZarnDocObject::maxFieldValue(const AnsiString&) {
  NotAvailable();
}

void TZarnDocObject::addRecord(bool, const Variant&) {
  NotAvailable();
}

bool TZarnDocObject::Get_modified() {
  NotAvailable();
}

void TZarnDocObject::Set_modified(bool) {
  NotAvailable();
}

