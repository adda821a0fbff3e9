#pragma once
// The automation document object of a document window, as the program registers it: every member
// of the document interface answers by name or by dispatch identifier. Through it a client moves
// and shows the window, walks its records, and reads and writes values, field definitions and
// value lists; it also works with record sets and searches, moves whole records, transfers files,
// adds fields and columns and prints. Without a window every member gives its closed-database
// answer; PerformOperation hands its code and arguments to the window's batch operations.
//
// Each call through the dispatch interface runs with the window's message switch off and message
// boxes silenced, and turns the switch on again when it ends, also when it fails, so that a failed
// call never leaves the user's window without its error boxes.

#include "docwindow/ui/zarndoc.h"
#include "platform/rtl/types.h"
#include "platform/rtl/zarnautomation.h"

class TDBManager;
class TListMain;
class TSingleEntry;

class TZarnDocObject : public TZarnDoc, public IZarnDoc {
 public:
  TZarnDocObject();
  ~TZarnDocObject() override;

  bool GetIDsOfNames(const AnsiString& Name, TDispID& DispID) override;
  Variant Invoke(TDispID DispID, std::uint16_t Flags, std::vector<Variant>& Args) override;

  virtual AnsiString Get_Caption() override;
  virtual void Set_Caption(const AnsiString& Value) override;
  virtual int32_t Get_Width() override;
  virtual void Set_Width(int32_t Value) override;
  virtual int32_t Get_Height() override;
  virtual void Set_Height(int32_t Value) override;
  virtual int32_t Get_Left() override;
  virtual void Set_Left(int32_t Value) override;
  virtual int32_t Get_Top() override;
  virtual void Set_Top(int32_t Value) override;
  virtual Variant Get_Application() override;
  virtual AnsiString Get_FullName() override;
  virtual AnsiString Get_Name() override;
  virtual Variant Get_Parent() override;
  virtual AnsiString Get_Path() override;
  virtual bool Get_ReadOnly() override;
  virtual void Set_ReadOnly(bool Value) override;
  virtual bool Get_Saved() override;
  virtual bool DisplayRecord(const AnsiString& RecordFieldName, const AnsiString& RecordFieldValue) override;
  virtual bool NewRecord() override;
  virtual int32_t Get_DatabaseCursor() override;
  virtual void Set_DatabaseCursor(int32_t Value) override;
  virtual void Print() override;
  virtual void PrintOut() override;
  virtual void PrintPreview() override;
  virtual void Save() override;
  virtual Variant Get_Structure() override;
  virtual void Set_Structure(const Variant& Value) override;
  virtual bool Get_EOF() override;
  virtual bool Get_BOF() override;
  virtual int32_t Get_RecordCount() override;
  virtual void First() override;
  virtual void Prior() override;
  virtual void Next() override;
  virtual void Last() override;
  virtual bool Get_Locked() override;
  virtual void Set_Locked(bool Value) override;
  virtual int32_t Get_DataFieldCount() override;
  virtual AnsiString Get_DataFieldName(int32_t DataFieldIndex) override;
  virtual bool GetFieldInfo(int32_t Index, int32_t& DataType, int32_t& ArraySize, bool& IsAssignedToAtom, bool& IsRange, bool& IsAutoIncrementedField) override;
  virtual Variant Get_Data(int32_t DataIndex) override;
  virtual void Set_Data(int32_t DataIndex, const Variant& Value) override;
  virtual void ShowField(int32_t FieldIndex, int32_t ValueIndex, int32_t AtomIndex) override;
  virtual bool Get_Enabled() override;
  virtual void Set_Enabled(bool Value) override;
  virtual AnsiString Get_ListName(int32_t ListIndex) override;
  virtual int32_t Get_ListItemCount(const AnsiString& ListItemIndex) override;
  virtual void GetListItemInfo(const AnsiString& ListName, int32_t ItemIndex, int32_t& ListType, int32_t& ItemID, int32_t& ParentID, float& ACoeff, float& BCoeff, AnsiString& ItemName) override;
  virtual AnsiString Get_ListItemName(int32_t ItemIndex, int32_t IDListItem) override;
  virtual int32_t GetListItemID(int32_t ListItemIndex, const AnsiString& ListItemName) override;
  virtual bool Get_ExportProtection() override;
  virtual int32_t OverrideDataID(const Variant& IDData, const Variant& OverrideData, int32_t FieldNumber, bool IsAppend, bool IsNonEmptyDataOverride) override;
  virtual void Close() override;
  virtual bool AppendData(const Variant& AllDataRecord) override;
  virtual int32_t FindDataID(const Variant& IDDataFind) override;
  virtual void ShowFragment(const Variant& Data) override;
  virtual Variant GetDataID(const Variant& IDData, int32_t DataFieldNumber) override;
  virtual Variant Get_StructureSelection() override;
  virtual void Set_StructureSelection(const Variant& Value) override;
  virtual void RetrieveAll() override;
  virtual TDateTime Get_EditDate() override;
  virtual void Set_EditDate(TDateTime Value) override;
  virtual bool Get_LoadState() override;
  virtual bool Get_Visible() override;
  virtual void Set_Visible(bool Value) override;
  virtual int32_t Get_WinHandle() override;
  virtual bool Get_Bookmark(int32_t BookmarkIndex) override;
  virtual void Set_Bookmark(int32_t BookmarkIndex, bool Value) override;
  virtual int32_t GetMetafile(int32_t FieldNo, int32_t PictureType, int32_t Width, int32_t Height, bool IsXAscendent, bool ShowYScale, bool showLabels, int32_t MetaFontHeight) override;
  virtual AnsiString Get_AsText(int32_t RecordIndex) override;
  virtual void Set_AsText(int32_t RecordIndex, const AnsiString& Value) override;
  virtual bool GetFieldInfoEx(int32_t FieldNo, int32_t& ThisID, int32_t& ParentID, AnsiString& DataGUID, AnsiString& DLLNameCustom) override;
  virtual int32_t AppendRecordID(const Variant& IDData, const AnsiString& ImportString, bool IsAddID, bool IsAppendUnique, bool IsCaseSensitive) override;
  virtual bool SimilarSearch(const Variant& ChemicalStructure) override;
  virtual Variant Get_PhysicalEntryList() override;
  virtual void Set_PhysicalEntryList(const Variant& Value) override;
  virtual Variant Get_RFactorList() override;
  virtual void Set_RFactorList(const Variant& Value) override;
  virtual Variant ReadQuickStructure(int32_t EN, bool IsOpenRecord) override;
  virtual bool CollectCodes(Variant& Data, int32_t NCurrentRead, int32_t NTotalRead) override;
  virtual int32_t Get_PrintTemplateCount() override;
  virtual bool PrintTemplateInfo(int32_t TemplateNo, AnsiString& TemplateName, int32_t& NColPrint, int32_t& NRowPrint) override;
  virtual AnsiString GetIDForEntry(int32_t PhysicalEntryN) override;
  virtual void StructureSearch(const Variant& Structure, int32_t SearchType, bool IsAsynchronous) override;
  virtual bool Get_AutomationWarning() override;
  virtual void Set_AutomationWarning(bool Value) override;
  virtual void Activate() override;
  virtual void ChangeVisibleState(int32_t State) override;
  virtual void ForceLoadPrintDLL(int32_t PrintFormNo) override;
  virtual void FreeForceLoaded() override;
  virtual bool CollectCodesWithID(Variant& Data, int32_t NCurrentRead, int32_t NTotal, int32_t IDFieldN) override;
  virtual void ClearAllBookmarks() override;
  virtual void SetBookmarks(const Variant& LogicalEList) override;
  virtual bool CollectStructures(Variant& StructureData) override;
  virtual bool CollectAll(Variant& FieldNo, Variant& Data, int32_t NCurrentRead, int32_t NTotalRead) override;
  virtual bool ImportSDF(const AnsiString& SDFileName) override;
  virtual void RemoveSorting() override;
  virtual void ExportSDF(const AnsiString& FileName, bool IsAppend, bool ChemBaseCompartible, const Variant& FieldList) override;
  virtual int32_t ImportSDFISIS(const AnsiString& SDFFileName, int32_t dupStructures, int32_t dupID, bool autoMatch, const AnsiString& FieldNameID) override;
  virtual int32_t ExportSDFISIS(const AnsiString& SDFileName) override;
  virtual int32_t ExportListISIS(const AnsiString& ListFileName, const AnsiString& ListIDName) override;
  virtual int32_t ImportList(const AnsiString& ListFileName, const AnsiString& ListIDName) override;
  virtual int32_t DeleteSet() override;
  virtual int32_t InvertSet() override;
  virtual bool DeleteRecord(int32_t PhysicalRecordNo) override;
  virtual bool Get_DisplayProgress() override;
  virtual void Set_DisplayProgress(bool Value) override;
  virtual int32_t GetAllData(int32_t PhysEN, Variant& AllDataRecord) override;
  virtual int32_t SetAllData(int32_t PhysicalEN, Variant& AllDataRecord) override;
  virtual void LockVisualUpdates(bool Lock) override;
  virtual bool InsertFields(const AnsiString& FieldDescr) override;
  virtual bool InsertTableColumns(const AnsiString& FieldDescription, bool DeleteUnsp) override;
  virtual void MultiStructureSearch(Variant& StructureList, int32_t SearchType, int32_t SearchParam1, int32_t SearchParam2, int32_t SearchParam3, bool DisplayProgress) override;
  virtual int32_t EditDigitalFields(const AnsiString& FieldIndexList, Variant& Data, bool IsDisplayProgress) override;
  virtual bool CollectSortedStrCodes(const AnsiString& FileName, int32_t PropertyFieldNo, int32_t PropertyMissedAction) override;
  virtual int32_t CollectDigitalFields(Variant& FieldList, Variant& PhysicalEntryList, Variant& DataList, int32_t MissedType, bool IsDisplayProgress) override;
  virtual int32_t LogicalRecordCount() override;
  virtual void EditTableRealStyle(const AnsiString& ColumnName, int32_t RealStyle) override;
  virtual int32_t PerformOperation(int32_t operatonCode, const AnsiString& StringData1, const AnsiString& StringData2, int32_t IntData1, int32_t IntData2, int32_t IntData3) override;
  virtual void reReadSet() override;
  virtual AnsiString maxFieldValue(const AnsiString& fieldName) override;
  virtual void addRecord(bool clearContent, const Variant& dataToChange) override;
  virtual bool Get_modified() override;
  virtual void Set_modified(bool Value) override;

