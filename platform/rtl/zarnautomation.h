/*
 * Declares the calls through which in-process code drives the application and its open databases.
 * An application object hands out documents as Variants, and a document leads back through its own
 * Variant properties, while plain values, texts and record contents travel as arguments and
 * results. Both classes are pure interfaces without data or default behaviour, so state, ordering
 * and error handling belong to the implementing classes. The getters are not const, so a const
 * reference to either object is of no use for reading.
 */
#pragma once
// The program's two automation interfaces as C++ classes, for code inside the process: the
// application object and the document object of an open database. Their members stand in the
// interfaces' order; a property's read is Get_…, its write Set_… with the new value last. Clients
// that late-bind call the same members through the objects' dispatch interface (Invoke), where a
// failure arrives as EOleSysError with its text. Texts are the program's 8-bit Windows-1252 text;
// a list argument (IStrings) is any dispatch object with Count, Item and Add.

#include <cstdint>
#include <memory>

#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

// Not derived from IUnknown, so a shared_ptr<IZarnApp> does not fit Variant's object constructor.
// An implementing class that is to travel in a Variant needs IUnknown or IDispatch as a further
// base. The same goes for IZarnDoc.
class IZarnApp {
 public:
  // Virtual so that an owner holding only an IZarnApp pointer destroys the whole implementing
  // object; deleting through a base without this would be undefined behaviour.
  virtual ~IZarnApp() = default;
  virtual int32_t Get_Count() = 0;
  // An object in a Variant comes out of AsInterface as shared_ptr<IUnknown>. IZarnDoc is unrelated
  // to that base, so getting to it takes a dynamic_pointer_cast across the implementing class; a
  // static cast does not compile. Test the result, since the cast gives null when the object has
  // no IZarnDoc side.
  virtual Variant Get_Document(int32_t DocumentIndex) = 0;
  virtual int32_t Get_Left() = 0;
  virtual void Set_Left(int32_t Value) = 0;
  virtual int32_t Get_Top() = 0;
  virtual void Set_Top(int32_t Value) = 0;
  virtual int32_t Get_Width() = 0;
  virtual void Set_Width(int32_t Value) = 0;
  virtual int32_t Get_Height() = 0;
  virtual void Set_Height(int32_t Value) = 0;
  virtual Variant Get_ActiveDocument() = 0;
  virtual AnsiString Get_Caption() = 0;
  virtual void Set_Caption(const AnsiString& Value) = 0;
  virtual AnsiString Get_DefaultFilePath() = 0;
  virtual void Set_DefaultFilePath(const AnsiString& Value) = 0;
  virtual AnsiString Get_FullName() = 0;
  virtual AnsiString Get_Name() = 0;
  virtual AnsiString Get_Path() = 0;
  virtual AnsiString Get_StatusBar() = 0;
  virtual void Set_StatusBar(const AnsiString& Value) = 0;
  // A C++ true turns into -1 once it is wrapped: Variant(true) has type varBoolean and stores -1,
  // false stores 0. Code that handles the wrapped value should test for nonzero and not compare
  // with 1.
  virtual bool Get_Visible() = 0;
  virtual void Set_Visible(bool Value) = 0;
  virtual void Help(const AnsiString& FileName, const AnsiString& HelpTopic, int32_t HelpContext) = 0;
  virtual void Quit() = 0;
  virtual Variant OpenDocument(const AnsiString& DocFileName, const AnsiString& DocKeyFieldName) = 0;
  virtual Variant NewDocument(const AnsiString& DocFileName) = 0;
  virtual int32_t Get_Cursor() = 0;
  virtual void Set_Cursor(int32_t Value) = 0;
  virtual AnsiString Get_ActiveDocumentName() = 0;
  virtual bool Get_InitializationDone() = 0;
  virtual AnsiString Get_ProgID() = 0;
  virtual bool Get_CanRunMetaThread() = 0;
  virtual void Set_CanRunMetaThread(bool Value) = 0;
  virtual Variant NewDocumentFields(const AnsiString& DocFileName, const Variant& DocFieldData) = 0;
  virtual void DisplayMatch(const AnsiString& Child1, const AnsiString& Child2, const Variant& List1, const Variant& List2) = 0;
  // The const covers only the pointer, not the list behind it. Unlike an array in a Variant, which
  // is copied with it, a list is shared, so whatever the callee adds is seen by the caller.
  virtual bool getDBStructDoubles(const AnsiString& dbName, const AnsiString& idFieldName, const std::shared_ptr<IDispatch>& dbList, const std::shared_ptr<IDispatch>& idList, const std::shared_ptr<IDispatch>& dupListAll) = 0;
  virtual bool getSingleStructDouble(const AnsiString& MolName, const AnsiString& idFieldName, const std::shared_ptr<IDispatch>& dbList, const std::shared_ptr<IDispatch>& dupListSingle) = 0;
  // Both database names come first, then both ID names, not name and ID in pairs. All four are
  // AnsiString, so a call in the order DB1, ID1, DB2, ID2 compiles without a word.
  virtual int32_t moveUnique(const AnsiString& DB1Name, const AnsiString& DB2Name, const AnsiString& ID1Name, const AnsiString& ID2Name, const std::shared_ptr<IDispatch>& ID1ListAll, const std::shared_ptr<IDispatch>& ID2ListAll) = 0;
  virtual int32_t Get_WinHandle() = 0;
  // IZarnDoc declares a function with this very signature, as it does for Get_Caption, Get_Width
  // and others. A single class deriving from both interfaces would override the two with one body
  // and could not answer differently for each.
  virtual int32_t PerformOperation(int32_t OperationCode, const AnsiString& StringData1, const AnsiString& StringData2, int32_t IntData1, int32_t IntData2, int32_t IntData3) = 0;
};

class IZarnDoc {
 public:
  virtual ~IZarnDoc() = default;
  virtual AnsiString Get_Caption() = 0;
  virtual void Set_Caption(const AnsiString& Value) = 0;
  virtual int32_t Get_Width() = 0;
  virtual void Set_Width(int32_t Value) = 0;
  virtual int32_t Get_Height() = 0;
  virtual void Set_Height(int32_t Value) = 0;
  virtual int32_t Get_Left() = 0;
  virtual void Set_Left(int32_t Value) = 0;
  virtual int32_t Get_Top() = 0;
  virtual void Set_Top(int32_t Value) = 0;
  // A Variant owns its object through a shared_ptr. Build this one on request: a document that
  // stored it as a member, while the application held the document in the same way, would form a
  // cycle in which neither is ever destroyed. Get_Parent needs the same care.
  virtual Variant Get_Application() = 0;
  virtual AnsiString Get_FullName() = 0;
  virtual AnsiString Get_Name() = 0;
  virtual Variant Get_Parent() = 0;
  virtual AnsiString Get_Path() = 0;
  virtual bool Get_ReadOnly() = 0;
  virtual void Set_ReadOnly(bool Value) = 0;
  virtual bool Get_Saved() = 0;
  virtual bool DisplayRecord(const AnsiString& RecordFieldName, const AnsiString& RecordFieldValue) = 0;
  virtual bool NewRecord() = 0;
  virtual int32_t Get_DatabaseCursor() = 0;
  virtual void Set_DatabaseCursor(int32_t Value) = 0;
  virtual void Print() = 0;
  virtual void PrintOut() = 0;
  virtual void PrintPreview() = 0;
  virtual void Save() = 0;
  // The result is the caller's own value. Since an array is copied along with its Variant,
  // changing bytes in the returned one leaves the document as it was until Set_Structure passes it
  // back.
  virtual Variant Get_Structure() = 0;
  virtual void Set_Structure(const Variant& Value) = 0;
  virtual bool Get_EOF() = 0;
  virtual bool Get_BOF() = 0;
  virtual int32_t Get_RecordCount() = 0;
  // This and the next three moves return nothing, so a loop has to ask Get_EOF or Get_BOF after a
  // step instead of testing the step itself.
  virtual void First() = 0;
  virtual void Prior() = 0;
  virtual void Next() = 0;
  virtual void Last() = 0;
  virtual bool Get_Locked() = 0;
  virtual void Set_Locked(bool Value) = 0;
  virtual int32_t Get_DataFieldCount() = 0;
  virtual AnsiString Get_DataFieldName(int32_t DataFieldIndex) = 0;
  // Only Index is input; the other five are written through references. Through Invoke the same
  // call needs six entries in Args, of which the last five are overwritten in place, so the caller
  // must read them from that vector afterwards.
  virtual bool GetFieldInfo(int32_t Index, int32_t& DataType, int32_t& ArraySize, bool& IsAssignedToAtom, bool& IsRange, bool& IsAutoIncrementedField) = 0;
  // Look at IsNull before converting the result: a null Variant raises in AsInteger and its
  // siblings, whereas an empty one quietly gives 0, "" or false. VarToStr accepts both.
  virtual Variant Get_Data(int32_t DataIndex) = 0;
  // The index precedes the value, which matches a DISPATCH_PROPERTYPUT, where the value is the
  // last argument: setting index 3 to "abc" arrives at Invoke as Args {3, "abc"}.
  virtual void Set_Data(int32_t DataIndex, const Variant& Value) = 0;
  virtual void ShowField(int32_t FieldIndex, int32_t ValueIndex, int32_t AtomIndex) = 0;
  virtual bool Get_Enabled() = 0;
  virtual void Set_Enabled(bool Value) = 0;
  virtual AnsiString Get_ListName(int32_t ListIndex) = 0;
  virtual int32_t Get_ListItemCount(const AnsiString& ListItemIndex) = 0;
  virtual void GetListItemInfo(const AnsiString& ListName, int32_t ItemIndex, int32_t& ListType, int32_t& ItemID, int32_t& ParentID, float& ACoeff, float& BCoeff, AnsiString& ItemName) = 0;
  virtual AnsiString Get_ListItemName(int32_t ItemIndex, int32_t IDListItem) = 0;
  virtual int32_t GetListItemID(int32_t ListItemIndex, const AnsiString& ListItemName) = 0;
  virtual bool Get_ExportProtection() = 0;
  virtual int32_t OverrideDataID(const Variant& IDData, const Variant& OverrideData, int32_t FieldNumber, bool IsAppend, bool IsNonEmptyDataOverride) = 0;
  // Clients may still hold Variants that refer to the document, and their shared_ptr keeps the
  // object alive past this call. An implementation must therefore expect further calls on a closed
  // document.
  virtual void Close() = 0;
  virtual bool AppendData(const Variant& AllDataRecord) = 0;
  virtual int32_t FindDataID(const Variant& IDDataFind) = 0;
  virtual void ShowFragment(const Variant& Data) = 0;
  virtual Variant GetDataID(const Variant& IDData, int32_t DataFieldNumber) = 0;
  virtual Variant Get_StructureSelection() = 0;
  virtual void Set_StructureSelection(const Variant& Value) = 0;
  virtual void RetrieveAll() = 0;
  virtual TDateTime Get_EditDate() = 0;
  virtual void Set_EditDate(TDateTime Value) = 0;
  virtual bool Get_LoadState() = 0;
  virtual bool Get_Visible() = 0;
  virtual void Set_Visible(bool Value) = 0;
  virtual int32_t Get_WinHandle() = 0;
  virtual bool Get_Bookmark(int32_t BookmarkIndex) = 0;
  virtual void Set_Bookmark(int32_t BookmarkIndex, bool Value) = 0;
  virtual int32_t GetMetafile(int32_t FieldNo, int32_t PictureType, int32_t Width, int32_t Height, bool IsXAscendent, bool ShowYScale, bool showLabels, int32_t MetaFontHeight) = 0;
  virtual AnsiString Get_AsText(int32_t RecordIndex) = 0;
  virtual void Set_AsText(int32_t RecordIndex, const AnsiString& Value) = 0;
  virtual bool GetFieldInfoEx(int32_t FieldNo, int32_t& ThisID, int32_t& ParentID, AnsiString& DataGUID, AnsiString& DLLNameCustom) = 0;
  // Three bools in a row, and any of them may be swapped without a compiler message; naming them
  // at the call site helps.
  virtual int32_t AppendRecordID(const Variant& IDData, const AnsiString& ImportString, bool IsAddID, bool IsAppendUnique, bool IsCaseSensitive) = 0;
  virtual bool SimilarSearch(const Variant& ChemicalStructure) = 0;
  virtual Variant Get_PhysicalEntryList() = 0;
  virtual void Set_PhysicalEntryList(const Variant& Value) = 0;
  virtual Variant Get_RFactorList() = 0;
  virtual void Set_RFactorList(const Variant& Value) = 0;
  virtual Variant ReadQuickStructure(int32_t EN, bool IsOpenRecord) = 0;
  // Data is a non-const reference, so the caller must pass a named Variant; a temporary does not
  // bind. If it holds an array, take the limits from VarArrayLowBound and VarArrayHighBound:
  // VarArrayOfBytes, for one, numbers 10 bytes 1 to 10, not 0 to 9.
  virtual bool CollectCodes(Variant& Data, int32_t NCurrentRead, int32_t NTotalRead) = 0;
  virtual int32_t Get_PrintTemplateCount() = 0;
  virtual bool PrintTemplateInfo(int32_t TemplateNo, AnsiString& TemplateName, int32_t& NColPrint, int32_t& NRowPrint) = 0;
  virtual AnsiString GetIDForEntry(int32_t PhysicalEntryN) = 0;
  virtual void StructureSearch(const Variant& Structure, int32_t SearchType, bool IsAsynchronous) = 0;
  virtual bool Get_AutomationWarning() = 0;
  virtual void Set_AutomationWarning(bool Value) = 0;
  virtual void Activate() = 0;
  virtual void ChangeVisibleState(int32_t State) = 0;
  virtual void ForceLoadPrintDLL(int32_t PrintFormNo) = 0;
  // Takes no form number, so unlike ForceLoadPrintDLL it cannot be aimed at a single form.
  virtual void FreeForceLoaded() = 0;
  virtual bool CollectCodesWithID(Variant& Data, int32_t NCurrentRead, int32_t NTotal, int32_t IDFieldN) = 0;
  virtual void ClearAllBookmarks() = 0;
  virtual void SetBookmarks(const Variant& LogicalEList) = 0;
  virtual bool CollectStructures(Variant& StructureData) = 0;
  virtual bool CollectAll(Variant& FieldNo, Variant& Data, int32_t NCurrentRead, int32_t NTotalRead) = 0;
  virtual bool ImportSDF(const AnsiString& SDFileName) = 0;
  virtual void RemoveSorting() = 0;
  virtual void ExportSDF(const AnsiString& FileName, bool IsAppend, bool ChemBaseCompartible, const Variant& FieldList) = 0;
  virtual int32_t ImportSDFISIS(const AnsiString& SDFFileName, int32_t dupStructures, int32_t dupID, bool autoMatch, const AnsiString& FieldNameID) = 0;
  virtual int32_t ExportSDFISIS(const AnsiString& SDFileName) = 0;
  virtual int32_t ExportListISIS(const AnsiString& ListFileName, const AnsiString& ListIDName) = 0;
  virtual int32_t ImportList(const AnsiString& ListFileName, const AnsiString& ListIDName) = 0;
  virtual int32_t DeleteSet() = 0;
  virtual int32_t InvertSet() = 0;
  // Record numbers are bare int32_t throughout, whether a parameter is called physical or logical,
  // so the compiler cannot catch one kind passed for the other.
  virtual bool DeleteRecord(int32_t PhysicalRecordNo) = 0;
  virtual bool Get_DisplayProgress() = 0;
  virtual void Set_DisplayProgress(bool Value) = 0;
  virtual int32_t GetAllData(int32_t PhysEN, Variant& AllDataRecord) = 0;
  // AllDataRecord is a non-const reference here too, although the call sets data. A caller that
  // needs its Variant unchanged should pass a copy.
  virtual int32_t SetAllData(int32_t PhysicalEN, Variant& AllDataRecord) = 0;
  // One call serves both directions. An exception between the locking and the unlocking call skips
  // the second, so callers need a handler or a small guard object to release it.
  virtual void LockVisualUpdates(bool Lock) = 0;
  virtual bool InsertFields(const AnsiString& FieldDescr) = 0;
  virtual bool InsertTableColumns(const AnsiString& FieldDescription, bool DeleteUnsp) = 0;
  virtual void MultiStructureSearch(Variant& StructureList, int32_t SearchType, int32_t SearchParam1, int32_t SearchParam2, int32_t SearchParam3, bool DisplayProgress) = 0;
  virtual int32_t EditDigitalFields(const AnsiString& FieldIndexList, Variant& Data, bool IsDisplayProgress) = 0;
  virtual bool CollectSortedStrCodes(const AnsiString& FileName, int32_t PropertyFieldNo, int32_t PropertyMissedAction) = 0;
  // Three separate Variants should be passed: the same variable given twice would make two
  // parameters one object, and a write to one would alter the other.
  virtual int32_t CollectDigitalFields(Variant& FieldList, Variant& PhysicalEntryList, Variant& DataList, int32_t MissedType, bool IsDisplayProgress) = 0;
  virtual int32_t LogicalRecordCount() = 0;
  virtual void EditTableRealStyle(const AnsiString& ColumnName, int32_t RealStyle) = 0;
  virtual int32_t PerformOperation(int32_t operatonCode, const AnsiString& StringData1, const AnsiString& StringData2, int32_t IntData1, int32_t IntData2, int32_t IntData3) = 0;
  virtual void reReadSet() = 0;
  virtual AnsiString maxFieldValue(const AnsiString& fieldName) = 0;
  virtual void addRecord(bool clearContent, const Variant& dataToChange) = 0;
  // Late-bound names are matched without regard to ASCII case, so Modified finds this member as
  // well, while C++ callers need the exact spelling. For the same reason a new member must not
  // differ from an existing one by case alone.
  virtual bool Get_modified() = 0;
  virtual void Set_modified(bool Value) = 0;
};