 private:
  // The window's engine; nil without a window.
  TDBManager* Engine() const;
  // Value Index of the engine's record after the shown record was read into it (the first
  // record of the window's list when none is shown yet); nil for an index outside the values or a
  // record that cannot be read.
  TSingleEntry* ShownValue(int32_t Index);
  // The value list of the field at Index of the field list; nil when it has none.
  TListMain* FieldList(int32_t Index) const;
  // The window's current record lies within its list.
  bool CurrentRecordValid() const;
  // For a write into the current record (of a window with a valid current record): false when
  // the database may not be written, the pending changes cannot be saved or the record cannot be
  // read into the engine's record buffer; else its logical and physical numbers.
  bool ReadCurrentForWrite(int32_t& Record, int32_t& Physical);
  // The window's message switch off for the part of a member that asks for it, on again at its
  // end, also when it fails (the members whose switch the call convention leaves alone).
  class TSwitchOff {
   public:
    explicit TSwitchOff(TZarnDocObject& Self);
    ~TSwitchOff();
    TSwitchOff(const TSwitchOff&) = delete;
    TSwitchOff& operator=(const TSwitchOff&) = delete;

   private:
    TZarnDocObject& FSelf;
  };
  // The database takes records and fields from a client: a window, not read-only, the edit right.
  bool MayWriteRecords() const;
  // The grid rebuilt from the window's selected table, its rows refilled, and the views saved.
  void TableChanged();
};
